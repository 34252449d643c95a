#pragma once
// One hit: who dealt it, where it came from, how much and of what kind.

#include "engine/math/Math.h"

class LevelEntity;

// Explosion and Fire are fixed by the props; the others take their final names with the weapons.
enum class HitType { Gun = 0, Explosion = 1, Melee = 2, Fire = 3, Car = 4, Fall = 5, HandStrike = 6, None = 7 };

struct HitInformation {
    LevelEntity* Owner = nullptr;
    engine::Vec3 Direction{0};
    int Damage = 0;
    HitType Type = HitType::None;
    engine::Vec3 Place{0};
};

// Anything that takes hits and pushes.
class IWeaponDamageable {
public:
    virtual ~IWeaponDamageable() = default;
    virtual void Damage(const HitInformation& hit) = 0;
    virtual void Push(engine::Vec3 direction) = 0;
};
