#include "framework/time/Delay.h"

#include "engine/scene/Component.h"

namespace Vexmor {

void DelayCall(engine::Component& owner, float seconds, bool realTime, std::function<void()> action) {
    owner.Invoke("", seconds, std::move(action), -1, realTime);
}

}  // namespace Vexmor
