/*
 * Runs the rating window, from the reset on show, through star taps, to the rate button. A tap
 * fills the row up to the chosen star, swaps the figure for the one whose index equals the rating,
 * and unlocks the rate button; `_stars` carries the rating between taps and decides what the rate
 * button does. A flag in the profile tells whether the later button comes at once or after a wait.
 * Routines and tweens outlive the call that starts them, so what they touch later is held as a
 * handle and resolved again.
 */
#include "game/meta/windows/WindowRateUs.h"

#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioController.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/ServiceSettings.h"
#include "game/meta/windows/MetaShowAnimation.h"

namespace {
// Without an audio controller in the world the window simply stays silent.
void Sound(engine::World& world, const char* id) {
    if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(world)) audio->PlayOneShot(id);
}
engine::Object* Pivot(engine::Object* figure) { return figure ? figure->Find("Pivot") : nullptr; }
}  // namespace

void WindowRateUs::Describe(engine::Fields<WindowRateUs>& f) {
    f.Add("_window", &WindowRateUs::_window);
    f.Add("_panel", &WindowRateUs::_panel);
    f.Add("_rateButtons", &WindowRateUs::_rateButtons);
    f.Add("_bottlemans", &WindowRateUs::_bottlemans);
    f.Add("_rateUsButton", &WindowRateUs::_rateUsButton);
    f.Add("_laterButton", &WindowRateUs::_laterButton);
    f.Add("_starFull", &WindowRateUs::_starFull);
    f.Add("_starEmpty", &WindowRateUs::_starEmpty);
    f.Action("SelectRateButtonClick", &WindowRateUs::SelectRateButtonClick);
    f.Action("RateUsButtonClick", &WindowRateUs::RateUsButtonClick);
    f.Action("ClickClose", &WindowRateUs::ClickClose);
}

void WindowRateUs::PlayShowAnimation() { StartRoutine(MetaShowAnimation::Play(_window.Get(), _panel.Get(), false)); }

// The index is a rating: 0 is the figure before any choice, so ratings up to 5 need six entries.
// Any index outside the list gives null, which callers test.
engine::Object* WindowRateUs::Figure(int index) const {
    return index >= 0 && index < static_cast<int>(_bottlemans.size()) ? _bottlemans[static_cast<size_t>(index)].Get()
                                                                      : nullptr;
}

void WindowRateUs::OnShow() {
    PlayShowAnimation();
    _stars = 0;
    ShowStars(0);
    for (int i = 0; i < static_cast<int>(_bottlemans.size()); ++i)
        if (auto* figure = Figure(i)) figure->SetActive(i == 0);
    // Locked until Select has stored a rating, so the button cannot send a rating of 0.
    if (_rateUsButton) _rateUsButton->SetInteractable(false);
    // Alpha alone would leave an invisible button that still takes clicks, so input and raycasts
    // are switched off with it.
    if (_laterButton) {
        _laterButton->SetAlpha(0);
        _laterButton->SetInteractable(false);
        _laterButton->SetBlocksRaycasts(false);
    }
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    // The flag is read before it is set: the first show stores it and waits, later shows skip the
    // wait. With no profile there is nothing to remember, and the wait comes on each show.
    if (profile && profile->GetValue(ProfileControllerWrapper::Key::FirstRateUsShowed, false)) return ShowLaterButton();
    if (profile) profile->SetValue(ProfileControllerWrapper::Key::FirstRateUsShowed, true);
    StartRoutine(LaterAfterDelay());
}

engine::Routine WindowRateUs::LaterAfterDelay() {
    co_await engine::WaitSeconds(LaterDelay);
    ShowLaterButton();
}

void WindowRateUs::ShowLaterButton() {
    engine::CanvasGroup* later = _laterButton.Get();
    if (!later) return;
    later->SetInteractable(true);
    later->SetBlocksRaycasts(true);
    // The button may be destroyed during the fade, so the tween keeps a handle. A lost button
    // reads as alpha 1, the end value. Clicks are accepted from the start of the fade.
    engine::Handle h = later->GetHandle();
    engine::tween::To<float>(
        *later,
        [h] {
            auto* g = static_cast<engine::CanvasGroup*>(engine::Tracked::Resolve(h));
            return g ? g->Alpha() : 1.0f;
        },
        [h](const float& a) {
            if (auto* g = static_cast<engine::CanvasGroup*>(engine::Tracked::Resolve(h))) g->SetAlpha(a);
        },
        1.0f, 1.0f);
}

// Rate 3 fills indices 0, 1 and 2; rate 0 empties the row.
void WindowRateUs::ShowStars(int rate) {
    for (int i = 0; i < static_cast<int>(_rateButtons.size()); ++i)
        if (auto* star = _rateButtons[static_cast<size_t>(i)].Get()) star->SetText(i < rate ? _starFull : _starEmpty);
}

void WindowRateUs::SelectRateButtonClick(int rate) {
    // The lower bound keeps `rate - 1` a valid index in Select, which checks the upper end against
    // the list itself.
    if (rate < 1 || rate > 5) return;
    StartRoutine(Select(rate));
}

engine::Routine WindowRateUs::Select(int rate) {
    namespace tw = engine::tween;
    Sound(GetWorld(), "SND_UI_store_purchase");
    ShowStars(rate);
    if (rate <= static_cast<int>(_rateButtons.size()))
        if (auto* star = _rateButtons[static_cast<size_t>(rate - 1)].Get()) {
            engine::Object& o = star->GetObject();
            o.SetLocalScale(engine::Vec3(0.8f));
            tw::NewSequence(o)
                .Append(tw::Scale(o, engine::Vec3(1.5f), 0.1f))
                .Append(tw::Scale(o, engine::Vec3(0.9f), 0.1f))
                .Append(tw::Scale(o, engine::Vec3(1), 0.2f));
        }
    // `_stars` still holds the previous rating here, so the old figure must be taken before the
    // new rating is stored.
    engine::Handle oldFigure = Figure(_stars) ? Figure(_stars)->GetHandle() : engine::Handle{};
    if (auto* pivot = Pivot(Figure(_stars))) tw::Scale(*pivot, {1, 0.8f, 1}, 0.05f).SetEase(engine::Ease::OutCubic);
    _stars = rate;
    if (_rateUsButton) _rateUsButton->SetInteractable(true);
    co_await engine::WaitSeconds(0.1f);
    // Hiding comes before showing: when the same star is tapped twice, old and new are one figure,
    // and the reverse order would leave it hidden.
    if (auto* old = static_cast<engine::Object*>(engine::Tracked::Resolve(oldFigure))) old->SetActive(false);
    engine::Object* figure = Figure(rate);
    if (!figure) co_return;
    figure->SetActive(true);
    if (auto* pivot = Pivot(figure)) {
        // The new figure starts at the squashed height the old one shrank to, overshoots to 1.1
        // and settles at 1, so the swap looks like one movement.
        pivot->SetLocalScale({1, 0.8f, 1});
        tw::NewSequence(*pivot)
            .Append(tw::Scale(*pivot, {1, 1.1f, 1}, 0.1f).SetEase(engine::Ease::InOutCubic))
            .Append(tw::Scale(*pivot, engine::Vec3(1), 0.1f).SetEase(engine::Ease::OutBack));
    }
}

void WindowRateUs::RateUsButtonClick() {
    Sound(GetWorld(), "SND_UI_button_click");
    // A rating of 4 or 5 stores -1 as the next show time and opens the store if a link is set; a
    // rating of 3 goes straight to closing.
    if (_stars >= 4) {
        if (auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld()))
            profile->SetValue(ProfileControllerWrapper::Key::NextRateUsShowTime, -1.0f);
        std::string store = ServiceSettings::Load(GetWorld()).StoreLink;
        if (!store.empty()) GetWorld().Platform().OpenLink(store);
    }
    ClickClose();
}

void WindowRateUs::OnClickClose() { Sound(GetWorld(), "SND_UI_button_click"); }
