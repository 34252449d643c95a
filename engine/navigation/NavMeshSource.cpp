/*
 * Collects world-space triangles with their areas, and the insides of upright boxes, as input for
 * cutting a mesh. Single triangles and boxes both go through AddMesh, which checks the input,
 * places the vertices and appends to shared flat arrays. AddBox then also records a solid if the
 * box stands upright.
 */
#include "engine/navigation/NavMeshSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/navigation/NavTypes.h"

namespace engine {

namespace {

// Run before the area is narrowed to a byte, where 256 would turn into 0.
void CheckArea(int area) {
    if (area < 0 || area >= NavAreaCount)
        throw std::invalid_argument(fmt::format("navigation area {} is outside 0 to {}", area, NavAreaCount - 1));
}

// The index in the message counts within the mesh being added, not within the stored vertices.
void CheckFinite(Vec3 v, size_t index) {
    if (!math::IsFinite(v))
        throw std::invalid_argument(
            fmt::format("navigation vertex {} is not finite: ({}, {}, {})", index, v.x, v.y, v.z));
}

// How far from vertical a box's up axis may lean and still count as upright.
constexpr float kUprightTolerance = 1e-4f;

}  // namespace

void NavMeshSource::AddTriangle(Vec3 a, Vec3 b, Vec3 c, int area) {
    const std::array<Vec3, 3> corners{a, b, c};
    const std::array<uint32_t, 3> indices{0, 1, 2};
    AddMesh(corners, indices, Mat4(1.0f), area);
}

void NavMeshSource::AddMesh(std::span<const Vec3> vertices, std::span<const uint32_t> indices, const Mat4& toWorld,
                            int area) {
    // Everything that can be refused is checked before the members are touched, with the placed
    // vertices held in a local array, so a throw over bad input leaves the source as it was.
    CheckArea(area);
    if (indices.size() % 3 != 0)
        throw std::invalid_argument(fmt::format("navigation mesh has {} indices, not a multiple of 3", indices.size()));
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            throw std::invalid_argument(
                fmt::format("navigation index {} is {}, past the {} vertices", i, indices[i], vertices.size()));
    std::vector<Vec3> placed(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        placed[i] = Vec3(toWorld * Vec4(vertices[i], 1.0f));
        CheckFinite(placed[i], i);
    }
    // A mirror turns every winding around; swapping two corners turns it back.
    const bool mirrored = glm::determinant(Mat3(toWorld)) < 0.0f;
    // Indices count from this mesh's own first vertex. With 8 vertices already stored, its index 2
    // becomes 10.
    const auto base = static_cast<uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), placed.begin(), placed.end());
    // A mirrored triangle 0, 1, 2 is stored as 0, 2, 1. One area goes in with every three indices,
    // which keeps the two arrays in step.
    for (size_t t = 0; t < indices.size(); t += 3) {
        _indices.push_back(base + indices[t]);
        _indices.push_back(base + indices[t + (mirrored ? 2 : 1)]);
        _indices.push_back(base + indices[t + (mirrored ? 1 : 2)]);
        _areas.push_back(static_cast<uint8_t>(area));
    }
}

void NavMeshSource::AddBox(const Mat4& toWorld, Vec3 halfExtents, int area) {
    // Corner i has x, y, z of sign bit 0, 1, 2.
    std::array<Vec3, 8> corners;
    // Corner 5 is binary 101: +x, -y, +z. The index table below relies on this numbering.
    for (int i = 0; i < 8; ++i)
        corners[i] = halfExtents * Vec3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    // Each face's quad, clockwise seen from outside.
    static constexpr std::array<uint32_t, 36> kIndices{
        2, 6, 7, 2, 7, 3,  // top
        0, 1, 5, 0, 5, 4,  // bottom
        1, 3, 7, 1, 7, 5,  // +x
        0, 4, 6, 0, 6, 2,  // -x
        4, 5, 7, 4, 7, 6,  // +z
        0, 2, 3, 0, 3, 1,  // -z
    };
    AddMesh(corners, kIndices, toWorld, area);

    const Vec3 up = glm::normalize(Vec3(toWorld[1]));
    // The absolute value lets an upside-down box count as upright. The side axes must be level
    // too, measured against their own length so that scale does not matter: an axis 2 long may
    // rise by less than 0.0002.
    const bool upright = std::abs(std::abs(up.y) - 1.0f) < kUprightTolerance &&
                         std::abs(Vec3(toWorld[0]).y) < kUprightTolerance * glm::length(Vec3(toWorld[0])) &&
                         std::abs(Vec3(toWorld[2]).y) < kUprightTolerance * glm::length(Vec3(toWorld[2]));
    // A leaning box keeps the triangles added above and only goes without a solid.
    if (!upright) return;
    NavSolid solid;
    solid.bottom = INFINITY;
    solid.top = -INFINITY;
    // The bottom face's corners, in order around it.
    static constexpr std::array<int, 4> kRing{0, 1, 5, 4};
    for (size_t i = 0; i < kRing.size(); ++i) {
        const Vec3 p(toWorld * Vec4(corners[static_cast<size_t>(kRing[i])], 1.0f));
        solid.footprint[i] = Vec2(p.x, p.z);
    }
    // Taken over all eight corners, because in an upside-down box the corners with -y are the
    // upper ones.
    for (Vec3 c : corners) {
        const float y = (toWorld * Vec4(c, 1.0f)).y;
        solid.bottom = std::min(solid.bottom, y);
        solid.top = std::max(solid.top, y);
    }
    _solids.push_back(solid);
}

}  // namespace engine
