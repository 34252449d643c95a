#pragma once

#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* ToString(TouchPhase phase);

// One finger on the screen in the current frame.
struct Touch {
    // Small and reused: the lowest number no other finger holds when this one touched down.
    int fingerId = 0;
    // Pixels, Y up.
    Vec2 position{0};
    // Movement since the previous frame.
    Vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
    // 1 for a first tap, 2 for a quick second tap near the first, and so on.
    int tapCount = 1;
};

}  // namespace engine
