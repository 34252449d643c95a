/*
 * Collects interface triangles into shared vertex and index lists, cut into elements of one
 * texture each. Begin sets the matrix, clip, alpha and texture that later vertices take, the Add
 * methods append geometry and grow the bounds, and End records the element. Elements cannot nest,
 * as there is a single current one.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::uint8_t ToSrgbByte(float linear) {
    // Clamping first keeps the result within a byte; linear 0.5 becomes 188.
    linear = std::clamp(linear, 0.0f, 1.0f);
    const float s = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::lround(s * 255.0f));
}
}  // namespace

void UiMeshBuilder::Begin(const Mat4& toCanvas, Vec4 clip, float alpha, int texture) {
    _toCanvas = toCanvas;
    _clip = clip;
    _alpha = alpha;
    _current = {};
    _current.texture = texture;
    _current.firstVertex = static_cast<std::uint32_t>(vertices.size());
    _current.firstIndex = static_cast<std::uint32_t>(indices.size());
    // Inside-out bounds, so that the first vertex sets both corners.
    _current.bounds = {Vec2{1e30f}, Vec2{-1e30f}};
}

std::uint32_t UiMeshBuilder::AddVertex(Vec2 local, Vec2 uv, Color color, Vec4 shape) {
    UiVertex v;
    v.position = Vec3(_toCanvas * Vec4(local, 0, 1));
    v.uv = uv;
    // Neighbouring vertices nearly always share a colour, and the conversion is the costly part of a vertex.
    if (!(color == _lastColor) || _alpha != _lastAlpha) {
        _lastColor = color;
        _lastAlpha = _alpha;
        _lastBytes[0] = ToSrgbByte(color.r);
        _lastBytes[1] = ToSrgbByte(color.g);
        _lastBytes[2] = ToSrgbByte(color.b);
        _lastBytes[3] = static_cast<std::uint8_t>(std::lround(std::clamp(color.a * _alpha, 0.0f, 1.0f) * 255.0f));
    }
    std::copy(std::begin(_lastBytes), std::end(_lastBytes), std::begin(v.color));
    v.clip = _clip;
    v.shape = shape;
    _current.bounds.min = glm::min(_current.bounds.min, Vec2(v.position));
    _current.bounds.max = glm::max(_current.bounds.max, Vec2(v.position));
    vertices.push_back(v);
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void UiMeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void UiMeshBuilder::AddQuad(const Vec2 local[4], const Vec2 uv[4], Color color, Vec4 shape) {
    const std::uint32_t first = AddVertex(local[0], uv[0], color, shape);
    for (int i = 1; i < 4; ++i) AddVertex(local[i], uv[i], color, shape);
    // The triangles share the diagonal from corner 0 to corner 2, so the corners must follow the
    // outline in order.
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first, first + 2, first + 3);
}

void UiMeshBuilder::AddRect(const UiRect& rect, const UiRect& uv, Color color, Vec4 shape) {
    const Vec2 p[4] = {rect.min, {rect.min.x, rect.max.y}, rect.max, {rect.max.x, rect.min.y}};
    const Vec2 t[4] = {uv.min, {uv.min.x, uv.max.y}, uv.max, {uv.max.x, uv.min.y}};
    AddQuad(p, t, color, shape);
}

void UiMeshBuilder::MarkOpaque() {
    // Call this after the vertices and before End. Only the last vertex's alpha is tested, which
    // relies on the rectangle having one colour.
    const bool upright = _toCanvas[0][1] == 0 && _toCanvas[1][0] == 0;
    _current.opaque = upright && vertices.size() - _current.firstVertex == 4 && vertices.back().color[3] == 255;
}

void UiMeshBuilder::End() {
    _current.vertexCount = static_cast<std::uint32_t>(vertices.size()) - _current.firstVertex;
    _current.indexCount = static_cast<std::uint32_t>(indices.size()) - _current.firstIndex;
    // The vertices of a dropped element stay in the list, so later indices remain valid.
    if (_current.indexCount == 0) return;
    // Clipped away elements still count for overlap only where they can show.
    _current.bounds = _current.bounds.Intersect({Vec2{_clip.x, _clip.y}, Vec2{_clip.z, _clip.w}});
    elements.push_back(_current);
}

void UiMeshBuilder::Clear() {
    vertices.clear();
    indices.clear();
    elements.clear();
}

}  // namespace engine
