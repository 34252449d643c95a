/*
 * Runs three windows that stand around an ad, each with its own way to end. WindowAds closes
 * itself after a fixed real time and then runs the given action; WindowRewInterFake closes on a
 * button and passes on the answer; WindowAdCard follows the network's card and closes with it. The
 * first two need Init to have anyone to report to, the third before Update does anything.
 */
#include "game/meta/windows/AdWindows.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/ads/LocalAdNetwork.h"
#include "game/meta/windows/MetaShowAnimation.h"

void WindowAds::Describe(engine::Fields<WindowAds>& f) {
    f.Add("_text", &WindowAds::_text);
    f.Add("_title", &WindowAds::_title);
    f.Add("_titleTimer", &WindowAds::_titleTimer);
}

// A timer of 2.5 rounds to the even 2, and 0.4 rounds to 0 but is lifted to 1, so a zero is never
// shown.
std::string WindowAds::TimerLabel(float timer) {
    float n = std::clamp(std::nearbyint(timer), 1.0f, 3.0f);
    return fmt::format("{}...", static_cast<int>(n));
}

void WindowAds::Init(std::function<void()> action) {
    HoldGame(true);
    _active = true;
    _timer = Seconds;
    if (!_text.empty() && _title)
        _title->SetText(_text[static_cast<size_t>(GetWorld().Random().Range(0, static_cast<int>(_text.size())))]);
    _action = std::move(action);
    if (_titleTimer) _titleTimer->SetText(TimerLabel(_timer));
    // A second Init restarts the countdown; the old routine would otherwise end it early and take
    // the new action.
    StopAllRoutines();
    StartRoutine(Countdown());
}

void WindowAds::Update() {
    if (!_active) return;
    // Unscaled time, since the game is held. This timer only feeds the label; Countdown decides
    // the end.
    _timer -= GetWorld().Time().UnscaledDeltaTime();
    if (_titleTimer) _titleTimer->SetText(TimerLabel(_timer));
}

engine::Routine WindowAds::Countdown() {
    co_await engine::WaitRealSeconds(Seconds);
    HoldGame(false);
    _active = false;
    // The action is taken out before the close and run last, so it starts with the game's hold
    // already released.
    auto action = std::exchange(_action, nullptr);
    ClickClose();
    if (action) action();
}

void WindowRewInterFake::Describe(engine::Fields<WindowRewInterFake>& f) {
    f.Add("_window", &WindowRewInterFake::_window);
    f.Add("_panel", &WindowRewInterFake::_panel);
    f.Action("OnClick", &WindowRewInterFake::OnClick);
}

void WindowRewInterFake::OnShow() { StartRoutine(MetaShowAnimation::Play(_window.Get(), _panel.Get())); }

void WindowRewInterFake::OnClick(bool ok) {
    // Taken out first, so a second click finds nothing to report.
    auto onEnd = std::exchange(_onEnd, nullptr);
    ClickClose();
    if (onEnd) onEnd(ok);
}

void WindowAdCard::Describe(engine::Fields<WindowAdCard>& f) {
    f.Add("_countdown", &WindowAdCard::_countdown);
    f.Add("_window", &WindowAdCard::_window);
    f.Add("_panel", &WindowAdCard::_panel);
    f.Action("ClickClose", &WindowAdCard::ClickClose);
}

// A network's ad takes the whole device while it plays: the game behind the card waits for it, as behind theirs.
void WindowAdCard::OnShow() {
    StartRoutine(MetaShowAnimation::Play(_window.Get(), _panel.Get()));
    HoldGame(true);
}

void WindowAdCard::Update() {
    if (!_network) return;
    const auto& card = _network->CurrentCard();
    // A card the network took down takes its window with it, and the game goes on.
    if (!card.Open) return ClickClose();
    if (!_countdown) return;
    float left = card.TimeLeft;
    // Rounded up: 2.1 left shows 3, and the label goes empty at 0.
    _countdown->SetText(left > 0 ? fmt::format("{}", static_cast<int>(std::ceil(left))) : "");
}

// Runs after the window has closed: calling the close again from here would never end.
void WindowAdCard::OnClickClose() {
    if (_network) _network->CloseCard();
}
