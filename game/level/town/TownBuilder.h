#pragma once
// Builds a town from its plan when its object is created: ground, streets with their markings, pavements and
// kerbs, the closed edge, lamps, what stands on each block, every solid part with a
// static box collider of moderate size on its layer and with its surface tag. The solid boxes also make the
// navigation mesh, which is handed to the world's navigation.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/level/town/TownLayout.h"

namespace engine {
class NavMesh;
}

namespace game {

struct TownPlan;

class TownBuilder final : public engine::Component {
public:
    static void Describe(engine::Fields<TownBuilder>& fields);

    void Awake() override;

    // True once the plan was read and built without a fault.
    bool IsBuilt() const { return _built; }
    const TownLayout& Layout() const { return _layout; }
    // Null until built; also when the town has nothing to walk on.
    const engine::NavMesh* NavMesh() const { return _navMesh.get(); }
    int SolidCount() const { return _solids; }
    // Closed walks along the middle of each block's pavement ring, as waypoints at most 15 m apart.
    const std::vector<std::vector<engine::Vec3>>& Walks() const { return _walks; }

private:
    // The record path of the plan ("Town/Tervansk").
    std::string _plan;
    bool _built = false;
    TownLayout _layout;
    std::shared_ptr<const engine::NavMesh> _navMesh;
    int _solids = 0;
    std::vector<std::vector<engine::Vec3>> _walks;
};

}  // namespace game
