/*
 * Rebuilds a camera-facing ribbon from the line's points each time it is gathered. Gather brings
 * the points to world space, lays two vertices across the line at each, joins neighbours with
 * triangles and appends one draw item. The item points at a mesh and material this component owns,
 * so the component must outlive the frame's use of it.
 */
#include "engine/render/scene/LineRenderer.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/scene/Object.h"

namespace engine {

void LineRenderer::Describe(Fields<LineRenderer>& fields) {
    fields.Add("positions", &LineRenderer::_positions);
    fields.Add("width", &LineRenderer::_width);
    fields.Add("startColor", &LineRenderer::_startColor);
    fields.Add("endColor", &LineRenderer::_endColor);
    fields.Add("worldSpace", &LineRenderer::_worldSpace);
    fields.Add("loop", &LineRenderer::_loop);
}

void LineRenderer::SetPositionCount(int count) { _positions.resize(static_cast<size_t>(std::max(count, 0)), Vec3{0}); }

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount())
        throw std::out_of_range(fmt::format("line point {} of {}", index, PositionCount()));
    return _positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= PositionCount())
        throw std::out_of_range(fmt::format("line point {} of {}", index, PositionCount()));
    _positions[static_cast<size_t>(index)] = position;
}

void LineRenderer::SetColors(Color start, Color end) {
    _startColor = start;
    _endColor = end;
}

void LineRenderer::Gather(RenderGather& gather) {
    // Two points are the least that make a segment, and n - 1 divides below; the negated test also
    // turns away a NaN width.
    if (_positions.size() < 2 || !(_width > 0)) return;
    if (!_material) {
        _material = std::make_shared<Material>(Shading::Fade, GetObject().Name());
        _material->SetDoubleSided(true);
    }
    const Object& o = GetObject();
    std::vector<Vec3> points;
    points.reserve(_positions.size() + 1);
    for (Vec3 p : _positions) points.push_back(_worldSpace ? p : o.TransformPoint(p));
    // The closing point repeats the first, so a looped triangle of 3 points gives n = 4 and 3
    // segments.
    if (_loop) points.push_back(points.front());

    MeshData data;
    const size_t n = points.size();
    // Point i owns vertices 2i and 2i + 1; its direction runs from the previous to the next point,
    // clamped at the ends.
    for (size_t i = 0; i < n; ++i) {
        // The ribbon's side at a point: across the line's direction there and the way to the eye.
        Vec3 along = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        Vec3 toEye = gather.eye.orthographic ? -gather.eye.Forward() : gather.eye.position - points[i];
        Vec3 side = math::Normalized(glm::cross(along, toEye));
        // The cross product vanishes where the line runs straight at the eye or its neighbours
        // coincide; the camera's right still gives the ribbon a width.
        if (side == Vec3{0}) side = gather.eye.rotation * math::Right;
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        Color c = math::Lerp(_startColor, _endColor, t);
        for (float s : {-0.5f, 0.5f}) {
            data.positions.push_back(points[i] + side * (_width * s));
            data.normals.push_back(math::Normalized(toEye));
            data.colors.push_back(c);
        }
        if (i + 1 < n) {
            auto a = static_cast<std::uint32_t>(i * 2);
            data.indices.insert(data.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    if (!_mesh) _mesh = std::make_unique<Mesh>(o.Name());
    _mesh->SetData(std::move(data));
    DrawItem item;
    item.mesh = _mesh.get();
    item.material = _material.get();
    item.layer = o.Layer();
    item.castShadows = false;
    gather.frame.items.push_back(item);
}

}  // namespace engine
