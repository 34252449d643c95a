#pragma once
// Low-poly, flat-shaded shapes with bevelled edges for the render tests' scenes.

#include "engine/render/MeshData.h"

namespace rendertest {

using engine::Color;
using engine::MeshData;
using engine::Vec3;

// A convex planar polygon, any winding: sorted round its centre and wound to face along the normal.
void AddPolygon(MeshData& mesh, std::vector<Vec3> points, Vec3 normal, Color color);
// Adds another mesh moved by the matrix.
void Append(MeshData& mesh, const MeshData& part, const engine::Mat4& transform);

// Centred on the origin; edges cut back by the bevel.
MeshData BevelBox(Vec3 size, float bevel, Color color);
// Standing on the origin, sides faceted.
MeshData Cylinder(float radius, float height, int sides, Color color);
MeshData Cone(float radius, float height, int sides, Color color);
// A subdivided icosahedron, flat-shaded.
MeshData Ball(float radius, Color color);
// A house: bevelled walls, a pitched roof, window frames.
MeshData House(Vec3 size, Color walls, Color roof);
MeshData Tree(float height, Color leaves);

}  // namespace rendertest
