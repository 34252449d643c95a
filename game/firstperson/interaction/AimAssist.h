#pragma once
// Finds a character's body part in a narrow sphere ahead each physics step and works out the angles, and the turn
// for one step, that would bring the view onto it, weighted by the held weapon's strength; with no strength yet
// it looks for nothing. Nothing steers by it.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace FPC {

class AimAssist : public engine::Component {
public:
    static constexpr int RagDollMask = 1 << 9;
    static constexpr float Reach = 99;
    static void Describe(engine::Fields<AimAssist>& f);

    float radius = 0.3f;
    // Set by the gun view from its weapon each time it is shown.
    float strength = 0;
    // Signed angles from the view to the target, degrees: positive to the right and above.
    float xAngle = 0, yAngle = 0;

    bool TargetDetected() const { return _targetDetected; }
    engine::Vec2 TargetRotation() const { return _targetRot; }

    void FixedUpdate() override;
    void Update() override;

private:
    bool _targetDetected = false;
    engine::Ref<engine::Object> _target;
    engine::Vec2 _targetRot{0};
};

}  // namespace FPC
