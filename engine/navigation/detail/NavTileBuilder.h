#pragma once
// Cuts the tiles of a mesh out of triangles with Recast, in parallel, and hands back Detour's tile data.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavTypes.h"

namespace engine::detail {

struct NavTileGrid {
    Vec3 origin{0.0f};
    float tileSize = 0.0f;
    int columns = 0;
    int rows = 0;
};

// One tile's Detour data, owned until handed to the mesh (which frees it with dtFree).
struct NavTileBlob {
    unsigned char* data = nullptr;
    int size = 0;
};

NavTileGrid PlanTiles(const NavMeshSource& source, NavBuildSettings& settings);
// Tiles with nothing walkable are left out. Throws std::runtime_error when Recast fails.
std::vector<NavTileBlob> BuildTiles(const NavMeshSource& source, const NavBuildSettings& settings,
                                    const NavTileGrid& grid);

}  // namespace engine::detail
