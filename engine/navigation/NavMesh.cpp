/*
 * Turns triangles into a tiled Detour mesh and answers nearest-point and path queries on it. Build
 * plans a tile grid, has the tiles cut, hands their memory to Detour and numbers the finished
 * mesh. The queries share one dtNavMeshQuery and first turn the area mask into a filter. A path
 * search snaps both ends to polygons, finds a chain of polygons between them and then pulls that
 * chain into corners. The result carries the mesh's serial, so a path can be matched later to the
 * mesh that made it.
 */
#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include <DetourAlloc.h>
#include <fmt/format.h>

#include "engine/navigation/detail/NavMeshData.h"
#include "engine/navigation/detail/NavTileBuilder.h"

namespace engine {

namespace {

// Search nodes of one query; a path across a city visits a few thousand.
constexpr int kQueryNodes = 8192;
// A longer chain is cut at this length; its last polygon is then not the target's, so the path
// comes out Partial.
constexpr int kMaxPathPolygons = 2048;
constexpr int kMaxCorners = 512;
// The first box a nearest-point search tries, in metres from the point.
constexpr float kFirstSampleReach = 1.0f;

// Starts at 1, so the serial 0 of a cleared path matches no mesh; atomic, so that builds on
// several threads get different numbers.
std::atomic<uint64_t> gNextSerial{1};

// Gathers every polygon a box touches, however many, to measure each by its true distance.
class NearestWithin final : public dtPolyQuery {
public:
    NearestWithin(const dtNavMeshQuery& query, Vec3 centre) : _query(query), _centre(centre) {}
    // Detour hands over the polygons in batches, so the best one so far is kept in the fields from
    // call to call.
    void process(const dtMeshTile* /*tile*/, dtPoly** /*polys*/, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            Vec3 point;
            if (dtStatusFailed(
                    _query.closestPointOnPoly(refs[i], detail::Floats(_centre), detail::Floats(point), nullptr)))
                continue;
            float d = glm::distance(point, _centre);
            // The first measured point beats the starting infinity; on a tie the earlier polygon
            // stays.
            if (d < bestDistance) {
                bestDistance = d;
                best = refs[i];
                bestPoint = point;
            }
        }
    }
    // Stays 0, which is no polygon, when the box touches nothing the filter lets through.
    dtPolyRef best = 0;
    Vec3 bestPoint{0.0f};
    float bestDistance = INFINITY;

private:
    const dtNavMeshQuery& _query;
    Vec3 _centre;
};

}  // namespace

namespace detail {

// Returns 0 when the position is not finite, the search fails or the box holds no polygon. Read
// nearest only after a nonzero return.
dtPolyRef NearestPolygon(const NavMeshData& data, Vec3 position, Vec3 halfExtents, const dtQueryFilter& filter,
                         Vec3& nearest) {
    if (!math::IsFinite(position)) return 0;
    dtPolyRef ref = 0;
    if (dtStatusFailed(
            data.query->findNearestPoly(Floats(position), Floats(halfExtents), &filter, &ref, Floats(nearest))))
        return 0;
    return ref;
}

}  // namespace detail

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshSource& source, const NavBuildSettings& settings) {
    auto data = std::make_unique<detail::NavMeshData>();
    data->settings = settings;
    const detail::NavTileGrid grid = detail::PlanTiles(source, data->settings);
    std::vector<detail::NavTileBlob> blobs = detail::BuildTiles(source, data->settings, grid);

    dtNavMeshParams params{};
    params.orig[0] = grid.origin.x;
    params.orig[1] = grid.origin.y;
    params.orig[2] = grid.origin.z;
    // Detour divides by the tile size to find the tile of a point, so it is kept to at least one
    // cell.
    params.tileWidth = params.tileHeight = std::max(grid.tileSize, data->settings.cellSize);
    int tileBits = 0;
    while ((1 << tileBits) < std::max(1, grid.columns * grid.rows)) ++tileBits;
    // Detour's 32-bit references keep at least 10 bits for the salt.
    const int polyBits = std::min(22 - tileBits, 16);
    // A grid of 10 by 10 has 100 tiles and needs 7 bits; min(22 - 7, 16) leaves 15 bits, room for
    // 32768 polygons in a tile.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    data->mesh.reset(dtAllocNavMesh());
    data->query.reset(dtAllocNavMeshQuery());
    // Frees the blobs from an index on. Those before it were added with DT_TILE_FREE_DATA, so the
    // mesh owns them and frees them itself; freeing them here too would free them twice.
    auto freeFrom = [&](size_t from) {
        for (size_t i = from; i < blobs.size(); ++i) dtFree(blobs[i].data);
    };
    if (!data->mesh || !data->query || dtStatusFailed(data->mesh->init(&params))) {
        freeFrom(0);
        throw std::runtime_error("navigation mesh could not be made");
    }
    for (size_t i = 0; i < blobs.size(); ++i) {
        // A tile without data is skipped, and a source with no tiles at all still gives a mesh,
        // with both counts 0.
        if (!blobs[i].data) continue;
        const auto* header = reinterpret_cast<const dtMeshHeader*>(blobs[i].data);
        if (header->polyCount > params.maxPolys) {
            freeFrom(i);
            throw std::runtime_error(fmt::format("navigation tile ({}, {}) has {} polygons, more than {} fit",
                                                 header->x, header->y, header->polyCount, params.maxPolys));
        }
        data->polygonCount += header->polyCount;
        if (dtStatusFailed(data->mesh->addTile(blobs[i].data, blobs[i].size, DT_TILE_FREE_DATA, 0, nullptr))) {
            freeFrom(i);
            throw std::runtime_error(fmt::format("navigation tile ({}, {}) could not be added", header->x, header->y));
        }
        ++data->tileCount;
    }
    if (dtStatusFailed(data->query->init(data->mesh.get(), kQueryNodes)))
        throw std::runtime_error("navigation query could not be made");
    data->serial = gNextSerial++;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(data)));
}

// Constructor and destructor stand here because the header only declares NavMeshData, and
// unique_ptr needs the whole type to delete it.
NavMesh::NavMesh(std::unique_ptr<detail::NavMeshData> data) : _data(std::move(data)) {}
NavMesh::~NavMesh() = default;

const NavBuildSettings& NavMesh::Settings() const { return _data->settings; }
int NavMesh::TileCount() const { return _data->tileCount; }
int NavMesh::PolygonCount() const { return _data->polygonCount; }
uint64_t NavMesh::Serial() const { return _data->serial; }

// Bad arguments are answered like a miss. A distance of 0 is allowed and makes one try, which
// accepts only a point exactly at the position.
std::optional<NavHit> NavMesh::SamplePosition(Vec3 position, float maxDistance, uint32_t areaMask) const {
    if (!math::IsFinite(position) || !std::isfinite(maxDistance) || maxDistance < 0.0f) return std::nullopt;
    const dtQueryFilter filter = detail::FilterFor(areaMask);
    // Boxes growing up to the radius: a point found no farther than the box's half size is the nearest of all,
    // since anything nearer lies in the box too. Most queries end in the first, small box.
    for (float reach = std::min(maxDistance, kFirstSampleReach);; reach = std::min(maxDistance, reach * 4.0f)) {
        // With maxDistance 10 the reach goes 1, 4, 10. A point found 1.3 m away in the corner of
        // the first box is not taken yet, since one at 1.1 m may lie just outside a side; the box
        // of 4 settles it.
        NearestWithin nearest(*_data->query, position);
        const Vec3 box(reach);
        _data->query->queryPolygons(detail::Floats(position), detail::Floats(box), &filter, &nearest);
        if (nearest.best && nearest.bestDistance <= reach) {
            const dtMeshTile* tile = nullptr;
            const dtPoly* poly = nullptr;
            // The lookup without checks is enough: the reference has just come from a query on
            // this same mesh.
            _data->mesh->getTileAndPolyByRefUnsafe(nearest.best, &tile, &poly);
            return NavHit{nearest.bestPoint, nearest.bestDistance, poly->getArea()};
        }
        // The box reaches corners farther than the radius: only the true distance counts.
        if (reach >= maxDistance) return std::nullopt;
    }
}

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, uint32_t areaMask, NavPath& path) const {
    // Cleared before anything can fail, so each false return leaves the path Invalid and empty,
    // even when the caller reuses an old one.
    path.Clear();
    const dtQueryFilter filter = detail::FilterFor(areaMask);
    Vec3 start, end;
    const dtPolyRef startRef = detail::NearestPolygon(*_data, from, NearMeshExtents, filter, start);
    const dtPolyRef endRef = detail::NearestPolygon(*_data, to, NearMeshExtents, filter, end);
    if (!startRef || !endRef) return false;

    std::vector<dtPolyRef> polys(kMaxPathPolygons);
    int count = 0;
    // The search works in the query's own node pool, so although this method is const, run one
    // search at a time on a mesh. When the target cannot be reached, findPath still succeeds, with
    // a chain to the polygon it found nearest to it.
    const dtStatus status = _data->query->findPath(startRef, endRef, detail::Floats(start), detail::Floats(end),
                                                   &filter, polys.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return false;
    bool partial = polys[static_cast<size_t>(count - 1)] != endRef;
    // A partial path ends at the point of its last polygon nearest the target.
    if (partial && dtStatusFailed(_data->query->closestPointOnPoly(polys[static_cast<size_t>(count - 1)],
                                                                   detail::Floats(end), detail::Floats(end), nullptr)))
        return false;

    std::vector<Vec3> corners(kMaxCorners);
    int cornerCount = 0;
    // Pulls the chain tight into corners, written as plain floats straight into the Vec3 array.
    // For a partial path end has already been moved onto the last polygon, so the line stops at a
    // point that can be reached.
    if (dtStatusFailed(_data->query->findStraightPath(detail::Floats(start), detail::Floats(end), polys.data(), count,
                                                      detail::Floats(corners.front()), nullptr, nullptr, &cornerCount,
                                                      kMaxCorners)) ||
        cornerCount == 0)
        return false;
    corners.resize(static_cast<size_t>(cornerCount));
    // Too many corners to list: the path stops short, which is what a partial path says.
    partial = partial || glm::distance(corners.back(), end) > 1e-3f;
    path.corners = std::move(corners);
    path.polygons.assign(polys.begin(), polys.begin() + count);
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    path.meshSerial = _data->serial;
    return true;
}

}  // namespace engine
