#pragma once
// The props' own small hit interface, kept apart from the characters' full one until the two are joined.

#include "engine/math/Math.h"
#include "game/characters/HitInformation.h"

using HitType = HitInformation::HitType;

// Anything in the level that takes hits and pushes.
class IWeaponDamageable {
public:
    virtual ~IWeaponDamageable() = default;
    virtual void Damage(const HitInformation& hit) = 0;
    virtual void Push(engine::Vec3 direction) = 0;
};
