/*
 * Each component applies one setting to its animator in Start and then destroys itself, not its
 * object. A missing animator is passed over, with an error logged only by the speed variant, and
 * the component is removed all the same.
 */
#include "framework/common/AnimatorStartup.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace Vexmor {

void AnimatorPlayPercent::Describe(engine::Fields<AnimatorPlayPercent>& f) {
    f.Add("_animator", &AnimatorPlayPercent::_animator);
    f.Add("_name", &AnimatorPlayPercent::_name);
    f.Add("_time", &AnimatorPlayPercent::_time);
}

void AnimatorPlayPercent::Start() {
    if (engine::Animator* a = _animator.Get()) a->Play(_name, 0, _time);
    GetWorld().Destroy(*this);
}

void AnimatorPlayRandomPercent::Describe(engine::Fields<AnimatorPlayRandomPercent>& f) {
    f.Add("_animator", &AnimatorPlayRandomPercent::_animator);
    f.Add("_name", &AnimatorPlayRandomPercent::_name);
    f.Add("_time", &AnimatorPlayRandomPercent::_time);
}

// The start time is drawn between 0 and _time: with 0.5, copies begin somewhere in the first half
// of the state.
void AnimatorPlayRandomPercent::Start() {
    if (engine::Animator* a = _animator.Get()) a->Play(_name, 0, GetWorld().Random().Range(0.0f, _time));
    GetWorld().Destroy(*this);
}

void AnimatorPlaySpeed::Describe(engine::Fields<AnimatorPlaySpeed>& f) {
    f.Add("_animator", &AnimatorPlaySpeed::_animator);
    f.Add("_speed", &AnimatorPlaySpeed::_speed);
}

void AnimatorPlaySpeed::Start() {
    if (engine::Animator* a = _animator.Get())
        a->SetSpeed(_speed);
    else
        engine::Log::Error("{} No animator on {}", GetWorld().ActiveScene().Name(), GetObject().Name());
    GetWorld().Destroy(*this);
}

}  // namespace Vexmor
