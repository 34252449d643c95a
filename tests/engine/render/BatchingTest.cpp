// Repeated meshes share calls, and what no camera sees costs none.
#include <stdexcept>

#include "RenderFixture.h"
#include "Shapes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/StaticBatch.h"

using namespace engine;
using namespace rendertest;

TEST_F(RenderTest, ThousandsOfCopiesDrawInAFewCalls) {
    Mesh crate(BevelBox({1, 1, 1}, 0.1f, Color{0.6f, 0.4f, 0.2f}), "crate");
    Material lit(Shading::Lit);
    RenderFrame f = PlainFrame();
    f.environment.sun.shadows = true;
    f.cameras = {LookAt({0, 40, -60}, {0, 0, 0})};
    for (int i = 0; i < 5000; ++i) {
        DrawItem item;
        item.mesh = &crate;
        item.material = &lit;
        item.world = math::TRS({static_cast<float>(i % 70) * 1.5f - 52, 0, static_cast<float>(i / 70) * 1.5f - 52},
                               Quat{1, 0, 0, 0}, Vec3{1});
        f.items.push_back(item);
    }
    // So small a picture would leave the far crates out as specks.
    renderer->SetSettings({.quality = Quality::High, .smallItemPixels = 0});
    renderer->Render(f, {160, 90});
    const RenderStats& s = renderer->Stats();
    // Shadow, opaque, sky and present.
    EXPECT_LE(s.drawCalls, 4);
    EXPECT_GE(s.instancedCalls, 2);
    EXPECT_GT(s.visibleItems, 2000);
    EXPECT_EQ(s.visibleItems + s.culledItems, 5000);
    EXPECT_GT(s.culledItems, 0);
}

// Also what lies in a corner of the view but further away than the far distance, where fog has hidden it.
TEST_F(RenderTest, CullingSkipsWhatIsBehindOrBesideTheCameraOrPastItsReach) {
    Mesh cube(BevelBox({1, 1, 1}, 0, Color{1, 1, 1}), "cube");
    Material lit(Shading::Lit), other(Shading::Lit);
    RenderFrame f = PlainFrame();
    f.cameras = {LookAt({0, 0, 0}, {0, 0, 1})};
    f.cameras[0].farClip = 100;
    const Vec3 places[] = {{0, 0, 5}, {0, 0, -5}, {50, 0, 5}, {0, 0, 150}, {45, 45, 95}, {0.5f, 0, 0.2f}};
    for (Vec3 p : places) {
        DrawItem item;
        item.mesh = &cube;
        item.material = &lit;
        item.world = math::TRS(p, Quat{1, 0, 0, 0}, Vec3{1});
        f.items.push_back(item);
    }
    // A different material needs a call of its own.
    f.items.back().material = &other;
    renderer->Render(f, {64, 64});
    EXPECT_EQ(renderer->Stats().visibleItems, 2);
    EXPECT_EQ(renderer->Stats().culledItems, 4);
    EXPECT_EQ(renderer->Stats().drawCalls, 2 + 2);
}

TEST_F(RenderTest, StaticMeshesMergeByAreaAndStillDrawInPlace) {
    // Coloured by their vertices, as models are, or by their material.
    Mesh redBox(BevelBox({1, 1, 1}, 0, Color{1, 0, 0}), "red box");
    MeshData plain = BevelBox({1, 1, 1}, 0, Color{1, 1, 1});
    plain.colors.clear();
    Mesh box(std::move(plain), "box");
    auto white = std::make_shared<Material>(Shading::Unlit), blue = std::make_shared<Material>(Shading::Unlit);
    blue->SetColor(Material::ColorName, Color{0, 0, 1});
    StaticBatch batch(10);
    // A row of boxes in two squares, red and blue alternating; one box mirrored must keep its faces outward.
    for (int i = 0; i < 20; ++i) {
        Vec3 scale = i == 4 ? Vec3{-1, 1, 1} : Vec3{1};
        Mat4 world = math::TRS({static_cast<float>(i) + 0.5f, 0, 0}, Quat{1, 0, 0, 0}, scale);
        if (i % 2) {
            batch.Add(box, blue, world);
        } else {
            batch.Add(redBox, white, world);
        }
    }
    batch.Build();
    EXPECT_EQ(batch.MeshCount(), 4);

    RenderFrame f = PlainFrame();
    CameraView camera = LookAt({4, 0, -6}, {4, 0, 0});
    camera.clear = ClearMode::Color;
    f.cameras = {camera};
    batch.AppendTo(f.items);
    const IVec2 size{160, 90};
    ImageData image = Draw(f, size);
    for (int i = 0; i < 6; ++i) {
        Vec3 s = camera.WorldToScreenPoint({static_cast<float>(i) + 0.5f, 0, -0.5f}, Vec2(size));
        glm::u8vec4 pixel = PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y));
        EXPECT_EQ(pixel, i % 2 ? (glm::u8vec4{0, 0, 255, 255}) : (glm::u8vec4{255, 0, 0, 255})) << "box " << i;
    }
    // Two squares of two materials make four meshes; the far square is outside the view. One call each, and the
    // present.
    const RenderStats& stats = renderer->Stats();
    EXPECT_EQ(stats.visibleItems + stats.culledItems, 4);
    EXPECT_EQ(stats.drawCalls, stats.visibleItems + 1)
        << stats.visibleItems << " seen, " << stats.culledItems << " culled";

    EXPECT_THROW(batch.Add(box, nullptr, Mat4{1}), std::invalid_argument);
    EXPECT_THROW(StaticBatch(0), std::invalid_argument);
}

TEST_F(RenderTest, MergedMeshesKeepTheirOwnColours) {
    // A coloured box first in its square, then a plain one: both must draw as they would alone.
    Mesh red(BevelBox({1, 1, 1}, 0, Color{1, 0, 0}), "red");
    MeshData plainData = BevelBox({1, 1, 1}, 0, Color{1, 1, 1});
    plainData.colors.clear();
    Mesh plain(std::move(plainData), "plain");
    auto unlit = std::make_shared<Material>(Shading::Unlit);
    StaticBatch batch(10);
    batch.Add(red, unlit, math::TRS({0.5f, 0, 0}, Quat{1, 0, 0, 0}, Vec3{1}));
    batch.Add(plain, unlit, math::TRS({2.5f, 0, 0}, Quat{1, 0, 0, 0}, Vec3{1}));
    batch.Build();
    ASSERT_EQ(batch.MeshCount(), 1);

    RenderFrame f = PlainFrame();
    CameraView camera = LookAt({1.5f, 0, -6}, {1.5f, 0, 0});
    camera.clear = ClearMode::Color;
    f.cameras = {camera};
    batch.AppendTo(f.items);
    const IVec2 size{160, 90};
    ImageData image = Draw(f, size);
    const auto at = [&](Vec3 p) {
        Vec3 s = camera.WorldToScreenPoint(p, Vec2(size));
        return PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_EQ(at({0.5f, 0, -0.5f}), (glm::u8vec4{255, 0, 0, 255}));
    EXPECT_EQ(at({2.5f, 0, -0.5f}), (glm::u8vec4{255, 255, 255, 255}));
}

// Far off, a square drops its small pieces; near, it shows them all. A square of small pieces only draws nothing
// out there, and a square with none has a single look.
TEST_F(RenderTest, FarSquaresLeaveOutTheirSmallPieces) {
    Mesh wall(BevelBox({10, 4, 1}, 0, Color{1, 1, 1}), "wall");
    Mesh bin(BevelBox({0.6f, 1, 0.6f}, 0, Color{1, 0, 0}), "bin");
    Mesh post(BevelBox({0.2f, 6, 0.2f}, 0, Color{1, 0, 0}), "lamp post");
    Mesh kerb(BevelBox({30, 0.2f, 0.3f}, 0, Color{1, 1, 1}), "kerb");
    EXPECT_TRUE(StaticBatch::IsSmallPiece(bin.LocalBounds()));
    EXPECT_TRUE(StaticBatch::IsSmallPiece(post.LocalBounds()));
    EXPECT_FALSE(StaticBatch::IsSmallPiece(wall.LocalBounds()));
    EXPECT_FALSE(StaticBatch::IsSmallPiece(kerb.LocalBounds()));

    auto lit = std::make_shared<Material>(Shading::Lit);
    StaticBatch batch(40, 150);
    const auto at = [](float x, float z) { return math::TRS({x, 0.5f, z}, Quat{1, 0, 0, 0}, Vec3{1}); };
    // Square 0: a wall, a bin and a post. Square 1: a bin alone. Square 2: a kerb alone.
    batch.Add(wall, lit, at(20, 20));
    batch.Add(bin, lit, at(25, 20));
    batch.Add(post, lit, at(15, 20));
    batch.Add(bin, lit, at(60, 20));
    batch.Add(kerb, lit, at(20, 100));
    batch.Build();
    std::vector<DrawItem> items;
    batch.AppendTo(items);
    ASSERT_EQ(items.size(), 3u);
    ASSERT_NE(items[0].farMesh, nullptr);
    EXPECT_EQ(items[0].farMesh->TriangleCount(), wall.TriangleCount());
    EXPECT_EQ(items[0].mesh->TriangleCount(), wall.TriangleCount() + bin.TriangleCount() + post.TriangleCount());
    // Squares come in order of x, then z: the kerb's before the lone bin's.
    EXPECT_EQ(items[1].farMesh, nullptr);
    ASSERT_NE(items[2].farMesh, nullptr);
    EXPECT_EQ(items[2].farMesh->TriangleCount(), 0);

    const int whole = wall.TriangleCount() + bin.TriangleCount() * 2 + post.TriangleCount() + kerb.TriangleCount();
    const int far = wall.TriangleCount() + kerb.TriangleCount();
    // Less what the sky costs.
    const auto triangles = [&](Vec3 eye) {
        RenderFrame f = PlainFrame();
        f.cameras = {LookAt(eye, {40, 0, 40})};
        f.cameras[0].farClip = 1000;
        // A picture this small would leave the far pieces out as specks anyway.
        renderer->SetSettings({.quality = Quality::Low, .smallItemPixels = 0});
        renderer->Render(f, {64, 64});
        const int sky = renderer->Stats().triangles;
        f.items = items;
        renderer->Render(f, {64, 64});
        EXPECT_EQ(renderer->Stats().visibleItems, 3);
        return renderer->Stats().triangles - sky;
    };
    EXPECT_EQ(triangles({40, 60, -80}), whole);
    EXPECT_EQ(triangles({40, 300, -300}), far);
}

// A mesh with a far look of its own shows that in its square's far look.
TEST_F(RenderTest, FarSquaresShowTheFarLooksOfTheirMeshes) {
    Mesh block(BevelBox({20, 15, 10}, 0.2f, Color{1, 1, 1}), "block");
    auto plain = std::make_shared<const Mesh>(BevelBox({20, 15, 10}, 0, Color{1, 1, 1}), "block far");
    ASSERT_LT(plain->TriangleCount(), block.TriangleCount());
    block.SetFarLook(plain, 40);
    EXPECT_THROW(block.SetFarLook(plain, 0), std::invalid_argument);
    Mesh wall(BevelBox({10, 4, 1}, 0, Color{1, 1, 1}), "wall");

    auto lit = std::make_shared<Material>(Shading::Lit);
    StaticBatch batch(40, 150);
    batch.Add(block, lit, math::TRS({20, 7.5f, 20}, Quat{1, 0, 0, 0}, Vec3{1}));
    batch.Add(wall, lit, math::TRS({20, 2, 30}, Quat{1, 0, 0, 0}, Vec3{1}));
    batch.Build();
    std::vector<DrawItem> items;
    batch.AppendTo(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mesh->TriangleCount(), block.TriangleCount() + wall.TriangleCount());
    ASSERT_NE(items[0].farMesh, nullptr);
    EXPECT_EQ(items[0].farMesh->TriangleCount(), plain->TriangleCount() + wall.TriangleCount());
    EXPECT_EQ(items[0].farDistance, 150) << "the square's own distance";
}

// A square's casters and the rest of it (ground, windows) are one call in view; the sun's pass draws only the
// casters, near and far, and a square with none casts nothing.
TEST_F(RenderTest, ASquareDrawsInOneCallAndCastsOnlyItsCasters) {
    Mesh wall(BevelBox({10, 4, 1}, 0, Color{1, 1, 1}), "wall");
    Mesh bin(BevelBox({0.6f, 1, 0.6f}, 0, Color{1, 0, 0}), "bin");
    Mesh ground(BevelBox({30, 0.2f, 30}, 0, Color{0, 1, 0}), "ground");
    auto lit = std::make_shared<Material>(Shading::Lit);
    StaticBatch batch(40, 150);
    const auto at = [](float x, float y, float z) { return math::TRS({x, y, z}, Quat{1, 0, 0, 0}, Vec3{1}); };
    batch.Add(ground, lit, at(20, -0.1f, 20), 0, false);
    batch.Add(wall, lit, at(20, 2, 25));
    batch.Add(bin, lit, at(24, 0.5f, 18));
    batch.Add(ground, lit, at(60, -0.1f, 20), 0, false);
    batch.Build();
    std::vector<DrawItem> items;
    batch.AppendTo(items);
    ASSERT_EQ(items.size(), 2u);
    const int casters = wall.TriangleCount() + bin.TriangleCount();
    EXPECT_TRUE(items[0].castShadows);
    EXPECT_EQ(items[0].mesh->TriangleCount(), casters + ground.TriangleCount());
    EXPECT_EQ(items[0].mesh->ShadowIndexCount(), casters * 3);
    // The sun's pass judges the square by its casters' box, not by its ground's.
    const Bounds cast = items[0].mesh->ShadowBounds();
    EXPECT_NEAR(cast.min.x, 15, 1e-4f);
    EXPECT_NEAR(cast.max.x, 25, 1e-4f);
    EXPECT_NEAR(cast.min.y, 0, 1e-4f);
    ASSERT_NE(items[0].farMesh, nullptr);
    EXPECT_EQ(items[0].farMesh->ShadowIndexCount(), wall.TriangleCount() * 3);
    EXPECT_FALSE(items[1].castShadows);

    const auto draw = [&](Quality quality) {
        RenderFrame f = PlainFrame();
        f.environment.sun.shadows = true;
        f.environment.sun.direction = {0.3f, -1, 0.2f};
        f.cameras = {LookAt({20, 8, -10}, {20, 0, 20})};
        f.items = items;
        renderer->SetSettings({.quality = quality, .shadowDistance = 80});
        renderer->Render(f, {64, 64});
        return renderer->Stats();
    };
    const RenderStats plain = draw(Quality::Low), shadowed = draw(Quality::High);
    // Both squares are in view; the bare one adds no shadow call.
    EXPECT_EQ(plain.visibleItems, 2);
    EXPECT_EQ(shadowed.drawCalls, plain.drawCalls + 1);
    EXPECT_EQ(shadowed.triangles, plain.triangles + casters);
}

// The sun's pass draws only what can shadow the near part of the view: not what stands behind the camera, though
// the light's box holds it, and still what stands above the view out of sight.
TEST_F(RenderTest, ShadowCastersAreWhatCanShadowTheView) {
    Mesh ground(BevelBox({40, 0.2f, 40}, 0, Color{1, 1, 1}), "ground");
    Mesh behind(BevelBox({1, 1, 1}, 0, Color{1, 0, 0}), "behind");
    Mesh above(BevelBox({1, 1, 1}, 0, Color{0, 0, 1}), "above");
    Material lit(Shading::Lit);
    const auto calls = [&](const Mesh* extra, Vec3 at) {
        RenderFrame f = PlainFrame();
        f.environment.sun.shadows = true;
        f.environment.sun.direction = {0, -1, 0};
        f.cameras = {LookAt({0, 1.5f, 0}, {0, 1.5f, 10})};
        DrawItem item;
        item.mesh = &ground;
        item.material = &lit;
        item.world = math::TRS({0, -0.1f, 10}, Quat{1, 0, 0, 0}, Vec3{1});
        f.items.push_back(item);
        if (extra) {
            item.mesh = extra;
            item.world = math::TRS(at, Quat{1, 0, 0, 0}, Vec3{1});
            f.items.push_back(item);
        }
        renderer->SetSettings({.quality = Quality::High, .shadowDistance = 20});
        renderer->Render(f, {64, 64});
        return renderer->Stats().drawCalls;
    };
    const int alone = calls(nullptr, {});
    EXPECT_EQ(calls(&behind, {0, 0.5f, -3}), alone);
    // Out of view overhead, its shadow falls ahead of the camera: one shadow call, no colour call.
    EXPECT_EQ(calls(&above, {0, 12, 6}), alone + 1);
}

// Draw calls of a frame with the sun low ahead and shadows reaching 20 m: a wide ground and a box of the given
// height standing on it z metres ahead of the camera.
static int SunlitBoxCalls(Renderer& renderer, const Mesh& box, float height, float z, Quality quality) {
    const Mesh ground(BevelBox({80, 0.2f, 80}, 0, Color{1, 1, 1}), "ground");
    const Material lit(Shading::Lit);
    RenderFrame f = PlainFrame();
    f.environment.sun.shadows = true;
    f.environment.sun.direction = {0, -0.5f, -1};
    f.cameras = {LookAt({0, 1.5f, 0}, {0, 1.5f, 10})};
    f.cameras[0].farClip = 200;
    for (auto [mesh, world] : {std::pair{&ground, math::TRS({0, -0.1f, 30}, Quat{1, 0, 0, 0}, Vec3{1})},
                               std::pair{&box, math::TRS({0, height * 0.5f, z}, Quat{1, 0, 0, 0}, Vec3{1})}}) {
        DrawItem item;
        item.mesh = mesh;
        item.material = &lit;
        item.world = world;
        f.items.push_back(item);
    }
    renderer.SetSettings({.quality = quality, .shadowDistance = 20});
    renderer.Render(f, {64, 64});
    return renderer.Stats().drawCalls;
}

// Under a low sun, a box standing on the ground past the shadowed slice throws its short shadow onto ground that
// is also past it: nothing in the slice lies below the ground for the shadow to reach, however deep the slice goes.
TEST_F(RenderTest, ACasterPastTheShadowedSliceCastsNothingWhenItsShadowEndsOnTheGroundThere) {
    Mesh box(BevelBox({1, 1, 1}, 0, Color{1, 0, 0}), "box");
    const auto calls = [&](float z, Quality quality) { return SunlitBoxCalls(*renderer, box, 1, z, quality); };
    // Both in view at both distances; the near box's shadow lies in the slice, the far one's two metres beyond it.
    EXPECT_EQ(calls(15, Quality::High), calls(15, Quality::Low) + 2);
    EXPECT_EQ(calls(26, Quality::High), calls(26, Quality::Low) + 1);
}

// Past nine tenths of the shadowed distance, where shadows are more than half faded, a small caster casts nothing;
// a larger one at the same place still does. The sun throws both shadows back towards the camera, into the slice.
TEST_F(RenderTest, ASmallCasterNearTheEndOfTheShadowedSliceCastsNothing) {
    const auto shadowCalls = [&](Vec3 size, float z) {
        Mesh box(BevelBox(size, 0, Color{1, 0, 0}), "box");
        return SunlitBoxCalls(*renderer, box, size.y, z, Quality::High) -
               SunlitBoxCalls(*renderer, box, size.y, z, Quality::Low);
    };
    struct Case {
        Vec3 size;
        float z;
        int shadowCalls;  // the ground's and, if it casts, the box's
    };
    for (const Case& c : {Case{{1, 1, 1}, 15, 2}, Case{{1, 1, 1}, 19.5f, 1}, Case{{1.9f, 1.9f, 1.9f}, 20, 1},
                          Case{{3, 1, 1}, 19.5f, 2}, Case{{1, 3, 1}, 19.5f, 2}}) {
        EXPECT_EQ(shadowCalls(c.size, c.z), c.shadowCalls) << c.size.x << "x" << c.size.y << " at " << c.z;
    }
}

// A thing too small to span the setting's pixels of the view's height at its distance is left out; the same thing
// near the camera, or with the setting at 0, is drawn.
TEST_F(RenderTest, SpecksTooSmallToMakeOutAreNotDrawn) {
    Mesh bead(BevelBox({0.05f, 0.05f, 0.05f}, 0, Color{1, 1, 1}), "bead");
    Material lit(Shading::Lit);
    RenderFrame f = PlainFrame();
    f.cameras = {LookAt({0, 0, 0}, {0, 0, 1})};
    // In a view 64 pixels high a pixel is 1.8 cm across at 1 m and 36 cm at 20 m.
    for (float z : {1.0f, 20.0f}) {
        DrawItem item;
        item.mesh = &bead;
        item.material = &lit;
        item.world = math::TRS({0, 0, z}, Quat{1, 0, 0, 0}, Vec3{1});
        f.items.push_back(item);
    }
    renderer->SetSettings({.quality = Quality::Low, .smallItemPixels = 2});
    renderer->Render(f, {64, 64});
    EXPECT_EQ(renderer->Stats().visibleItems, 1);
    EXPECT_EQ(renderer->Stats().culledItems, 1);
    renderer->SetSettings({.quality = Quality::Low, .smallItemPixels = 0});
    renderer->Render(f, {64, 64});
    EXPECT_EQ(renderer->Stats().visibleItems, 2);
}
