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
