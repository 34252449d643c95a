/*
 * Holds checked triangle data on the CPU and notes which parts of it changed, for a later upload.
 * SetData replaces everything and starts a new layout; SetVertex and SetIndices patch that layout
 * in place and widen the pending ranges, which TakeChanges hands over and clears. Bounds and the
 * joint count are worked out as data comes in.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/render/detail/GpuResources.h"

namespace engine {

Mesh::Mesh(std::string name) : _name(std::move(name)) {}

Mesh::Mesh(MeshData data, std::string name) : _name(std::move(name)) { SetData(std::move(data)); }

// Defined here because the unique_ptr needs GpuMesh complete to delete it.
Mesh::~Mesh() = default;

void Mesh::SetData(MeshData data) {
    std::string fault = data.Validate();
    if (!fault.empty()) throw std::invalid_argument(fmt::format("mesh '{}': {}", _name, fault));
    _data = std::move(data);
    _bounds = _data.ComputeBounds();
    _jointCount = 0;
    for (const glm::u16vec4& j : _data.joints) {
        // The sums are ints, so joint 65535 gives 65536 rather than wrapping to 0.
        _jointCount = std::max({_jointCount, j.x + 1, j.y + 1, j.z + 1, j.w + 1});
    }
    ComputeShadowBounds();
    ++_version;
    ++_layoutVersion;
    _fixedBounds = false;
    // The new layout version sends everything up, so ranges noted for the old data no longer
    // matter.
    _changes = {};
}

void Mesh::SetVertex(int index, Vec3 position, Vec3 normal, Color color, Vec2 uv) {
    if (index < 0 || index >= _data.VertexCount())
        throw std::out_of_range(fmt::format("mesh '{}': no vertex {} of {}", _name, index, _data.VertexCount()));
    if (_data.normals.empty() || _data.colors.empty() || _data.uvs.empty() || _data.IsSkinned())
        throw std::logic_error(
            fmt::format("mesh '{}': a vertex is set only with normals, colours and uvs, unskinned", _name));
    const auto i = static_cast<size_t>(index);
    _data.positions[i] = position;
    _data.normals[i] = normal;
    _data.colors[i] = color;
    _data.uvs[i] = uv;
    if (!_fixedBounds) _bounds.Encapsulate(position);
    // A range stops before its end: writing vertex 7 and then 3 gives 3 to 8, taking the untouched
    // 4 to 6 along.
    if (_changes.vertexBegin == _changes.vertexEnd) {
        _changes.vertexBegin = index;
        _changes.vertexEnd = index + 1;
    } else {
        _changes.vertexBegin = std::min(_changes.vertexBegin, index);
        _changes.vertexEnd = std::max(_changes.vertexEnd, index + 1);
    }
    ++_version;
}

void Mesh::SetIndices(int first, std::span<const std::uint32_t> indices) {
    const auto count = static_cast<int>(indices.size());
    if (first < 0 || first + count > static_cast<int>(_data.indices.size()))
        throw std::out_of_range(
            fmt::format("mesh '{}': indices {} to {} of {}", _name, first, first + count, _data.indices.size()));
    // All indices are checked before the copy, so a bad one leaves the list as it was.
    for (std::uint32_t index : indices)
        if (index >= static_cast<std::uint32_t>(_data.VertexCount()))
            throw std::out_of_range(
                fmt::format("mesh '{}': index {} of {} vertices", _name, index, _data.VertexCount()));
    std::copy(indices.begin(), indices.end(), _data.indices.begin() + first);
    if (_changes.indexBegin == _changes.indexEnd) {
        _changes.indexBegin = first;
        _changes.indexEnd = first + count;
    } else {
        _changes.indexBegin = std::min(_changes.indexBegin, first);
        _changes.indexEnd = std::max(_changes.indexEnd, first + count);
    }
    ComputeShadowBounds();
    ++_version;
}

void Mesh::SetLocalBounds(const Bounds& bounds) {
    _bounds = bounds;
    _fixedBounds = true;
}

// A second call gives empty ranges until the next write, so whoever takes them must upload them.
Mesh::Changes Mesh::TakeChanges() const {
    Changes taken = _changes;
    taken.layoutVersion = _layoutVersion;
    _changes = {};
    return taken;
}

void Mesh::SetFarLook(std::shared_ptr<const Mesh> far, float distance) {
    // Written as a negation so that NaN is refused too.
    if (far && !(distance > 0))
        throw std::invalid_argument(fmt::format("mesh '{}': far look distance {} is not positive", _name, distance));
    _far = std::move(far);
    _farDistance = _far ? distance : 0;
}

void Mesh::SetShadowIndexCount(int count) {
    _shadowIndices = count;
    ComputeShadowBounds();
}

void Mesh::ComputeShadowBounds() {
    // A negative count means that everything casts, and ShadowBounds then gives the main bounds
    // instead.
    if (_shadowIndices < 0) return;
    _shadowBounds = Bounds::Empty();
    for (int i = 0; i < ShadowIndexCount(); ++i)
        _shadowBounds.Encapsulate(_data.positions[_data.indices[static_cast<size_t>(i)]]);
    if (_shadowBounds.IsEmpty()) _shadowBounds = {};
}

// Clamped on reading, not on setting: a count of 12 gives 9 for a mesh with 9 indices, and 12
// again once new data has more.
int Mesh::ShadowIndexCount() const {
    const auto all = static_cast<int>(_data.indices.size());
    return _shadowIndices < 0 ? all : std::min(_shadowIndices, all);
}

detail::GpuMesh& Mesh::Gpu() const {
    if (!_gpu) _gpu = std::make_unique<detail::GpuMesh>();
    return *_gpu;
}

}  // namespace engine
