/*
 * Turns the town's street grid into closed lists of waypoints and builds them as objects in the
 * scene. Awake needs a town that is already built: it passes the layout to MakeLoops, then makes
 * one path object per loop with a child object per waypoint. MakeLoops collects the grid lines
 * from the nodes, keeps the rectangles whose four sides pass Covered, and has Loop round their
 * corners. Points are flat, at height 0, and a Vec2's y holds the world's z.
 */
#include "game/vehicles/ai/TownDrivingPaths.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/ai/paths/WaypointPath.h"
#include "game/level/town/TownBuilder.h"
#include "game/level/town/TownLayout.h"
#include "game/vehicles/ai/AiCarsManager.h"

namespace AiCar {

namespace {
// Each corner is rounded by an arc of this many legs, so that no waypoint after a corner lies inside the car's
// turning circle.
constexpr int ArcLegs = 3;

// Equal values collapse into one, so two neighbouring entries are two different grid lines and
// never enclose a block of no width.
std::vector<float> Sorted(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// Index of the first node within 1 cm of the point, or -1, so rounding in the coordinates does not
// hide a node.
int NodeAt(const game::TownLayout& layout, engine::Vec2 p) {
    const auto& nodes = layout.Nodes();
    for (size_t i = 0; i < nodes.size(); ++i)
        if (glm::distance(nodes[i], p) < 0.01f) return static_cast<int>(i);
    return -1;
}

// A street runs the whole way from a to b, through whatever nodes lie between.
bool Covered(const game::TownLayout& layout, engine::Vec2 a, engine::Vec2 b, const std::vector<float>& xs,
             const std::vector<float>& zs) {
    std::vector<engine::Vec2> stops;
    const bool alongX = std::abs(a.y - b.y) < 0.01f;
    // The grid lines come in rising order, so the stops do too, whichever of a and b is the lower
    // end.
    for (float v : alongX ? xs : zs) {
        const float lo = std::min(alongX ? a.x : a.y, alongX ? b.x : b.y);
        const float hi = std::max(alongX ? a.x : a.y, alongX ? b.x : b.y);
        if (v >= lo - 0.01f && v <= hi + 0.01f) {
            const engine::Vec2 p = alongX ? engine::Vec2(v, a.y) : engine::Vec2(a.x, v);
            if (NodeAt(layout, p) >= 0) stops.push_back(p);
        }
    }
    // Between neighbouring grid lines this means that both ends must be nodes. It also keeps the
    // loop below from passing a side that has nothing to check.
    if (stops.size() < 2) return false;
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        const int from = NodeAt(layout, stops[i]);
        const int to = NodeAt(layout, stops[i + 1]);
        const auto& streets = layout.Streets();
        // A street may be stored from either end, so both directions count as a match.
        if (std::none_of(streets.begin(), streets.end(), [&](const game::TownStreet& s) {
                return (s.from == from && s.to == to) || (s.from == to && s.to == from);
            }))
            return false;
    }
    return true;
}

// A closed loop through the corners in order: each corner rounded by an arc of the radius, and the straight between
// two arcs cut into legs at most MaxSpacing long.
std::vector<engine::Vec3> Loop(const std::vector<engine::Vec2>& corners, float radius) {
    std::vector<engine::Vec3> points;
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        const engine::Vec2 a = corners[i];
        const engine::Vec2 in = glm::normalize(a - corners[(i + n - 1) % n]);
        const engine::Vec2 b = corners[(i + 1) % n];
        const engine::Vec2 out = glm::normalize(b - a);
        const engine::Vec2 centre = a - in * radius + out * radius;
        // The arc starts at a - in * radius and yields points at 0, 30 and 60 degrees. The 90
        // degree point, a + out * radius, is left to the straight below as its first point; adding
        // it here would double it.
        for (int k = 0; k < ArcLegs; ++k) {
            const float angle = glm::half_pi<float>() * static_cast<float>(k) / ArcLegs;
            const engine::Vec2 p = centre - out * (radius * std::cos(angle)) + in * (radius * std::sin(angle));
            points.emplace_back(p.x, 0, p.y);
        }
        const float inner = glm::distance(a, b) - 2 * radius;
        // An inner length of 60 m gives ceil(60 / 25) = 3 legs of 20 m. At least one leg is kept
        // so that the arc's end point is emitted even when the two arcs use up the whole side.
        const int legs = std::max(1, static_cast<int>(std::ceil(inner / TownDrivingPaths::MaxSpacing)));
        for (int k = 0; k < legs; ++k) {
            const engine::Vec2 p = a + out * (radius + inner * static_cast<float>(k) / legs);
            points.emplace_back(p.x, 0, p.y);
        }
    }
    return points;
}
}  // namespace

std::vector<std::vector<engine::Vec3>> TownDrivingPaths::MakeLoops(const game::TownLayout& layout) {
    std::vector<float> xs, zs;
    for (engine::Vec2 n : layout.Nodes()) {
        xs.push_back(n.x);
        zs.push_back(n.y);
    }
    xs = Sorted(xs);
    zs = Sorted(zs);
    std::vector<std::vector<engine::Vec3>> loops;
    // Fewer than two lines either way enclose nothing, and front() and back() below need lists
    // that are not empty.
    if (xs.size() < 2 || zs.size() < 2) return loops;
    auto closed = [&](float x0, float z0, float x1, float z1) {
        return Covered(layout, {x0, z0}, {x1, z0}, xs, zs) && Covered(layout, {x1, z0}, {x1, z1}, xs, zs) &&
               Covered(layout, {x1, z1}, {x0, z1}, xs, zs) && Covered(layout, {x0, z1}, {x0, z0}, xs, zs);
    };
    const float o = LaneOffset;
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < zs.size(); ++j) {
            // With x0 = 0 and x1 = 100 the lane corners lie at 1.8 and 98.2. That side is 96.4 m
            // long, 80.4 m of it between the arcs, cut into 4 legs of 20.1 m.
            const float x0 = xs[i], x1 = xs[i + 1], z0 = zs[j], z1 = zs[j + 1];
            if (!closed(x0, z0, x1, z1)) continue;
            // Clockwise seen from above: east along the north side, the block on the right.
            loops.push_back(
                Loop({{x0 + o, z1 - o}, {x1 - o, z1 - o}, {x1 - o, z0 + o}, {x0 + o, z0 + o}}, RightTurnRadius));
        }
    const float x0 = xs.front(), x1 = xs.back(), z0 = zs.front(), z1 = zs.back();
    if (closed(x0, z0, x1, z1))
        // Anticlockwise in the ring's outer lanes: west along the north side, the edge on the right.
        loops.push_back(Loop({{x1 + o, z1 + o}, {x0 - o, z1 + o}, {x0 - o, z0 - o}, {x1 + o, z0 - o}}, LeftTurnRadius));
    return loops;
}

void TownDrivingPaths::Awake() {
    engine::World& world = GetWorld();
    const auto* town = world.FindFirst<game::TownBuilder>();
    if (!town || !town->IsBuilt()) {
        engine::Log::Error("{}: no built town to lay driving paths in", GetObject().Path());
        return;
    }
    // The spawner is optional: without it the paths are still created, but handed to nobody.
    auto* manager = GetComponent<AiCarsManager>();
    engine::Object& paths = world.CreateObject("Lanes", &GetObject());
    int n = 0;
    for (const auto& loop : MakeLoops(town->Layout())) {
        engine::Object& path = world.CreateObject(fmt::format("Loop {}", n++), &paths);
        auto& key = path.AddComponent<WaypointPath>();
        int i = 0;
        // The waypoints are created in driving order and placed before the path is handed over, so
        // the manager gets a complete loop.
        for (engine::Vec3 point : loop) world.CreateObject(fmt::format("{}", i++), &path).SetPosition(point);
        if (manager) manager->AddPathElement(key, false);
    }
}

}  // namespace AiCar
