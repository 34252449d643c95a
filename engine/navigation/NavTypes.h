#pragma once
// Plain values that cross the navigation boundary: build settings, areas, hits and paths.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Areas are 0 to 15; a mask has one bit per area. Area 0 is plain walkable ground.
inline constexpr int NavAreaCount = 16;
inline constexpr uint32_t AllNavAreas = 0xffffu;

// How the mesh is cut from the geometry. Lengths in metres, angles in degrees.
struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 1.8f;
    // Highest step an agent walks up: kerbs and stairs.
    float agentMaxClimb = 0.45f;
    float agentMaxSlope = 45.0f;
    // Voxel size across and up; finer follows the geometry closer and builds slower. Half the agent's radius
    // keeps the mesh's distance from walls true to it.
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    // Cells along a tile's side; tiles build in parallel.
    int tileCells = 64;
    // Walkable islands smaller than this many square metres are dropped.
    float minIslandArea = 2.0f;
    // Threads that build tiles; 0 picks from the machine.
    int threads = 0;
};

// A point of the mesh found near a query point.
struct NavHit {
    Vec3 position{0.0f};
    float distance = 0.0f;
    int area = 0;
};

enum class NavPathStatus : uint8_t {
    // Reaches the target.
    Complete,
    // Ends at the reachable point nearest the target.
    Partial,
    // Nothing was found; the path has no corners.
    Invalid,
};

// A path over the mesh: corners from the start to the end, both included.
struct NavPath {
    std::vector<Vec3> corners;
    NavPathStatus status = NavPathStatus::Invalid;

    // The path's own polygons, so that an agent can take it as it is; only the mesh that made it reads them.
    std::vector<uint64_t> polygons;
    uint64_t meshSerial = 0;

    void Clear() {
        corners.clear();
        polygons.clear();
        status = NavPathStatus::Invalid;
        meshSerial = 0;
    }
    float Length() const {
        float length = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
        return length;
    }
};

}  // namespace engine
