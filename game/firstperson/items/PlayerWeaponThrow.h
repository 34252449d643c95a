#pragma once
// Throws an item out of the player's hands into the world: the item that a full inventory's new item replaces,
// and an empty gun.

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/level/items/LevelItemEquip.h"

class LevelInventoryController;

namespace FPC {

class PlayerWeaponThrow : public engine::Component {
public:
    static constexpr float ReplacedForce = 250;
    static constexpr float EmptyGunForce = 2500;
    static void Describe(engine::Fields<PlayerWeaponThrow>& f);

    engine::Ref<LevelInventoryController> _levelInventoryController;

    engine::RoutineHandle Throw(LevelItemEquip* item, float force);
    void OnInventoryElementReplaced(LevelItemEquip* item) { Throw(item, ReplacedForce); }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ThrowCoroutine(engine::Ref<LevelItemEquip> item, float force);
};

}  // namespace FPC
