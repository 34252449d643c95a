/*
 * Checks, joins and refines plain triangle lists. The attributes stay parallel to the positions
 * throughout: Validate reports a list of the wrong length, Append pads what one side lacks, and
 * Subdivided gives each new vertex a value in every optional list in use. Append and Subdivided do
 * not check their input, so its lists and indices must already fit.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <array>
#include <map>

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
    // Each list is empty or full by now, so this catches one of the two being there without the
    // other.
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

// Joint indices are copied unchanged, so both meshes must count their bones in the same list.
void MeshData::Append(const MeshData& part, const Mat4& transform) {
    const size_t base = positions.size();
    const size_t count = part.positions.size();
    // Pads an attribute that this mesh or the part lacks, so the lists stay parallel.
    auto merge = [base, count](auto& into, const auto& from, auto fallback) {
        if (into.empty() && from.empty()) return;
        // The base was taken before any list grew: with 4 vertices here and 3 in a part that alone
        // has colours, 4 defaults come first, then the part's 3.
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
    // Together with joint 0 above, this hangs an unskinned part wholly on the first bone.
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
    // With 10 vertices here already, the part's triangle 0, 1, 2 becomes 10, 11, 12, or 10, 12, 11
    // when mirrored.
    const auto offset = static_cast<std::uint32_t>(base);
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        indices.push_back(offset + part.indices[i]);
        indices.push_back(offset + part.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(offset + part.indices[mirrored ? i + 1 : i + 2]);
    }
}

}  // namespace engine

namespace engine {
namespace {
// Rounds of splitting: each halves the longest edges, so 8 shortens them 256 times.
constexpr int MaxSubdivisionRounds = 8;
}  // namespace

MeshData MeshData::Subdivided(float maxEdge) const {
    MeshData out = *this;
    if (!(maxEdge > 0) || IsSkinned()) return out;
    // Lengths are compared squared. With a maxEdge of 4 the limit is 16, so in a triangle with
    // sides 3, 4 and 5 only the last (25) is cut; a side of exactly 4 stays.
    const float longest = maxEdge * maxEdge;
    // The lines drawn inside a face can be too long as well, so each round looks at every triangle
    // again, until none is cut or the rounds run out.
    for (int round = 0; round < MaxSubdivisionRounds; ++round) {
        // Made anew each round and keyed by the sorted pair, so two triangles that share an edge
        // by index also share its new vertex.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> midpoints;
        auto tooLong = [&](std::uint32_t a, std::uint32_t b) {
            const Vec3 d = out.positions[a] - out.positions[b];
            return glm::dot(d, d) > longest;
        };
        auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
            const auto key = std::minmax(a, b);
            auto found = midpoints.find(key);
            if (found != midpoints.end()) return found->second;
            const auto m = static_cast<std::uint32_t>(out.positions.size());
            // a + b in either order is the same float, so both faces of an edge put its midpoint in one place.
            out.positions.push_back((out.positions[a] + out.positions[b]) * 0.5f);
            if (!out.normals.empty()) out.normals.push_back(math::Normalized(out.normals[a] + out.normals[b]));
            if (!out.colors.empty()) out.colors.push_back(math::Lerp(out.colors[a], out.colors[b], 0.5f));
            if (!out.uvs.empty()) out.uvs.push_back((out.uvs[a] + out.uvs[b]) * 0.5f);
            midpoints.emplace(key, m);
            return m;
        };
        std::vector<std::uint32_t> next;
        next.reserve(out.indices.size());
        bool split = false;
        for (size_t t = 0; t + 2 < out.indices.size(); t += 3) {
            const std::array<std::uint32_t, 3> v{out.indices[t], out.indices[t + 1], out.indices[t + 2]};
            std::array<bool, 3> cut{};
            int cuts = 0;
            for (int e = 0; e < 3; ++e) cuts += (cut[e] = tooLong(v[e], v[(e + 1) % 3])) ? 1 : 0;
            auto add = [&next](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
                next.insert(next.end(), {a, b, c});
            };
            if (cuts == 0) {
                add(v[0], v[1], v[2]);
                continue;
            }
            split = true;
            // Turned so that the cut edges come first: edge k runs from corner k to corner k + 1.
            int start = 0;
            // If edges 0 and 2 are cut, edge 1 is the whole one and start is 2: a, b, c are
            // corners 2, 0, 1, and the cut edges are ab and bc. With three cuts any start will do,
            // and it stays 0.
            for (int k = 0; k < 3; ++k)
                if ((cuts == 1 && cut[k]) || (cuts == 2 && !cut[k])) start = cuts == 1 ? k : (k + 1) % 3;
            const std::uint32_t a = v[start], b = v[(start + 1) % 3], c = v[(start + 2) % 3];
            if (cuts == 1) {
                const std::uint32_t ab = midpoint(a, b);
                add(a, ab, c);
                add(ab, b, c);
            } else if (cuts == 2) {
                // Corner b comes off as one triangle; the remaining four-sided piece is halved
                // from a to bc. That line lies inside the face, so no neighbour has to match it.
                const std::uint32_t ab = midpoint(a, b), bc = midpoint(b, c);
                add(ab, b, bc);
                add(a, ab, bc);
                add(a, bc, c);
            } else {
                const std::uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
                add(a, ab, ca);
                add(ab, b, bc);
                add(ca, bc, c);
                add(ab, bc, ca);
            }
        }
        // Vertices are only ever added, so old corners keep their numbers and just the index list
        // is replaced.
        out.indices = std::move(next);
        if (!split) break;
    }
    return out;
}

}  // namespace engine
