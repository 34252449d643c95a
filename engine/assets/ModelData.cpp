#include "engine/assets/ModelData.h"

namespace engine {

int ModelData::FindNode(std::string_view name) const {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::string ModelData::NodeObjectName(int node) const {
    const std::string& name = nodes.at(static_cast<size_t>(node)).name;
    return name.empty() ? "node " + std::to_string(node) : name;
}

Mat4 ModelData::WorldMatrix(int node) const {
    Mat4 m{1};
    // Parents are checked acyclic on load, so this walk ends.
    for (int n = node; n >= 0 && n < static_cast<int>(nodes.size()); n = nodes[n].parent) {
        const ModelNode& d = nodes[n];
        m = math::TRS(d.position, d.rotation, d.scale) * m;
    }
    return m;
}

}  // namespace engine
