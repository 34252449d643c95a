#include "engine/render/MeshData.h"

#include <fmt/format.h>

namespace engine {

Bounds MeshData::ComputeBounds() const {
    if (positions.empty()) return {};
    Bounds b = Bounds::Empty();
    for (Vec3 p : positions) b.Encapsulate(p);
    return b;
}

std::string MeshData::Validate() const {
    const size_t n = positions.size();
    auto sized = [n](size_t count, const char* name) -> std::string {
        if (count == 0 || count == n) return {};
        return fmt::format("{} has {} entries for {} positions", name, count, n);
    };
    for (const std::string& fault :
         {sized(normals.size(), "normals"), sized(colors.size(), "colors"), sized(uvs.size(), "uvs"),
          sized(joints.size(), "joints"), sized(weights.size(), "weights")}) {
        if (!fault.empty()) return fault;
    }
    if (joints.size() != weights.size()) return fmt::format("{} joints but {} weights", joints.size(), weights.size());
    if (indices.size() % 3 != 0) return fmt::format("{} indices do not make whole triangles", indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= n) return fmt::format("index {} at {} is past the {} positions", indices[i], i, n);
    }
    for (size_t i = 0; i < n; ++i) {
        if (!math::IsFinite(positions[i])) return fmt::format("position {} is not finite", i);
    }
    return {};
}

}  // namespace engine
