#pragma once
// Trigger volumes that stand for the object they belong to: a detect zone that offers its thing to the camera ray
// wherever the player looks, and child colliders that pass use and hits on to their owner.

#include "engine/scene/Component.h"
#include "game/characters/damage/IWeaponDamageable.h"
#include "game/firstperson/interaction/CameraRayCast.h"

namespace FPC {

// On a trigger that moves with the player: walking into a thing's "Detect Collider" offers that thing.
class InteractableTrigger : public engine::Component {
public:
    static void Describe(engine::Fields<InteractableTrigger>& f);
    engine::Ref<CameraRayCast> _cameraRayCast;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

class IInteractiveTrigger : public engine::Component, public IInteractable {
public:
    static void Describe(engine::Fields<IInteractiveTrigger>& f);
    // The interactable this collider stands for.
    engine::Ref<engine::Component> _owner;

    bool IsCanInteract() override { return true; }
    void Interact(LevelItemPlayer* player) override;
};

class IDamageTrigger : public engine::Component, public IWeaponDamageable {
public:
    static void Describe(engine::Fields<IDamageTrigger>& f);
    // The damageable this collider stands for.
    engine::Ref<engine::Component> _owner;

    void Damage(HitInformation& hit) override;
    void Push(engine::Vec3 force) override;
    bool CanAutoFire() override;
    LevelEntity* GetEntity() override;
    LevelEntity* GetAttackEntity() override { return GetEntity(); }
    engine::Object* GetOwner() override { return &GetObject(); }
    float GetMinAttackDistance() override { return 0; }
    engine::Object* GetTargetTransform(engine::Vec3 /*from*/) override { return &GetObject(); }
    void Aimed(bool aimed) override;

private:
    IWeaponDamageable* Owner() const { return dynamic_cast<IWeaponDamageable*>(_owner.Get()); }
};

}  // namespace FPC
