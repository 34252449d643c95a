#pragma once
// Turns its object to face a target after the animators have posed it, by a weight: heads and eyes
// that follow something while the body animates.

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class LookAtConstraint final : public Component {
public:
    static void Describe(Fields<LookAtConstraint>& f);

    void SetTarget(Object* target) { _target = Ref<Object>(target); }
    Object* Target() const { return _target.Get(); }
    // 0 leaves the animated rotation, 1 faces the target fully.
    void SetWeight(float weight) { _weight = math::Clamp01(weight); }
    float Weight() const { return _weight; }
    // Euler degrees turned after the look, for objects that do not aim along their Z axis.
    void SetRotationOffset(Vec3 degrees) { _rotationOffset = degrees; }
    Vec3 RotationOffset() const { return _rotationOffset; }

    // Called by the animation system after the animators.
    void Apply();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    Ref<Object> _target;
    float _weight = 1;
    // The world up the look keeps, and a turn applied after it for bones that do not point along Z.
    Vec3 _up{0, 1, 0};
    Vec3 _rotationOffset{0};
};

}  // namespace engine
