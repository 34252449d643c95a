#pragma once
// A wall that bursts into its pieces at the first weapon hit: they fly off along the hit and vanish soon after.

#include "engine/scene/Component.h"
#include "game/characters/damage/IWeaponDamageable.h"

class SecretWall : public engine::Component, public FPC::IWeaponDamageable {
public:
    static constexpr float PieceSeconds = 3;
    static constexpr float HitForce = 1000, ScatterForce = 300, SpinTorque = 300;
    static void Describe(engine::Fields<SecretWall>& f);

    void DestroyWall();
    bool IsDestroyed() const { return _destroyed; }

    void Damage(HitInformation& hitInfo) override;
    void Push(engine::Vec3) override {}
    bool CanAutoFire() override { return false; }
    LevelEntity* GetEntity() override { return nullptr; }
    LevelEntity* GetAttackEntity() override { return nullptr; }
    engine::Object* GetOwner() override { return &GetObject(); }
    float GetMinAttackDistance() override { return 1; }
    engine::Object* GetTargetTransform(engine::Vec3) override { return &GetObject(); }
    void Aimed(bool) override {}

private:
    // Its children are the pieces: kinematic bodies with disabled colliders until the wall breaks.
    engine::Ref<engine::Object> _container;
    bool _destroyed = false;
    engine::Vec3 _dir{0};
};
