/*
 * Checks that a default-made hit is a gun hit with zero damage and no owner, and pins two enum
 * values by number.
 */
#include <gtest/gtest.h>

#include "game/characters/damage/HitInformation.h"
#include "game/level/entities/LevelEntity.h"

TEST(HitInformation, AFreshHitIsAGunHitOfNothing) {
    HitInformation hit;
    EXPECT_EQ(hit.Type, HitInformation::HitType::Gun);
    EXPECT_EQ(hit.Damage, 0);
    EXPECT_EQ(hit.Owner, nullptr);
    EXPECT_EQ(static_cast<int>(HitInformation::HitType::HandStrike), 6);
    EXPECT_EQ(static_cast<int>(HitInformation::HitType::None), 7);
}
