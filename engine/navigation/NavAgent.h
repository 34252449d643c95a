#pragma once
// A walker on the navigation mesh: it plans a path to a destination and, each frame, the navigation system moves
// it there with the other agents, steering around them. It can also only plan, leaving its object to game code.

#include <cstdint>

#include "engine/navigation/NavTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class NavigationSystem;

class NavAgent final : public Component {
public:
    static void Describe(Fields<NavAgent>& fields);

    // Plans to the mesh point nearest target. False when the agent is off the mesh or target is far from it.
    bool SetDestination(Vec3 target);
    // The mesh point taken for the last destination or path end.
    Vec3 Destination() const { return _destination; }
    // Walks a path made on the same mesh. False for an empty path, one from another mesh, or off the mesh.
    bool SetPath(const NavPath& path);
    // The agent's path from where it stands; Invalid and empty without one.
    NavPath Path() const;
    void ResetPath();
    // Still planning: the path may be partial until it is done.
    bool PathPending() const;

    // A stopped agent brakes and stands, keeping its path; starting it again walks on.
    bool IsStopped() const { return _stopped; }
    void SetStopped(bool stopped) { _stopped = stopped; }
    // Puts agent and object on the mesh point nearest position and drops the path. False when no mesh is near.
    bool Warp(Vec3 position);
    bool IsOnNavMesh() const;
    // Along the path to its end; 0 without a path, infinite while planning.
    float RemainingDistance() const;
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);

    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    // Degrees a second the object turns toward where it walks.
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    // The agent brakes once the rest of its path is no longer than this.
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    // Height of the object's origin above the agent's feet on the mesh.
    float BaseOffset() const { return _baseOffset; }
    void SetBaseOffset(float offset);
    uint32_t AreaMask() const { return _areaMask; }
    void SetAreaMask(uint32_t mask) { _areaMask = mask; }
    // Off, the agent only plans: it follows its object, moved by game code, and never moves it.
    bool UpdatePosition() const { return _updatePosition; }
    void SetUpdatePosition(bool update) { _updatePosition = update; }
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    // Replaces fields loaded out of range with their defaults, each with one logged error.
    void CheckFields();

    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _angularSpeed = 120.0f;
    float _stoppingDistance = 0.0f;
    // The mesh's own agent radius by default: a wider agent keeps farther from walls than the mesh does.
    float _radius = 0.5f;
    float _height = 2.0f;
    float _baseOffset = 0.0f;
    unsigned _areaMask = AllNavAreas;
    bool _updatePosition = true;
    bool _updateRotation = true;
    bool _stopped = false;

    Vec3 _destination{0.0f};
    // Set by the system while the agent is in its crowd.
    NavigationSystem* _system = nullptr;
    int _crowdId = -1;
    // The object's transform version after the agent last wrote it: any other value means game code moved it.
    uint64_t _writtenVersion = 0;
};

}  // namespace engine
