#pragma once
// The yardstick Y that every speed limit is a ratio of: the median step of bare Bullet with 50 awake ragdolls
// piled among 3,000 static boxes, measured once in this run.

#include "engine/physics/Yardstick.h"

namespace bench {

// Seconds.
inline double Yardstick() {
    static const double y = engine::yardstick::BareBulletMedianStep();
    return y;
}

}  // namespace bench
