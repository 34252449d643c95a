/*
 * Builds simple flat-shaded meshes out of convex polygons. AddPolygon is the base of it all: it
 * orders the corners, gives them one shared normal and adds the triangles, so the shape builders
 * need only supply points in any order and an outward direction. The box, lathe and ball builders
 * call it face by face, and the house and tree combine such parts through Append. Boxes and balls
 * are centred on the origin, while cylinders, cones, houses and trees stand on y 0.
 */
#include "Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rendertest {
using namespace engine;

// The points must be at least three, lie in one plane and form a convex outline, with the first
// one away from their centre. They are taken by value because they get sorted.
void AddPolygon(MeshData& mesh, std::vector<Vec3> points, Vec3 normal, Color color) {
    normal = math::Normalized(normal);
    Vec3 center{0};
    for (Vec3 p : points) center += p;
    center /= static_cast<float>(points.size());
    Vec3 axisU = math::Normalized(points[0] - center);
    Vec3 axisV = glm::cross(normal, axisU);
    // Sorting by angle round the centre turns corners in any order into an outline that does not
    // cross itself. The two axes span the polygon's plane.
    std::sort(points.begin(), points.end(), [&](Vec3 a, Vec3 b) {
        return std::atan2(glm::dot(a - center, axisV), glm::dot(a - center, axisU)) >
               std::atan2(glm::dot(b - center, axisV), glm::dot(b - center, axisU));
    });
    // Vertices are not shared between polygons, so each face keeps its own normal and colour and
    // its edges stay sharp. Indices count from the mesh's present end.
    auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (Vec3 p : points) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
        mesh.colors.push_back(color);
    }
    // A fan from the first corner: n corners give n - 2 triangles, so a quad gives (0, 1, 2) and
    // (0, 2, 3). This covers the outline properly only when it is convex.
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        std::array<std::uint32_t, 3> tri{base, base + i, base + i + 1};
        Vec3 n = glm::cross(points[i] - points[0], points[i + 1] - points[0]);
        // Clockwise from the front: the plain cross product then points out.
        if (glm::dot(n, normal) < 0) std::swap(tri[1], tri[2]);
        mesh.indices.insert(mesh.indices.end(), tri.begin(), tri.end());
    }
}

void Append(MeshData& mesh, const MeshData& part, const Mat4& transform) { mesh.Append(part, transform); }

MeshData BevelBox(Vec3 size, float bevel, Color color) {
    MeshData mesh;
    Vec3 h = size * 0.5f;
    // Capping the bevel at 0.9 of the smallest half side leaves some flat on each face. A box 0.08
    // deep can have at most 0.036.
    bevel = std::min({bevel, h.x * 0.9f, h.y * 0.9f, h.z * 0.9f});
    Vec3 inner = h - Vec3{bevel};
    // The corner of signs s pushed out along one axis.
    auto point = [&](Vec3 s, int axis) {
        // Each corner yields three points, one for each axis. For a box of side 2 with a bevel of
        // 0.1, corner (1, 1, 1) along x gives (1, 0.9, 0.9), which belongs to the flat face on
        // that side.
        Vec3 p = s * inner;
        p[axis] = s[axis] * h[axis];
        return p;
    };
    auto sign = [](int bits, int axis) { return (bits >> axis) & 1 ? 1.0f : -1.0f; };
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            std::vector<Vec3> face;
            for (int bits = 0; bits < 8; ++bits) {
                Vec3 s{sign(bits, 0), sign(bits, 1), sign(bits, 2)};
                if (s[axis] == side) face.push_back(point(s, axis));
            }
            Vec3 n{0};
            n[axis] = side;
            AddPolygon(mesh, face, n, color);
        }
    }
    // Without a bevel the three points of a corner coincide, so the strips and corner triangles
    // would have no area and no direction to sort by.
    if (bevel <= 0) return mesh;
    for (int a = 0; a < 3; ++a) {
        int b = (a + 1) % 3;
        for (int bits = 0; bits < 4; ++bits) {
            Vec3 s{0};
            s[a] = bits & 1 ? 1.0f : -1.0f;
            s[b] = bits & 2 ? 1.0f : -1.0f;
            // The axis the edge runs along is the one left over, as the three indices add up to 3.
            // Three axis pairs with four sign pairs each cover the 12 edges.
            int c = 3 - a - b;
            std::vector<Vec3> strip;
            for (float t : {-1.0f, 1.0f}) {
                Vec3 corner = s;
                corner[c] = t;
                strip.push_back(point(corner, a));
                strip.push_back(point(corner, b));
            }
            Vec3 n{0};
            n[a] = s[a];
            n[b] = s[b];
            AddPolygon(mesh, strip, n, color);
        }
    }
    for (int bits = 0; bits < 8; ++bits) {
        Vec3 s{sign(bits, 0), sign(bits, 1), sign(bits, 2)};
        AddPolygon(mesh, {point(s, 0), point(s, 1), point(s, 2)}, s, color);
    }
    return mesh;
}

namespace {
// Sweeps a straight side round the y axis from y 0 up to the height, which must not be zero; it
// takes at least three sides. A top radius of 0 makes a cone, whose sides are triangles and which
// has no upper cap, since its top points all coincide.
MeshData Lathe(float bottomRadius, float topRadius, float height, int sides, Color color) {
    MeshData mesh;
    std::vector<Vec3> bottom, top;
    for (int i = 0; i < sides; ++i) {
        float a = 2 * math::Pi * static_cast<float>(i) / static_cast<float>(sides);
        Vec3 dir{std::cos(a), 0, std::sin(a)};
        bottom.push_back(dir * bottomRadius);
        top.push_back(dir * topRadius + Vec3{0, height, 0});
    }
    for (int i = 0; i < sides; ++i) {
        int j = (i + 1) % sides;
        Vec3 mid = math::Normalized((bottom[i] + bottom[j]) * 0.5f);
        // The normal leans up as the shape narrows: 0 for a cylinder, and 1.8 / 2.7, about 0.67,
        // for the lower cone of a tree 6 high.
        float slope = (bottomRadius - topRadius) / height;
        Vec3 n = math::Normalized(mid + Vec3{0, slope, 0});
        if (topRadius > 0) {
            AddPolygon(mesh, {bottom[i], bottom[j], top[j], top[i]}, n, color);
        } else {
            AddPolygon(mesh, {bottom[i], bottom[j], top[i]}, n, color);
        }
    }
    AddPolygon(mesh, bottom, -math::Up, color);
    if (topRadius > 0) AddPolygon(mesh, top, math::Up, color);
    return mesh;
}
}  // namespace

MeshData Cylinder(float radius, float height, int sides, Color color) {
    return Lathe(radius, radius, height, sides, color);
}

MeshData Cone(float radius, float height, int sides, Color color) { return Lathe(radius, 0, height, sides, color); }

MeshData Ball(float radius, Color color) {
    // The golden ratio places the 12 corners of a regular icosahedron. The order of corners within
    // a face does not matter, as AddPolygon sorts them.
    const float t = (1 + std::sqrt(5.0f)) / 2;
    std::vector<Vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    const int faces[20][3] = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                              {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                              {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    MeshData mesh;
    for (const auto& f : faces) {
        Vec3 a = math::Normalized(v[f[0]]), b = math::Normalized(v[f[1]]), c = math::Normalized(v[f[2]]);
        Vec3 ab = math::Normalized(a + b), bc = math::Normalized(b + c), ca = math::Normalized(a + c);
        // Each face is split at its edge midpoints, pushed out to the sphere, into three corner
        // triangles and a middle one, which makes 80 in all.
        for (auto tri : {std::array<Vec3, 3>{a, ab, ca}, {ab, b, bc}, {ca, bc, c}, {ab, bc, ca}}) {
            Vec3 n = math::Normalized(tri[0] + tri[1] + tri[2]);
            AddPolygon(mesh, {tri[0] * radius, tri[1] * radius, tri[2] * radius}, n, color);
        }
    }
    return mesh;
}

MeshData House(Vec3 size, Color walls, Color roof) {
    MeshData mesh;
    Append(mesh, BevelBox(size, 0.15f, walls), math::TRS({0, size.y / 2, 0}, Quat{1, 0, 0, 0}, Vec3{1}));
    // A pitched roof: two slopes and two gables over the long side, with a small overhang.
    float w = size.x / 2 + 0.3f, d = size.z / 2 + 0.3f, y = size.y, ridge = size.y + size.x * 0.35f;
    // The normal is the slope's direction turned by a right angle. For a house 10 wide and 9 high
    // the ridge is at 12.5 and w is 5.3, giving (-3.5, 5.3, 0).
    AddPolygon(mesh, {{-w, y, -d}, {0, ridge, -d}, {0, ridge, d}, {-w, y, d}}, {-(ridge - y), w, 0}, roof);
    AddPolygon(mesh, {{w, y, -d}, {0, ridge, -d}, {0, ridge, d}, {w, y, d}}, {ridge - y, w, 0}, roof);
    AddPolygon(mesh, {{-w, y, -d}, {w, y, -d}, {0, ridge, -d}}, -math::Forward, walls);
    AddPolygon(mesh, {{-w, y, d}, {w, y, d}, {0, ridge, d}}, math::Forward, walls);
    AddPolygon(mesh, {{-w, y, -d}, {w, y, -d}, {w, y, d}, {-w, y, d}}, -math::Up, roof);
    // Windows on the front and back: dark panes in light frames.
    Color frame{0.9f, 0.88f, 0.8f}, pane{0.08f, 0.12f, 0.18f};
    // A front 10 wide gets 4 windows across and a height of 9 gets 3 floors. The minimum of 1
    // keeps small houses from having none and the spacing below from dividing by zero.
    int across = std::max(1, static_cast<int>(size.x / 2.2f));
    int floors = std::max(1, static_cast<int>(size.y / 2.8f));
    for (int f = 0; f < floors; ++f) {
        for (int i = 0; i < across; ++i) {
            float x = -size.x / 2 + (static_cast<float>(i) + 0.5f) * size.x / static_cast<float>(across);
            float wy = (static_cast<float>(f) + 0.55f) * size.y / static_cast<float>(floors);
            for (float side : {-1.0f, 1.0f}) {
                float z = side * (size.z / 2 + 0.03f);
                Append(mesh, BevelBox({1.1f, 1.3f, 0.08f}, 0.03f, frame),
                       math::TRS({x, wy, z}, Quat{1, 0, 0, 0}, Vec3{1}));
                // The pane's front ends 0.09 out from the wall and the frame's 0.07, so the pane
                // shows instead of being buried in the frame.
                Append(mesh, BevelBox({0.85f, 1.05f, 0.1f}, 0.0f, pane),
                       math::TRS({x, wy, z + side * 0.01f}, Quat{1, 0, 0, 0}, Vec3{1}));
            }
        }
    }
    return mesh;
}

// The parts overlap in height to hide the joins: for a height of 6 the trunk reaches 2.4, the
// lower cone spans 1.8 to 4.5 and the upper one 3.48 to 5.76, a little short of the full height.
MeshData Tree(float height, Color leaves) {
    MeshData mesh;
    Color bark{0.22f, 0.12f, 0.06f};
    Append(mesh, Cylinder(height * 0.05f, height * 0.4f, 6, bark), Mat4{1});
    Append(mesh, Cone(height * 0.3f, height * 0.45f, 7, leaves),
           math::TRS({0, height * 0.3f, 0}, Quat{1, 0, 0, 0}, Vec3{1}));
    // The upper cone is slightly lighter to set it off. Nothing clamps the result, so a very
    // bright leaf colour would go above 1.
    Color upper{leaves.r * 1.15f, leaves.g * 1.15f, leaves.b * 1.1f};
    Append(mesh, Cone(height * 0.22f, height * 0.38f, 7, upper),
           math::TRS({0, height * 0.58f, 0}, Quat{1, 0, 0, 0}, Vec3{1}));
    return mesh;
}

}  // namespace rendertest
