/*
 * Two helpers that act on a rigid body's spin: one takes away part of the rotation about a local
 * axis on request, the other applies torque about the object's up axis while a key is held. Both
 * use the assigned body, or else look for one on their own object.
 */
#include "framework/common/BodyHelpers.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace Vexmor {

void AngularVelocityReducer::Start() {
    if (!rb) rb = engine::Ref<engine::Rigidbody>(GetObject().GetComponent<engine::Rigidbody>());
}

void AngularVelocityReducer::cancelAngularSpeed_local_X(float amount) {
    CancelLocalAxisAngularSpeed(amount, GetObject().Right());
}
void AngularVelocityReducer::cancelAngularSpeed_local_Y(float amount) {
    CancelLocalAxisAngularSpeed(amount, GetObject().Up());
}
void AngularVelocityReducer::cancelAngularSpeed_local_Z(float amount) {
    CancelLocalAxisAngularSpeed(amount, GetObject().Forward());
}

// Removes a share of the spin about the axis and leaves the rest. With axis (0, 2, 0), spin (1, 4,
// 0) and 0.25, the part along the axis is (0, 4, 0) and the result (1, 3, 0). Shares are clamped
// to 0 to 1.
void AngularVelocityReducer::CancelLocalAxisAngularSpeed(float percentage, engine::Vec3 axis) {
    engine::Rigidbody* body = rb.Get();
    if (!body) {
        engine::Log::Error("Rigidbody not assigned or found!");
        return;
    }
    const float length = glm::length(axis);
    // A zero axis has no direction, and the division below would give invalid numbers.
    if (length == 0) return;
    const engine::Vec3 unit = axis / length;
    const engine::Vec3 w = body->AngularVelocity();
    const engine::Vec3 along = unit * glm::dot(w, unit);
    body->SetAngularVelocity(w - engine::math::Clamp01(percentage) * along);
}

void LocalAxisTorqueController::Describe(engine::Fields<LocalAxisTorqueController>& f) {
    f.Add("rb", &LocalAxisTorqueController::rb);
    f.Add("rotateLeftKey", &LocalAxisTorqueController::rotateLeftKey);
    f.Add("rotateRightKey", &LocalAxisTorqueController::rotateRightKey);
    f.Add("torqueAmount", &LocalAxisTorqueController::torqueAmount);
}

void LocalAxisTorqueController::Awake() {
    if (!rb) rb = engine::Ref<engine::Rigidbody>(GetObject().GetComponent<engine::Rigidbody>());
}

// The left key wins when both are held.
void LocalAxisTorqueController::FixedUpdate() {
    const engine::Input& input = GetWorld().Input();
    if (input.GetKey(rotateLeftKey))
        ApplyTorque(-torqueAmount);
    else if (input.GetKey(rotateRightKey))
        ApplyTorque(torqueAmount);
}

void LocalAxisTorqueController::ApplyTorque(float amount) {
    if (engine::Rigidbody* body = rb.Get()) body->AddTorque(GetObject().Up() * amount, engine::ForceMode::Acceleration);
}

}  // namespace Vexmor
