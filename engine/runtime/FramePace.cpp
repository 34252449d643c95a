#include "engine/runtime/FramePace.h"

#include <algorithm>

namespace engine {
namespace {

// What a display that does not say its rate most likely runs at.
constexpr int UsualDisplayRate = 60;
// A still screen only shows again what it showed: input wakes it at once, so this rate is only a safety net.
constexpr int StillRate = 4;
constexpr int MinimizedRate = 10;

}  // namespace

double MinimumFrameSeconds(const FramePace& pace) {
    double rate = pace.displayRate > 0 ? pace.displayRate : UsualDisplayRate;
    // A little above the display's rate: where vsync works the swap is what waits, so the cap never makes a frame
    // miss its refresh, and a frame rate measured against the display's (as the start's speed test does) reaches it.
    rate *= 17.0 / 16.0;
    if (pace.targetFrameRate > 0) rate = std::min<double>(rate, pace.targetFrameRate);
    if (pace.still) rate = std::min<double>(rate, StillRate);
    if (pace.minimized) rate = std::min<double>(rate, MinimizedRate);
    return 1.0 / rate;
}

}  // namespace engine
