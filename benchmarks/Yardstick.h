#pragma once
// The yardstick Y that every speed limit is a ratio of: the median step of bare Bullet with 50 awake ragdolls
// piled among 3,000 static boxes, measured once in this run. A limit is best measured by stepping
// engine::yardstick::BarePile in turn with the work measured, as the physics benchmarks do.

#include <algorithm>

#include "engine/physics/Yardstick.h"

namespace bench {

// Seconds: the least of three runs' medians, so that a busy moment of the machine does not inflate it.
inline double Yardstick() {
    static const double y = [] {
        double least = engine::yardstick::BareBulletMedianStep();
        for (int i = 0; i < 2; ++i) least = std::min(least, engine::yardstick::BareBulletMedianStep());
        return least;
    }();
    return y;
}

}  // namespace bench
