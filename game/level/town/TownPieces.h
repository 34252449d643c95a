#pragma once
// Makes the objects a town is built of under one parent: drawn parts merged as static, static solid boxes, and the
// same boxes fed to the navigation source.

#include <string>

#include "engine/math/Math.h"
#include "engine/navigation/NavMeshSource.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game {

struct TownBox;
struct TownKind;

class TownPieces {
public:
    TownPieces(engine::World& world, engine::Object& parent, float tileSize);

    // A kind standing with its foot at position, turned by yaw.
    void Place(const TownKind& kind, engine::Vec3 position, float yaw);
    // A kind's model stretched over the box from min to max (a slab of ground, a strip of kerb), its solid box
    // cut into tiles no longer than the tile size.
    void Fill(const TownKind& kind, engine::Vec3 min, engine::Vec3 max, bool solid);
    // A solid box with no drawing, such as the tall edge.
    void Solid(const TownKind& kind, engine::Vec3 min, engine::Vec3 max);

    const engine::NavMeshSource& NavSource() const { return _nav; }
    int SolidCount() const { return _solids; }

private:
    engine::Object& Make(const std::string& name, engine::Object& parent, engine::Vec3 position, engine::Quat rotation,
                         engine::Vec3 scale);
    void Draw(engine::Object& o, const TownKind& kind);
    void AddBox(engine::Object& parent, const TownKind& kind, const TownBox& box);

    engine::World& _world;
    engine::Object& _parent;
    float _tileSize;
    engine::NavMeshSource _nav;
    int _solids = 0;
};

}  // namespace game
