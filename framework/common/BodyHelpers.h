#pragma once
// Small physics helpers for rigid bodies: cancelling spin about the body's own axes, and turning it with two keys.

#include <string>

#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

namespace Vexmor {

class AngularVelocityReducer : public engine::Component {
public:
    static void Describe(engine::Fields<AngularVelocityReducer>& f) { f.Add("rb", &AngularVelocityReducer::rb); }
    engine::Ref<engine::Rigidbody> rb;

    void Start() override;
    void cancelAngularSpeed_local_X(float amount);  // NOLINT(readability-identifier-naming): the scenes' name
    void cancelAngularSpeed_local_Y(float amount);  // NOLINT(readability-identifier-naming)
    void cancelAngularSpeed_local_Z(float amount);  // NOLINT(readability-identifier-naming)
    // Takes percentage (clamped to 0..1) of the spin about axis away.
    void CancelLocalAxisAngularSpeed(float percentage, engine::Vec3 axis);
};

class LocalAxisTorqueController : public engine::Component {
public:
    static void Describe(engine::Fields<LocalAxisTorqueController>& f);
    engine::Ref<engine::Rigidbody> rb;
    std::string rotateLeftKey = "Q";
    std::string rotateRightKey = "E";
    float torqueAmount = 10;

    void Awake() override;
    void FixedUpdate() override;
    // A turn about the object's up axis, as an acceleration whatever the mass.
    void ApplyTorque(float amount);
};

}  // namespace Vexmor
