#include "engine/render/Mesh.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/render/detail/GpuResources.h"

namespace engine {

Mesh::Mesh(std::string name) : _name(std::move(name)) {}

Mesh::Mesh(MeshData data, std::string name) : _name(std::move(name)) { SetData(std::move(data)); }

Mesh::~Mesh() = default;

void Mesh::SetData(MeshData data) {
    std::string fault = data.Validate();
    if (!fault.empty()) throw std::invalid_argument(fmt::format("mesh '{}': {}", _name, fault));
    _data = std::move(data);
    _bounds = _data.ComputeBounds();
    _jointCount = 0;
    for (const glm::u16vec4& j : _data.joints) {
        _jointCount = std::max({_jointCount, j.x + 1, j.y + 1, j.z + 1, j.w + 1});
    }
    ComputeShadowBounds();
    ++_version;
}

void Mesh::SetShadowIndexCount(int count) {
    _shadowIndices = count;
    ComputeShadowBounds();
}

void Mesh::ComputeShadowBounds() {
    if (_shadowIndices < 0) return;
    _shadowBounds = Bounds::Empty();
    for (int i = 0; i < ShadowIndexCount(); ++i)
        _shadowBounds.Encapsulate(_data.positions[_data.indices[static_cast<size_t>(i)]]);
    if (_shadowBounds.IsEmpty()) _shadowBounds = {};
}

int Mesh::ShadowIndexCount() const {
    const auto all = static_cast<int>(_data.indices.size());
    return _shadowIndices < 0 ? all : std::min(_shadowIndices, all);
}

detail::GpuMesh& Mesh::Gpu() const {
    if (!_gpu) _gpu = std::make_unique<detail::GpuMesh>();
    return *_gpu;
}

}  // namespace engine
