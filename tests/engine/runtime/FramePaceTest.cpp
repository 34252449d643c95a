/*
 * Checks the shortest frame time that MinimumFrameSeconds gives for a FramePace, with each
 * expectation written as a frame rate and inverted for the comparison.
 */
#include <gtest/gtest.h>

#include "engine/runtime/FramePace.h"

using namespace engine;

TEST(FramePace, TheLoopIsHeldToTheDisplayAndTheGamesTarget) {
    struct Case {
        const char* what;
        FramePace pace;
        double framesPerSecond;
    };
    // The display's rate is held a sixteenth above, so that a working vsync stays what waits.
    const Case cases[] = {
        {"a display that says nothing, before any target", {.displayRate = 0}, 60 * 17.0 / 16},
        {"a fast display", {.displayRate = 144}, 144 * 17.0 / 16},
        {"a target below the display", {.displayRate = 60, .targetFrameRate = 30}, 30},
        {"a target above the display", {.displayRate = 60, .targetFrameRate = 120}, 60 * 17.0 / 16},
        {"a still screen", {.displayRate = 60, .still = true}, 4},
        {"a still screen under a lower target", {.displayRate = 60, .targetFrameRate = 2, .still = true}, 2},
        {"a minimized window", {.displayRate = 60, .targetFrameRate = 30, .minimized = true}, 10},
    };
    // A rate of 60 * 17 / 16 is 63.75 frames a second, so that frame lasts about 15.7 ms; the
    // still screen's 4 means 250 ms.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(MinimumFrameSeconds(c.pace), 1.0 / c.framesPerSecond) << c.what;
}
