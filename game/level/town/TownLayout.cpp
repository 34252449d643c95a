/*
 * Turns the plan's roads into a graph: nodes where roads end or meet, and streets between
 * neighbouring nodes. Make first refuses any road that has no length or is not parallel to an
 * axis, then cuts each road at its meeting points, and NodeAt joins points that nearly coincide so
 * that roads share their junctions. The queries then walk the finished graph by node and street
 * index.
 */
#include "game/level/town/TownLayout.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "game/level/town/TownPlan.h"

namespace game {
namespace {

using engine::Vec2;

// Centre lines meet when they come this close: plans are written in whole metres.
constexpr float MeetDistance = 0.01f;

// Also true for a road without length, which is why Make tests the other axis too.
bool AlongX(const TownRoad& r) { return std::abs(r.from.y - r.to.y) < MeetDistance; }

// Where road a and road b meet, crossing or touching; false when they do not, or run side by side.
bool Meet(const TownRoad& a, const TownRoad& b, Vec2& at) {
    // Two roads on one line are not cut by each other, but if they share an end NodeAt still gives
    // both the same node there.
    if (AlongX(a) == AlongX(b)) return false;
    const TownRoad& x = AlongX(a) ? a : b;
    const TownRoad& z = AlongX(a) ? b : a;
    // The x road fixes y and the z road fixes x. A road along y = 50 from x 0 to 100 and one along
    // x = 40 from y 50 to 120 touch at 40, 50, which makes a T-junction.
    at = {z.from.x, x.from.y};
    const auto within = [](float v, float p, float q) {
        return v >= std::min(p, q) - MeetDistance && v <= std::max(p, q) + MeetDistance;
    };
    return within(at.x, x.from.x, x.to.x) && within(at.y, z.from.y, z.to.y);
}

}  // namespace

TownLayout TownLayout::Make(const TownPlan& plan, const std::string& file) {
    TownLayout layout;
    const auto& roads = plan.roads;
    for (size_t i = 0; i < roads.size(); ++i) {
        const TownRoad& r = roads[i];
        const bool alongX = AlongX(r), alongZ = std::abs(r.from.x - r.to.x) < MeetDistance;
        // Equal means both true, a road without length, or both false, a slanted one. All roads
        // pass this before any is cut, because Meet relies on it.
        if (alongX == alongZ) {
            throw engine::ContentError(file, fmt::format("roads/{}", i),
                                       alongX ? "the road has no length" : "a road runs along x or along z");
        }
    }
    for (size_t i = 0; i < roads.size(); ++i) {
        const TownRoad& r = roads[i];
        const bool alongX = AlongX(r);
        // Every point of this road where a street starts or ends: its own ends and each road it meets.
        std::vector<Vec2> points{r.from, r.to};
        for (size_t j = 0; j < roads.size(); ++j) {
            Vec2 at;
            if (j != i && Meet(r, roads[j], at)) points.push_back(at);
        }
        const auto key = [&](Vec2 p) { return alongX ? p.x : p.y; };
        std::sort(points.begin(), points.end(), [&](Vec2 a, Vec2 b) { return key(a) < key(b); });
        // Only neighbours are compared, so the sort has to come first. Doubles arise where a road
        // ends on another or several cross at one point.
        points.erase(std::unique(points.begin(), points.end(),
                                 [](Vec2 a, Vec2 b) { return glm::distance(a, b) < MeetDistance; }),
                     points.end());
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            // A road from 0 to 100 met at 40 becomes two streets, 0 to 40 and 40 to 100, both
            // carrying the road's index.
            layout._streets.push_back({layout.NodeAt(points[k]), layout.NodeAt(points[k + 1]), static_cast<int>(i)});
        }
    }
    return layout;
}

int TownLayout::NodeAt(Vec2 p) {
    for (size_t i = 0; i < _nodes.size(); ++i) {
        if (glm::distance(_nodes[i], p) < MeetDistance) return static_cast<int>(i);
    }
    _nodes.push_back(p);
    return static_cast<int>(_nodes.size()) - 1;
}

std::vector<int> TownLayout::DeadEnds() const {
    std::vector<int> degree(_nodes.size(), 0);
    for (const TownStreet& s : _streets) {
        ++degree[static_cast<size_t>(s.from)];
        ++degree[static_cast<size_t>(s.to)];
    }
    std::vector<int> out;
    for (size_t i = 0; i < degree.size(); ++i) {
        // One street only leads to this node.
        if (degree[i] == 1) out.push_back(static_cast<int>(i));
    }
    return out;
}

// Searches from one node outwards, leaving out the street with index skipStreet. Nodes are marked
// when they are queued, so each is queued once and loops cannot keep the search going.
bool TownLayout::Connected(int from, int to, int skipStreet) const {
    std::vector<bool> seen(_nodes.size(), false);
    std::vector<int> open{from};
    seen[static_cast<size_t>(from)] = true;
    while (!open.empty()) {
        const int n = open.back();
        open.pop_back();
        if (n == to) return true;
        for (size_t i = 0; i < _streets.size(); ++i) {
            if (static_cast<int>(i) == skipStreet) continue;
            const TownStreet& s = _streets[i];
            const int other = s.from == n ? s.to : s.to == n ? s.from : -1;
            if (other >= 0 && !seen[static_cast<size_t>(other)]) {
                seen[static_cast<size_t>(other)] = true;
                open.push_back(other);
            }
        }
    }
    return false;
}

std::vector<int> TownLayout::StreetsOffLoops() const {
    std::vector<int> out;
    for (size_t i = 0; i < _streets.size(); ++i) {
        // A street lies on a loop exactly when its ends stay connected without it. In a square of
        // four streets none is listed; a spur leading off it is.
        if (!Connected(_streets[i].from, _streets[i].to, static_cast<int>(i))) out.push_back(static_cast<int>(i));
    }
    return out;
}

float TownLayout::Length(const TownStreet& street) const {
    return glm::distance(_nodes[static_cast<size_t>(street.from)], _nodes[static_cast<size_t>(street.to)]);
}

}  // namespace game
