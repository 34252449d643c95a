#pragma once
// A simulated body. Its object's pose is the body's pose: the engine writes it after each step, and a
// pose written by the game reaches the body at once.

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsSystem;
class PhysicsWorld;

class Rigidbody final : public Component {
public:
    static void Describe(Fields<Rigidbody>& fields);

    float Mass() const { return _mass; }
    void SetMass(float mass);
    // Rates per second; any value from 0 up.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    // FreezeFlags of the world axes the body may not move along or turn about.
    uint8_t Constraints() const { return static_cast<uint8_t>(_constraints); }
    void SetConstraints(uint8_t freeze);
    bool Continuous() const { return _continuous; }
    void SetContinuous(bool continuous);
    // In the object's space; set once, it no longer follows the colliders.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(Vec3 local);
    void ResetCenterOfMass();
    Vec3 WorldCenterOfMass() const;
    float SleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float energyPerKg);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    // Degrees per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 degreesPerSecond);
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
    void AddExplosionForce(float force, Vec3 centre, float radius, float upwards = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Pose between the last two steps, for drawing; alpha 0 is the older.
    Pose InterpolatedPose(float alpha) const;

    // The body in the physics world, made on first use (a joint may need it before this one's creation hook).
    BodyId Id();
    BodyId Id() const { return _body; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformChanged() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* System() const;
    BodyKind Kind() const;
    // The world, once the body exists.
    PhysicsWorld* Live() const;
    // The same, without passing on the moves owed: for the velocities and central forces, which no pose changes.
    PhysicsWorld* LiveUnsynced() const;
    // Writes the object's pose and scale to the body.
    void PushPose();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    int _constraints = FreezeNone;
    bool _continuous = false;
    bool _customCenterOfMass = false;
    Vec3 _centerOfMass{0.0f};
    float _sleepThreshold = 0.005f;

    mutable PhysicsSystem* _system = nullptr;
    BodyId _body;
    Vec3 _appliedScale{1.0f};
    int _appliedLayer = 0;
    bool _moveOwed = false;  // listed with the system, to be pushed on its next read
};

}  // namespace engine
