#pragma once
// Agents on one mesh, moved together by DetourCrowd: placing, following, targets, paths and readings.

#include <cstdint>
#include <memory>
#include <vector>

#include <DetourCrowd.h>

#include "engine/math/Math.h"
#include "engine/navigation/NavTypes.h"
#include "engine/navigation/detail/NavMeshData.h"

namespace engine::detail {

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    // Zero while stopped or within the stopping distance: the crowd then brakes at its acceleration.
    float speed = 3.5f;
    float acceleration = 8.0f;
    uint32_t areaMask = AllNavAreas;
};

class NavCrowd {
public:
    static constexpr int Capacity = 512;

    explicit NavCrowd(const NavMeshData& mesh);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // An id, or -1 when the crowd is full. The agent is on the mesh when it was near enough.
    int Add(Vec3 position, const NavAgentParams& params);
    void Remove(int id);
    void SetParams(int id, const NavAgentParams& params);

    bool OnMesh(int id) const;
    Vec3 Position(int id) const;
    Vec3 Velocity(int id) const;
    void SetVelocity(int id, Vec3 velocity);

    // Puts the agent on the mesh point nearest position; keepTarget plans anew to its destination. False, and off
    // the mesh, when there is no mesh near.
    bool Place(int id, Vec3 position, bool keepTarget);
    bool CanPlace(int id, Vec3 position) const;
    // The agent's object was moved: a short move slides along the mesh and keeps the path; a long one places it.
    void Follow(int id, Vec3 position);

    // False when the agent is off the mesh or target has no mesh near; placed is where it will go.
    bool RequestTarget(int id, Vec3 target, Vec3& placed);
    bool SetPath(int id, const NavPath& path);
    void ResetTarget(int id);
    bool PathPending(int id) const;
    // Where the agent was last sent; false when it has no destination.
    bool Destination(int id, Vec3& destination) const;
    bool HasTarget(int id) const;
    // Along the path's corners to its end; 0 without a path, infinite while still planning.
    float RemainingDistance(int id) const;
    // At most this far along the path: whether the path ends within distance.
    bool EndsWithin(int id, float distance) const;
    void Corners(int id, NavPath& path) const;

    void Update(float dt);

private:
    // A long path's corners, measured once: while the agent walks the same corridor toward the same target, the
    // corners past its first one stay as they were.
    struct PathLengths {
        std::vector<uint32_t> polygons;
        Vec3 target{0.0f};
        std::vector<Vec3> corners;
        // From each corner to the path's end.
        std::vector<float> rest;
    };
    struct Extra {
        NavAgentParams params;
        bool hasDestination = false;
        Vec3 destination{0.0f};
        PathLengths lengths;
        // Of the update running: nothing can touch the idle agent, and it is left out.
        bool untouched = false;
        bool leftOut = false;
        // Its last update found it idle and untouched here and left it here.
        bool settled = false;
        float at[3] = {0, 0, 0};
        dtPolyRef on = 0;
    };
    // The crowd's update gives a settled agent that nothing can touch back as it was: such agents are left out of
    // it, and are still seen by the others.
    void LeaveOutQuiet(float dt);
    void NoteSettled();
    // The rest of a path whose end is not among its first corners.
    float LongRemainingDistance(int id, Vec3 firstCorner) const;
    dtCrowdAgent& Agent(int id) const;
    const dtQueryFilter& Filter(int id) const;
    int FilterIndex(uint32_t areaMask);

    const NavMeshData& _mesh;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> _crowd;
    mutable std::vector<Extra> _extra;
    // Area masks in use, one crowd filter each.
    std::vector<uint32_t> _filterMasks;
    // A filter changed since the last update.
    bool _refiltered = false;
    // Scratch of the update, kept for its room.
    std::vector<dtCrowdAgent*> _active;
    struct Near {
        float x, z, radius;
        // How far the update may have moved it so far, and how far the next round may push it.
        float moved, push;
        // Its push when another stands exactly on it.
        float part;
        dtCrowdAgent* agent;
        int id;
        bool walking, idle;
    };
    std::vector<Near> _near;
};

}  // namespace engine::detail
