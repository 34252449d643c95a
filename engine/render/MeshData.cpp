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

void MeshData::Append(const MeshData& part, const Mat4& transform) {
    const size_t base = positions.size();
    const size_t count = part.positions.size();
    // Pads an attribute that this mesh or the part lacks, so the lists stay parallel.
    auto merge = [base, count](auto& into, const auto& from, auto fallback) {
        if (into.empty() && from.empty()) return;
        into.resize(base, fallback);
        if (from.empty()) {
            into.resize(base + count, fallback);
        } else {
            into.insert(into.end(), from.begin(), from.end());
        }
    };
    merge(colors, part.colors, Color{});
    merge(uvs, part.uvs, Vec2{0});
    merge(joints, part.joints, glm::u16vec4{0});
    merge(weights, part.weights, Vec4{1, 0, 0, 0});
    // Normals need the inverse transpose, so that a squashed box keeps square-on normals.
    Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(transform)));
    normals.resize(base, math::Up);
    for (size_t i = 0; i < count; ++i) {
        positions.push_back(Vec3(transform * Vec4(part.positions[i], 1)));
        normals.push_back(math::Normalized(normalMatrix * (part.normals.empty() ? math::Up : part.normals[i])));
    }
    // A mirroring transform turns the triangles' winding inside out.
    const bool mirrored = glm::determinant(Mat3(transform)) < 0;
    const auto offset = static_cast<std::uint32_t>(base);
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        indices.push_back(offset + part.indices[i]);
        indices.push_back(offset + part.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(offset + part.indices[mirrored ? i + 1 : i + 2]);
    }
}

}  // namespace engine
