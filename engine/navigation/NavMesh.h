#pragma once
// A walkable mesh cut from static geometry, and the queries on it: nearest point and paths.

#include <memory>
#include <optional>

#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavTypes.h"

namespace engine {

namespace detail {
struct NavMeshData;
}

class NavMesh final {
public:
    // Cuts the mesh, tiles in parallel. Bad settings throw std::invalid_argument; empty geometry gives an empty mesh.
    static std::unique_ptr<NavMesh> Build(const NavMeshSource& source, const NavBuildSettings& settings = {});
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavBuildSettings& Settings() const;
    int TileCount() const;
    int PolygonCount() const;
    // Unique to this mesh in the run, so that a path made on another one is told apart.
    uint64_t Serial() const;

    // The mesh point nearest position no farther than maxDistance (a true distance, not a box), over the areas of
    // areaMask.
    std::optional<NavHit> SamplePosition(Vec3 position, float maxDistance, uint32_t areaMask = AllNavAreas) const;

    // The corners from the mesh near from to the mesh near to (see NearMeshExtents). False, with an Invalid path,
    // when either end is off the mesh; when to cannot be reached the path is Partial and ends nearest to it.
    bool CalculatePath(Vec3 from, Vec3 to, uint32_t areaMask, NavPath& path) const;

    detail::NavMeshData& Data() const { return *_data; }

private:
    explicit NavMesh(std::unique_ptr<detail::NavMeshData> data);
    std::unique_ptr<detail::NavMeshData> _data;
};

// How far from the mesh a path's end, an agent or a destination may be and still be put on it: half a box.
inline constexpr Vec3 NearMeshExtents{2.0f, 2.5f, 2.0f};

}  // namespace engine
