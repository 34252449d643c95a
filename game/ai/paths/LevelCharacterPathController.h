#pragma once
// The level's walking paths: each direct child of the controller is a path, and every active object below that
// child, in hierarchy order, is one of its waypoints. Idle characters walk them, and spawners place people on them.

#include <vector>

#include "engine/math/Math.h"
#include "framework/level/LevelMaster.h"

class WaypointPath;

class LevelCharacterPathController : public Vexmor::LevelController {
public:
    struct Path {
        // The child object; it carries the path's WaypointPath.
        engine::Ref<engine::Object> Transform;
        std::vector<engine::Ref<engine::Object>> Waypoints;
    };

    static void Describe(engine::Fields<LevelCharacterPathController>&) {}
    // The waypoints of a path's object: every active object below it, in hierarchy order.
    static std::vector<engine::Ref<engine::Object>> CollectWaypoints(engine::Object& path);

    // Built when the controller wakes; empty before.
    const std::vector<Path>& Paths() const { return _paths; }
    // The path whose object carries that component, or none.
    const Path* GetPath(const WaypointPath* key) const;
    // The path owning the waypoint nearest in 3D; the first found wins ties; none without waypoints.
    const Path* GetClosesPath(engine::Vec3 position) const;
    // The next place to walk to: the nearest waypoint (horizontally) while it is 2 m or more away, else one of its
    // neighbours drawn at random; from the last waypoint always the first. Without waypoints, position itself.
    engine::Vec3 GetPathPointToMove(engine::Vec3 position, const Path& path) const;
    // A random ground point between two neighbouring waypoints of the nearest path; position when it has fewer
    // than two.
    engine::Vec3 GetRandomPlaceOnClosesPath(engine::Vec3 position) const;
    // The first thing hit from 100 m above to 100 m below the waypoint, else the waypoint.
    engine::Vec3 GroundPos(engine::Vec3 waypoint) const;

protected:
    void OnAwake() override;

private:
    std::vector<Path> _paths;
};
