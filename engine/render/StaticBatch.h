#pragma once
// Static meshes merged by area: things that never move, put together into one mesh for each square of ground,
// material, layer and shadow flag. Each square then costs one call and is culled as a whole.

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
    // Squares of this many metres along x and z; throws std::invalid_argument unless positive.
    explicit StaticBatch(float cellSize = 40);

    // Copies the mesh into place now. Throws std::invalid_argument for a skinned mesh, no material or a bad layer.
    void Add(const Mesh& mesh, std::shared_ptr<const Material> material, const Mat4& world, int layer = 0,
             bool castShadows = true);
    // Makes the merged meshes of what was added; adding again later needs another Build.
    void Build();
    void Clear();

    // One item a merged mesh, in a fixed order.
    void AppendTo(std::vector<DrawItem>& items) const;
    int MeshCount() const { return static_cast<int>(_built.size()); }

private:
    // Cell x, cell z, material index, layer, casts shadows.
    using Key = std::tuple<int, int, int, int, bool>;
    struct Built {
        std::unique_ptr<Mesh> mesh;
        int material;
        int layer;
        bool castShadows;
    };

    float _cellSize;
    std::vector<std::shared_ptr<const Material>> _materials;
    std::map<Key, MeshData> _pending;
    std::vector<Built> _built;
};

}  // namespace engine
