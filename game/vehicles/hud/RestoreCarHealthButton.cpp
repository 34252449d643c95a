/*
 * A press either spends tickets at once or asks for a rewarded ad, whose callback credits tickets
 * and then tries the same paid repair. Both routes end in Repair, the one place that charges the
 * price and restores the car. The car is the one last passed to SetActive, and without one a press
 * does nothing.
 */
#include "game/vehicles/hud/RestoreCarHealthButton.h"

#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/ui/TouchButtons.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/ads/AdsController.h"
#include "game/vehicles/LevelItemCar.h"

void RestoreCarHealthButton::Describe(engine::Fields<RestoreCarHealthButton>& f) {
    f.Add("_ticketCost", &RestoreCarHealthButton::_ticketCost)
        .Add("_ticketCostView", &RestoreCarHealthButton::_ticketCostView)
        .Action("RestoreHealth", &RestoreCarHealthButton::RestoreHealth);
}

void RestoreCarHealthButton::Awake() { _button = GetComponent<FPC::UIButton>(); }

void RestoreCarHealthButton::Start() {
    _profileController = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    if (_ticketCostView) _ticketCostView->SetText(std::to_string(_ticketCost));
    // On the press only: a tap is one request, so it never asks for two ads.
    if (_button) _button->OnButtonDown.Add(*this, &RestoreCarHealthButton::RestoreHealth);
}

void RestoreCarHealthButton::OnDestroy() {
    if (_button) _button->OnButtonDown.Remove(*this, &RestoreCarHealthButton::RestoreHealth);
}

void RestoreCarHealthButton::SetActive(bool active, LevelItemCar* car) {
    GetObject().SetActive(active);
    _item = car;
}

void RestoreCarHealthButton::RestoreHealth() {
    LevelItemCar* car = _item.Get();
    if (!car) return;
    ProfileControllerWrapper* profile = _profileController.Get();
    // Without a profile the ad route is taken, but its callback then neither credits nor repairs.
    if (profile && profile->GetAdsCurrency() >= _ticketCost) {
        Repair(car);
        return;
    }
    auto* ads = Vexmor::GameManager::FindController<AdsController>(GetWorld());
    if (!ads) return;
    AdsController::AdEventData data;
    data.Type = "Reward";
    data.Placement = "RentButton";
    data.Reward = "Rent";
    data.Category = "Guns";
    data.Map = GetWorld().ActiveScene().Name();
    // The ad finishes later, when the button or the car may be gone, so the callback holds
    // references and checks them. It repairs the car that was asked for, even if SetActive has
    // since named another.
    engine::Ref<RestoreCarHealthButton> self(this);
    engine::Ref<LevelItemCar> asked(car);
    ads->ShowReward(
        [self, asked](bool watched) {
            RestoreCarHealthButton* s = self.Get();
            if (!s || !watched) return;
            // The reward is added to the balance rather than replacing the price. At a cost of 5,
            // a player with 2 tickets reaches 5 and gets the repair; one with 1 reaches 4, keeps
            // them and gets none.
            if (auto* p = s->_profileController.Get()) p->AddAdsCurrency(3);
            s->Repair(asked.Get());
        },
        data);
}

void RestoreCarHealthButton::Repair(LevelItemCar* car) {
    ProfileControllerWrapper* profile = _profileController.Get();
    // The balance is checked again because the ad route arrives here without having met the price.
    // Every check precedes the charge, so no tickets go without a car to repair.
    if (!car || !profile || profile->GetAdsCurrency() < _ticketCost) return;
    profile->RemoveAdsCurrency(_ticketCost);
    car->RestoreHealth();
}
