/*
 * Pins down the conventions the math helpers follow: turning directions and order, the range of
 * angles read back, finite results for degenerate input, and rounding. Rotations are compared by
 * where they send a vector, because different angles can mean the same rotation. ExpectNear does
 * this for each component within a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"

using namespace engine;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, YawTurnsRightAndPitchLooksDown) {
    ExpectNear(math::Euler(0, 90, 0) * math::Forward, math::Right);
    ExpectNear(math::Euler(90, 0, 0) * math::Forward, -math::Up);
    // Z applies first, then X, then Y.
    Quat q = math::Euler(30, 40, 50);
    Quat manual = math::AngleAxis(40, math::Up) * math::AngleAxis(30, math::Right) * math::AngleAxis(50, math::Forward);
    ExpectNear(q * Vec3{1, 2, 3}, manual * Vec3{1, 2, 3});
}

TEST(Math, EulerReadsBackInRange) {
    const Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 350, 5}, {0, 0, 0}, {45, 180, 270}};
    for (Vec3 e : cases) {
        Vec3 back = math::EulerAngles(math::Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The angles themselves may differ: -10 has to read back as its equivalent in range, 350.
        ExpectNear(math::Euler(back) * Vec3{1, 2, 3}, math::Euler(e) * Vec3{1, 2, 3}, 1e-3f);
    }
}

TEST(Math, DegenerateInputsAreDefined) {
    // A vector this short counts as zero instead of being scaled up to unit length.
    EXPECT_EQ(math::Normalized(Vec3{1e-6f, 0, 0}), Vec3{0});
    Quat zero = math::LookRotation(Vec3{0});
    EXPECT_TRUE(math::IsFinite(zero));
    // Forward along up leaves no unique sideways axis, yet the result must still face up.
    Quat parallel = math::LookRotation(math::Up, math::Up);
    EXPECT_TRUE(math::IsFinite(parallel));
    ExpectNear(parallel * math::Forward, math::Up);
    ExpectNear(math::LookRotation(Vec3{1, 0, 0}) * math::Forward, math::Right);
}

TEST(Math, RoundingAndClamping) {
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2.
    EXPECT_EQ(math::RoundToInt(0.5f), 0);
    EXPECT_EQ(math::RoundToInt(1.5f), 2);
    EXPECT_EQ(math::RoundToInt(2.5f), 2);
    EXPECT_EQ(math::RoundToInt(-0.5f), 0);
    EXPECT_EQ(math::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(math::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    // From 350 to 10 the short way is +20, not -340.
    EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
}
