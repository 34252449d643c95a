#pragma once
// Delayed calls. The tween library will take these over; until then they run as the engine's delayed calls.

#include <functional>

namespace engine {
class Component;
}

namespace Vexmor {

// Calls action after seconds of real time (realTime) or of game time, on owner's clock; nothing once owner is gone.
void DelayCall(engine::Component& owner, float seconds, bool realTime, std::function<void()> action);

}  // namespace Vexmor

#include "engine/scene/Routine.h"

namespace Vexmor {

// Moves a value from `from` to `to` over seconds (game time, or real time), calling apply each frame and done at the
// end. Returns the routine so that a caller can stop it.
engine::RoutineHandle TweenValue(engine::Component& owner, float from, float to, float seconds, bool realTime,
                                 std::function<void(float)> apply, std::function<void()> done = {});

}  // namespace Vexmor
