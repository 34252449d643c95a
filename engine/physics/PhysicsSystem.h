#pragma once
// The scene's physics: owns the PhysicsWorld, steps it in the frame's physics steps, writes the bodies'
// poses back to their objects and delivers contacts, triggers and broken joints to the components.

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/System.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;
class WheelCollider;

// A query's hit, with the components it names: kept past the query, each reads as none once destroyed.
struct RaycastHit {
    Ref<Collider> collider;
    // The collider's body, or none for a collider that stands on its own.
    Ref<Rigidbody> rigidbody;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsSystem final : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The world's physics, added on first use so that game code needs no set-up.
    static PhysicsSystem& Of(World& world);

    // The simulation, told first of the moves its bodies' objects owe it (see OweMove).
    PhysicsWorld& Simulation() {
        SyncMoves();
        return _world;
    }
    const PhysicsWorld& Simulation() const {
        SyncMoves();
        return _world;
    }
    // The simulation without the owed moves, for what no pose changes: a velocity, a force through the centre.
    PhysicsWorld& SimulationUnsynced() { return _world; }
    const PhysicsWorld& SimulationUnsynced() const { return _world; }
    // A body or collider whose object moved passes the move on when the simulation is next read, queried or
    // stepped, not at each write: a walking character's root, its turn and its limbs' pose copy each move every
    // limb in a frame, and the simulation needs only where they end. A query waits only for the moves of bodies on
    // the layers it may hit: a look along the ground for walls places no limb of the crowd that then moves again.
    void OweMove(Rigidbody& body);
    void OweMove(Collider& collider);
    void SyncMoves(uint32_t layers = AllLayers) const;

    // Layers 0 to 31; at first they meet as the content's layer table says, or all meet each other.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // No contacts between the bodies of these two colliders, for as long as both live. Asked before they have
    // bodies (an object's components wake before its children are enabled), it holds from when both have one.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    // Colliders that have a list of others they ignore.
    size_t IgnoringColliders() const { return _ignored.size(); }

    // With skip, the colliders of that body are passed through: a car's own cast that starts on its skin.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                                      uint32_t layerMask = AllLayers, TriggerRule triggers = TriggerRule::Hit,
                                      const Rigidbody* skip = nullptr) const;
    std::optional<RaycastHit> Linecast(Vec3 from, Vec3 to, uint32_t layerMask = AllLayers,
                                       TriggerRule triggers = TriggerRule::Hit) const;
    // Nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                                       uint32_t layerMask = AllLayers, TriggerRule triggers = TriggerRule::Hit) const;
    // With skip, the colliders of that body are passed through.
    std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = INFINITY,
                                         uint32_t layerMask = AllLayers, TriggerRule triggers = TriggerRule::Hit,
                                         const Rigidbody* skip = nullptr) const;
    std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, uint32_t layerMask = AllLayers,
                                         TriggerRule triggers = TriggerRule::Hit) const;
    bool CheckSphere(Vec3 centre, float radius, uint32_t layerMask = AllLayers,
                     TriggerRule triggers = TriggerRule::Hit) const;
    std::vector<Collider*> OverlapBox(Vec3 centre, Vec3 halfExtents, Quat rotation = Quat{1, 0, 0, 0},
                                      uint32_t layerMask = AllLayers, TriggerRule triggers = TriggerRule::Hit) const;

    // Which component a world key names; null when it is gone.
    static Collider* ColliderOf(uint64_t key);
    static Rigidbody* RigidbodyOf(uint64_t key);
    // A world key for a component; colliders' and rigid bodies' keys carry their kind, so that reading one back
    // needs no type test.
    static uint64_t KeyOf(const Tracked& t);
    static uint64_t KeyOf(const Collider& c);
    static uint64_t KeyOf(const Rigidbody& r);

    // True while the engine writes simulated poses to objects: those writes need not reach the bodies.
    bool WritingBack() const { return _writingBack; }

    void Attached(World& world) override;
    void SceneLoaded(World& world, Scene& scene) override;
    void Step(World& world, float dt) override;
    void Update(World& world) override;

    // The engine's side: what the step visits.
    void Track(Rigidbody& body);
    void Untrack(const Rigidbody& body);
    // A sleeping body whose object moved with a simulated one above it: its object goes back after the write.
    void PutBack(Rigidbody& body);
    void Track(CharacterController& controller);
    void Untrack(const CharacterController& controller);
    void Track(WheelCollider& wheel);
    void Untrack(const WheelCollider& wheel);
    // A collider that has a body now, or is gone: the pairs asked to ignore each other follow it.
    void ColliderPlaced(const Collider& collider);
    void ColliderGone(const Collider& collider);

private:
    RaycastHit Convert(const RayHit& hit) const;
    // Moving bodies take their object's layer when it changed; standing colliders keep the one they were made with.
    void FollowLayers();
    void WriteBack();
    void DeliverContacts();
    void DeliverTriggers();
    void BreakJoints();
    // Each enabled wheel pushes its body for the coming step.
    void StepWheels(float dt);

    PhysicsWorld _world;
    // Keys of the bodies and colliders that owe a move, by the layer of the body they move, in the order they first
    // moved; the last list holds the moves that may reach a body on any layer. A bit for each list that holds any.
    static constexpr int AnyLayer = LayerCount;
    mutable std::array<std::vector<uint64_t>, LayerCount + 1> _owedMoves;
    mutable uint64_t _owedLists = 0;
    mutable std::vector<uint64_t> _passing;  // the list being passed on
    mutable bool _syncing = false;
    bool _writingBack = false;
    bool _puttingBack = false;
    std::vector<Handle> _putBack;
    std::vector<Handle> _bodies;
    std::vector<Handle> _controllers;
    std::vector<Handle> _wheels;
    // Each collider's key to the keys of the colliders it ignores; both sides are listed.
    std::unordered_map<uint64_t, std::vector<uint64_t>> _ignored;
    // How many lists were left by the last sweep of gone colliders; the next sweep comes when they have doubled.
    size_t _ignoredAfterSweep = 0;
    void ForgetGoneColliders();
};

}  // namespace engine
