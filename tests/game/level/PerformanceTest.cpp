// The stored steps become the ranges and the frame rate; steps outside the tables are clamped.
#include <gtest/gtest.h>

#include "game/level/performance/LevelPerformanceController.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;
using Key = ProfileControllerWrapper::Key;
using P = LevelPerformanceController;

// Writes view and resolution steps to the profile and reads the resulting ranges, target frame
// rate and quality back from the controller. No frame runs between writing and checking, so a
// changed key must take effect at once.
TEST_F(LevelTest, StepsSetRangesAndFrameRateAndDamagedStepsAreClamped) {
    world->Platform() = engine::Platform(engine::PlatformKind::Phone);
    OpenMap();
    auto& perf = world->CreateObject("Performance", &Master().GetObject()).AddComponent<P>();
    Frames(1);
    struct Row {
        int view, res;
        float show;
        int fps;
        P::TotalQuality quality;
    };
    // View 99 falls back to the farthest range, 150, and resolution -7 to 30 frames a second.
    for (Row row : {Row{0, 0, 50, 30, P::TotalQuality::Low}, Row{3, 1, 150, 60, P::TotalQuality::Normal},
                    Row{4, 2, 150, 120, P::TotalQuality::High}, Row{99, -7, 150, 30, P::TotalQuality::Low},
                    Row{-3, 1000, 50, 120, P::TotalQuality::High}}) {
        Profile().SetValue(Key::ViewDistance, row.view);
        Profile().SetValue(Key::ResolutionScale, row.res);
        EXPECT_EQ(perf.ShowItemRange, row.show) << row.view;
        EXPECT_EQ(perf.ActivateItemRange, row.show + 10);
        EXPECT_EQ(world->Time().TargetFrameRate(), row.fps);
        EXPECT_EQ(perf.CurrentQuality, row.quality);
    }
    // The last row stored -3, so this getter returns the clamped step.
    EXPECT_EQ(perf.CurrentViewDistance(), 0);
}
