/*
 * Finds nodes and gathers triangles by walking the model's lists anew on each call, so results
 * follow the lists as they stand. AppendTriangles takes each node's place from WorldMatrix.
 */
#include "engine/assets/ModelData.h"

namespace engine {

int ModelData::FindNode(std::string_view name) const {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::string ModelData::NodeObjectName(int node) const {
    // A negative node becomes a huge index in the cast, so at() throws for it as for one past the
    // end.
    const std::string& name = nodes.at(static_cast<size_t>(node)).name;
    return name.empty() ? "node " + std::to_string(node) : name;
}

Mat4 ModelData::WorldMatrix(int node) const {
    Mat4 m{1};
    // Parents are checked acyclic on load, so this walk ends.
    for (int n = node; n >= 0 && n < static_cast<int>(nodes.size()); n = nodes[n].parent) {
        const ModelNode& d = nodes[n];
        // The parent goes on the left: after two steps m is parent * local.
        m = math::TRS(d.position, d.rotation, d.scale) * m;
    }
    return m;
}

void ModelData::AppendTriangles(const Mat4& transform, std::vector<Vec3>& vertices,
                                std::vector<std::uint32_t>& indices) const {
    for (size_t n = 0; n < nodes.size(); ++n) {
        const Mat4 m = transform * WorldMatrix(static_cast<int>(n));
        for (int mi : nodes[n].meshes) {
            if (mi < 0 || static_cast<size_t>(mi) >= meshes.size()) continue;
            const ModelMesh& mesh = meshes[static_cast<size_t>(mi)];
            // Indices count from their own mesh; behind 100 earlier vertices, index 2 becomes 102.
            const auto first = static_cast<std::uint32_t>(vertices.size());
            for (Vec3 p : mesh.positions) vertices.push_back(Vec3(m * Vec4(p, 1.0f)));
            for (std::uint32_t i : mesh.indices) indices.push_back(first + i);
        }
    }
}

}  // namespace engine
