#include <gtest/gtest.h>

#include "engine/core/Clock.h"

using namespace engine;

// A device at four frames a second still sees game time keep pace with the clock, a stall is bounded, and the
// physics drops what it cannot step rather than owing it.
TEST(Clock, GameTimeFollowsSlowFramesUpToItsBoundWhilePhysicsKeepsItsStepCap) {
    Clock clock;
    for (int i = 0; i < 4; ++i) clock.BeginFrame(0.25f);
    EXPECT_NEAR(clock.Time(), 1.0, 1e-6);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.25f);

    clock.BeginFrame(5.0f);
    EXPECT_NEAR(clock.DeltaTime(), 1.0f / 3.0f, 1e-6);

    Clock stepped;
    stepped.SetFixedDeltaTime(0.02f);
    stepped.BeginFrame(0.25f);
    EXPECT_EQ(stepped.StepsDue(5), 5);
    for (int i = 0; i < 5; ++i) {
        stepped.BeginStep();
        stepped.EndStep();
    }
    EXPECT_EQ(stepped.StepsDue(5), 0) << "steps past the cap are dropped, not owed to the next frame";

    stepped.SetTimeScale(0.5f);
    stepped.BeginFrame(0.25f);
    EXPECT_FLOAT_EQ(stepped.DeltaTime(), 0.125f);
}
