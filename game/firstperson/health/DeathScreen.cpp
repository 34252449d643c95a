/*
 * Shows the player's health state and offers the ways back from death. PlayerDeathUI waits for the
 * health manager, opens its panel on OnDeath, counts down in Update and closes the panel on any
 * restore. Both of its buttons end in Respawn, which hands the work to PlayerRespawn; the usual
 * one teleports, the paid one revives in place. HealthBar and PlayerDamageScreenGFX only listen to
 * health events and redraw. Callbacks put into the health manager's lists capture a Ref and check
 * it, because nothing here takes them out again.
 */
#include "game/firstperson/health/DeathScreen.h"

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/managers/GameManager.h"
#include "game/ai/police/PoliceController.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/health/HealthManager.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/ui/TouchButtons.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/ads/AdsController.h"

namespace FPC {

void PlayerDeathUI::Describe(engine::Fields<PlayerDeathUI>& f) {
    f.Add("respawnButton", &PlayerDeathUI::respawnButton)
        .Add("respawnButton2", &PlayerDeathUI::respawnButton2)
        .Add("respawnButtonCanvas", &PlayerDeathUI::respawnButtonCanvas)
        .Add("_timer", &PlayerDeathUI::_timer)
        .Add("levelPlayerController", &PlayerDeathUI::levelPlayerController)
        .Add("_timerVal", &PlayerDeathUI::_timerVal);
    f.Action("OnClickUsualResurrect", &PlayerDeathUI::OnClickUsualResurrect)
        .Action("OnPlayAds", &PlayerDeathUI::OnPlayAds);
}

HealthManager* PlayerDeathUI::Health() const {
    auto* player = levelPlayerController.Get();
    return player ? player->healthManager.Get() : nullptr;
}

bool PlayerDeathUI::Shown() const { return _root && _root->ActiveSelf(); }

engine::Routine PlayerDeathUI::Bind() {
    // The panel is the first child, not this object, so hiding it leaves this component running
    // and able to show it again.
    if (GetObject().ChildCount() > 0) _root = engine::Ref<engine::Object>(&GetObject().Child(0));
    while (!Health()) co_await engine::WaitFrame();
    engine::Ref<PlayerDeathUI> self(this);
    Health()->OnDeath.emplace_back([self] {
        if (auto* s = self.Get()) s->EnablePlayerDeathUI(true);
    });
    // A respawn from elsewhere (the pause window, a fall out of the map) also ends the screen.
    Health()->OnRestore.emplace_back([self] {
        if (auto* s = self.Get()) s->OnRevived();
    });
    // Hooked up only after the wait, so the buttons do nothing until a health manager exists.
    if (auto* b = respawnButton.Get()) b->OnButtonDown.Add(*this, &PlayerDeathUI::OnClickUsualResurrect);
    if (auto* b = respawnButton2.Get()) b->OnButtonDown.Add(*this, &PlayerDeathUI::OnPlayAds);
}

void PlayerDeathUI::OnRevived() {
    // Respawn restores health, which lands here before Respawn itself closes the screen; the check
    // keeps repeated restores from doing anything.
    if (Shown()) EnablePlayerDeathUI(false);
}

void PlayerDeathUI::EnablePlayerDeathUI(bool value) {
    // Every opening starts a full countdown, whatever was left of the last one.
    if (value) _timerVal = Countdown;
    // The screen needs a free cursor and play needs it captured again: the hub's toggle does both on a desktop,
    // so it is raised only when the cursor is not already as the screen needs it.
    auto* player = levelPlayerController.Get();
    InputManager* hub = player ? player->inputManager.Get() : nullptr;
    const bool locked = GetWorld().Input().CursorLocked();
    // Opening needs a locked cursor and a hidden panel, closing a free cursor and a visible panel.
    // In any other mix the toggle would flip the cursor the wrong way. Shown reads the panel
    // itself, so this must come before SetActive.
    if (hub && locked == value && Shown() != value) hub->ToggleInventoryUI();
    if (auto* root = _root.Get()) root->SetActive(value);
}

void PlayerDeathUI::Update() {
    if (!Shown()) return;
    auto* button = respawnButton.Get();
    if (_timerVal > 0) {
        _timerVal -= GetWorld().Time().DeltaTime();
        // The cap of 2 makes the three seconds read 2, 1, 0: 2.7 and 2.1 both show "2..", 1.5
        // shows "1.." and 0.4 shows "0..".
        const int whole = static_cast<int>(std::floor(glm::clamp(_timerVal, 0.0f, 2.0f)));
        if (auto* t = _timer.Get()) t->SetText(std::to_string(whole) + "..");
        // Only the free button waits for the countdown; the paid one is never disabled here.
        if (button) button->SetEnable(false);
    } else {
        if (button) button->SetEnable(true);
        if (auto* t = _timer.Get()) t->SetText("RESPAWN");
    }
    if (auto* group = respawnButtonCanvas.Get()) group->SetAlpha(_timerVal > 0 ? 0.5f : 1.0f);
}

void PlayerDeathUI::Respawn(bool withTeleport) {
    auto* player = levelPlayerController.Get();
    if (player && player->playerRespawn) player->playerRespawn->RespawnPlayer(withTeleport, false);
    // Usually a repeat, as the restore event has already hidden the panel, and then it toggles
    // nothing. It still closes the screen when there is no respawner to raise that event.
    EnablePlayerDeathUI(false);
}

void PlayerDeathUI::OnClickUsualResurrect() {
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    // Held as a Ref and read again after Respawn, since the restore callbacks run in between.
    engine::Ref<PoliceController> police(master ? master->GetController<PoliceController>() : nullptr);
    Respawn(true);
    // A free respawn also ends the chase, at the station.
    if (PoliceController* p = police.Get(); p && p->IsAlarm()) {
        p->DropStars();
        p->DestroyPoliceCars();
        // Comes after Respawn, so this move has the last word over the spawn point.
        p->MovePlayerToStation();
    }
}

void PlayerDeathUI::OnPlayAds() {
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    // Currency is spent first if there is enough: with 3 or more the price is taken and no ad is
    // shown, with 2 the ad path follows.
    if (profile && profile->GetAdsCurrency() >= RespawnPrice) {
        profile->RemoveAdsCurrency(RespawnPrice);
        Respawn(false);
        return;
    }
    auto* ads = Vexmor::GameManager::FindController<AdsController>(GetWorld());
    if (!ads) return;
    AdsController::AdEventData data;
    data.Type = "Reward";
    data.Placement = "Death";
    data.Reward = "Resurrect";
    data.Category = "Etc";
    data.Map = GetWorld().ActiveScene().Name();
    // The ad finishes later, when this screen may be gone, so the callback goes through a Ref. An
    // ad that was not watched leaves the player on the death screen.
    engine::Ref<PlayerDeathUI> self(this);
    ads->ShowReward(
        [self](bool watched) {
            if (auto* s = self.Get(); s && watched) s->Respawn(false);
        },
        data);
}

void HealthBar::Describe(engine::Fields<HealthBar>& f) {
    f.Add("_healthManager", &HealthBar::_healthManager).Add("healthcoutner", &HealthBar::healthcoutner);
}

void HealthBar::Start() {
    if (auto* slider = GetObject().GetComponent<engine::Slider>())
        _healthBarSlider = engine::Ref<engine::Slider>(slider);
    auto* health = _healthManager.Get();
    if (!health) return;
    engine::Ref<HealthBar> self(this);
    auto refresh = [self] {
        if (auto* s = self.Get()) s->UpdatePlayerHealthUI();
    };
    // SetHealth raises no event, so a direct change shows up only at the next damage, heal or
    // restore.
    health->OnDamage.emplace_back(refresh);
    health->OnRestore.emplace_back(refresh);
    health->OnHeal.emplace_back(refresh);
    // Draws the first state, since no event may have come yet.
    UpdatePlayerHealthUI();
}

void HealthBar::UpdatePlayerHealthUI() {
    auto* health = _healthManager.Get();
    if (!health) return;
    // The floor of 1 avoids dividing by zero. The slider gets a fraction, 75 of 100 giving 0.75,
    // while the text shows the plain number.
    const float most = static_cast<float>(std::max(health->maxHealth, 1));
    if (auto* slider = _healthBarSlider.Get())
        slider->SetValueWithoutNotify(static_cast<float>(health->Health()) / most);
    if (auto* t = healthcoutner.Get()) t->SetText(std::to_string(health->Health()));
}

void PlayerDamageScreenGFX::Describe(engine::Fields<PlayerDamageScreenGFX>& f) {
    f.Add("_healthManager", &PlayerDamageScreenGFX::_healthManager)
        .Add("_image", &PlayerDamageScreenGFX::_image)
        .Add("_peakAlpha", &PlayerDamageScreenGFX::_peakAlpha)
        .Add("_fadeSeconds", &PlayerDamageScreenGFX::_fadeSeconds);
}

void PlayerDamageScreenGFX::Start() {
    auto* health = _healthManager.Get();
    if (!health) return;
    engine::Ref<PlayerDamageScreenGFX> self(this);
    health->OnDamage.emplace_back([self] {
        if (auto* s = self.Get()) s->PlayScreenDamageAnimation();
    });
}

void PlayerDamageScreenGFX::OnEnable() {
    // A flash cut off by hiding must not stay on screen.
    SetAlpha(0);
}

void PlayerDamageScreenGFX::SetAlpha(float a) {
    if (auto* im = _image.Get()) {
        engine::Color c = im->GetColor();
        c.a = a;
        im->SetColor(c);
    }
}

void PlayerDamageScreenGFX::PlayScreenDamageAnimation() {
    // OnDamage can arrive while the object is hidden, and no flash is started then.
    if (!GetObject().ActiveInHierarchy()) return;
    // Two fades running together would both write the alpha, so a new hit restarts the flash from
    // its peak.
    StopRoutine(_flash);
    _flash = StartRoutine(Flash());
}

engine::Routine PlayerDamageScreenGFX::Flash() {
    float t = 0;
    while (t < _fadeSeconds) {
        // A linear fade: with a peak of 0.45 over 0.5 s, the alpha at 0.25 s is 0.225. A fade time
        // of zero skips the loop and so never divides.
        SetAlpha(_peakAlpha * (1 - t / _fadeSeconds));
        t += GetWorld().Time().DeltaTime();
        co_await engine::WaitFrame();
    }
    // The last pass of the loop still leaves some alpha, so the end is set explicitly.
    SetAlpha(0);
}

}  // namespace FPC
