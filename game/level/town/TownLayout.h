#pragma once
// The street network of a plan: crossings as nodes, the pieces of street between them as edges.
// Cars and walkers follow these, so every piece must lie on a closed loop.

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace game {

struct TownPlan;

// A piece of one road between two neighbouring nodes.
struct TownStreet {
    int from = 0;
    int to = 0;
    int road = 0;
};

class TownLayout {
public:
    // Throws engine::ContentError, naming file and the road, for a road that is not along x or z or has no length.
    static TownLayout Make(const TownPlan& plan, const std::string& file);

    const std::vector<engine::Vec2>& Nodes() const { return _nodes; }
    const std::vector<TownStreet>& Streets() const { return _streets; }
    // Nodes where only one street ends: a dead end.
    std::vector<int> DeadEnds() const;
    // Streets on no loop: taking one away cuts the network in two.
    std::vector<int> StreetsOffLoops() const;
    // Length along the street, node to node.
    float Length(const TownStreet& street) const;

private:
    int NodeAt(engine::Vec2 p);
    bool Connected(int from, int to, int skipStreet) const;

    std::vector<engine::Vec2> _nodes;
    std::vector<TownStreet> _streets;
};

}  // namespace game
