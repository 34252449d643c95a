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
    MeshData& into = _pending[key];
    const MeshData& from = mesh.Data();
    auto base = static_cast<std::uint32_t>(into.positions.size());
    // Normals need the inverse transpose, so that a squashed box keeps square-on normals.
    Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(world)));
    // Only some merged parts may carry colours or uvs: the others get the defaults the renderer uses.
    auto pad = [base](auto& list, const auto& fallback) {
        if (list.size() < base) list.resize(base, fallback);
    };
    if (!from.colors.empty()) pad(into.colors, Color{});
    if (!from.uvs.empty()) pad(into.uvs, Vec2{0});
    pad(into.normals, math::Up);
    for (size_t i = 0; i < from.positions.size(); ++i) {
        into.positions.push_back(Vec3(world * Vec4(from.positions[i], 1)));
        into.normals.push_back(math::Normalized(normalMatrix * (from.normals.empty() ? math::Up : from.normals[i])));
        if (!into.colors.empty()) into.colors.push_back(from.colors.empty() ? Color{} : from.colors[i]);
        if (!into.uvs.empty()) into.uvs.push_back(from.uvs.empty() ? Vec2{0} : from.uvs[i]);
    }
    // A mirroring transform turns the triangles' winding inside out.
    bool mirrored = glm::determinant(Mat3(world)) < 0;
    for (size_t i = 0; i + 2 < from.indices.size(); i += 3) {
        into.indices.push_back(base + from.indices[i]);
        into.indices.push_back(base + from.indices[mirrored ? i + 2 : i + 1]);
        into.indices.push_back(base + from.indices[mirrored ? i + 1 : i + 2]);
    }
}

void StaticBatch::Build() {
    for (auto& [key, data] : _pending) {
        const size_t n = data.positions.size();
        if (!data.colors.empty()) data.colors.resize(n, Color{});
        if (!data.uvs.empty()) data.uvs.resize(n, Vec2{0});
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
