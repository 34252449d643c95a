#pragma once
// One blow, from a bullet to a fire: made by the hitter and handed on by reference, so that a receiver that
// changes its damage changes it for every later handler of the same hit.

#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/math/Math.h"

class LevelEntity;

class HitInformation {
public:
    enum class HitType : int32_t {
        Gun = 0,
        Explosion = 1,
        KnifeStrike = 2,
        Fire = 3,
        CarPush = 4,
        Blunt = 5,
        HandStrike = 6,
        None = 7,
    };

    // The entity that dealt the hit; none for fire zones and losses by percent, and once the hitter is gone.
    engine::Ref<LevelEntity> Owner;
    // Pushes the struck body; not necessarily of unit length.
    engine::Vec3 Direction{0};
    int32_t Damage = 0;
    // A fresh record reads Gun until the hitter says otherwise.
    HitType Type = HitType::Gun;
    // Where the hit landed: the nearest body part is chosen by it.
    engine::Vec3 Place{0};
};
