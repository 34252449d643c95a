/*
 * Joins the world's animation system while enabled, and on each Apply turns the object from its
 * current rotation towards the target by the weight.
 */
#include "engine/animation/LookAtConstraint.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {

void LookAtConstraint::Describe(Fields<LookAtConstraint>& f) {
    f.Add("_target", &LookAtConstraint::_target);
    f.Add("_weight", &LookAtConstraint::_weight);
    f.Add("_up", &LookAtConstraint::_up);
    f.Add("_rotationOffset", &LookAtConstraint::_rotationOffset);
}

void LookAtConstraint::OnEnable() { AnimationSystem::Of(GetWorld()).Add(*this); }

void LookAtConstraint::OnDisable() {
    // Looked up as a pointer, so that leaving does nothing when the world has no animation system.
    if (auto* s = GetWorld().GetSystem<AnimationSystem>()) s->Remove(*this);
}

void LookAtConstraint::Apply() {
    Object* target = _target.Get();
    // The field is also described as data, so it can hold a value that never passed SetWeight's
    // clamp.
    float weight = math::Clamp01(_weight);
    if (!target || weight <= 0) return;
    Object& self = GetObject();
    Vec3 direction = target->Position() - self.Position();
    // A target on the bone itself gives no direction: keep the animated pose.
    if (glm::length(direction) < math::NormalizeEpsilon) return;
    // Multiplied on the right, the offset turns about the look's own axes, not the world's.
    Quat look = math::LookRotation(direction, _up) * math::Euler(_rotationOffset);
    self.SetRotation(math::Slerp(self.Rotation(), look, weight));
}

}  // namespace engine
