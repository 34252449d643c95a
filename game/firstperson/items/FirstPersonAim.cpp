/*
 * Switches a weapon view between its resting and its aimed pose. SwitchAiming records the new
 * state and sets the goals for look, sway, bob and running at once, while Update eases the
 * position and applies the crosshair point and the forced walk a little later. Start has to run
 * first: it stores the resting position and finds the managers that the other methods use.
 * OnDisable resets the state itself, because SwitchAiming does nothing on an inactive object. Gun
 * calls in here too when it reloads.
 */
#include "game/firstperson/items/FirstPersonAim.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/firstperson/items/LevelGun.h"
#include "game/firstperson/items/ViewModelMotion.h"
#include "game/firstperson/movement/Locomotion.h"
#include "game/firstperson/ui/CombatHud.h"
#include "game/firstperson/ui/UIManager.h"

namespace FPC {

void FirstPersonAim::Describe(engine::Fields<FirstPersonAim>& f) {
    f.Add("aimFieldOfView", &FirstPersonAim::aimFieldOfView)
        .Add("aimTransitionDuration", &FirstPersonAim::aimTransitionDuration)
        .Add("aimChangeSpeed", &FirstPersonAim::aimChangeSpeed)
        .Add("holdAim", &FirstPersonAim::holdAim)
        .Add("aimSensitivityMultiplier", &FirstPersonAim::aimSensitivityMultiplier)
        .Add("aimPosition", &FirstPersonAim::aimPosition)
        .Add("_hideElements", &FirstPersonAim::_hideElements);
}

const char* FirstPersonAim::AimSound(ItemObject::ItemType type, bool aim) {
    using T = ItemObject::ItemType;
    switch (type) {
        case T::Pistol:
            return aim ? "WeaponPistolAim" : "WeaponPistolCancelAim";
        case T::AK47:
            return aim ? "WeaponAK47Aim" : "WeaponAK47CancelAim";
        case T::Shotgun:
            return aim ? "WeaponShotgunAim" : "WeaponShotgunCancelAim";
        case T::Sniper:
            return aim ? "WeaponSniperAim" : "WeaponSniperCancelAim";
        default:
            return "";
    }
}

void FirstPersonAim::Start() {
    isAiming = false;
    canAim = true;
    _itemManager = GetObject().GetComponentInParent<ItemManager>(true);
    if (GetObject().ChildCount() > 0) _firstPersonSway = GetObject().Child(0).GetComponent<FirstPersonSway>();
    _initialPosition = GetObject().LocalPosition();
    _aimTransitionTimer = aimTransitionDuration;
    if (auto* settings = GetObject().GetComponent<ItemSettings>()) _weaponItem = settings->Weapon();
    // A gun's view reads the data of the gun it belongs to.
    if (auto* gun = GetObject().GetComponentInParent<LevelGun>(true); gun && !_weaponItem) _weaponItem = gun->Weapon();
    // Set before the early return below, because OnDisable needs the stored position with or
    // without an input hub. Without the flag, a view disabled before Start would be moved to the
    // zero position.
    _started = true;
    InputManager* hub = _itemManager ? _itemManager->inputManager.Get() : nullptr;
    if (!hub && _itemManager && _itemManager->LevelPlayerController())
        hub = _itemManager->LevelPlayerController()->inputManager.Get();
    if (holdAim || !hub) return;
    // The handler is not taken off the hub when this view goes, so it reaches the view through a
    // Ref that may come back empty.
    engine::Ref<FirstPersonAim> self(this);
    hub->onADSInputDown.emplace_back([self] {
        if (auto* s = self.Get()) s->SwitchAiming(!s->isAiming);
    });
}

void FirstPersonAim::SwitchAiming(bool aim) {
    // canAim blocks only the way in. Leaving the aim still works while Gun holds the flag at false
    // during a reload.
    if ((aim && !canAim) || !GetObject().ActiveInHierarchy()) return;
    for (auto& o : _hideElements)
        if (o) o->SetActive(!aim);
    if (_weaponItem) {
        auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld());
        if (const std::string id = AimSound(_weaponItem->Type, aim); audio && !id.empty()) audio->PlayOneShot(id, 1);
    }
    isAiming = aim;
    _aimTransitionTimer = aimTransitionDuration;
    SetHeadbobAiming(aim);
    if (_firstPersonSway) _firstPersonSway->AimSway(aim);
    if (!_itemManager) return;
    // With aimSensitivityMultiplier at 1, the look runs at 0.5 while aiming and returns to 1
    // afterwards.
    if (_itemManager->cameraLook)
        _itemManager->cameraLook->SensitivityMultiplier = aim ? aimSensitivityMultiplier * 0.5f : 1;
    LevelItemPlayer* player = _itemManager->LevelPlayerController();
    if (player && player->defaultMovement) player->defaultMovement->canRun = !aim;
    if (FieldOfView* fov = _itemManager->fieldOfView.Get()) fov->targetFOV = aim ? aimFieldOfView : fov->initialFOV;
}

void FirstPersonAim::SetHeadbobAiming(bool aim) const {
    if (FirstPersonItemHeadbob* bob = _itemManager ? _itemManager->firstPersonItemHeadbob.Get() : nullptr)
        bob->Aiming = aim;
}

PlayerCrosshair* FirstPersonAim::Crosshair() {
    UIManager* screen = _itemManager ? _itemManager->UIReference.Get() : nullptr;
    return screen ? screen->crosshair.Get() : nullptr;
}

void FirstPersonAim::OnDisable() {
    if (!_started) return;
    const bool wasAiming = isAiming;
    isAiming = false;
    // Placed at once, since Update does not ease a disabled view and the next showing would
    // otherwise begin from a half-raised pose.
    GetObject().SetLocalPosition(_initialPosition);
    if (_firstPersonSway) _firstPersonSway->AimSway(false);
    // Nor may it leave the hands' bob thinking the player still aims.
    if (wasAiming) SetHeadbobAiming(false);
    if (!_itemManager) return;
    if (FieldOfView* fov = _itemManager->fieldOfView.Get()) fov->targetFOV = fov->initialFOV;
    // Hiding an aimed view must not leave the player unable to run.
    LevelItemPlayer* player = _itemManager->LevelPlayerController();
    if (player && player->defaultMovement) {
        player->defaultMovement->canRun = true;
        player->defaultMovement->forceWalkSpeed = false;
    }
}

void FirstPersonAim::Update() {
    const engine::Clock& clock = GetWorld().Time();
    const engine::Vec3 target = isAiming ? aimPosition : _initialPosition;
    const engine::Vec3 at = GetObject().LocalPosition();
    // Each frame covers a share of the remaining way: at speed 20 and a frame of 0.016 s the share
    // is 0.32. The clamp stops a long frame from overshooting, as 0.1 s would give 2. Unscaled
    // time keeps the movement equally quick in slow motion.
    GetObject().SetLocalPosition(at +
                                 (target - at) * glm::clamp(aimChangeSpeed * clock.UnscaledDeltaTime(), 0.0f, 1.0f));
    _aimTransitionTimer -= clock.DeltaTime();
    // With a duration of 0.2 the timer runs from 0.2 to below 0.1, so the steps after this line
    // follow about 0.1 s of game time after a switch. The timer then starts again and they repeat
    // at that pace.
    if (_aimTransitionTimer >= aimTransitionDuration * 0.5f) return;
    _aimTransitionTimer = aimTransitionDuration;
    if (PlayerCrosshair* crosshair = Crosshair())
        crosshair->SetShowPoint(!(_weaponItem && _weaponItem->Type == ItemObject::ItemType::Sniper) && !isAiming);
    LevelItemPlayer* player = _itemManager ? _itemManager->LevelPlayerController() : nullptr;
    if (player && player->defaultMovement) player->defaultMovement->forceWalkSpeed = isAiming;
}

}  // namespace FPC
