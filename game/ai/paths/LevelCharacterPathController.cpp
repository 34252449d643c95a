/*
 * Gathers the waypoints under each child object into a list of paths and answers questions about
 * them: which path is nearest, where to walk next, where to place somebody. The lists are built
 * once in OnAwake, so objects added later are not seen until it runs again. The queries resolve
 * the stored references each time and pass over waypoints that are gone.
 */
#include "game/ai/paths/LevelCharacterPathController.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "framework/common/Utils.h"
#include "game/ai/AiDraw.h"
#include "game/ai/paths/WaypointPath.h"

namespace {
constexpr float NearWaypoint = 2;
// A draw of 0 to 99 at or above this goes on to the next waypoint, below it back to the previous one.
constexpr int NextWaypointDraw = 51;
constexpr float GroundCastHeight = 100;

float Horizontal(engine::Vec3 a, engine::Vec3 b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

// Goes depth first, a parent before its children. An inactive object is skipped with everything
// below it, even if its children are active themselves.
void CollectActive(engine::Object& parent, std::vector<engine::Ref<engine::Object>>& out) {
    for (int i = 0; i < parent.ChildCount(); ++i) {
        engine::Object& child = parent.Child(i);
        if (!child.ActiveSelf()) continue;
        out.emplace_back(child);
        CollectActive(child, out);
    }
}
}  // namespace

std::vector<engine::Ref<engine::Object>> LevelCharacterPathController::CollectWaypoints(engine::Object& path) {
    std::vector<engine::Ref<engine::Object>> out;
    CollectActive(path, out);
    return out;
}

void LevelCharacterPathController::OnAwake() {
    LevelController::OnAwake();
    // Emptied first, so that waking again does not list the paths twice.
    _paths.clear();
    engine::Object& me = GetObject();
    for (int i = 0; i < me.ChildCount(); ++i) {
        Path path;
        path.Transform = engine::Ref<engine::Object>(me.Child(i));
        path.Waypoints = CollectWaypoints(me.Child(i));
        _paths.push_back(std::move(path));
    }
}

const LevelCharacterPathController::Path* LevelCharacterPathController::GetPath(const WaypointPath* key) const {
    if (!key) return nullptr;
    for (const Path& p : _paths)
        if (p.Transform.Get() == &key->GetObject()) return &p;
    return nullptr;
}

const LevelCharacterPathController::Path* LevelCharacterPathController::GetClosesPath(engine::Vec3 position) const {
    const Path* best = nullptr;
    float bestDistance = 0;
    for (const Path& p : _paths) {
        for (const auto& w : p.Waypoints) {
            engine::Object* o = w.Get();
            if (!o) continue;
            float d = glm::distance(o->Position(), position);
            // The strict comparison keeps the earlier path when two waypoints are equally far.
            if (!best || d < bestDistance) {
                best = &p;
                bestDistance = d;
            }
        }
    }
    return best;
}

engine::Vec3 LevelCharacterPathController::GetPathPointToMove(engine::Vec3 position, const Path& path) const {
    std::vector<engine::Object*> points;
    // Only live waypoints are collected, so the neighbours picked below are neighbours among those
    // that remain.
    for (const auto& w : path.Waypoints)
        if (engine::Object* o = w.Get()) points.push_back(o);
    if (points.empty()) return position;
    size_t nearest = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (Horizontal(points[i]->Position(), position) < Horizontal(points[nearest]->Position(), position))
            nearest = i;
    if (Horizontal(points[nearest]->Position(), position) >= NearWaypoint) return points[nearest]->Position();
    const size_t count = points.size();
    size_t next;
    // With five waypoints, the last one, 4, leads to 0. From 0, draws of 51 to 99 lead to 1 and
    // draws of 0 to 50 wrap back to 4; from 2 they lead to 3 or 1.
    if (nearest == count - 1)
        next = 0;
    else if (AiDraw::Draw(GetWorld()) >= NextWaypointDraw)
        next = nearest + 1;
    else
        next = nearest == 0 ? count - 1 : nearest - 1;
    return points[next]->Position();
}

engine::Vec3 LevelCharacterPathController::GetRandomPlaceOnClosesPath(engine::Vec3 position) const {
    const Path* path = GetClosesPath(position);
    if (!path) return position;
    std::vector<engine::Object*> points;
    for (const auto& w : path->Waypoints)
        if (engine::Object* o = w.Get()) points.push_back(o);
    if (points.size() < 2) return position;
    engine::Random& random = GetWorld().Random();
    const int count = static_cast<int>(points.size());
    const int from = random.Range(0, count);
    const float t = random.Range(0.0f, 1.0f);
    const engine::Vec3 a = points[static_cast<size_t>(from)]->Position();
    // The modulo closes the path into a ring: with five waypoints, from 4 pairs with 0. A t of
    // 0.25 then lies a quarter of the way from a to b.
    const engine::Vec3 b = points[static_cast<size_t>((from + 1) % count)]->Position();
    return GroundPos(a + (b - a) * t);
}

engine::Vec3 LevelCharacterPathController::GroundPos(engine::Vec3 waypoint) const {
    const engine::Vec3 up(0, GroundCastHeight, 0);
    // The cast comes from above, so a roof or bridge less than 100 m over the waypoint is taken as
    // the ground, if its layer is among those cast against. Triggers are passed through.
    auto hit =
        engine::PhysicsSystem::Of(GetWorld())
            .Linecast(waypoint + up, waypoint - up, Vexmor::Utils::DefaultRaycastLayers, engine::TriggerRule::Ignore);
    return hit ? hit->point : waypoint;
}
