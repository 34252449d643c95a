/*
 * Pays a reward after the player has opened a link and some seconds have passed, and hides the
 * button that led there. The button shows the window and hands Init a callback; OnClickLink notes
 * the time, Update compares it with the clock and sets _ready, and OnClickGet pays and closes.
 * Closing runs the callback, which makes the button read the profile flag again.
 */
#include "game/meta/windows/WindowDiscord.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "framework/time/TimeController.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/level/windows/PauseWindows.h"
#include "game/meta/ServiceSettings.h"

namespace {}  // namespace

void WindowDiscord::Describe(engine::Fields<WindowDiscord>& f) {
    f.Add("_getBut", &WindowDiscord::_getBut);
    f.Action("OnClickLink", &WindowDiscord::OnClickLink);
    f.Action("OnClickGet", &WindowDiscord::OnClickGet);
    f.Action("ClickClose", &WindowDiscord::ClickClose);
}

int64_t WindowDiscord::Now() const {
    if (auto* time = Vexmor::GameManager::FindController<Vexmor::TimeController>(GetWorld()))
        return time->NowUnixSeconds();
    return engine::DeviceClock::UnixMilliseconds() / 1000;
}

void WindowDiscord::Init(std::function<void()> onClose) {
    // Zero means that the link has not been opened yet, and Update does nothing while it stands.
    _openTime = 0;
    _onClose = std::move(onClose);
    // The dimming is only a look: the press itself is refused in OnClickGet until _ready is set.
    if (_getBut) _getBut->SetAlpha(0.2f);
    _ready = false;
}

// The invite address is the pause menu's, one setting for the whole game.
void WindowDiscord::OnClickLink() {
    // Another click before the wait is over starts it again from this moment.
    _openTime = Now();
    GetWorld().Platform().OpenLink(ServiceSettings::Load(GetWorld()).ChatInviteLink);
}

void WindowDiscord::Update() {
    if (_openTime == 0 || _ready) return;
    // Whole seconds and a strict comparison: a link opened at second 100 makes the reward ready at
    // 104, not at 103.
    if (Now() - _openTime > WaitSeconds) {
        _ready = true;
        if (_getBut) _getBut->SetAlpha(1);
    }
}

void WindowDiscord::OnClickGet() {
    if (!_ready) return;
    if (auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld())) {
        // Set before the window closes, because the button's callback reads this flag to decide
        // whether to hide.
        profile->SetValue(ProfileControllerWrapper::Key::DiscordLink, true);
        profile->AddAdsCurrency(Reward);
    }
    ClickClose();
}

void WindowDiscord::OnClose() {
    if (auto action = std::exchange(_onClose, nullptr)) action();
}

void LevelUiDiscordButton::Describe(engine::Fields<LevelUiDiscordButton>& f) {
    f.Action("OnClick", &LevelUiDiscordButton::OnClick);
}

void LevelUiDiscordButton::Refresh() {
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    // Without a profile the button stays visible.
    GetObject().SetActive(!(profile && profile->GetValue(ProfileControllerWrapper::Key::DiscordLink, false)));
}

void LevelUiDiscordButton::OnClick() {
    auto* windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(GetWorld());
    if (!windows) return;
    try {
        // The callback holds a handle instead of this, so a button destroyed while the window is
        // open resolves to null and is skipped.
        engine::Handle self = GetHandle();
        windows->Show<WindowDiscord>().Init([self] {
            if (auto* b = dynamic_cast<LevelUiDiscordButton*>(engine::Tracked::Resolve(self))) b->Refresh();
        });
    } catch (const std::exception& e) {
        engine::Log::Error("The invitation cannot be shown: {}", e.what());
    }
}
