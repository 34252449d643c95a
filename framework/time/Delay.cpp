/*
 * A delayed call is handed to the owner's Invoke, while a tween runs as a coroutine on the owner,
 * adding each frame's delta until the time is up.
 */
#include "framework/time/Delay.h"

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace Vexmor {

void DelayCall(engine::Component& owner, float seconds, bool realTime, std::function<void()> action) {
    owner.Invoke("", seconds, std::move(action), -1, realTime);
}

}  // namespace Vexmor

namespace Vexmor {

namespace {
// The callbacks are taken by value because the coroutine outlives the call that started it.
engine::Routine Tween(engine::Component* owner, float from, float to, float seconds, bool realTime,
                      std::function<void(float)> apply, std::function<void()> done) {
    float t = 0;
    while (t < seconds) {
        apply(from + (to - from) * (t / seconds));
        co_await engine::WaitFrame();
        engine::Clock& clock = owner->GetWorld().Time();
        t += realTime ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    }
    // The loop ends before the exact target is applied; with seconds of 0 or less this is the only
    // apply.
    apply(to);
    if (done) done();
}
}  // namespace

engine::RoutineHandle TweenValue(engine::Component& owner, float from, float to, float seconds, bool realTime,
                                 std::function<void(float)> apply, std::function<void()> done) {
    return owner.StartRoutine(Tween(&owner, from, to, seconds, realTime, std::move(apply), std::move(done)));
}

}  // namespace Vexmor
