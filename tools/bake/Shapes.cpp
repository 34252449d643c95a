/*
 * Builds low-poly solids as lists of flat faces wound to look outward. Cylinder, Sphere and
 * Capsule only compute a profile and leave the faces to Lathe. Extrude triangulates its outline
 * once for both ends and joins rings of it with side quads. BevelledBox emits faces in any winding
 * and turns them afterwards, which works because a box is convex about the origin. Some faces can
 * have repeated points or no area, as at the poles of a sphere or with a bevel of 0.
 */
#include "tools/bake/Shapes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace bake {
namespace {

using engine::Vec2;
using engine::Vec3;

// The z of the 3D cross product: positive when b is turned counter-clockwise from a.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// For a solid that is convex about the origin: turn each face to look away from it.
void OrientOutward(Solid& solid) {
    for (Surface& s : solid) {
        Vec3 centre{0}, n{0};
        for (size_t i = 0; i < s.points.size(); ++i) {
            centre += s.points[i];
            // The sum over the edges is the face normal times twice its area, wherever the face
            // lies.
            n += glm::cross(s.points[i], s.points[(i + 1) % s.points.size()]);
        }
        // Only the sign matters, so neither vector is normalised and centre stays a plain sum. A
        // face without area gives 0 and is left alone.
        if (glm::dot(n, centre) < 0) std::reverse(s.points.begin(), s.points.end());
    }
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Needs a, b, c counter-clockwise. Points on an edge count as inside.
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Each corner moved inward by distance along the bisector of its two edges (counter-clockwise polygon).
std::vector<Vec2> Inset(const std::vector<Vec2>& p, float distance) {
    std::vector<Vec2> out(p.size());
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 e0 = glm::normalize(p[i] - p[(i + n - 1) % n]);
        const Vec2 e1 = glm::normalize(p[(i + 1) % n] - p[i]);
        const Vec2 n0{e0.y, -e0.x}, n1{e1.y, -e1.x};  // outward normals
        // Scaled so that both edges move by exactly distance: at a right angle the normals (0, -1)
        // and (1, 0) give (1, -1) / 1. The floor of 0.0625 takes over at corners sharper than
        // about 20 degrees, where the miter would otherwise shoot far out or divide by zero.
        Vec2 miter = (n0 + n1) / std::max(1 + glm::dot(n0, n1), 0.0625f);
        out[i] = p[i] - miter * distance;
    }
    return out;
}

}  // namespace

// Shoelace sum over neighbouring corners, the last paired with the first. The unit square from (0,
// 0) gives 0 + 1 + 1 + 0 = 2.
float SignedArea2(const std::vector<Vec2>& polygon) {
    float a = 0;
    for (size_t i = 0; i < polygon.size(); ++i) a += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return a;
}

namespace {

// Whether segments ab and cd cross or touch.
bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    // d1 and d2 tell on which side of ab the points c and d lie, d3 and d4 on which side of cd the
    // points a and b lie. Opposite signs in both pairs mean a proper crossing.
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a), d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // A cross of 0 puts r on the line through p and q; the bounds then tell whether it is within
    // the segment. This catches touching ends and collinear overlaps.
    auto onSegment = [](Vec2 p, Vec2 q, Vec2 r, float cross) {
        return cross == 0 && std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    return onSegment(a, b, c, d1) || onSegment(a, b, d, d2) || onSegment(c, d, a, d3) || onSegment(c, d, b, d4);
}

// No two edges meet but neighbours at their shared corner. Ear clipping alone cuts a crossed outline into ears.
bool IsSimple(const std::vector<Vec2>& polygon) {
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a corner and would always count as meeting; the last edge
            // and the first are neighbours too.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (SegmentsMeet(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n])) return false;
        }
    }
    return true;
}

}  // namespace

// Ear clipping: cuts off a convex corner with no other remaining point in its triangle until three
// points are left. The polygon must be counter-clockwise with at least three points. The result
// indexes into polygon, n - 2 triangles for n points: a square gives 3, 0, 1 and then 1, 2, 3.
std::optional<std::vector<std::uint32_t>> Triangulate(const std::vector<Vec2>& polygon) {
    if (!IsSimple(polygon)) return std::nullopt;
    std::vector<std::uint32_t> left(polygon.size()), out;
    for (size_t i = 0; i < left.size(); ++i) left[i] = static_cast<std::uint32_t>(i);
    while (left.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < left.size() && !clipped; ++i) {
            const std::uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                                ic = left[(i + 1) % left.size()];
            const Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            // A straight corner gives 0 and is passed over as well, since its ear would have no
            // area.
            if (Cross(b - a, c - b) <= 0) continue;  // a reflex corner is no ear
            bool empty = true;
            for (std::uint32_t j : left) {
                if (j != ia && j != ib && j != ic && InTriangle(polygon[j], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Removes only the ear's tip; its two neighbours stay and become adjacent.
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
        }
        // A whole round without an ear would repeat forever, so give up.
        if (!clipped) return std::nullopt;
    }
    out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

Solid BevelledBox(Vec3 size, float bevel) {
    const Vec3 h = size * 0.5f;
    // Limited to the smallest half extent, so that the inner box never turns inside out.
    const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}));
    const Vec3 in = h - b;
    Solid solid;
    // A point on the face of axis a (sign sa), the other coordinates at the inner box's corners.
    auto on = [&](int a, Vec3 sign) {
        Vec3 p = in * sign;
        p[a] = h[a] * sign[a];
        return p;
    };
    for (int a = 0; a < 3; ++a) {
        // Taking only the next axis as u visits the axis pairs 0-1, 1-2 and 2-0 once each, so none
        // of the 12 edges gets two chamfers.
        const int u = (a + 1) % 3, v = (a + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            Surface face;
            for (Vec2 uv : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
                Vec3 sign{0};
                sign[a] = s;
                sign[u] = uv.x;
                sign[v] = uv.y;
                face.points.push_back(on(a, sign));
            }
            solid.push_back(face);
            // The chamfer along the edge this face shares with face u, for both signs of u.
            for (float su : {-1.0f, 1.0f}) {
                Vec3 lo{0}, hi{0};
                lo[a] = hi[a] = s;
                lo[u] = hi[u] = su;
                lo[v] = -1;
                hi[v] = 1;
                solid.push_back({{on(a, lo), on(a, hi), on(u, hi), on(u, lo)}, {}});
            }
        }
    }
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks the sign of one axis: 5 is (+, -, +). The triangle joins the
        // three faces' points nearest that corner; for a cube of size 2 with bevel 0.25 one of
        // them is (1, 0.75, 0.75).
        const Vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        solid.push_back({{on(0, sign), on(1, sign), on(2, sign)}, {}});
    }
    OrientOutward(solid);
    return solid;
}

Solid Quad(Vec2 size) {
    const Vec2 h = size * 0.5f;
    return {{{Vec3{-h.x, -h.y, 0}, Vec3{h.x, -h.y, 0}, Vec3{h.x, h.y, 0}, Vec3{-h.x, h.y, 0}}, {}}};
}

void DropFacesOn(Solid& solid, int axis, float at) {
    // Absolute near the origin and relative beyond 1, as float spacing grows with the coordinate:
    // at 20 it is 0.0002.
    const float tolerance = 1e-5f * std::max(1.0f, std::abs(at));
    std::erase_if(solid, [&](const Surface& s) {
        // Every point must lie on the plane; a face that only touches it with an edge stays.
        return std::all_of(s.points.begin(), s.points.end(),
                           [&](const Vec3& p) { return std::abs(p[axis] - at) <= tolerance; });
    });
}

// Joins neighbouring profile points with a band of quads around the axis. The profile must not be
// empty and sides must be positive. An end with a radius above 0 gets no cap, so a closed solid
// needs both ends on the axis.
Solid Lathe(const std::vector<Vec2>& given, int sides) {
    // Walked so that the outside lies to the right: up the outer wall, closed along the axis.
    std::vector<Vec2> profile = given;
    std::vector<Vec2> closed = profile;
    closed.push_back({0, profile.back().y});
    closed.insert(closed.begin(), Vec2{0, profile.front().y});
    // The axis points serve only to measure the direction; the profile itself is what gets
    // reversed.
    if (SignedArea2(closed) < 0) std::reverse(profile.begin(), profile.end());
    Solid solid;
    auto at = [&](Vec2 p, int side) {
        // The modulo brings the last side back to angle 0, so the seam shares exactly the same
        // points instead of ones off by rounding.
        const float angle = 2 * engine::math::Pi * static_cast<float>(side % sides) / static_cast<float>(sides);
        return Vec3{p.x * std::cos(angle), p.y, p.x * std::sin(angle)};
    };
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        for (int j = 0; j < sides; ++j) {
            solid.push_back(
                {{at(profile[k], j), at(profile[k + 1], j), at(profile[k + 1], j + 1), at(profile[k], j + 1)}, {}});
        }
    }
    return solid;
}

Solid Cylinder(float radius, float height, int sides, float bevel) {
    // The bevel can eat at most the whole radius or half the height. Radius 1, height 2 and bevel
    // 0.25 put the outer wall from -0.75 to 0.75 and the flat ends at radius 0.75.
    const float h = height * 0.5f, b = std::clamp(bevel, 0.0f, std::min(radius, h));
    return Lathe({{0, -h}, {radius - b, -h}, {radius, -h + b}, {radius, h - b}, {radius - b, h}, {0, h}}, sides);
}

Solid Sphere(float radius, int sides, int rings) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = engine::math::Pi * (static_cast<float>(i) / static_cast<float>(rings) - 0.5f);
        // The poles are set to exactly 0, because the float cosine there is not quite 0 and would
        // leave a pinhole.
        profile.push_back({i == 0 || i == rings ? 0.0f : radius * std::cos(a), radius * std::sin(a)});
    }
    return Lathe(profile, sides);
}

Solid Capsule(float radius, float height, int sides, int rings) {
    // A height of at most twice the radius leaves no straight part, and the result is a sphere of
    // the full radius.
    const float straight = std::max(height * 0.5f - radius, 0.0f);
    std::vector<Vec2> profile;
    for (int cap = 0; cap < 2; ++cap) {
        for (int i = 0; i <= rings; ++i) {
            // The lower cap runs from -90 to 0 degrees, the upper from 0 to 90. Both include the
            // equator, and the band between those two rings is the straight wall.
            const float a = engine::math::Pi * 0.5f * static_cast<float>(i + cap * rings) / static_cast<float>(rings) -
                            engine::math::Pi * 0.5f;
            const float y = radius * std::sin(a) + (cap == 0 ? -straight : straight);
            const bool pole = (cap == 0 && i == 0) || (cap == 1 && i == rings);
            profile.push_back({pole ? 0.0f : radius * std::cos(a), y});
        }
    }
    return Lathe(profile, sides);
}

std::optional<Solid> Extrude(std::vector<Vec2> profile, float depth, float bevel) {
    // Triangulate and Inset both rely on counter-clockwise order.
    if (SignedArea2(profile) < 0) std::reverse(profile.begin(), profile.end());
    const auto triangles = Triangulate(profile);
    if (!triangles) return std::nullopt;
    const float h = depth * 0.5f, b = std::clamp(bevel, 0.0f, h);
    // Inset keeps the number and order of points, so the triangles found for profile also index
    // the inset ring.
    const std::vector<Vec2> inset = b > 0 ? Inset(profile, b) : profile;
    // Rings of the outline from back to front; a bevel adds an inset ring at each end.
    std::vector<std::pair<const std::vector<Vec2>*, float>> rings;
    if (b > 0) rings.emplace_back(&inset, -h);
    // Depth 1 with bevel 0.2 gives rings at -0.5, -0.3, 0.3 and 0.5, the outer two inset. The
    // rings point at the local outlines, which must stay unchanged while in use.
    rings.emplace_back(&profile, -h + b);
    rings.emplace_back(&profile, h - b);
    if (b > 0) rings.emplace_back(&inset, h);
    Solid solid;
    const size_t n = profile.size();
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto& [lo, zlo] = rings[r];
        const auto& [hi, zhi] = rings[r + 1];
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            solid.push_back({{Vec3{(*lo)[i], zlo}, Vec3{(*lo)[j], zlo}, Vec3{(*hi)[j], zhi}, Vec3{(*hi)[i], zhi}}, {}});
        }
    }
    Surface front, back;
    for (Vec2 p : *rings.back().first) front.points.emplace_back(p, h);
    for (Vec2 p : *rings.front().first) back.points.emplace_back(p, -h);
    front.triangles = *triangles;
    back.triangles = *triangles;
    // Swapping two corners turns each back triangle to face -Z. The points keep the outline's
    // order, so here the triangles alone carry the direction.
    for (size_t t = 0; t < back.triangles.size(); t += 3) std::swap(back.triangles[t + 1], back.triangles[t + 2]);
    solid.push_back(std::move(front));
    solid.push_back(std::move(back));
    return solid;
}

}  // namespace bake
