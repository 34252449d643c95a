#pragma once
// The scene's physics: owns the PhysicsWorld, steps it in the frame's physics steps, writes the bodies'
// poses back to their objects and delivers contacts, triggers and broken joints to the components.

#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/System.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;

// A query's hit, with the components it names. Valid until something is destroyed.
struct RaycastHit {
    Collider* collider = nullptr;
    // The collider's body, or null for a collider that stands on its own.
    Rigidbody* rigidbody = nullptr;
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

    PhysicsWorld& Simulation() { return _world; }
    const PhysicsWorld& Simulation() const { return _world; }

    // Layers 0 to 31; all meet each other at first.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // No contacts between the bodies of these two colliders.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);

    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                                      uint32_t layerMask = AllLayers, TriggerRule triggers = TriggerRule::Hit) const;
    std::optional<RaycastHit> Linecast(Vec3 from, Vec3 to, uint32_t layerMask = AllLayers,
                                       TriggerRule triggers = TriggerRule::Hit) const;
    // Nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                                       uint32_t layerMask = AllLayers, TriggerRule triggers = TriggerRule::Hit) const;
    std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = INFINITY,
                                         uint32_t layerMask = AllLayers, TriggerRule triggers = TriggerRule::Hit) const;
    std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, uint32_t layerMask = AllLayers,
                                         TriggerRule triggers = TriggerRule::Hit) const;
    std::vector<Collider*> OverlapBox(Vec3 centre, Vec3 halfExtents, Quat rotation = Quat{1, 0, 0, 0},
                                      uint32_t layerMask = AllLayers, TriggerRule triggers = TriggerRule::Hit) const;

    // Which component a world key names; null when it is gone.
    static Collider* ColliderOf(uint64_t key);
    static Rigidbody* RigidbodyOf(uint64_t key);
    static uint64_t KeyOf(const Tracked& t);

    // True while the engine writes simulated poses to objects: those writes need not reach the bodies.
    bool WritingBack() const { return _writingBack; }

    void Step(World& world, float dt) override;
    void Update(World& world) override;

    // The engine's side: what the step visits.
    void Track(Rigidbody& body);
    void Untrack(const Rigidbody& body);
    void Track(CharacterController& controller);
    void Untrack(const CharacterController& controller);

private:
    RaycastHit Convert(const RayHit& hit) const;
    // Moving bodies take their object's layer when it changed; standing colliders keep the one they were made with.
    void FollowLayers();
    void WriteBack();
    void DeliverContacts();
    void DeliverTriggers();
    void BreakJoints();

    PhysicsWorld _world;
    bool _writingBack = false;
    std::vector<Handle> _bodies;
    std::vector<Handle> _controllers;
};

}  // namespace engine
