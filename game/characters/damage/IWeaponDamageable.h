#pragma once
// Anything that takes hits and pushes: characters and their parts, the player, cars, barrels, mines, crates.
// Hitters look for it on the struck collider's object, then on its parents; the first found wins.

#include "engine/math/Math.h"
#include "game/characters/damage/HitInformation.h"

namespace engine {
class Object;
}

class LevelEntity;

namespace FPC {

class IWeaponDamageable {
public:
    virtual ~IWeaponDamageable() = default;

    virtual void Damage(HitInformation& hitInfo) = 0;
    // A force or impulse direction already scaled by the caller.
    virtual void Push(engine::Vec3 dir) = 0;
    // Whether aiming at it may start automatic fire (true only for body parts).
    virtual bool CanAutoFire() = 0;
    // The entity this belongs to: hitters compare it with their own owner to skip themselves.
    virtual LevelEntity* GetEntity() = 0;
    // What an attacker should target instead (a character's car while it drives); none while dead or hidden.
    virtual LevelEntity* GetAttackEntity() = 0;
    // The owner's root scene object: one owner counts once when a ray passes several of its colliders.
    virtual engine::Object* GetOwner() = 0;
    // The target's own reach, in metres, added to an attacker's melee range.
    virtual float GetMinAttackDistance() = 0;
    // The object a mark of a hit at point pl should follow; none means the struck collider's own object.
    virtual engine::Object* GetTargetTransform(engine::Vec3 pl) = 0;
    // The first-person player starts or stops aiming its fire through this.
    virtual void Aimed(bool a) = 0;
};

}  // namespace FPC
