#pragma once
// The world's Bullet side: records behind the handles, and the helpers its parts share.

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/LayeredBroadphase.h"
#include "engine/physics/detail/SlotArray.h"
#include "engine/physics/detail/StepDispatcher.h"
#include "engine/physics/detail/StepThreads.h"
#include "engine/physics/detail/SteppedWorld.h"

namespace engine::detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Pose ToPose(const btTransform& t) { return {ToVec(t.getOrigin()), ToQuat(t.getRotation())}; }

// Marks what a Bullet object stands for: user index is the body slot, user index 2 a trigger's collider slot.
inline constexpr int NotATrigger = -1;
// User index 3 of a body that has no solid collider: it only moves, and nothing meets it.
inline constexpr int Hollow = 1;

struct MeshRecord {
    uint32_t generation = 0;
    bool alive = false;
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

struct ColliderRecord {
    uint32_t generation = 0;
    bool alive = false;
    uint32_t body = 0;
    ColliderDesc desc;
    // Place in the body's compound while solid and enabled, else -1.
    int child = -1;
    // Counts rebuilds, so that an overlap seen again after one is reported anew.
    uint32_t epoch = 0;
    // Built with the body's scale: the compound child, the body's single shape or the trigger's shape.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> triggerObject;
    // From the body's centre of mass.
    btTransform fromCom = btTransform::getIdentity();
};

struct BodyRecord {
    uint32_t generation = 0;
    bool alive = false;
    BodyDesc desc;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<uint32_t> colliders;
    // Compound child (or the single shape, index 0) to collider slot.
    std::vector<uint32_t> solids;
    std::vector<uint32_t> triggers;
    std::vector<uint32_t> joints;
    // Slots of the bodies it must not meet, kept on both sides: a limb has its ragdoll's dozen, most bodies none,
    // so the pair filter searches a short sorted list where a shared set would hash every pair it sees.
    std::vector<uint32_t> ignored;
    bool comSet = false;
    // Centre of mass in the body's space, after scale.
    Vec3 com{0.0f};
    Pose previous, current;
    // Velocities as the last step began: contacts report how fast things met, not what the solver left.
    btVector3 linearBefore{0, 0, 0}, angularBefore{0, 0, 0};
    // Where Bullet had a body frozen on every axis as the last step began.
    btTransform transformBefore = btTransform::getIdentity();
    uint32_t epoch = 0;
    // Where the body was when it last moved a little; how long it has stayed near there.
    Vec3 settleAnchor{0.0f};
    float stillTime = 0.0f;
    Vec3 creepAnchor{0.0f};
    float creepTime = 0.0f;
    // Touched something in the last step.
    bool touching = false;
    // A static body moved since the last step: what rests on it wakes before the next one.
    bool wakeTouching = false;
};

struct JointRecord {
    uint32_t generation = 0;
    bool alive = false;
    JointDesc desc;
    // The connected frame's rotation relative to the connected body (or the world), fixed at creation.
    Quat connectedRotation{1, 0, 0, 0};
    std::unique_ptr<btTypedConstraint> constraint;
    // Bullet keeps a pointer to it, so it must not move with the record.
    std::unique_ptr<btJointFeedback> feedback;
    Vec3 force{0.0f};
};

// Layers, the matrix and ignored pairs decide which pairs Bullet looks at.
struct PairFilter final : btOverlapFilterCallback {
    const struct PhysicsWorldImpl* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PairState {
    uint64_t key = 0;
    uint32_t epoch = 0;
    // The step it was last met in, and its event of that step (or none).
    uint32_t seen = 0;
    uint32_t event = UINT32_MAX;
    bool asleep = false;
    ContactEvent last;
    TriggerEvent lastTrigger;
};

// What a body slot holds, for the passes over moving bodies at every step.
enum class Motion : uint8_t { None, Kinematic, Dynamic };

struct PhysicsWorldImpl {
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();

    // First, as the dispatcher and the world's solve use them.
    StepThreads threads;
    btDefaultCollisionConfiguration configuration;
    StepDispatcher dispatcher{&configuration, threads};
    LayeredBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<SteppedWorld> world;
    PairFilter filter;
    btSphereShape hollowShape{0.01f};

    float fixedStep = 0.02f;
    float lastStep = 0.02f;
    std::array<uint32_t, LayerCount> layerMasks;

    SlotArray<BodyRecord> bodies;
    // By body slot: a town's static bodies are most of its slots, and a pass that read each record to pass over
    // them would read them all at every step.
    std::vector<Motion> motions;
    SlotArray<ColliderRecord> colliders;
    SlotArray<JointRecord> joints;
    SlotArray<MeshRecord> meshes;

    std::vector<ContactEvent> contacts;
    std::vector<ContactPoint> points;
    std::vector<TriggerEvent> triggers;
    std::vector<JointBreakEvent> broken;
    // Pairs touching as of the last step; nodes stay put, so eventStates may point into it.
    std::unordered_map<uint64_t, PairState> contactPairs;
    std::vector<PairState*> eventStates;
    uint32_t contactStamp = 0;
    std::unordered_map<uint64_t, PairState> triggerPairs, nextTriggerPairs;
    // Manifolds of the last step with points, in manifold order: contacts and triggers are found among these
    // alone, where most manifolds of a heap have none.
    std::vector<int> manifoldsWithPoints;
    // Manifolds with touching points and the event each feeds, in manifold order.
    std::vector<std::pair<int, uint32_t>> touchingManifolds;
    // Dynamic bodies awake in the last step, in slot order.
    std::vector<BodyId> moved;
    StepCounts counts;
    // Static bodies moved since the last step; one pass over the manifolds wakes what touched them all.
    std::vector<uint32_t> movedStatics;
    // The stamp of the overlap query that last listed each collider slot, so that a query lists each once.
    mutable std::vector<uint32_t> listedBy;
    mutable uint32_t listStamp = 0;

    // Handles: these throw on a stale one, as using a gone thing is a caller's fault.
    BodyRecord& Body(BodyId id);
    const BodyRecord& Body(BodyId id) const;
    ColliderRecord& Collider(ColliderId id);
    const ColliderRecord& Collider(ColliderId id) const;
    JointRecord& Joint(JointId id);
    const JointRecord& Joint(JointId id) const;
    BodyId BodyHandle(uint32_t index) const { return {index, bodies[index].generation}; }
    ColliderId ColliderHandle(uint32_t index) const { return {index, colliders[index].generation}; }

    // Bodies: shapes, mass and filtering follow these.
    void BuildBody(uint32_t index);
    // Notes what the slot now holds; after a body is made, gone, or changes kind.
    void NoteMotion(uint32_t index);
    void RemoveFromWorld(BodyRecord& body);
    void AddToWorld(uint32_t index);
    void ApplyMassProperties(BodyRecord& body);
    void ApplyFlags(BodyRecord& body);
    void PlaceBody(BodyRecord& body, const Pose& pose, bool teleport);
    void SyncTriggers(BodyRecord& body);
    void WakeTouchingMovedStatics();
    void RefreshPairs(BodyRecord& body);
    btTransform ComTransform(const BodyRecord& body, const Pose& pose) const;
    Pose ObjectPose(const BodyRecord& body) const;
    void DestroyJointAt(uint32_t index);
    void BuildJoint(uint32_t index);

    // Whether the two body slots were asked not to meet.
    bool Ignores(uint32_t a, uint32_t b) const;

    // Which collider a hit on this Bullet object and this compound child names.
    uint32_t ColliderOf(const btCollisionObject* object, int child) const;
    bool PassesFilter(const btCollisionObject* object, const QueryFilter& filter) const;
    RayHit MakeHit(const btCollisionObject* object, int child, Vec3 point, Vec3 normal, float distance) const;

    void ApplyDrag(float dt);
    void FindManifoldsWithPoints();
    void CollectContacts();
    void CollectTriggers();
    void CheckJoints(float dt);

    // Refuses NaN and infinity with one logged error naming the call.
    static bool Finite(Vec3 v, std::string_view what);
    static bool Finite(const Pose& p, std::string_view what);
};

uint64_t PairKey(uint32_t a, uint32_t b);

// Shapes: the Bullet shape of a collider at a scale; null for a mesh on a moving body.
std::unique_ptr<btCollisionShape> BuildShape(const PhysicsWorldImpl& world, const ShapeDesc& shape, Vec3 scale,
                                             const Quat& localRotation);
float ShapeVolume(const btCollisionShape& shape);
// A scale made safe: zero, negative or tiny components become tiny positive ones.
Vec3 SafeScale(Vec3 scale);

}  // namespace engine::detail
