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

// Windows that stop the game open and close in any order: the game stands still while any is open and then runs at
// the speed last set, even a speed set while it stood still (a pause that ended behind a window).
TEST(Clock, HoldsStopGameTimeUntilTheLastIsLetGoInAnyOrder) {
    Clock clock;
    int card = 0, gift = 0;
    clock.SetTimeScale(0.5f);
    clock.Hold(&card);
    clock.Hold(&card);
    clock.Hold(&gift);
    clock.BeginFrame(0.1f);
    EXPECT_EQ(clock.TimeScale(), 0);
    EXPECT_EQ(clock.DeltaTime(), 0);
    clock.Release(&card);
    EXPECT_TRUE(clock.Held()) << "the gift still holds";
    clock.SetTimeScale(1);
    EXPECT_EQ(clock.TimeScale(), 0);
    clock.Release(&gift);
    clock.Release(&gift);
    EXPECT_FALSE(clock.Held()) << "a holder that asked twice holds once";
    EXPECT_EQ(clock.TimeScale(), 1);
    clock.BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.1f);
}
