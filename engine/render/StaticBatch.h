#pragma once
// Static meshes merged by area: things that never move, put together into one mesh for each square of ground,
// material and layer. Each square then costs one call and is culled as a whole; its shadow casters come first in
// the mesh, so the sun's pass draws only those. Far off, a square shows a cheaper look without its small pieces
// (lamps, benches, bins, fence panels), which cover a pixel or two there, and with the far look of each mesh that
// has one.

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class StaticBatch final {
public:
    // Squares of this many metres along x and z, and the distance from which a square drops its small pieces;
    // throws std::invalid_argument unless both are positive.
    explicit StaticBatch(float cellSize = 40, float farDistance = 150);

    // Copies the mesh into place now. Throws std::invalid_argument for a skinned mesh, no material or a bad layer.
    void Add(const Mesh& mesh, std::shared_ptr<const Material> material, const Mat4& world, int layer = 0,
             bool castShadows = true);
    // Makes the merged meshes of what was added; adding again later needs another Build.
    void Build();
    void Clear();

    // One item a merged mesh, in a fixed order.
    void AppendTo(std::vector<DrawItem>& items) const;
    int MeshCount() const { return static_cast<int>(_built.size()); }

    // Small enough to leave out of a square's far look: under this long every way and this much space.
    static bool IsSmallPiece(const Bounds& worldBounds);

private:
    // Cell x, cell z, material index, layer.
    using Key = std::tuple<int, int, int, int>;
    // What casts shadows and what does not, near and far, kept apart until Build puts the casters first.
    struct Pending {
        MeshData casters, others;
        MeshData farCasters, farOthers;
        bool farDiffers = false;
        bool hasCasters = false;
    };
    struct Built {
        std::unique_ptr<Mesh> mesh;
        // Null when the square looks the same far off.
        std::unique_ptr<Mesh> far;
        int material;
        int layer;
        bool castShadows;
    };

    float _cellSize;
    float _farDistance;
    std::vector<std::shared_ptr<const Material>> _materials;
    std::map<Key, Pending> _pending;
    std::vector<Built> _built;
};

}  // namespace engine
