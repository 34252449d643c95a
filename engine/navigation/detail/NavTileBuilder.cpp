/*
 * Cuts a world's triangles into a grid of square tiles and turns each into a block of Detour
 * navigation data. PlanTiles comes first: it checks the settings, fixes the grid and may enlarge
 * the tile size in the settings, so BuildTiles must be given those same settings and that grid.
 * BuildTiles then buckets the triangles by tile and lets several threads run Recast's pipeline on
 * one tile each. The threads share the source, settings, grid and buckets read-only, and each
 * writes only the result slot of the tile it took.
 */
#include "engine/navigation/detail/NavTileBuilder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include "engine/navigation/detail/NavMeshData.h"

namespace engine::detail {

namespace {

// Tiles in a mesh at most: with 32-bit polygon references this leaves 10 bits for the polygons of a tile.
constexpr int kMaxTiles = 4096;
// Cells beyond the agent's radius that a tile sees of its neighbours, so that their edges meet.
constexpr int kBorderPadding = 3;
// Regions below this many cells merge into a neighbour.
constexpr int kMergeRegionCells = 400;
// In cells: how far a simplified outline may stray from the traced one.
constexpr float kMaxEdgeError = 1.3f;
// In world units, unlike its neighbours; BuildTile divides it by the cell size.
constexpr float kMaxEdgeLength = 12.0f;
// Detour stores at most six vertices a polygon, so this cannot be raised on its own.
constexpr int kVertsPerPolygon = 6;
constexpr float kDetailSampleCells = 6.0f;
constexpr float kDetailMaxErrorCells = 1.0f;

// Recast reports its failures through a context; this one keeps the errors for the exception.
class RecastErrors final : public rcContext {
public:
    // True turns logging on; without it rcContext would not call doLog and the exceptions would
    // carry no detail.
    RecastErrors() : rcContext(true) {}
    std::string text;

protected:
    // One stage may report several errors, so they are joined with "; ". Warnings and progress are
    // dropped.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category != RC_LOG_ERROR) return;
        if (!text.empty()) text += "; ";
        text.append(message, static_cast<size_t>(length));
    }
};

// One deleter with an overload per Recast type, so that an early return or a throw in BuildTile
// frees whatever was built so far.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// The finite tests also turn away NaN, which would slip through a plain "less than zero"
// comparison. Zero threads is allowed and means one per hardware thread.
void CheckSettings(const NavBuildSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    if (!positive(s.cellSize) || !positive(s.cellHeight) || !positive(s.agentHeight) || !std::isfinite(s.agentRadius) ||
        s.agentRadius < 0.0f || !std::isfinite(s.agentMaxClimb) || s.agentMaxClimb < 0.0f ||
        !std::isfinite(s.agentMaxSlope) || s.agentMaxSlope < 0.0f || s.agentMaxSlope >= 90.0f ||
        !std::isfinite(s.minIslandArea) || s.minIslandArea < 0.0f || s.tileCells < 8 || s.threads < 0)
        throw std::invalid_argument(fmt::format(
            "navigation build settings out of range: cell {} x {}, agent radius {}, height {}, climb {}, slope {}, "
            "tile {} cells, island {}, threads {}",
            s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.tileCells,
            s.minIslandArea, s.threads));
}

// Without vertices the box stays inside out, from plus to minus infinity, so callers deal with an
// empty source first.
void Bounds(const NavMeshSource& source, Vec3& lo, Vec3& hi) {
    lo = Vec3(INFINITY);
    hi = Vec3(-INFINITY);
    for (Vec3 v : source.Vertices()) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
}

// Holds references, so the source, settings and grid must outlive it. It lives on BuildTiles'
// stack until the threads are joined.
struct TileJob {
    const NavMeshSource& source;
    const NavBuildSettings& settings;
    const NavTileGrid& grid;
    Vec3 lo, hi;
    int border;
};

// The triangles whose footprint meets each tile, borders included.
std::vector<std::vector<int>> Bucket(const TileJob& job) {
    const NavTileGrid& g = job.grid;
    // Row by row: tile (x, z) is at z * columns + x, the order in which BuildTiles numbers its
    // tiles.
    std::vector<std::vector<int>> buckets(static_cast<size_t>(g.columns) * g.rows);
    const auto& v = job.source.Vertices();
    const auto& idx = job.source.Indices();
    // With a border of 5 cells of 0.25 the reach is 1.25. On tiles 16 wide, a triangle from x = 14
    // to 15 then spans 12.75 to 16.25 and goes to tiles 0 and 1.
    const float reach = static_cast<float>(job.border) * job.settings.cellSize;
    for (size_t t = 0; t < job.source.TriangleCount(); ++t) {
        Vec3 a = v[idx[3 * t]], b = v[idx[3 * t + 1]], c = v[idx[3 * t + 2]];
        Vec3 lo = glm::min(a, glm::min(b, c)) - reach - g.origin;
        Vec3 hi = glm::max(a, glm::max(b, c)) + reach - g.origin;
        // Widening by the reach takes triangles at the rim outside the grid, to column -1 for
        // example, hence the clamps.
        int x0 = std::max(0, static_cast<int>(std::floor(lo.x / g.tileSize)));
        int x1 = std::min(g.columns - 1, static_cast<int>(std::floor(hi.x / g.tileSize)));
        int z0 = std::max(0, static_cast<int>(std::floor(lo.z / g.tileSize)));
        int z1 = std::min(g.rows - 1, static_cast<int>(std::floor(hi.z / g.tileSize)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                buckets[static_cast<size_t>(z) * g.columns + x].push_back(static_cast<int>(t));
    }
    return buckets;
}

// Clears the floors inside closed solids: Recast sees only surfaces, and a building's floor has head room.
void MarkSolids(rcContext& ctx, const NavMeshSource& source, const rcConfig& cfg, rcCompactHeightfield& chf) {
    for (const NavSolid& solid : source.Solids()) {
        // Footprints are flat: their y is the world's z, and so is compared with bmin[2] and
        // bmax[2].
        Vec2 lo(INFINITY), hi(-INFINITY);
        for (Vec2 p : solid.footprint) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        if (hi.x < cfg.bmin[0] || lo.x > cfg.bmax[0] || hi.y < cfg.bmin[2] || lo.y > cfg.bmax[2]) continue;
        float verts[12];
        for (size_t i = 0; i < 4; ++i) {
            verts[3 * i] = solid.footprint[i].x;
            verts[3 * i + 1] = solid.bottom;
            verts[3 * i + 2] = solid.footprint[i].y;
        }
        // From just under the floor to just under the roof, which stays walkable.
        rcMarkConvexPolyArea(&ctx, verts, 4, solid.bottom - cfg.ch, solid.top - cfg.ch, RC_NULL_AREA, chf);
    }
}

// Gives an empty blob when the tile has no triangles, no contours or no polygons, which is an
// ordinary result; a stage that fails throws instead.
NavTileBlob BuildTile(const TileJob& job, int tx, int tz, const std::vector<int>& triangles) {
    if (triangles.empty()) return {};
    const NavBuildSettings& s = job.settings;
    RecastErrors ctx;
    // Returns the exception rather than throwing it, so that each call site reads as a throw. The
    // text is made at that moment, with the errors logged up to then.
    auto fail = [&](const char* stage) {
        return std::runtime_error(fmt::format("navigation tile ({}, {}) failed to {}: {}", tx, tz, stage,
                                              ctx.text.empty() ? "no detail" : ctx.text));
    };

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes against the agent: height and radius up, climb down. With cells 0.2 high, a
    // height of 1.9 needs 10 cells and a climb of 0.5 allows only 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = kMaxEdgeError;
    // From square world units to a count of cells: an area of 2 with cells of 0.25 is 32 cells.
    cfg.minRegionArea = static_cast<int>(s.minIslandArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = kMergeRegionCells;
    cfg.maxVertsPerPoly = kVertsPerPolygon;
    cfg.tileSize = s.tileCells;
    cfg.borderSize = job.border;
    // The border lies on both sides: 64 cells with a border of 5 make a field 74 wide.
    cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    cfg.detailSampleDist = kDetailSampleCells * s.cellSize;
    cfg.detailSampleMaxError = kDetailMaxErrorCells * s.cellHeight;
    const float reach = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = job.grid.origin.x + static_cast<float>(tx) * job.grid.tileSize - reach;
    cfg.bmin[1] = job.lo.y;
    cfg.bmin[2] = job.grid.origin.z + static_cast<float>(tz) * job.grid.tileSize - reach;
    cfg.bmax[0] = cfg.bmin[0] + job.grid.tileSize + 2 * reach;
    // Leaves an agent's height of room above the highest vertex.
    cfg.bmax[1] = job.hi.y + s.agentHeight;
    cfg.bmax[2] = cfg.bmin[2] + job.grid.tileSize + 2 * reach;

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        throw fail("make its height field");
    const auto& indices = job.source.Indices();
    std::vector<int> tris(triangles.size() * 3);
    std::vector<unsigned char> areas(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        const auto t = static_cast<size_t>(triangles[i]);
        // Indices still point into the source's whole vertex array, so no vertices are copied for
        // a tile.
        for (size_t k = 0; k < 3; ++k) tris[3 * i + k] = static_cast<int>(indices[3 * t + k]);
        // Recast's area 0 is "not walkable", so areas move up by one until the polygons are made.
        areas[i] = static_cast<unsigned char>(job.source.Areas()[t] + 1);
    }
    const float* verts = Floats(job.source.Vertices().front());
    const int vertCount = static_cast<int>(job.source.Vertices().size());
    const int triCount = static_cast<int>(triangles.size());
    // Sets triangles that are too steep to area 0. This must precede rasterising, where spans take
    // over their triangle's area.
    rcClearUnwalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, tris.data(), triCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertCount, tris.data(), areas.data(), triCount, *solid, cfg.walkableClimb))
        throw fail("rasterise");
    // This filter can make spans walkable again, such as a kerb within the climb; the two after it
    // only take spans away, so it runs first.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        throw fail("compact its height field");
    solid.reset();
    // Eroding before the solids are marked keeps their cleared footprints from being widened by
    // the agent's radius. Both must precede the distance field, which is measured from the edges
    // of what is still walkable.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) throw fail("erode");
    MarkSolids(ctx, job.source, cfg, *chf);
    if (!rcBuildDistanceField(&ctx, *chf)) throw fail("build its distance field");
    // Uses the distance field just built. Cells in the border get regions that yield no contours,
    // and small regions touching the border are kept, since they may go on in the next tile.
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        throw fail("build regions");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        throw fail("trace contours");
    if (contours->nconts == 0) return {};
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) throw fail("build polygons");
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        throw fail("build its detail mesh");
    if (polys->npolys == 0) return {};
    // Undoes the shift by one: area 3 was carried as 4, becomes 3 again and gets flag 8. Without a
    // flag, Detour's filters would pass over the polygon.
    for (int i = 0; i < polys->npolys; ++i) {
        const int area = polys->areas[i] - 1;
        polys->areas[i] = static_cast<unsigned char>(area);
        polys->flags[i] = AreaFlag(area);
    }

    // Only points into the polygon and detail meshes, which must stay alive until
    // dtCreateNavMeshData has copied them.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, not in the cell counts the Recast stages took.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    params.tileY = tz;
    // Recast has already taken the border off these bounds, so they are the tile's own and meet
    // its neighbours'.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // The data is allocated by Detour, so whoever ends up holding the blob must release it with
    // dtFree or hand it to a mesh that does.
    NavTileBlob blob;
    if (!dtCreateNavMeshData(&params, &blob.data, &blob.size))
        throw std::runtime_error(
            fmt::format("navigation tile ({}, {}) has too many vertices ({}) to store", tx, tz, polys->nverts));
    return blob;
}

}  // namespace

// Throws on settings out of range, even when the source is empty.
NavTileGrid PlanTiles(const NavMeshSource& source, NavBuildSettings& settings) {
    CheckSettings(settings);
    NavTileGrid grid;
    if (source.Empty()) return grid;
    Vec3 lo, hi;
    Bounds(source, lo, hi);
    grid.origin = lo;
    // At 0.25 a cell, 64 cells make tiles of 16: an area of 3000 x 3000 needs 188 x 188 = 35344,
    // too many. Doubling twice gives tiles of 64 and 47 x 47 = 2209, which fits, and leaves
    // tileCells at 256.
    for (;;) {
        grid.tileSize = static_cast<float>(settings.tileCells) * settings.cellSize;
        // At least one, so that geometry with no extent along an axis, such as a wall facing it,
        // still gets a tile.
        grid.columns = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / grid.tileSize)));
        grid.rows = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / grid.tileSize)));
        if (grid.columns * grid.rows <= kMaxTiles) break;
        // A wide area gets larger tiles rather than running out of polygon references.
        settings.tileCells *= 2;
    }
    return grid;
}

// The blobs come back in row order, empty ones included, and belong to the caller. When a tile
// fails, none are returned.
std::vector<NavTileBlob> BuildTiles(const NavMeshSource& source, const NavBuildSettings& settings,
                                    const NavTileGrid& grid) {
    const int tileCount = grid.columns * grid.rows;
    std::vector<NavTileBlob> blobs(static_cast<size_t>(tileCount));
    if (tileCount == 0) return blobs;
    Vec3 lo, hi;
    Bounds(source, lo, hi);
    // The first part equals the erosion radius in BuildTile, so what erosion eats at the field's
    // rim stays within the border.
    const int border = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize)) + kBorderPadding;
    const TileJob job{source, settings, grid, lo, hi, border};
    const auto buckets = Bucket(job);

    // Each index is handed out once, so no two threads write the same slot and no lock is needed.
    std::atomic<int> next{0};
    std::vector<std::exception_ptr> errors(blobs.size());
    auto work = [&] {
        for (int i = next++; i < tileCount; i = next++) {
            try {
                blobs[static_cast<size_t>(i)] =
                    BuildTile(job, i % grid.columns, i / grid.columns, buckets[static_cast<size_t>(i)]);
            } catch (...) {
                // An exception leaving a thread would end the program, so it is kept for the
                // calling thread. The other tiles are still built.
                errors[static_cast<size_t>(i)] = std::current_exception();
            }
        }
    };
    // hardware_concurrency may answer 0, which the clamp turns into one thread; more threads than
    // tiles would have nothing to do.
    int threads = settings.threads > 0 ? settings.threads : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, tileCount);
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: 4 threads means 3 started here.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // Blobs and errors may be read only once every thread has ended.
    for (auto& t : pool) t.join();
    // The failed tile with the lowest index is the one reported, however the threads were timed.
    // The finished blobs are freed first, as the caller will never receive them.
    for (size_t i = 0; i < errors.size(); ++i) {
        if (!errors[i]) continue;
        for (auto& b : blobs) dtFree(b.data);
        std::rethrow_exception(errors[i]);
    }
    return blobs;
}

}  // namespace engine::detail
