/*
 * Turns a town plan into placed pieces, walks and a navigation mesh, all within
 * TownBuilder::Awake. The street layout is made and the plan checked first; either step can throw
 * a content error, which is logged and ends the build before a single piece is laid. Build::Run
 * then lays ground, edge, blocks and outside lots through TownPieces, and Markings adds crossings
 * and dashes along the layout's streets. The navigation mesh comes last, since it is made from
 * what the pieces have gathered by then.
 */
#include "game/level/town/TownBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "game/level/town/TownPieces.h"
#include "game/level/town/TownPlan.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

// Kinds the builder lays itself; the plan says what they look like.
constexpr const char* AsphaltKind = "Asphalt";
constexpr const char* PavingKind = "Paving";
constexpr const char* KerbKind = "Kerb";
constexpr const char* FieldKind = "Field";
constexpr const char* EdgeKind = "EdgeWall";
constexpr const char* LampKind = "Lamp";
constexpr const char* DashesKind = "Dashes";
constexpr const char* CrossingKind = "Crossing";

// Ground boxes reach from this far below zero up to zero, so street level is y = 0.
constexpr float GroundDepth = 0.5f;
// No plan measures a town past this; it also keeps tile counts bounded.
constexpr float MaxLength = 10000;
constexpr int MaxLayer = 31;
// Centred on the town's border: half of it lies inside, half outside.
constexpr float EdgeThickness = 0.5f;
// The edge fence model's length, and the length of one run of centre-line dashes.
constexpr float EdgePanel = 6;
constexpr float DashRun = 24;
// Measured along the street. Markings takes it off both ends before it counts the dash runs.
constexpr float CrossingDepth = 3;
constexpr float KerbWidth = 0.25f;
// Lamps stand this far in from the kerb and keep clear of corners by this much.
constexpr float LampInset = 0.6f;
constexpr float LampCornerClearance = 8;
// Waypoints of a pavement walk stand no further apart than this.
constexpr float WalkStep = 15;

// Walkers of the town: the size of a person, kerbs and stairs climbable.
engine::NavBuildSettings NavSettings() {
    engine::NavBuildSettings s;
    s.cellSize = 0.3f;
    s.tileCells = 96;
    s.minIslandArea = 4;
    return s;
}

// Keeps references only, so the plan, file name, pieces and walks must outlive it. Check has to
// pass before Run or Markings, which look kinds up without testing the result.
class Build {
public:
    Build(const TownPlan& plan, const std::string& file, TownPieces& pieces, std::vector<std::vector<Vec3>>& walks)
        : _plan(plan), _file(file), _pieces(pieces), _walks(walks) {}

    // Every name the plan uses must be known before anything is made, so a fault leaves no half town.
    void Check() const {
        // The measures go first because the block test below relies on them: with a road width
        // that is not a number its comparisons would be false and let every block through.
        CheckMeasures();
        // A plan needs only the kinds it will use: these three always, the others when it has
        // roads, blocks or a block with lamps.
        std::vector<const char*> laid{AsphaltKind, FieldKind, EdgeKind};
        if (!_plan.roads.empty()) laid.insert(laid.end(), {DashesKind, CrossingKind});
        if (!_plan.blocks.empty()) laid.insert(laid.end(), {PavingKind, KerbKind});
        if (std::any_of(_plan.blocks.begin(), _plan.blocks.end(), [](const TownBlock& b) { return b.lamps; }))
            laid.push_back(LampKind);
        for (const char* name : laid) {
            if (!_plan.FindKind(name)) throw engine::ContentError(_file, "kinds", fmt::format("no kind \"{}\"", name));
        }
        for (size_t b = 0; b < _plan.blocks.size(); ++b) {
            const TownBlock& block = _plan.blocks[b];
            const std::string place = fmt::format("blocks/{}", b);
            if (!_plan.FindKind(block.ground))
                throw engine::ContentError(_file, place + "/ground", fmt::format("no kind \"{}\"", block.ground));
            // A block's bounds reach half a road width into the street on each side, and the
            // pavement ring lies inside that. With a road of 8 and a pavement of 3 a block must be
            // wider than 14; one of 20 keeps 6 for its inner ground.
            if (block.max.x - block.min.x <= _plan.roadWidth + 2 * _plan.pavementWidth ||
                block.max.y - block.min.y <= _plan.roadWidth + 2 * _plan.pavementWidth)
                throw engine::ContentError(_file, place, "the block is too small for its pavements");
            CheckLots(block.lots, place + "/lots");
        }
        CheckLots(_plan.outside, "outside");
    }

    void Run() {
        Ground();
        Edge();
        for (const TownBlock& block : _plan.blocks) Block(block);
        // Lots outside the blocks stand on the bare ground at height 0, not on a raised block.
        for (const TownLot& lot : _plan.outside) Lot(lot, 0);
    }

    void Markings(const TownLayout& layout) {
        // Distance from a junction's centre to the far side of the pavement at the corner, where a
        // crossing may begin.
        const float clear = _plan.roadWidth * 0.5f + _plan.pavementWidth;
        for (const TownStreet& s : layout.Streets()) {
            const Vec2 a = layout.Nodes()[static_cast<size_t>(s.from)];
            const Vec2 b = layout.Nodes()[static_cast<size_t>(s.to)];
            const float length = glm::distance(a, b);
            const Vec2 dir = (b - a) / length;
            // Streets run along an axis, so dir.x is close to 1 or to 0, and half way between
            // tells the two apart.
            const float yaw = std::abs(dir.x) > 0.5f ? 90.0f : 0.0f;
            const float free = length - 2 * (clear + CrossingDepth);
            // A street without room for both crossings and one full run of dashes gets no markings
            // at all. With a road of 8 and a pavement of 3 that is one shorter than 44: 2 * (7 +
            // 3) + 24.
            if (free < DashRun) continue;
            // Crossings just past each corner, then dashes in whole runs, centred between them.
            const float crossingAt = clear + CrossingDepth * 0.5f;
            Put(Kind(CrossingKind), a + dir * crossingAt, yaw + 180);
            Put(Kind(CrossingKind), b - dir * crossingAt, yaw);
            const int runs = static_cast<int>(free / DashRun);
            // Middle of the first run; what is left over is split between the two ends. With clear
            // at 7, a street of 100 has 80 free, which makes 3 runs, centred at 26, 50 and 74.
            const float start = (length - static_cast<float>(runs) * DashRun) * 0.5f + DashRun * 0.5f;
            for (int r = 0; r < runs; ++r)
                Put(Kind(DashesKind), a + dir * (start + static_cast<float>(r) * DashRun), yaw);
        }
    }

private:
    // The lookup is dereferenced untested, so a name may come here only if Check has looked for
    // it. A new built-in kind must join the list there too.
    const TownKind& Kind(const std::string& name) const { return *_plan.FindKind(name); }

    // A component that is not a number compares false and so fails as well.
    static bool Positive(Vec3 v) { return v.x > 0 && v.y > 0 && v.z > 0; }

    // Lengths that divide or bound what is made: none may be zero, negative or not a number.
    void CheckMeasures() const {
        const std::pair<const char*, float> lengths[] = {
            {"halfSize", _plan.halfSize},     {"edgeHeight", _plan.edgeHeight},
            {"roadWidth", _plan.roadWidth},   {"pavementWidth", _plan.pavementWidth},
            {"kerbHeight", _plan.kerbHeight}, {"lampSpacing", _plan.lampSpacing},
            {"tileSize", _plan.tileSize},
        };
        for (const auto& [name, value] : lengths) {
            // Written as a negated range because NaN makes both comparisons false; a test for "too
            // small or too large" would let it pass.
            if (!(value > 0 && value < MaxLength))
                throw engine::ContentError(_file, name,
                                           fmt::format("expected a length above 0 and below {}", MaxLength));
        }
        // Zero is allowed here, unlike for the lengths above: this is only added to halfSize and
        // divides nothing.
        if (!(_plan.outskirts >= 0 && _plan.outskirts < MaxLength))
            throw engine::ContentError(_file, "outskirts", "expected a length of 0 or more");
        for (size_t k = 0; k < _plan.kinds.size(); ++k) {
            const auto& boxes = _plan.kinds[k].colliders;
            if (_plan.kinds[k].layer.number < 0 || _plan.kinds[k].layer.number > MaxLayer)
                throw engine::ContentError(_file, fmt::format("kinds/{}/layer", k), "expected a layer of 0 to 31");
            for (size_t b = 0; b < boxes.size(); ++b) {
                if (!Positive(boxes[b].size))
                    throw engine::ContentError(_file, fmt::format("kinds/{}/colliders/{}/size", k, b),
                                               "sizes must be above zero");
                // A box may say -1 to take its kind's layer. The kind itself has nothing to fall
                // back on, so its test above starts at 0.
                if (boxes[b].layer.number < -1 || boxes[b].layer.number > MaxLayer)
                    throw engine::ContentError(_file, fmt::format("kinds/{}/colliders/{}/layer", k, b),
                                               "expected a layer of 0 to 31, or none for the kind's");
            }
        }
    }

    // The place is the path of the list inside the plan, so that an error points at one entry,
    // such as blocks/2/lots/0/count.
    void CheckLots(const std::vector<TownLot>& lots, const std::string& place) const {
        for (size_t i = 0; i < lots.size(); ++i) {
            if (!_plan.FindKind(lots[i].kind))
                throw engine::ContentError(_file, fmt::format("{}/{}/kind", place, i),
                                           fmt::format("no kind \"{}\"", lots[i].kind));
            if (lots[i].count < 1 || lots[i].count > 1000)
                throw engine::ContentError(_file, fmt::format("{}/{}/count", place, i), "expected 1 to 1000 copies");
        }
    }

    // Plan points are flat, and their y is the world's z: a point of 5, 20 at height 0.15 lands at
    // 5, 0.15, 20.
    void Put(const TownKind& kind, Vec2 at, float yaw, float height = 0) {
        _pieces.Place(kind, Vec3{at.x, height, at.y}, yaw);
    }

    // Asphalt under the whole town, and fields beyond the edge out to the horizon.
    void Ground() {
        const float h = _plan.halfSize, o = h + _plan.outskirts;
        _pieces.Fill(Kind(AsphaltKind), {-h, -GroundDepth, -h}, {h, 0, h}, true);
        // Four strips make a ring without overlaps: the first two span the full width beyond the
        // town in z, the last two fill the sides between them. With halfSize 200 and outskirts 300
        // the ring runs from 200 to 500.
        const TownKind& field = Kind(FieldKind);
        _pieces.Fill(field, {-o, -GroundDepth, h}, {o, 0, o}, false);
        _pieces.Fill(field, {-o, -GroundDepth, -o}, {o, 0, -h}, false);
        _pieces.Fill(field, {-o, -GroundDepth, -h}, {-h, 0, h}, false);
        _pieces.Fill(field, {h, -GroundDepth, -h}, {o, 0, h}, false);
    }

    // Fence panels all round, and solid boxes taller than anything can jump.
    void Edge() {
        const float h = _plan.halfSize, t = EdgeThickness * 0.5f;
        const TownKind& wall = Kind(EdgeKind);
        // The panel count is rounded and the step then adjusted, so that the row ends exactly at
        // the corners. A halfSize of 100 gives 33 panels, 6.06 apart, the first centred at -96.97.
        const int panels = static_cast<int>(std::round(2 * h / EdgePanel));
        const float step = 2 * h / static_cast<float>(panels);
        for (int i = 0; i < panels; ++i) {
            const float u = -h + (static_cast<float>(i) + 0.5f) * step;
            // The yaws go round in quarter turns, so the same face of the panel points out of the
            // town on all four sides.
            Put(wall, {u, h}, 0);
            Put(wall, {u, -h}, 180);
            Put(wall, {h, u}, 90);
            Put(wall, {-h, u}, 270);
        }
        // The two boxes along x include the corners and the two along z stop short of them, so the
        // border is closed and no corner is covered twice.
        const float top = _plan.edgeHeight;
        _pieces.Solid(wall, {-h - t, 0, h - t}, {h + t, top, h + t});
        _pieces.Solid(wall, {-h - t, 0, -h - t}, {h + t, top, -h + t});
        _pieces.Solid(wall, {-h - t, 0, -h + t}, {-h + t, top, h - t});
        _pieces.Solid(wall, {h - t, 0, -h + t}, {h + t, top, h - t});
    }

    void Block(const TownBlock& block) {
        const float r = _plan.roadWidth * 0.5f, p = _plan.pavementWidth, k = _plan.kerbHeight;
        // The kerb line, where the street ends: a block from 0 to 100 with a road of 8 runs from 4
        // to 96. Everything below is measured inwards from here.
        const Vec2 lo = block.min + Vec2{r}, hi = block.max - Vec2{r};
        const TownKind& paving = Kind(PavingKind);
        // The pavement ring: strips along the four sides.
        _pieces.Fill(paving, {lo.x, 0, lo.y}, {hi.x, k, lo.y + p}, true);
        _pieces.Fill(paving, {lo.x, 0, hi.y - p}, {hi.x, k, hi.y}, true);
        // These two begin and end one pavement width in, because the strips above already cover
        // the corners.
        _pieces.Fill(paving, {lo.x, 0, lo.y + p}, {lo.x + p, k, hi.y - p}, true);
        _pieces.Fill(paving, {hi.x - p, 0, lo.y + p}, {hi.x, k, hi.y - p}, true);
        // Kerb stones along the street edge, a little proud of the paving.
        const TownKind& kerb = Kind(KerbKind);
        // The kerb lies over the outer part of the paving, so with equal heights the two tops
        // would share one plane and flicker.
        const float kt = k + 0.03f, w = KerbWidth;
        _pieces.Fill(kerb, {lo.x, 0, lo.y}, {hi.x, kt, lo.y + w}, false);
        _pieces.Fill(kerb, {lo.x, 0, hi.y - w}, {hi.x, kt, hi.y}, false);
        _pieces.Fill(kerb, {lo.x, 0, lo.y + w}, {lo.x + w, kt, hi.y - w}, false);
        _pieces.Fill(kerb, {hi.x - w, 0, lo.y + w}, {hi.x, kt, hi.y - w}, false);
        // Lots take this height as their ground, so what stands on the block moves along when it
        // changes. With a kerb of 0.15 the paving is at 0.15, this at 0.17 and the kerb at 0.18.
        const float top = k + 0.02f;
        _pieces.Fill(Kind(block.ground), {lo.x + p, 0, lo.y + p}, {hi.x - p, top, hi.y - p}, true);
        if (block.lamps) Lamps(lo, hi);
        for (const TownLot& lot : block.lots) Lot(lot, top);
        Walk(lo, hi);
    }

    // A closed walk along the middle of the pavement ring: a waypoint at each corner and between them.
    void Walk(Vec2 lo, Vec2 hi) {
        const float in = _plan.pavementWidth * 0.5f;
        const Vec2 corners[] = {
            {lo.x + in, lo.y + in}, {hi.x - in, lo.y + in}, {hi.x - in, hi.y - in}, {lo.x + in, hi.y - in}};
        std::vector<Vec3> walk;
        for (int side = 0; side < 4; ++side) {
            const Vec2 a = corners[side], b = corners[(side + 1) % 4];
            // Each side adds its first corner and the points between, and leaves its last corner
            // to the next side, so no waypoint is doubled and the walk closes from its last point
            // to its first. A side of 40 gives 3 points, at 0, 13.3 and 26.7.
            const int n = std::max(1, static_cast<int>(std::ceil(glm::distance(a, b) / WalkStep)));
            for (int i = 0; i < n; ++i) {
                const Vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(n));
                // The kerb height is also the top of the paving, so the waypoints lie on the
                // surface walked on.
                walk.push_back({p.x, _plan.kerbHeight, p.y});
            }
        }
        _walks.push_back(std::move(walk));
    }

    // Lamps along each side, leaning out over the street.
    void Lamps(Vec2 lo, Vec2 hi) {
        const TownKind& lamp = Kind(LampKind);
        const float k = _plan.kerbHeight, in = LampInset, c = LampCornerClearance;
        // Rows along z keep further from the corners, so that two rows do not put a pair of lamps there.
        const auto row = [&](Vec2 from, Vec2 to, float yaw) {
            const float clear = std::abs(to.x - from.x) > 0 ? c : c + _plan.lampSpacing * 0.5f;
            const float length = glm::distance(from, to) - 2 * clear;
            // A side with no length left between its corner clearances gets no lamps.
            if (length <= 0) return;
            // Whole gaps plus one, so lamps stand at both ends of the row and the gaps stretch to
            // fit. With a spacing of 20, a side of 92 along x leaves 76: 3 gaps, 4 lamps, 25.3
            // apart. The minimum of one gap keeps n - 1 above zero in the division below.
            const int n = std::max(1, static_cast<int>(length / _plan.lampSpacing)) + 1;
            const Vec2 dir = glm::normalize(to - from);
            for (int i = 0; i < n; ++i) {
                const float u = clear + length * static_cast<float>(i) / static_cast<float>(n - 1);
                Put(lamp, from + dir * u, yaw, k);
            }
        };
        row({lo.x, lo.y + in}, {hi.x, lo.y + in}, 0);
        row({lo.x, hi.y - in}, {hi.x, hi.y - in}, 180);
        row({lo.x + in, lo.y}, {lo.x + in, hi.y}, 90);
        row({hi.x - in, lo.y}, {hi.x - in, hi.y}, 270);
    }

    // Copies form a straight row with one shared yaw: at 10, 5 with a step of 0, 12 and a count of
    // 3 they stand at 5, 17 and 29 along z. The lot's own height is added to the ground it stands
    // on.
    void Lot(const TownLot& lot, float groundTop) {
        for (int i = 0; i < lot.count; ++i) {
            Put(Kind(lot.kind), lot.at + lot.step * static_cast<float>(i), lot.yaw, groundTop + lot.height);
        }
    }

    const TownPlan& _plan;
    const std::string& _file;
    TownPieces& _pieces;
    std::vector<std::vector<Vec3>>& _walks;
};

}  // namespace

void TownBuilder::Describe(engine::Fields<TownBuilder>& fields) { fields.Add("plan", &TownBuilder::_plan); }

void TownBuilder::Awake() {
    engine::World& world = GetWorld();
    const auto plan = world.Resources().LoadRecord<TownPlan>(_plan);
    if (!plan) return;  // the loader has said why
    TownPieces pieces(world, GetObject(), plan->tileSize);
    _walks.clear();
    Build build(*plan, _plan, pieces, _walks);
    // Both calls only read the plan and place nothing, so a fault here leaves the object without
    // pieces and IsBuilt false.
    try {
        _layout = TownLayout::Make(*plan, _plan);
        build.Check();
    } catch (const engine::ContentError& e) {
        engine::Log::Error("{}", e.what());
        return;
    }
    build.Run();
    build.Markings(_layout);
    _solids = pieces.SolidCount();
    // Must follow Run and Markings: a piece placed after this would be absent from the mesh.
    _navMesh = engine::NavMesh::Build(pieces.NavSource(), NavSettings());
    // A world without a navigation system still gets its town, and the mesh stays available
    // through NavMesh().
    if (auto* navigation = world.GetSystem<engine::NavigationSystem>()) navigation->SetNavMesh(_navMesh);
    _built = true;
}

}  // namespace game
