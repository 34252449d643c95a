#pragma once
// A wheel of a rigid body: a ray along the body's down axis from the wheel's mount finds the ground, a spring and
// damper hold the body up, and motor, brake and slip-curve friction push the body at the contact point. No shape of
// its own is in the physics world; the physics steps every enabled wheel right before each world step.

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;

// Grip over slip: rises from 0 to the extremum, then eases to the asymptote and stays there; stiffness scales it.
struct WheelFrictionCurve {
    static void Describe(Fields<WheelFrictionCurve>& fields);
    float extremumSlip = 1.0f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    // The friction coefficient at that slip (its size; the sign is dropped).
    float Evaluate(float slip) const;
};

// The suspension: spring (N/m), damper (N s/m) and the rest point as a share of the travel, 0 fully extended and
// 1 fully compressed.
struct WheelSpring {
    static void Describe(Fields<WheelSpring>& fields);
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

// What the wheel touched in its last step.
struct WheelContact {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    // The suspension's push along the normal, in newtons.
    float force = 0.0f;
    // Slip along the wheel's rolling direction and across it (m/s).
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
};

class WheelCollider final : public Component {
public:
    static void Describe(Fields<WheelCollider>& fields);

    // The mount in the object's space, before the object's scale.
    Vec3 center{0.0f};
    float radius = 0.5f;
    // Travel of the wheel below its mount, metres.
    float suspensionDistance = 0.3f;
    WheelSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    // N m on the axle; positive drives forward.
    float motorTorque = 0.0f;
    // N m against the wheel's roll; from 0 up.
    float brakeTorque = 0.0f;
    // Degrees about the body's up axis, positive to the right.
    float steerAngle = 0.0f;

    bool IsGrounded() const { return _grounded; }
    // False while in the air.
    bool GetGroundHit(WheelContact& hit) const;
    // The wheel's centre and rotation (with steer and roll) as placed in the last step.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    // Revolutions per minute from the ground speed under it; kept while in the air.
    float Rpm() const { return _rpm; }
    // The body it works on: the nearest rigid body on its object or above it.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // The engine's side: adds this wheel's forces for a step of dt seconds; wheels is how many wheels share the body.
    void StepWheel(PhysicsSystem& system, float dt, int wheels);

private:
    Ref<Rigidbody> _body;
    PhysicsSystem* _system = nullptr;
    bool _grounded = false;
    WheelContact _contact;
    // Distance from the mount to the wheel's centre along the body's down axis.
    float _extension = 0.0f;
    float _lastCompression = -1.0f;
    float _rpm = 0.0f;
    // Degrees of roll about the axle.
    float _roll = 0.0f;
};

}  // namespace engine
