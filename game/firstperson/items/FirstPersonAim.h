#pragma once
// Moves a weapon view into its aimed pose and back, and with it the field of view, the look sensitivity, the
// sway, the hands' bob, the running ability, the crosshair's point and the objects hidden while aiming.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/firstperson/items/ItemData.h"

namespace FPC {

class FirstPersonSway;
class ItemManager;
class PlayerCrosshair;

class FirstPersonAim : public engine::Component {
public:
    static void Describe(engine::Fields<FirstPersonAim>& f);

    float aimFieldOfView = 45;
    float aimTransitionDuration = 0.2f;
    float aimChangeSpeed = 20;
    bool isAiming = false;
    // Set in the view: the aim control does not toggle aiming here.
    bool holdAim = false;
    float aimSensitivityMultiplier = 1;
    bool canAim = true;
    bool sniper = false;
    engine::Vec3 aimPosition{0};
    std::vector<engine::Ref<engine::Object>> _hideElements;

    void SwitchAiming(bool aim);
    // The aim and cancel sounds of a weapon type; empty for none.
    static const char* AimSound(ItemObject::ItemType type, bool aim);

    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetHeadbobAiming(bool aim) const;
    PlayerCrosshair* Crosshair();

    engine::Ref<ItemManager> _itemManager;
    engine::Ref<FirstPersonSway> _firstPersonSway;
    const WeaponObject* _weaponItem = nullptr;
    engine::Vec3 _initialPosition{0};
    bool _started = false;
    float _aimTransitionTimer = 0;
};

}  // namespace FPC
