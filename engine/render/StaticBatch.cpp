#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {

StaticBatch::StaticBatch(float cellSize) : _cellSize(cellSize) {
    if (!(cellSize > 0))
        throw std::invalid_argument(fmt::format("static batch cell size {} is not positive", cellSize));
}

void StaticBatch::Add(const Mesh& mesh, std::shared_ptr<const Material> material, const Mat4& world, int layer,
                      bool castShadows) {
    if (!material) throw std::invalid_argument(fmt::format("static mesh '{}' has no material", mesh.Name()));
    if (mesh.Data().IsSkinned()) throw std::invalid_argument(fmt::format("static mesh '{}' is skinned", mesh.Name()));
    if (layer < 0 || layer > 31)
        throw std::invalid_argument(fmt::format("static mesh '{}' has layer {}", mesh.Name(), layer));

    auto found = std::find(_materials.begin(), _materials.end(), material);
    int materialIndex = static_cast<int>(found - _materials.begin());
    if (found == _materials.end()) _materials.push_back(std::move(material));

    Vec3 center = mesh.LocalBounds().Transformed(world).Center();
    Key key{static_cast<int>(std::floor(center.x / _cellSize)), static_cast<int>(std::floor(center.z / _cellSize)),
            materialIndex, layer, castShadows};
    _pending[key].Append(mesh.Data(), world);
}

void StaticBatch::Build() {
    for (auto& [key, data] : _pending) {
        auto [cx, cz, material, layer, shadows] = key;
        std::string name = fmt::format("static {},{} material {} layer {}", cx, cz, material, layer);
        _built.push_back({std::make_unique<Mesh>(std::move(data), name), material, layer, shadows});
    }
    _pending.clear();
}

void StaticBatch::Clear() {
    _pending.clear();
    _built.clear();
    _materials.clear();
}

void StaticBatch::AppendTo(std::vector<DrawItem>& items) const {
    for (const Built& b : _built) {
        DrawItem item;
        item.mesh = b.mesh.get();
        item.material = _materials[static_cast<size_t>(b.material)].get();
        item.layer = b.layer;
        item.castShadows = b.castShadows;
        items.push_back(item);
    }
}

}  // namespace engine
