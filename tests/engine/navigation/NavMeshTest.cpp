/*
 * Checks how navigation meshes are built from boxes and triangles, and how points and paths are
 * found on them. The first two tests look only at the geometry held by a NavMeshSource; the others
 * pass a source to NavMesh::Build and query the result with SamplePosition and CalculatePath.
 * Several share the wall court's mesh, which is built once and held as const, so no test can alter
 * it for the next. A path query answers in two parts, a bool and a status, and the tests check
 * both.
 */
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/navigation/NavMesh.h"
#include "tests/engine/navigation/NavFixture.h"

using namespace engine;
using enginetest::AddSlab;
using enginetest::CrossingX;
using enginetest::kIslandWest;
using enginetest::kWallEnd;
using enginetest::WallCourtMesh;

TEST(NavMeshSource, BoxFacesPointOutEvenWhenMirrored) {
    for (float mirror : {1.0f, -1.0f}) {
        NavMeshSource source;
        const Vec3 centre{3, 1, -2};
        source.AddBox(math::TRS(centre, math::Euler(10, 30, 0), Vec3(mirror, 1, 2)), Vec3(1, 0.5f, 2));
        ASSERT_EQ(source.TriangleCount(), 12u);
        const auto& v = source.Vertices();
        const auto& idx = source.Indices();
        for (size_t t = 0; t < 12; ++t) {
            Vec3 a = v[idx[3 * t]], b = v[idx[3 * t + 1]], c = v[idx[3 * t + 2]];
            // The centre is inside the box, so an outward face has its normal on the same side as
            // the vector from the centre to the triangle's centroid. A scale of -1 on one axis
            // makes the transform's determinant negative, which turns every winding inside out
            // unless the vertex order is swapped to match.
            const Vec3 face = glm::cross(b - a, c - a);
            EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t << " mirror " << mirror;
        }
    }
}

TEST(NavMeshSource, BadInputThrowsAndAddsNothing) {
    NavMeshSource source;
    source.AddTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    const Vec3 verts[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // Index 3 is one past the last of the three vertices, and two indices do not make up a
    // triangle.
    const uint32_t past[] = {0, 1, 3};
    const uint32_t ragged[] = {0, 1};
    EXPECT_THROW(source.AddTriangle({0, 0, 0}, {NAN, 0, 1}, {1, 0, 0}), std::invalid_argument);
    EXPECT_THROW(source.AddTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, NavAreaCount), std::invalid_argument);
    EXPECT_THROW(source.AddMesh(verts, past, Mat4(1.0f)), std::invalid_argument);
    EXPECT_THROW(source.AddMesh(verts, ragged, Mat4(1.0f)), std::invalid_argument);
    // Only the valid triangle from the start may remain. The vertex count matters as well: AddMesh
    // must check its indices before it appends vertices, or the failed calls would leave strays
    // behind.
    EXPECT_EQ(source.TriangleCount(), 1u);
    EXPECT_EQ(source.Vertices().size(), 3u);
}

TEST(NavMesh, BadSettingsThrowAndEmptyGeometryFindsNothing) {
    NavBuildSettings bad;
    bad.cellSize = 0;
    EXPECT_THROW(NavMesh::Build(enginetest::WallCourt(), bad), std::invalid_argument);
    // Back to the defaults, so that the slope is the only bad value. NaN compares false with
    // everything, so a check for "too low or too high" alone would let it through.
    bad = {};
    bad.agentMaxSlope = NAN;
    EXPECT_THROW(NavMesh::Build(enginetest::WallCourt(), bad), std::invalid_argument);

    // No geometry is not an error: the result is a mesh of zero tiles whose queries answer false,
    // even with a radius of 100.
    auto empty = NavMesh::Build(NavMeshSource{});
    EXPECT_EQ(empty->TileCount(), 0);
    EXPECT_FALSE(empty->SamplePosition({0, 0, 0}, 100));
    NavPath path;
    EXPECT_FALSE(empty->CalculatePath({0, 0, 0}, {1, 0, 1}, AllNavAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
}

TEST(NavMesh, PathGoesAroundTheWallAcrossTiles) {
    auto mesh = WallCourtMesh();
    EXPECT_GT(mesh->TileCount(), 4);
    NavPath path;
    // The straight line between these points meets z = 0 at x = -5, inside the wall's span of -20
    // to 6.
    const Vec3 from{-5, 0, -5}, to{-5, 0, 5};
    ASSERT_TRUE(mesh->CalculatePath(from, to, AllNavAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(glm::distance(path.corners.front(), from), 0.0f, 0.2f);
    EXPECT_NEAR(glm::distance(path.corners.back(), to), 0.0f, 0.2f);
    int crossings = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const float x = CrossingX(path.corners[i - 1], path.corners[i]);
        // NaN marks a segment that stays on one side. A corner exactly on z = 0 counts as the
        // positive side, so a path with a corner there is still counted as crossing once.
        if (std::isnan(x)) continue;
        ++crossings;
        EXPECT_GT(x, kWallEnd + 0.3f) << "the path passes through the wall";
    }
    EXPECT_EQ(crossings, 1);
    // Round the wall's end, kept off it by the agent's radius.
    const float r = mesh->Settings().agentRadius, clear = 0.25f + r;
    // Two slanted legs and a straight piece past the wall's end, where 0.25 is half the wall's
    // thickness. With a radius of 0.5, for example, clear is 0.75, each leg is hypot(11.5, 4.25) =
    // 12.26 and the sum is 26.0.
    EXPECT_NEAR(path.Length(), 2 * std::hypot(kWallEnd + 5 + r, 5 - clear) + 2 * clear, 0.5f);
}

TEST(NavMesh, UnreachableTargetGivesPartialPathToTheNearestPoint) {
    auto mesh = WallCourtMesh();
    NavPath path;
    // The target is on the island, past a 5 m gap. The call still returns true, so a caller must
    // read the status to learn that the path stops short.
    ASSERT_TRUE(mesh->CalculatePath({0, 0, -5}, {kIslandWest + 5, 0, 0}, AllNavAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    // The court's east edge, less the agent's radius.
    EXPECT_NEAR(path.corners.back().x, 20 - mesh->Settings().agentRadius, 0.3f);
    EXPECT_NEAR(path.corners.back().z, 0, 0.5f);

    // The path still holds the partial result from above, so this also shows that a failed call
    // empties the corners.
    EXPECT_FALSE(mesh->CalculatePath({0, 0, -5}, {100, 0, 100}, AllNavAreas, path)) << "a target far off the mesh";
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST(NavMesh, ClimbsAKerbButNotALedge) {
    struct Case {
        float step;
        NavPathStatus expected;
    };
    for (Case c : {Case{0.3f, NavPathStatus::Complete}, Case{0.6f, NavPathStatus::Partial}}) {
        NavMeshSource source;
        AddSlab(source, {-10, -0.5f, -10}, {10, 0, 0});
        // The two slabs meet at z = 0 along their whole width, so the step is the only way across.
        // The agent's climb limit must lie between the two heights tried.
        AddSlab(source, {-10, -0.5f, 0}, {10, c.step, 10});
        auto mesh = NavMesh::Build(source);
        NavPath path;
        ASSERT_TRUE(mesh->CalculatePath({0, 0, -5}, {0, c.step, 5}, AllNavAreas, path)) << c.step;
        EXPECT_EQ(path.status, c.expected) << "step " << c.step;
    }
}

TEST(NavMesh, SampleUsesTheTrueDistanceNotTheBox) {
    auto mesh = WallCourtMesh();
    // Beyond the court's east edge and above it: the nearest mesh point lies on a diagonal.
    const Vec3 query{21, 1.2f, 3};
    auto far = mesh->SamplePosition(query, 5);
    ASSERT_TRUE(far);
    const Vec3 offset = query - far->position;
    ASSERT_GT(far->distance, 1.0f);
    // With both offsets under 0.9 of the distance, a box of half size 0.95 of it holds the point
    // while a sphere of that radius does not. For an agent radius of 0.5 the offset is about (1.5,
    // 1.2, 0) and the distance 1.92: the box reaches 1.82, more than either offset.
    ASSERT_LT(std::abs(offset.x), 0.9f * far->distance);
    ASSERT_LT(std::abs(offset.y), 0.9f * far->distance);
    EXPECT_NEAR(glm::length(offset), far->distance, 1e-4f);

    EXPECT_FALSE(mesh->SamplePosition(query, 0.95f * far->distance)) << "inside the box, outside the radius";
    auto near = mesh->SamplePosition(query, 1.05f * far->distance);
    ASSERT_TRUE(near);
    EXPECT_NEAR(glm::distance(near->position, far->position), 0.0f, 1e-4f);

    // Right above the ground the nearest point is straight down.
    auto below = mesh->SamplePosition({-3, 0.7f, -8}, 1);
    ASSERT_TRUE(below);
    EXPECT_NEAR(below->position.x, -3, 1e-3f);
    EXPECT_NEAR(below->position.z, -8, 1e-3f);
    // The mesh lies within a voxel's height of the ground.
    EXPECT_NEAR(below->distance, 0.7f, 0.15f);
}

TEST(NavMesh, AreaMaskPicksTheGroundToUse) {
    NavMeshSource source;
    AddSlab(source, {-10, -0.5f, -10}, {0, 0, 10}, 0);
    AddSlab(source, {0, -0.5f, -10}, {10, 0, 10}, 3);
    auto mesh = NavMesh::Build(source);
    auto anyArea = mesh->SamplePosition({5, 0, 0}, 1);
    ASSERT_TRUE(anyArea);
    EXPECT_EQ(anyArea->area, 3);
    // The mask has one bit per area, here area 0 alone. A radius of 1 about x = 5 meets only area
    // 3; the radius of 6 below reaches past the border at x = 0.
    EXPECT_FALSE(mesh->SamplePosition({5, 0, 0}, 1, 1u << 0));
    auto plain = mesh->SamplePosition({5, 0, 0}, 6, 1u << 0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->area, 0);
    EXPECT_LT(plain->position.x, 0.01f);

    NavPath path;
    EXPECT_FALSE(mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, 1u << 0, path)) << "the target's ground is shut out";
    ASSERT_TRUE(mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, AllNavAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
}

TEST(NavMesh, NothingWalkableInsideAClosedBuilding) {
    NavMeshSource source;
    AddSlab(source, {-10, -0.5f, -10}, {10, 0, 10});
    AddSlab(source, {-3, 0, -3}, {3, 6, 3});
    auto mesh = NavMesh::Build(source);
    // The radius is less than the block's half width of 3 and its height of 6, so neither the
    // ground outside nor the roof can answer in place of the floor.
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 1.5f)) << "the floor inside the walls";
    EXPECT_TRUE(mesh->SamplePosition({0, 6, 0}, 0.5f)) << "the roof is walkable";
    EXPECT_TRUE(mesh->SamplePosition({5, 0, 0}, 0.5f));
}
