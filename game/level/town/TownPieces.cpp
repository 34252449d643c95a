/*
 * Turns the kinds of a town plan into scene objects under one parent. Place stands a kind's model
 * and its own collider boxes at a point, while Fill stretches a model over a region and lays tiled
 * boxes through it. Both end in AddBox, which makes the collider, hands the same volume to the
 * navigation source and counts it, so physics and navigation agree on what is solid.
 */
#include "game/level/town/TownPieces.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/level/town/TownPlan.h"

namespace game {
namespace {

using engine::Object;
using engine::Quat;
using engine::Vec3;

Quat Yaw(float degrees) { return engine::math::Euler(Vec3{0, degrees, 0}); }

}  // namespace

TownPieces::TownPieces(engine::World& world, Object& parent, float tileSize)
    : _world(world), _parent(parent), _tileSize(tileSize) {}

Object& TownPieces::Make(const std::string& name, Object& parent, Vec3 position, Quat rotation, Vec3 scale) {
    Object& o = _world.CreateObject(name, &parent);
    o.SetLocalPositionAndRotation(position, rotation);
    o.SetLocalScale(scale);
    return o;
}

void TownPieces::Draw(Object& o, const TownKind& kind) {
    const auto draw = [](Object& on, const std::string& model, bool shadows) {
        on.AddComponent<engine::MeshFilter>().SetModelPath(model);
        auto& renderer = on.AddComponent<engine::MeshRenderer>();
        renderer.SetStatic(true);
        renderer.SetCastShadows(shadows);
    };
    if (!kind.model.empty()) draw(o, kind.model, kind.castShadows);
    // The detail is a child with no offset of its own, so it follows the position, turn and
    // stretch of its object.
    if (!kind.detail.empty())
        draw(Make(kind.name + " Detail", o, Vec3{0}, Quat{1, 0, 0, 0}, Vec3{1}), kind.detail, false);
}

void TownPieces::AddBox(Object& parent, const TownKind& kind, const TownBox& b) {
    Object& box = Make(kind.name + " Solid", parent, b.center, engine::math::Euler(b.rotation), Vec3{1});
    box.SetTag(b.surface.empty() ? kind.surface : b.surface);
    // A negative number means the box has no layer of its own.
    box.SetLayer(b.layer.number < 0 ? kind.layer.number : b.layer.number);
    box.AddComponent<engine::BoxCollider>().SetSize(b.size);
    // The collider takes the full size, the navigation source half of it: a box 4 wide goes in as
    // 2.
    _nav.AddBox(box.LocalToWorld(), b.size * 0.5f);
    ++_solids;
}

void TownPieces::Place(const TownKind& kind, Vec3 position, float yaw) {
    Object& o = Make(kind.name, _parent, position, Yaw(yaw), Vec3{1});
    Draw(o, kind);
    for (const TownBox& b : kind.colliders) AddBox(o, kind, b);
}

void TownPieces::Fill(const TownKind& kind, Vec3 min, Vec3 max, bool solid) {
    const Vec3 size = max - min;
    // A region that is flat or inverted on any axis makes nothing, neither drawn nor solid.
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) return;
    // Drawn whole, so that it merges into one square's mesh; solid in tiles of about equal size, none past the limit.
    if (!kind.model.empty()) Draw(Make(kind.name, _parent, (min + max) * 0.5f, Quat{1, 0, 0, 0}, size), kind);
    if (!solid) return;
    // Rounding up keeps tiles within the limit: 100 long with a tile size of 40 gives ceil(2.5) =
    // 3 tiles of 33.3 each. Height is not split.
    const int nx = std::max(1, static_cast<int>(std::ceil(size.x / _tileSize)));
    const int nz = std::max(1, static_cast<int>(std::ceil(size.z / _tileSize)));
    const Vec3 tile{size.x / static_cast<float>(nx), size.y, size.z / static_cast<float>(nz)};
    for (int i = 0; i < nx; ++i) {
        for (int k = 0; k < nz; ++k) {
            const Vec3 centre = min + Vec3{(static_cast<float>(i) + 0.5f) * tile.x, tile.y * 0.5f,
                                           (static_cast<float>(k) + 0.5f) * tile.z};
            AddBox(_parent, kind, TownBox{centre, tile, Vec3{0}, "", {-1}});
        }
    }
}

void TownPieces::Solid(const TownKind& kind, Vec3 min, Vec3 max) {
    TownKind bare = kind;
    // Fill tests only the model before drawing, so clearing it on a copy drops the detail as well
    // and leaves just the tiles.
    bare.model.clear();
    Fill(bare, min, max, true);
}

}  // namespace game
