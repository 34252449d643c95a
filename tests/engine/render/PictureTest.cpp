// What single pixels prove about the picture: occlusion, fog, shadow, clipping, scale, targets and layers.
#include <filesystem>
#include <fstream>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include "RenderFixture.h"
#include "Shapes.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

using namespace engine;
using namespace rendertest;

namespace {
constexpr IVec2 Size{96, 64};
constexpr Color Red{1, 0, 0}, Blue{0, 0, 1}, White{1, 1, 1};

struct Cube {
    Mesh mesh{BevelBox({1, 1, 1}, 0, White), "cube"};
    Material unlit{Shading::Unlit, "unlit"};
    Material lit{Shading::Lit, "lit"};
};

DrawItem Item(const Mesh& mesh, const Material& material, Vec3 position, Vec3 scale = Vec3{1}) {
    DrawItem item;
    item.mesh = &mesh;
    item.material = &material;
    item.world = math::TRS(position, Quat{1, 0, 0, 0}, scale);
    return item;
}

RenderFrame FrameWith(CameraView camera) {
    RenderFrame f = PlainFrame();
    camera.clear = ClearMode::Color;
    camera.clearColor = {0, 0, 0, 1};
    f.cameras.push_back(camera);
    return f;
}

// A square facing -Z with uvs 0 to 1 across it.
MeshData Screen() {
    MeshData m;
    m.positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    m.normals.assign(4, -math::Forward);
    m.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

glm::u8vec4 Center(const ImageData& image) { return PixelAt(image, image.width / 2, image.height / 2); }
}  // namespace

TEST_F(RenderTest, NearerThingsHideFartherOnesWhicheverIsDrawnFirst) {
    Cube cube;
    Material red{Shading::Unlit}, blue{Shading::Unlit};
    red.SetColor(Material::ColorName, Red);
    blue.SetColor(Material::ColorName, Blue);
    for (bool redFirst : {true, false}) {
        RenderFrame f = FrameWith(LookAt({0, 0, -5}, {0, 0, 0}));
        DrawItem nearRed = Item(cube.mesh, red, {0, 0, 0});
        DrawItem farBlue = Item(cube.mesh, blue, {0, 0, 2}, Vec3{3});
        f.items = redFirst ? std::vector{nearRed, farBlue} : std::vector{farBlue, nearRed};
        ImageData image = Draw(f, Size);
        EXPECT_EQ(Center(image), (glm::u8vec4{255, 0, 0, 255})) << "red drawn first: " << redFirst;
        // Beside the small red cube the big blue one shows.
        EXPECT_EQ(PixelAt(image, image.width / 2 + 10, image.height / 2), (glm::u8vec4{0, 0, 255, 255}));
    }
}

TEST_F(RenderTest, FogTurnsFarThingsTowardsItsColour) {
    Cube cube;
    RenderFrame f = FrameWith(LookAt({0, 0, 0}, {0, 0, 1}, 20));
    f.environment.fog = {true, Color{0, 1, 0}, 5, 0.02f};
    f.items = {Item(cube.mesh, cube.unlit, {-1.5f, 0, 8}), Item(cube.mesh, cube.unlit, {1.5f, 0, 80}, Vec3{6})};
    ImageData image = Draw(f, Size);
    Vec3 screenNear = f.cameras[0].WorldToScreenPoint({-1.5f, 0, 8}, Vec2(Size));
    Vec3 screenFar = f.cameras[0].WorldToScreenPoint({1.5f, 0, 80}, Vec2(Size));
    Color nearColor = LinearAt(image, static_cast<int>(screenNear.x), static_cast<int>(screenNear.y));
    Color farColor = LinearAt(image, static_cast<int>(screenFar.x), static_cast<int>(screenFar.y));
    // The near cube is 3 m into the fog: still mostly white. The far one is deep in it: mostly green.
    EXPECT_GT(nearColor.r, 0.85f);
    EXPECT_LT(farColor.r, 0.35f);
    EXPECT_GT(farColor.g, 0.9f);
    // Without fog both are white.
    f.environment.fog.enabled = false;
    image = Draw(f, Size);
    EXPECT_GT(LinearAt(image, static_cast<int>(screenFar.x), static_cast<int>(screenFar.y)).r, 0.95f);
}

TEST_F(RenderTest, SunShadowDarkensTheGroundUnderABlockerOnHighOnly) {
    Cube cube;
    RenderFrame f = FrameWith(LookAt({0, 3, -8}, {0, 0, 0}));
    f.environment.sun.direction = {0, -1, 0};
    f.environment.sun.shadows = true;
    // A floating slab straight over one ground point, above the camera's line of sight to it.
    f.items = {Item(cube.mesh, cube.lit, {0, -0.5f, 0}, {20, 1, 20}),
               Item(cube.mesh, cube.lit, {-3, 2.5f, 4}, {2, 0.2f, 2})};
    auto groundAt = [&](const ImageData& image, Vec3 world) {
        Vec3 s = f.cameras[0].WorldToScreenPoint(world, Vec2(Size));
        return Luma(image, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    renderer->SetSettings({.quality = Quality::High});
    ImageData shaded = Draw(f, Size);
    float underSlab = groundAt(shaded, {-3, 0, 4});
    float open = groundAt(shaded, {3, 0, 4});
    EXPECT_LT(underSlab, open * 0.75f) << "under " << underSlab << ", open " << open;

    renderer->SetSettings({.quality = Quality::Low});
    ImageData flat = Draw(f, Size);
    EXPECT_NEAR(groundAt(flat, {-3, 0, 4}), groundAt(flat, {3, 0, 4}), 3.0f);
}

TEST_F(RenderTest, ClipPlanesCutWhatIsNearerOrFarther) {
    Cube cube;
    struct Case {
        float distance;
        bool seen;
    };
    const Case cases[] = {{0.5f, false}, {3, true}, {30, false}};
    for (const Case& c : cases) {
        CameraView camera = LookAt({0, 0, 0}, {0, 0, 1});
        camera.nearClip = 1;
        camera.farClip = 20;
        RenderFrame f = FrameWith(camera);
        // Thin enough to lie wholly on one side of a plane.
        f.items = {Item(cube.mesh, cube.unlit, {0, 0, c.distance}, {4, 4, 0.1f})};
        ImageData image = Draw(f, Size);
        EXPECT_EQ(Center(image).x, c.seen ? 255 : 0) << "at " << c.distance << " m";
    }
}

TEST_F(RenderTest, ResolutionScaleSoftensThe3DButNotTheInterface) {
    Cube cube;
    RenderFrame f = FrameWith(LookAt({0, 0, -5}, {0, 0, 0}));
    f.items = {Item(cube.mesh, cube.unlit, {0.013f, 0, 0}, {1, 8, 1})};
    // Counts pixels along the middle row that are neither black nor white: the width of the cube's edges.
    auto blurred = [](const ImageData& image) {
        int count = 0;
        for (int x = 0; x < image.width; ++x) {
            float l = Luma(image, x, image.height / 2);
            count += l > 10 && l < 245;
        }
        return count;
    };
    renderer->SetSettings({.quality = Quality::Low, .resolutionScale = 1});
    EXPECT_LE(blurred(Draw(f, Size)), 2);
    renderer->SetSettings({.quality = Quality::Low, .resolutionScale = 0.25f});
    renderer->Render(f, Size);
    // The interface draws after the 3D picture, into the screen at full size: a one-pixel line stays one pixel.
    glEnable(GL_SCISSOR_TEST);
    glScissor(5, 0, 1, Size.y);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ImageData image = renderer->CaptureScreen(Size);
    EXPECT_GE(blurred(image), 4);
    EXPECT_EQ(PixelAt(image, 5, 10).x, 255);
    EXPECT_EQ(PixelAt(image, 4, 10).x, 0);
    EXPECT_EQ(PixelAt(image, 6, 10).x, 0);
}

TEST_F(RenderTest, CamerasDrawInOrderIntoTheirViewportsWithTheirLayers) {
    Cube cube;
    Material red{Shading::Unlit}, blue{Shading::Unlit};
    red.SetColor(Material::ColorName, Red);
    blue.SetColor(Material::ColorName, Blue);
    RenderFrame f = PlainFrame();
    CameraView world = LookAt({0, 0, -5}, {0, 0, 0});
    world.clear = ClearMode::Color;
    world.layerMask = 1u << 0;
    CameraView overlay = world;
    // Drawn after, over the right half only, keeping the colour under it, seeing only layer 5.
    overlay.order = 1;
    overlay.clear = ClearMode::DepthOnly;
    overlay.viewport = {0.5f, 0, 0.5f, 1};
    overlay.layerMask = 1u << 5;
    f.cameras = {overlay, world};
    f.items = {Item(cube.mesh, red, {0, 0, 0}, {20, 20, 1}), Item(cube.mesh, blue, {0, 0, -2}, {0.5f, 0.5f, 0.5f})};
    f.items[1].layer = 5;
    ImageData image = Draw(f, Size);
    // Left: the world camera's red wall; the blue cube on layer 5 is not in its mask.
    EXPECT_EQ(PixelAt(image, Size.x / 4, Size.y / 2), (glm::u8vec4{255, 0, 0, 255}));
    // Right: the overlay camera's view centred in its half, over the kept red.
    EXPECT_EQ(PixelAt(image, Size.x * 3 / 4, Size.y / 2), (glm::u8vec4{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(image, Size.x - 2, Size.y / 2), (glm::u8vec4{255, 0, 0, 255}));
}

TEST_F(RenderTest, RenderTextureShowsOnAMaterial) {
    Cube cube;
    Mesh quad(Screen(), "screen");
    auto target = std::make_shared<RenderTexture>(32, 32);
    Material red{Shading::Unlit};
    red.SetColor(Material::ColorName, Red);
    Material screen{Shading::Unlit};
    screen.SetTexture(Material::TextureName, target->ColorTexture());

    RenderFrame f = PlainFrame();
    CameraView security = LookAt({50, 0, -5}, {50, 0, 0});
    security.clear = ClearMode::Color;
    security.clearColor = {0, 0, 1, 1};
    security.target = target;
    security.order = -1;
    f.cameras = {FrameWith(LookAt({0, 0, -5}, {0, 0, 0})).cameras[0], security};
    // The security camera sees a red cube on blue; the main camera sees a screen that shows it.
    f.items = {Item(cube.mesh, red, {50, 0, 0}), Item(quad, screen, {0, 0, 0}, {2, 2, 1})};
    ImageData image = Draw(f, Size);
    ImageData seen = renderer->CaptureTexture(*target);
    EXPECT_EQ(PixelAt(seen, 16, 16), (glm::u8vec4{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(seen, 1, 1), (glm::u8vec4{0, 0, 255, 255}));
    EXPECT_EQ(Center(image), (glm::u8vec4{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(image, Size.x / 2 - 14, Size.y / 2 + 14), (glm::u8vec4{0, 0, 255, 255}));
}

TEST_F(RenderTest, MeshChangedAtRunTimeIsDrawnAnew) {
    Cube cube;
    Mesh mesh(BevelBox({2, 2, 2}, 0, Red), "changing");
    RenderFrame f = FrameWith(LookAt({0, 0, -5}, {0, 0, 0}));
    f.items = {Item(mesh, cube.unlit, {0, 0, 0})};
    EXPECT_EQ(Center(Draw(f, Size)).x, 255);
    mesh.SetData(BevelBox({2, 2, 2}, 0, Blue));
    EXPECT_EQ(Center(Draw(f, Size)), (glm::u8vec4{0, 0, 255, 255}));
    // Bad data is refused and the mesh keeps what it had.
    MeshData bad = BevelBox({1, 1, 1}, 0, Red);
    bad.indices.back() = 9999;
    EXPECT_THROW(mesh.SetData(bad), std::invalid_argument);
    EXPECT_EQ(Center(Draw(f, Size)), (glm::u8vec4{0, 0, 255, 255}));
}

TEST_F(RenderTest, CaptureSavesPngAndJpeg) {
    Cube cube;
    RenderFrame f = FrameWith(LookAt({0, 0, -5}, {0, 0, 0}));
    f.items = {Item(cube.mesh, cube.unlit, {0, 0, 0})};
    ImageData image = Draw(f, Size);
    auto header = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(4, '\0');
        in.read(bytes.data(), 4);
        return bytes;
    };
    std::string png = ShotPath("capture.png"), jpg = ShotPath("capture.JPG");
    ASSERT_TRUE(SaveImage(image, png));
    ASSERT_TRUE(SaveImage(image, jpg, 80));
    EXPECT_EQ(header(png), "\x89PNG");
    EXPECT_EQ(header(jpg).substr(0, 3), "\xFF\xD8\xFF");
    // The loader reads the file back the right way up.
    std::optional<ImageData> back = LoadImage(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(PixelAt(*back, Size.x / 2, Size.y / 2), PixelAt(image, Size.x / 2, Size.y / 2));
    EXPECT_EQ(PixelAt(*back, 1, 1), PixelAt(image, 1, 1));
    int errors = Log::ErrorCount();
    EXPECT_FALSE(SaveImage(image, ShotPath("capture.bmp")));
    EXPECT_FALSE(SaveImage(image, ShotPath("no-such-folder/capture.png")));
    EXPECT_EQ(Log::ErrorCount(), errors + 2);
}
