#pragma once
// Plain values that cross the physics boundary: handles, poses, descriptions, hits and events.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace engine {

template <class T>
class Fields;

// A slot and a generation; generation 0 is none, and a removed thing's handle reads as invalid.
template <class Tag>
struct PhysicsHandle {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsNone() const { return generation == 0; }
    explicit operator bool() const { return generation != 0; }
    bool operator==(const PhysicsHandle&) const = default;
};

using BodyId = PhysicsHandle<struct BodyTag>;
using ColliderId = PhysicsHandle<struct ColliderTag>;
using JointId = PhysicsHandle<struct JointTag>;
using MeshId = PhysicsHandle<struct MeshTag>;

inline constexpr int LayerCount = 32;
inline constexpr uint32_t AllLayers = 0xffffffffu;

struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class BodyKind : uint8_t { Static, Kinematic, Dynamic };

// Force in newtons, impulse in N s, acceleration and velocity change ignore the mass.
enum class ForceMode : uint8_t { Force, Impulse, Acceleration, VelocityChange };

// When two materials meet, the mode later in this list wins.
enum class CombineMode : uint8_t { Average, Minimum, Multiply, Maximum };

// Bit flags of the world axes a body may not move along or turn about.
enum FreezeFlags : uint8_t {
    FreezeNone = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePositionZ = 4,
    FreezeRotationX = 8,
    FreezeRotationY = 16,
    FreezeRotationZ = 32,
    FreezePosition = 7,
    FreezeRotation = 56,
    FreezeAll = 63,
};

// Also a data record (content/.../*.json), read by colliders that name it.
struct PhysicsMaterial {
    static void Describe(Fields<PhysicsMaterial>& fields);
    float friction = 0.6f;
    float bounce = 0.0f;
    CombineMode frictionCombine = CombineMode::Average;
    CombineMode bounceCombine = CombineMode::Average;
};

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, ConvexHull, TriangleMesh };

// Sizes are before the body's scale.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{0.5f};
    float radius = 0.5f;
    // A capsule's whole length, caps included.
    float height = 2.0f;
    // A capsule's long axis: 0 X, 1 Y, 2 Z.
    int axis = 1;
    std::vector<Vec3> points;
    MeshId mesh;

    static ShapeDesc Box(Vec3 halfExtents);
    static ShapeDesc Sphere(float radius);
    static ShapeDesc Capsule(float radius, float height, int axis = 1);
    static ShapeDesc Hull(std::vector<Vec3> points);
    static ShapeDesc Mesh(MeshId mesh);
};

struct ColliderDesc {
    ShapeDesc shape;
    // Pose in the body's space, before its scale.
    Pose local;
    PhysicsMaterial material;
    bool trigger = false;
    bool enabled = true;
    // Set by the owner so that hits and events lead back to it.
    uint64_t key = 0;
};

struct BodyDesc {
    BodyKind kind = BodyKind::Dynamic;
    Pose pose;
    Vec3 scale{1.0f};
    float mass = 1.0f;
    // Rates per second, applied by the world: any value from 0 up is valid.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    uint8_t freeze = FreezeNone;
    // Kinetic energy per kilogram below which the body may sleep; 0 keeps it awake.
    float sleepThreshold = 0.005f;
    bool continuous = false;
    int layer = 0;
    uint64_t key = 0;
};

// Which joint: limited ragdoll joints twist about the axis and swing about the swing axis and their cross.
enum class JointKind : uint8_t { Fixed, Hinge, Ball, Ragdoll, Distance };

struct JointDesc {
    JointKind kind = JointKind::Ball;
    BodyId body;
    // None ties the body to the world.
    BodyId connected;
    // In the body's space, before its scale.
    Vec3 anchor{0.0f};
    Vec3 axis{1.0f, 0.0f, 0.0f};
    Vec3 swingAxis{0.0f, 1.0f, 0.0f};
    // Taken from the current poses when true; else in the connected body's space (world space without one).
    bool autoConnectedAnchor = true;
    Vec3 connectedAnchor{0.0f};
    // Hinge limits in degrees; the hinge turns freely without them.
    bool useLimits = false;
    float lowAngle = 0.0f;
    float highAngle = 0.0f;
    // Ragdoll joint limits in degrees.
    float lowTwist = -20.0f;
    float highTwist = 70.0f;
    float swing1 = 40.0f;
    float swing2 = 40.0f;
    // Distance joint: the most the anchors may part, in metres.
    float maxDistance = 1.0f;
    float breakForce = std::numeric_limits<float>::infinity();
    bool collideConnected = false;
    // More solver iterations for this joint; 0 keeps the world's.
    int solverIterations = 0;
    uint64_t key = 0;
};

enum class TriggerRule : uint8_t { Hit, Ignore };

struct QueryFilter {
    uint32_t layerMask = AllLayers;
    TriggerRule triggers = TriggerRule::Hit;
};

struct RayHit {
    BodyId body;
    ColliderId collider;
    uint64_t bodyKey = 0;
    uint64_t colliderKey = 0;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

enum class EventPhase : uint8_t { Begin, Stay, End };

struct ContactPoint {
    Vec3 point{0.0f};
    // Points from B towards A.
    Vec3 normal{0.0f};
    // Negative while the shapes overlap.
    float separation = 0.0f;
    float impulse = 0.0f;
    ColliderId colliderA;
    ColliderId colliderB;
};

// One pair of touching bodies; its points are Points(event).
struct ContactEvent {
    EventPhase phase = EventPhase::Begin;
    BodyId a, b;
    uint64_t keyA = 0, keyB = 0;
    // The colliders of the first point (of the last step, for End).
    ColliderId colliderA, colliderB;
    uint64_t colliderKeyA = 0, colliderKeyB = 0;
    // Velocity of A relative to B at the first point.
    Vec3 relativeVelocity{0.0f};
    // Sum of the impulses of the step, along the normals.
    Vec3 impulse{0.0f};
    uint32_t firstPoint = 0;
    uint32_t pointCount = 0;
};

// A trigger collider and another collider overlapping; trigger pairs name each other once.
struct TriggerEvent {
    EventPhase phase = EventPhase::Begin;
    ColliderId trigger, other;
    BodyId triggerBody, otherBody;
    uint64_t triggerKey = 0, otherKey = 0;
    uint64_t triggerBodyKey = 0, otherBodyKey = 0;
};

struct JointBreakEvent {
    JointId joint;
    uint64_t key = 0;
    float load = 0.0f;
};

// What the last step held, for benchmarks and tests to read: dynamic bodies awake, touching contact manifolds
// (one for each pair of shapes) and joints that the solver was handed.
struct StepCounts {
    int awakeBodies = 0;
    int contactPairs = 0;
    int jointsSolved = 0;
};

}  // namespace engine
