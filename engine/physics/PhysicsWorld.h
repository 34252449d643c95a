#pragma once
// Rigid bodies, colliders, joints and queries of one running game.
// Poses are of the body's own origin (its object), not of its centre of mass.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace detail {
struct PhysicsWorldImpl;
}

class PhysicsWorld final {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The frame loop's step in seconds; Step() without an argument uses it.
    void SetFixedStep(float seconds);
    float FixedStep() const;
    void SetGravity(Vec3 gravity);
    Vec3 Gravity() const;
    void SetSolverIterations(int iterations);

    // Advances by dt (the fixed step times the time scale), then gathers contacts, triggers and broken joints.
    void Step(float dt);
    void Step() { Step(FixedStep()); }
    // Zero until a step has run, and after a refused one.
    StepCounts LastStepCounts() const;

    // Layers: whether layer a meets layer b, both ways.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    void IgnorePair(BodyId a, BodyId b, bool ignore);
    bool IsPairIgnored(BodyId a, BodyId b) const;

    // Meshes are shared by every collider that names them, each scaled on its own.
    MeshId CreateMesh(std::span<const Vec3> vertices, std::span<const uint32_t> indices);
    void DestroyMesh(MeshId mesh);

    BodyId CreateBody(const BodyDesc& desc);
    // Also removes its colliders and every joint on it.
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;
    size_t BodyCount() const;
    // Dynamic bodies that were awake in the last step, in slot order: the ones whose poses changed.
    std::span<const BodyId> MovedBodies() const;

    ColliderId AddCollider(BodyId body, const ColliderDesc& desc);
    void RemoveCollider(ColliderId collider);
    bool IsValid(ColliderId collider) const;
    // Moves a collider onto another body (its object was reparented), keeping its handle.
    void MoveCollider(ColliderId collider, BodyId body, Pose local);
    void SetColliderLocalPose(ColliderId collider, Pose local);
    void SetColliderEnabled(ColliderId collider, bool enabled);
    bool IsColliderEnabled(ColliderId collider) const;
    void SetColliderTrigger(ColliderId collider, bool trigger);
    bool IsColliderTrigger(ColliderId collider) const;
    void SetColliderMaterial(ColliderId collider, const PhysicsMaterial& material);
    void SetColliderShape(ColliderId collider, const ShapeDesc& shape);
    BodyId ColliderBody(ColliderId collider) const;
    uint64_t ColliderKey(ColliderId collider) const;
    // World bounds of the collider as placed now.
    Bounds ColliderBounds(ColliderId collider) const;
    // The nearest point of the collider to point; the point itself when inside (or for a mesh).
    Vec3 ClosestPoint(ColliderId collider, Vec3 point) const;

    // Pose written by the game: reaches the body and the next query at once.
    void SetPose(BodyId body, Pose pose);
    Pose GetPose(BodyId body) const;
    // Pose between the last two steps; alpha 0 is the older, 1 the newer.
    Pose InterpolatedPose(BodyId body, float alpha) const;
    void SetScale(BodyId body, Vec3 scale);
    Vec3 Scale(BodyId body) const;

    BodyKind Kind(BodyId body) const;
    void SetKinematic(BodyId body, bool kinematic);
    bool IsKinematic(BodyId body) const;
    void SetMass(BodyId body, float mass);
    float Mass(BodyId body) const;
    void SetDrag(BodyId body, float drag);
    float Drag(BodyId body) const;
    void SetAngularDrag(BodyId body, float drag);
    float AngularDrag(BodyId body) const;
    void SetUseGravity(BodyId body, bool use);
    bool UsesGravity(BodyId body) const;
    void SetFreeze(BodyId body, uint8_t freeze);
    uint8_t Freeze(BodyId body) const;
    // In the body's space, after its scale. Set once, it no longer follows the colliders.
    void SetCenterOfMass(BodyId body, Vec3 local);
    void ResetCenterOfMass(BodyId body);
    Vec3 CenterOfMass(BodyId body) const;
    Vec3 WorldCenterOfMass(BodyId body) const;
    void SetContinuous(BodyId body, bool continuous);
    bool IsContinuous(BodyId body) const;
    void SetLayer(BodyId body, int layer);
    int Layer(BodyId body) const;
    uint64_t Key(BodyId body) const;

    void SetSleepThreshold(BodyId body, float energyPerKg);
    float SleepThreshold(BodyId body) const;
    bool IsSleeping(BodyId body) const;
    void Sleep(BodyId body);
    void WakeUp(BodyId body);

    void SetVelocity(BodyId body, Vec3 velocity);
    Vec3 Velocity(BodyId body) const;
    // Degrees per second about each world axis.
    void SetAngularVelocity(BodyId body, Vec3 degreesPerSecond);
    Vec3 AngularVelocity(BodyId body) const;
    Vec3 PointVelocity(BodyId body, Vec3 worldPoint) const;

    // Forces and accelerations add up until the next step; impulses and velocity changes act at once.
    void AddForce(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(BodyId body, Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyId body, Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // Torque in N m (impulse: N m s); acceleration modes in degrees per second (squared).
    void AddTorque(BodyId body, Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(BodyId body, Vec3 localTorque, ForceMode mode = ForceMode::Force);
    // Pushes away from centre, weaker with distance, none beyond radius; upwards lifts the push's origin.
    void AddExplosionForce(BodyId body, float force, Vec3 centre, float radius, float upwards = 0.0f,
                           ForceMode mode = ForceMode::Force);

    JointId CreateJoint(const JointDesc& desc);
    void DestroyJoint(JointId joint);
    bool IsValid(JointId joint) const;
    // For a joint to the world: where its connected anchor is now; the joint pulls the body there.
    void SetJointWorldAnchor(JointId joint, Vec3 anchor);
    void SetJointBreakForce(JointId joint, float force);
    // Force the joint carried in the last step, in newtons.
    float JointLoad(JointId joint) const;
    Vec3 JointForce(JointId joint) const;

    // With skip, that body's colliders are passed through, as in SphereCast.
    std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = INFINITY, QueryFilter filter = {},
                                  BodyId skip = {}) const;
    std::optional<RayHit> Linecast(Vec3 from, Vec3 to, QueryFilter filter = {}) const;
    // Every collider along the ray, nearest first.
    std::vector<RayHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                                   QueryFilter filter = {}) const;
    // With skip, that body's colliders are passed through: a cast that starts inside its own caster.
    std::optional<RayHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = INFINITY,
                                     QueryFilter filter = {}, BodyId skip = {}) const;
    std::vector<ColliderId> OverlapSphere(Vec3 centre, float radius, QueryFilter filter = {}) const;
    // Whether OverlapSphere would find anything; it stops at the first, looking at what keeps still first.
    bool CheckSphere(Vec3 centre, float radius, QueryFilter filter = {}) const;
    std::vector<ColliderId> OverlapBox(Vec3 centre, Vec3 halfExtents, Quat rotation, QueryFilter filter = {}) const;

    // Events of the last step.
    const std::vector<ContactEvent>& Contacts() const;
    std::span<const ContactPoint> Points(const ContactEvent& contact) const;
    const std::vector<TriggerEvent>& Triggers() const;
    const std::vector<JointBreakEvent>& BrokenJoints() const;

    // For the character mover, which sweeps and moves through the world's private parts.
    detail::PhysicsWorldImpl& Impl() { return *_impl; }
    const detail::PhysicsWorldImpl& Impl() const { return *_impl; }

private:
    std::unique_ptr<detail::PhysicsWorldImpl> _impl;
};

}  // namespace engine
