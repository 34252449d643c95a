/*
 * Turns each walk of the town into an object with one child per point, under a common parent that
 * then receives the path controller. It needs a town that is already built when it wakes;
 * otherwise it logs an error and lays nothing.
 */
#include "game/ai/paths/TownWalkingPaths.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/ai/paths/LevelCharacterPathController.h"
#include "game/ai/paths/WaypointPath.h"
#include "game/level/town/TownBuilder.h"

void TownWalkingPaths::Awake() {
    engine::World& world = GetWorld();
    const auto* town = world.FindFirst<game::TownBuilder>();
    if (!town || !town->IsBuilt()) {
        engine::Log::Error("{}: no built town to lay walking paths in", GetObject().Path());
        return;
    }
    // The controller reads its paths when it wakes, so they are laid first, on an inactive object.
    engine::Object& paths = world.CreateObject("Paths", &GetObject());
    paths.SetActive(false);
    int n = 0;
    for (const auto& walk : town->Walks()) {
        engine::Object& path = world.CreateObject(fmt::format("Walk {}", n++), &paths);
        path.AddComponent<WaypointPath>();
        int i = 0;
        // The points are created in walking order, because the controller takes the hierarchy
        // order as the order of the path.
        for (engine::Vec3 point : walk) world.CreateObject(fmt::format("{}", i++), &path).SetPosition(point);
    }
    paths.AddComponent<LevelCharacterPathController>();
    paths.SetActive(true);
}
