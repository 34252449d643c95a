// The controller's placement queries: where a dragged item goes, what lies below it, how tall it is and where a
// new item is placed. None of them changes the scene.
#include <algorithm>
#include <optional>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/level/items/LevelItem.h"
#include "game/tools/LevelToolsController.h"

using engine::RaycastHit;
using engine::Vec3;

namespace {
// Default, Character, RagDoll, Item, Ground and Player.
constexpr uint32_t RoughLayers = 101121;
constexpr Vec3 Up{0, 1, 0};

// Points closer than 0.00001 give a zero vector, which avoids dividing by a length near zero.
Vec3 Direction(Vec3 from, Vec3 to) {
    Vec3 d = to - from;
    float len = glm::length(d);
    return len > 0.00001f ? d / len : Vec3{0};
}

// Every hit of the ray, nearest to the reference point first; equal keys keep their order.
std::vector<RaycastHit> Sorted(engine::World& world, Vec3 origin, Vec3 dir, float length, uint32_t mask, Vec3 ref) {
    auto hits = engine::PhysicsSystem::Of(world).RaycastAll(origin, dir, length, mask);
    // The reference point need not be the ray's origin: GetItemDropPosition casts from high above
    // but ranks the hits by their distance to the place asked for.
    std::stable_sort(hits.begin(), hits.end(), [&](const RaycastHit& a, const RaycastHit& b) {
        return glm::distance(a.point, ref) < glm::distance(b.point, ref);
    });
    return hits;
}

// A collider on a child object counts as the object that carries the rigidbody. Scenery without a
// rigidbody is represented by the collider's own object.
engine::Object* BodyObject(const RaycastHit& h) {
    return h.rigidbody ? &h.rigidbody->GetObject() : &h.collider->GetObject();
}

bool IsOwn(const std::vector<engine::Object*>& own, const engine::Object* o) {
    return std::find(own.begin(), own.end(), o) != own.end();
}
}  // namespace

// zPos is a depth as the camera measures it, not a world z. Without a main camera the result is
// the world origin.
Vec3 LevelToolsController::GetMouseWorldPositionInObjectInZPlane(engine::World& world, Vec3 screenPos, float zPos) {
    auto* cam = engine::Camera::Main(world);
    return cam ? cam->ScreenToWorldPoint({screenPos.x, screenPos.y, zPos}) : Vec3{0};
}

// Takes the depth from objectPos, so the result lies under the pointer but as deep in the view as
// that point.
Vec3 LevelToolsController::GetMouseWorldPositionInObjectInZPlane(engine::World& world, Vec3 screenPos, Vec3 objectPos) {
    auto* cam = engine::Camera::Main(world);
    return cam ? GetMouseWorldPositionInObjectInZPlane(world, screenPos, cam->WorldToScreenPoint(objectPos).z)
               : Vec3{0};
}

// Climbs to the root, and each LevelItem found on the way replaces the last, so the topmost one
// wins. The search starts at the parent of next; if it finds none, or next is null, item comes
// back unchanged.
LevelItem* LevelToolsController::GetLastItemParent(LevelItem* item, engine::Object* next) {
    while (next && next->Parent()) {
        engine::Object* p = next->Parent();
        if (auto* carrier = p->GetComponent<LevelItem>()) item = carrier;
        next = p;
    }
    return item;
}

// Measures height along the vertical line through the item's position, with one ray from 1000
// above and one from 1000 below. Surfaces hit at y 3 and y 2 give 1. If neither ray meets the
// item's body, the result is 0.
float LevelToolsController::GetItemZSize(LevelItem& item) const {
    engine::World& world = GetWorld();
    engine::Object* self = &item.GetObject();
    Vec3 p = self->Position();
    Vec3 top{0}, bottom{0};
    Vec3 from = p + Up * 1000.0f;
    for (auto& h : Sorted(world, from, -Up, 10000, engine::AllLayers, from))
        if (BodyObject(h) == self) top = h.point;
    from = p - Up * 1000.0f;
    for (auto& h : Sorted(world, from, Up, 10000, engine::AllLayers, from))
        if (BodyObject(h) == self) bottom = h.point;
    return glm::distance(top, bottom);
}

namespace {
// The objects the placement rays must pass over. If a ray could stop at the dragged item itself,
// the item would be placed on its own surface.
std::vector<engine::Object*> OwnObjects(LevelItem& item) {
    LevelItem* top = LevelToolsController::GetLastItemParent(&item, item.GetObject().Parent());
    return top->GetChildren();
}
}  // namespace

Vec3 LevelToolsController::GetItemMovePosition(LevelItem& item, Vec3 screenPos, float zCoord, int dragType) const {
    engine::World& world = GetWorld();
    auto* cam = engine::Camera::Main(world);
    Vec3 here = item.GetObject().Position();
    // Without a camera or with an unknown drag type the item stays where it is.
    if (!cam || dragType < 0 || dragType > 2) return here;
    Vec3 camPos = cam->GetObject().Position();
    auto own = OwnObjects(item);
    float size = GetItemZSize(item);
    auto firstOther = [&](Vec3 dir) -> std::optional<Vec3> {
        for (auto& h : Sorted(world, camPos, dir, 1000, RoughLayers, camPos))
            if (!IsOwn(own, BodyObject(h))) return h.point;
        return std::nullopt;
    };
    Vec3 up = Up * size;
    if (dragType == 0) {
        Vec3 p = GetMouseWorldPositionInObjectInZPlane(world, screenPos, zCoord);
        Vec3 h = firstOther(Direction(camPos, p)).value_or(p);
        // The item follows the pointer at its starting depth but is not pushed through what stands
        // in front. With the pointer's place 10 away and a wall 6 away, the wall's point is used.
        Vec3 nearer = glm::distance(h, camPos) > glm::distance(p, camPos) ? p : h;
        return nearer + up;
    }
    Vec3 dir = cam->ScreenPointToRay({screenPos.x, screenPos.y}).direction;
    auto hit = firstOther(dir);
    // Type 1 puts the item on whatever surface is under the pointer, raised by its height.
    if (dragType == 1) return hit ? *hit + up : here + up;
    float y = GetMouseWorldPositionInObjectInZPlane(world, screenPos, zCoord).y;
    // Type 2 moves the item only vertically, keeping x and z. The height follows the pointer but
    // does not drop below the surface hit: a pointer at y 1 over a hit at y 2 gives 2, before the
    // item's size is added.
    float height = hit ? std::max(y, hit->y) : here.y;
    return {here.x, height + size, here.z};
}

Vec3 LevelToolsController::GetItemDropPosition(LevelItem& item, Vec3 movePlace, bool noCalculateSize) const {
    // A place at the world origin, within about 0.00001, is read as not given and replaced by the
    // item's own position.
    if (glm::dot(movePlace, movePlace) < 1e-10f) movePlace = item.GetObject().Position();
    auto own = OwnObjects(item);
    Vec3 from{movePlace.x, 500, movePlace.z};
    // The ray runs from y 500 down to y -500. The hits are ranked by distance to movePlace, so the
    // chosen surface is the one nearest to it, not the highest under the sky.
    for (auto& h : Sorted(GetWorld(), from, -Up, 1000, RoughLayers, movePlace))
        if (!IsOwn(own, &h.collider->GetObject())) return noCalculateSize ? h.point : h.point + Up * GetItemZSize(item);
    return item.GetObject().Position();
}

Vec3 LevelToolsController::GetItemSpawnPosition(engine::Vec2 screenPos) const {
    engine::World& world = GetWorld();
    auto* cam = engine::Camera::Main(world);
    if (!cam) return Vec3{0};
    Vec3 camPos = cam->GetObject().Position();
    auto ray = cam->ScreenPointToRay(screenPos);
    auto hits = Sorted(world, ray.origin, ray.direction, 1000, engine::AllLayers, camPos);
    // Stops 5 units short of the first hit so that the new item appears in front of it: a hit 12
    // away gives 7. With no hit, or one nearer than 5, the clamp below makes it 0.
    float d = hits.empty() ? -5 : glm::distance(camPos, hits.front().point) - 5;
    d = std::max(d, 0.0f);
    return GetMouseWorldPositionInObjectInZPlane(world, {screenPos, 0}, camPos + cam->GetObject().Forward() * d);
}
