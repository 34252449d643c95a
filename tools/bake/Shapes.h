#pragma once
// The low-poly solids that model parts are made of, centred on the origin, with outward winding.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Math.h"

namespace bake {

// One flat face: a convex polygon, or any simple polygon with its triangles given.
struct Surface {
    std::vector<engine::Vec3> points;
    std::vector<std::uint32_t> triangles;  // empty: a convex fan
};

using Solid = std::vector<Surface>;

// A box with its edges and corners cut at 45 degrees by bevel.
Solid BevelledBox(engine::Vec3 size, float bevel);
// A one-sided rectangle in XY facing +Z: a pane or a sign seen from the front only.
Solid Quad(engine::Vec2 size);
// The solid without the faces that lie flat on the plane where coordinate axis equals at, as a box set against a
// wall needs no face there.
void DropFacesOn(Solid& solid, int axis, float at);
// A profile of (radius, height) points revolved about Y; either direction of the profile will do.
Solid Lathe(const std::vector<engine::Vec2>& profile, int sides);
Solid Cylinder(float radius, float height, int sides, float bevel);
Solid Sphere(float radius, int sides, int rings);
// height is the whole length, caps included.
Solid Capsule(float radius, float height, int sides, int rings);
// A simple polygon in XY pushed along Z by depth, its rims cut by bevel. None when the polygon crosses itself.
std::optional<Solid> Extrude(std::vector<engine::Vec2> profile, float depth, float bevel);

// Triangles of a simple counter-clockwise polygon; none when it crosses itself.
std::optional<std::vector<std::uint32_t>> Triangulate(const std::vector<engine::Vec2>& polygon);
// Twice the signed area: positive for counter-clockwise.
float SignedArea2(const std::vector<engine::Vec2>& polygon);

}  // namespace bake
