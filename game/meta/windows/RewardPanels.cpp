/*
 * Runs three small panels, each with its own state. The bonus and the wait receive a callback
 * through Init and keep it until Spawn, or the end of the count, takes it out and runs it. The
 * ticket panel has no callback: the caller passes the amount, which goes straight to the profile
 * if one is found. The bonus and ticket panels show and hide a root object, while the wait
 * switches off its own object.
 */
#include "game/meta/windows/RewardPanels.h"

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/items/LevelItem.h"
#include "game/level/profile/ProfileControllerWrapper.h"

void WindowRewardBonus::Describe(engine::Fields<WindowRewardBonus>& f) {
    f.Add("_root", &WindowRewardBonus::_root);
    f.Add("_image", &WindowRewardBonus::_image);
    f.Action("Show", &WindowRewardBonus::Show);
    f.Action("Spawn", &WindowRewardBonus::Spawn);
    f.Action("Close", &WindowRewardBonus::Close);
}

void WindowRewardBonus::Init(const LevelItem& item, std::function<void()> action) {
    const Data::LevelItem* data = item.Data();
    if (_image && data && !data->Picture().empty()) _image->SetPicture(data->Picture());
    _action = std::move(action);
    Show();
}

void WindowRewardBonus::Show() {
    if (_root) _root->SetActive(true);
}

void WindowRewardBonus::Spawn() {
    // The callback is taken out before it runs, so a second press finds it empty and just closes
    // the panel.
    if (auto action = std::exchange(_action, nullptr)) action();
    Close();
}

void WindowRewardBonus::Close() {
    if (_root) _root->SetActive(false);
}

void LevelRewardUi::Describe(engine::Fields<LevelRewardUi>& f) {
    f.Add("_root", &LevelRewardUi::_root);
    f.Action("Show", &LevelRewardUi::Show);
    f.Action("GetAndClose", &LevelRewardUi::GetAndClose);
}

void LevelRewardUi::Show(bool value) {
    if (_root) _root->SetActive(value);
}

void LevelRewardUi::GetAndClose(int tickets) {
    if (auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld()))
        profile->AddAdsCurrency(tickets);
    Show(false);
}

void WindowInterstitialWait::Describe(engine::Fields<WindowInterstitialWait>& f) {
    f.Add("_title", &WindowInterstitialWait::_title);
    f.Add("_counter", &WindowInterstitialWait::_counter);
    f.Add("_phrases", &WindowInterstitialWait::_phrases);
}

void WindowInterstitialWait::Init(std::function<void()> action) {
    _action = std::move(action);
    _timer = 0;
    if (_title && !_phrases.empty())
        _title->SetText(_phrases[static_cast<size_t>(GetWorld().Random().Range(0, static_cast<int>(_phrases.size())))]);
}

void WindowInterstitialWait::Update() {
    // Unscaled time keeps the count going while game time is stopped or slowed.
    _timer += GetWorld().Time().UnscaledDeltaTime();
    // The cast drops the fraction, so 1.9 s shows as "1...".
    if (_counter) _counter->SetText(fmt::format("{}...", static_cast<int>(_timer)));
    if (_timer < Seconds) return;
    GetObject().SetActive(false);
    if (auto action = std::exchange(_action, nullptr)) action();
}
