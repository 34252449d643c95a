/*
 * Shows a reward from the window's settings, hands it over on Spawn, and tells the game on closing
 * where the currency label should appear. OnShow copies the action and the count out of the
 * settings; Spawn pays, runs the action and closes. OnClose then publishes the count with a screen
 * position, so the payment in Spawn comes before the event.
 */
#include "game/meta/windows/WindowGift.h"

#include <fmt/format.h>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioController.h"
#include "framework/common/PositionAndRotationHelper.h"
#include "framework/events/Messages.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/windows/MetaShowAnimation.h"

namespace {}  // namespace

void WindowGift::Describe(engine::Fields<WindowGift>& f) {
    f.Add("_rewardView", &WindowGift::_rewardView);
    f.Add("_title", &WindowGift::_title);
    f.Add("_window", &WindowGift::_window);
    f.Add("_panel", &WindowGift::_panel);
    f.Action("Spawn", &WindowGift::Spawn);
    f.Action("ClickClose", &WindowGift::ClickClose);
}

void WindowGift::OnShow() {
    StartRoutine(MetaShowAnimation::Play(_window.Get(), _panel.Get()));
    if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld()))
        audio->PlayOneShot("SND_Player_melee");
    HoldGame(true);
    // Cleared first, so that a showing without settings does not reuse the action or count of an
    // earlier one.
    _action = nullptr;
    _count = 0;
    if (auto* s = SettingsAs<WindowRewardSettings>()) {
        _action = s->Action;
        if (_rewardView) _rewardView->SetText(fmt::format("+{}", s->Reward));
        if (_title) _title->SetText(s->Title.empty() ? "GIFT" : s->Title);
        _count = s->Reward;
    }
}

void WindowGift::Spawn() {
    auto* s = SettingsAs<WindowRewardSettings>();
    // One ticket is paid here for a Reward of 1 or less; for a larger one, such as 5, this method
    // adds nothing itself and just runs the action.
    if (s && s->Reward <= 1) {
        if (auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld()))
            profile->AddAdsCurrency(1);
    }
    // Emptied before the call, so a repeated press cannot run the action twice.
    if (auto action = std::exchange(_action, nullptr)) action();
    ClickClose();
}

void WindowGift::OnClose() {
    if (auto* m = Vexmor::GameManager::Of(GetWorld())) {
        Vexmor::GameEventCurrencyAppear appear;
        // Where the window's root shows on the screen, from 0 to 1: the counter flies the label from there.
        auto* rect = GetObject().GetComponent<engine::RectTransform>();
        // The position needs both a rect and a canvas; if either is missing, the middle of the
        // screen, 0.5 by 0.5, is used.
        engine::Canvas* canvas = Canvases().empty() ? nullptr : Canvases().front().Get();
        engine::Vec2 at = rect && canvas ? Vexmor::PositionAndRotationHelper::GetViewportPosition(*canvas, *rect)
                                         : engine::Vec2(0.5f);
        appear.ViewPortPosition = {at.x, at.y, 0};
        appear.Value = _count;
        m->GameEvents().Publish(appear);
    }
    if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld()))
        audio->PlayOneShot("SND_UI_button_click");
}
