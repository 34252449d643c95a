#pragma once
// What a model hands to the renderer: one list of vertices and the triangles between them.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace engine {

// Attributes are parallel arrays: each optional one is empty or has one entry a position.
// Triangles run clockwise as seen from their front (left-handed, as the rest of the engine).
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    // Linear colours; the normal way to colour a model. Empty reads as white.
    std::vector<Color> colors;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    // Up to four bones a vertex, indices into the pose's bone list, with weights that add up to 1.
    std::vector<glm::u16vec4> joints;
    std::vector<Vec4> weights;

    bool IsSkinned() const { return !joints.empty(); }
    int VertexCount() const { return static_cast<int>(positions.size()); }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    Bounds ComputeBounds() const;
    // Empty when the data can be drawn, else the first fault and where it is.
    std::string Validate() const;
    // Adds the part moved by the transform, normals turned with it; a mirroring transform keeps faces outward.
    // Attributes only some parts have get the renderer's defaults in the others.
    void Append(const MeshData& part, const Mat4& transform);
    // The same surface with no edge longer than maxEdge, for bending it where a model has only corners: an edge
    // is split by its length alone, so neighbouring faces split it alike and the surface stays closed. A skinned
    // mesh, or a maxEdge of 0 or less, is copied as it is.
    MeshData Subdivided(float maxEdge) const;
};

}  // namespace engine
