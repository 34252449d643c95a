/*
 * The barrel and the mine are level items that also answer weapon hits through a shared template,
 * while the cannon is a plain item that fires on a timer. Damage and blasts both lead to Detonate,
 * which is also reached by a hard collision for the barrel and by a trigger for the mine.
 * Detonated marks an explosive as spent, and Detonate returns at once when it is set.
 */
#pragma once
// The explosive barrel, the land mine and the cannon.

#include <string>

#include "game/characters/damage/IWeaponDamageable.h"
#include "game/level/items/LevelItem.h"

// How a prop answers the damageable contract: it is its own entity and target, never worth automatic fire.
template <class Self>
class PropDamageable : public FPC::IWeaponDamageable {
public:
    // The qualified name calls the item's own version directly. An ordinary call would go to the
    // derived class's Push and could come back here.
    void Push(engine::Vec3 dir) override { Self_().LevelItem::Push(dir); }
    bool CanAutoFire() override { return false; }
    LevelEntity* GetEntity() override { return &Self_(); }
    LevelEntity* GetAttackEntity() override { return &Self_(); }
    engine::Object* GetOwner() override { return &Self_().GetObject(); }
    float GetMinAttackDistance() override { return 1; }
    engine::Object* GetTargetTransform(engine::Vec3) override { return &Self_().GetObject(); }
    void Aimed(bool) override {}

private:
    // Valid only when a class passes itself as Self and derives from this template, as the classes
    // below do; the cast makes no check at run time.
    Self& Self_() { return static_cast<Self&>(*this); }
};

class LevelBarrel : public LevelItem, public PropDamageable<LevelBarrel> {
public:
    static void Describe(engine::Fields<LevelBarrel>& f);

    bool Detonated = false;

    void Detonate();
    void Damage(HitInformation&) override { Detonate(); }
    void TakeBlast(const Blast&, HitInformation&) override { Detonate(); }
    void Push(engine::Vec3 direction) override { LevelItem::Push(direction); }
    // Explodes when the impact, speed in x and y times mass, reaches the break force.
    void Pressure(float mass, engine::Vec2 velocity);
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void OnStart() override;

private:
    float _breakForce = 4;
    int _damage = 50;
    float _force = 100;
    // Blast range and visuals both derive from this, but the blast is built with twice the value.
    float _radius = 4;
    // Scales the scorch, the delay before it fades and the effect, leaving the damage range alone.
    float _visualMultiplerRadius = 1;
    float _maxSoundDistance = 10;
    std::string _mineExplosion;
    engine::Vec3 _oldVelocity{0};
    std::string _destroyDecalPrefab;
};

class LevelMine : public LevelItem, public PropDamageable<LevelMine> {
public:
    static void Describe(engine::Fields<LevelMine>& f);

    bool Detonated = false;

    // The argument tells whether to explode even with nothing in reach: hits and blasts pass true,
    // the trigger passes false.
    void Detonate(bool detonateAnyway);
    void Damage(HitInformation&) override { Detonate(true); }
    void TakeBlast(const Blast&, HitInformation&) override { Detonate(true); }
    void Push(engine::Vec3 direction) override { LevelItem::Push(direction); }
    void OnSpawned() override;
    bool IsArmed() const { return _active; }

protected:
    void OnStart() override;
    void OnTrigger(engine::Collider& other) override;

private:
    int _damage = 50;
    float _force = 100;
    float _radius = 4;
    std::string _mineExplosion;
    std::string _destroyDecalPrefab;
    // Off until OnSpawned or the described field sets it, so a mine not yet placed ignores
    // triggers. Hits and blasts do not look at it.
    bool _active = false;
};

class LevelCannon : public LevelItem {
public:
    static void Describe(engine::Fields<LevelCannon>& f);
    void Update() override;

protected:
    void OnStart() override;

private:
    engine::Ref<engine::Object> _pivot;
    std::string _projectile;
    // Applied as an impulse, so the resulting speed also depends on the ball's mass: 10 on a mass
    // of 2 gives 5.
    float _projectileSpeed = 10;
    float _shootCooldown = 2;
    // World time that must be passed before the next shot.
    double _timer = 0;
};
