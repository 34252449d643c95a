// Pictures built from scene data: what single pixels prove about cameras, models, materials and effects.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "SceneRenderFixture.h"
#include "Shapes.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Decal.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/Outline.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/render/scene/RenderContent.h"
#include "engine/scene/Object.h"
#include "tests/engine/platform/LogCapture.h"

using namespace engine;
using namespace rendertest;

using SceneRender = RenderSceneTest;

TEST_F(SceneRender, ModelsFromContentDrawWithSharedAndOwnMaterials) {
    LoadScene(fmt::format(R"({{"objects": [{}, {}, {}, {}]}})", CameraObject, Box("Near", {0, 0, 0}, "red"),
                          Box("Hidden", {0, 0, 3}, "blue"), Box("Side", {2, 0, 0}, "red")));
    ImageData image = Frame();
    EXPECT_EQ(At(image, {0, 0, -0.5f}), RedPixel) << "the near box hides the far one";
    EXPECT_EQ(At(image, {2, 0, -0.5f}), RedPixel);
    EXPECT_EQ(At(image, {-2, 0, -0.5f}), Black);

    // An object's own material changes only that object; both started from the one shared record.
    auto* side = world->Find("Side")->GetComponent<MeshRenderer>();
    auto* near = world->Find("Near")->GetComponent<MeshRenderer>();
    EXPECT_EQ(side->SharedMaterial(), near->SharedMaterial());
    side->GetMaterial().SetColor(Material::ColorName, Color{0, 1, 0});
    image = Frame();
    EXPECT_EQ(At(image, {2, 0, -0.5f}), GreenPixel);
    EXPECT_EQ(At(image, {0, 0, -0.5f}), RedPixel);

    // Bounds follow the object.
    Bounds b = side->WorldBounds();
    EXPECT_NEAR(b.Center().x, 2, 1e-4f);
    EXPECT_NEAR(b.Size().y, 1, 1e-4f);

    // A mesh changed at run time is the object's own copy: the model's other users keep theirs.
    Mesh& own = world->Find("Side")->GetComponent<MeshFilter>()->MutableMesh();
    MeshData raised = own.Data();
    for (Vec3& p : raised.positions) p.y += 1.5f;
    own.SetData(raised);
    image = Frame();
    EXPECT_EQ(At(image, {2, 1.5f, -0.5f}), GreenPixel);
    EXPECT_EQ(At(image, {2, -0.3f, -0.5f}), Black);
    EXPECT_EQ(At(image, {0, 0, -0.5f}), RedPixel);
    EXPECT_NEAR(side->WorldBounds().Center().y, 1.5f, 1e-4f);
}

TEST_F(SceneRender, CamerasKeepLayersClipPlanesOrderAndTextures) {
    LoadScene(fmt::format(R"({{"objects": [{}, {}, {}, {},
        {{"name": "Map", "position": [0, 20, 0], "rotation": [90, 0, 0],
          "components": {{"Camera": {{"order": 1, "orthographic": true, "orthographicSize": 3,
              "viewport": [0.75, 0.75, 0.25, 0.25], "clear": "Color", "clearColor": [0, 0, 1, 1]}}}}}},
        {{"name": "Picture", "position": [0, 0, -3],
          "components": {{"Camera": {{"textureSize": [32, 32], "clear": "Color", "clearColor": [0, 1, 0, 1]}}}}}}]}})",
                          CameraObject, Box("OnLayer3", {0, 0, 0}, "red", R"(, "layer": 3)"),
                          Box("Far", {-2, 0, 60}, "red", R"(, "scale": [6, 6, 1])"), Box("Seen", {2, 0, 0}, "red")));
    Camera& eye = *world->Find("Eye")->GetComponent<Camera>();
    eye.SetLayerMask(~(1u << 3));
    ImageData image = Frame();
    EXPECT_EQ(At(image, {0, 0, -0.5f}), Black) << "layer 3 is masked out";
    EXPECT_EQ(At(image, {2, 0, -0.5f}), RedPixel);
    EXPECT_EQ(At(image, {-2, 0, 59.5f}), Black) << "beyond the far clip plane";
    // The map camera draws later into its corner, from above: its background and the box on layer 3 below it.
    Camera& map = *world->Find("Map")->GetComponent<Camera>();
    EXPECT_EQ(PixelAt(image, Size.x - 2, Size.y - 2), BluePixel);
    Vec3 fromAbove = map.WorldToScreenPoint({0, 0.5f, 0});
    EXPECT_EQ(PixelAt(image, static_cast<int>(fromAbove.x), static_cast<int>(fromAbove.y)), RedPixel);
    // The texture camera sees the layer 3 box in front of it on its green.
    Camera& picture = *world->Find("Picture")->GetComponent<Camera>();
    ImageData texture = system->GetRenderer().CaptureTexture(*picture.TargetTexture());
    EXPECT_EQ(PixelAt(texture, 16, 16), RedPixel);
    EXPECT_EQ(PixelAt(texture, 1, 1), GreenPixel);

    // A ray through a box's screen point meets it; the viewport and screen points agree.
    Vec3 screen = eye.WorldToScreenPoint({2, 0, -0.5f});
    Ray ray = eye.ScreenPointToRay(Vec2(screen));
    Vec3 hit = ray.origin + ray.direction * ((-0.5f - ray.origin.z) / ray.direction.z);
    EXPECT_NEAR(hit.x, 2, 1e-3f);
    EXPECT_NEAR(hit.y, 0, 1e-3f);
    Vec3 viewport = eye.ScreenToViewportPoint(screen);
    EXPECT_NEAR(viewport.x * Size.x, screen.x, 1e-3f);
    EXPECT_EQ(Camera::Main(*world), &eye);
}

TEST_F(SceneRender, StaticMeshesMergeRepeatsShareCallsAndMovingOneRebuilds) {
    std::string objects = CameraObject;
    for (int i = 0; i < 400; ++i) {
        objects += ", " + fmt::format(R"({{"name": "Kerb{}", "position": [{}, -3, {}], "scale": [0.4, 0.4, 0.4],
            "components": {{"MeshFilter": {{"model": "models/box.gltf"}}, "MeshRenderer": {{"material": "materials/red", "static": true}}}}}})",
                                      i, i % 20, i / 20);
        objects +=
            ", " + Box(fmt::format("Crate{}", i), {static_cast<float>(i % 20) - 10, 3, static_cast<float>(i / 20)},
                       "blue", R"(, "scale": [0.4, 0.4, 0.4])");
    }
    LoadScene(fmt::format(R"({{"objects": [{}]}})", objects));
    Frame();
    // One square of static kerbs (all within x and z of 0 to 40) and one instanced call of crates; the present.
    EXPECT_EQ(system->StaticMeshCount(), 1);
    EXPECT_LE(system->Stats().drawCalls, 3);
    EXPECT_GE(system->Stats().instancedCalls, 1);

    // A static object that is moved anyway is merged again where it now is.
    Object& moved = *world->Find("Kerb0");
    moved.SetPosition({0, 0, -3});
    ImageData image = Frame();
    EXPECT_EQ(At(image, {0, 0, -3.2f}), RedPixel);
    EXPECT_EQ(system->StaticMeshCount(), 2) << "it now lies in the square in front";
}

// A model's far look is the file beside it ("box.far.gltf"), drawn in its place once all of it is that far off;
// a dented copy keeps it, and a far look that says no distance is left out with an error.
TEST_F(SceneRender, ModelsShowTheirFarLookFromTheDistanceItGives) {
    const auto farLook = [&](const std::string& path, const std::string& extras) {
        // The far look sits 1.5 m over the model, so that a pixel tells which of them is drawn.
        MeshData raised;
        raised.Append(BevelBox({1, 1, 1}, 0, Color{1, 1, 1}), math::TRS({0, 1.5f, 0}, Quat{1, 0, 0, 0}, Vec3{1}));
        WriteModel(path, raised);
        const std::filesystem::path file = root / path;
        std::string text = [&] {
            std::ifstream in(file);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        text.replace(text.find(R"("version": "2.0")"), 16, R"("version": "2.0")" + extras);
        Write(path, text);
    };
    farLook("models/box.far.gltf", R"(, "extras": {"farDistance": 15})");
    WriteModel("models/plain.gltf", BevelBox({1, 1, 1}, 0, Color{1, 1, 1}));
    farLook("models/plain.far.gltf", "");
    // Fog tints what lies this far off a little.
    const auto red = [](glm::u8vec4 p) { return p.x > 200 && p.y < 80 && p.z < 80; };
    LogCapture log;
    LoadScene(fmt::format(R"({{"objects": [{}, {}, {{"name": "Plain", "position": [0, 0, 60], "scale": [3, 3, 3],
        "components": {{"MeshFilter": {{"model": "models/plain.gltf"}}, "MeshRenderer": {{"material": "materials/red"}}}}}}]}})",
                          CameraObject, Box("Near", {0, 0, 5}, "red", R"(, "scale": [3, 3, 3])")));
    ImageData image = Frame();
    EXPECT_EQ(At(image, {0, 0, 5}), RedPixel);
    EXPECT_EQ(At(image, {0, 4.5f, 5}), Black) << "8.5 m off, inside its far look's 15 m";

    Object& box = *world->Find("Near");
    box.SetPosition({0, 0, 20});
    image = Frame();
    EXPECT_EQ(At(image, {0, 0, 20}), Black);
    EXPECT_TRUE(red(At(image, {0, 4.5f, 20}))) << "23.5 m off, past its far look's 15 m";
    auto* filter = box.GetComponent<MeshFilter>();
    ASSERT_NE(filter->MutableModel(), nullptr);
    EXPECT_EQ(filter->MutableModel()->parts.front().mesh->FarDistance(), 15);
    EXPECT_TRUE(red(At(Frame(), {0, 4.5f, 20}))) << "the object's own copy keeps the far look";

    world->Find("Plain")->SetPosition({0, 0, 20});
    box.SetPosition({0, 0, 60});
    image = Frame();
    EXPECT_TRUE(red(At(image, {0, 0, 20}))) << "the far look without a distance is left out";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "plain.far.gltf: the far look gives no farDistance"));
}

TEST_F(SceneRender, OutlineRingsTheSilhouetteOverEverything) {
    LoadScene(fmt::format(R"({{"objects": [{}, {}, {}]}})", CameraObject,
                          Box("Marked", {0, 0, 0}, "red", R"(, "children": [])"),
                          Box("Wall", {-1, 0, -2}, "blue", R"(, "scale": [2, 3, 0.1])")));
    ImageData plain = Frame();
    Object& marked = *world->Find("Marked");
    marked.AddComponent<Outline>().SetColor(Color{0, 1, 0});
    ImageData image = Frame();
    Camera& eye = *Camera::Main(*world);
    // Just past the right edge of the box: black before, green now; inside the box stays red.
    Vec3 edge = eye.WorldToScreenPoint({0.5f, 0, -0.5f});
    EXPECT_EQ(PixelAt(plain, static_cast<int>(edge.x) + 2, static_cast<int>(edge.y)), Black);
    EXPECT_EQ(PixelAt(image, static_cast<int>(edge.x) + 2, static_cast<int>(edge.y)), GreenPixel);
    EXPECT_EQ(At(image, {0, 0, -0.5f}), RedPixel);
    // Over the wall in front of the box's left side.
    Vec3 left = eye.WorldToScreenPoint({-0.5f, 0, -0.5f});
    EXPECT_EQ(PixelAt(plain, static_cast<int>(left.x) - 2, static_cast<int>(left.y)), BluePixel);
    EXPECT_EQ(PixelAt(image, static_cast<int>(left.x) - 2, static_cast<int>(left.y)), GreenPixel);
    // Switched off, it is gone.
    marked.GetComponent<Outline>()->SetEnabled(false);
    image = Frame();
    EXPECT_EQ(PixelAt(image, static_cast<int>(edge.x) + 2, static_cast<int>(edge.y)), Black);
}

TEST_F(SceneRender, TexturedMaterialRecordsFollowTheModelsUvsAndTileByTheirScale) {
    // A quad facing the camera whose left half of the picture is red and right half blue.
    MeshData quad;
    quad.positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    quad.normals.assign(4, -math::Forward);
    quad.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    WriteModel("models/quad.gltf", quad);
    // Four texels a half, so that filtering inside a half stays pure.
    ImageData picture{8, 1, {}};
    for (int x = 0; x < 8; ++x) {
        const bool red = x < 4;
        picture.pixels.insert(picture.pixels.end(),
                              {red ? uint8_t{255} : uint8_t{0}, 0, red ? uint8_t{0} : uint8_t{255}, 255});
    }
    std::filesystem::create_directories(root / "images");
    ASSERT_TRUE(SaveImage(picture, (root / "images/halves.png").string()));
    Write("materials/halves.json", R"({"shading": "Unlit", "texture": "images/halves.png"})");
    Write("materials/tiled.json", R"({"shading": "Unlit", "texture": "images/halves.png", "textureScale": [2, 1]})");
    LoadScene(fmt::format(R"({{"objects": [{}, {{"name": "Quad", "components": {{
        "MeshFilter": {{"model": "models/quad.gltf"}}, "MeshRenderer": {{"material": "materials/halves"}}}}}}]}})",
                          CameraObject));
    ImageData image = Frame();
    EXPECT_EQ(At(image, {-0.7f, 0, 0}), RedPixel);
    EXPECT_EQ(At(image, {0.7f, 0, 0}), BluePixel);

    // Tiled twice across: red, blue, and past the picture's edge red and blue again.
    auto& renderer = *world->Find("Quad")->GetComponent<MeshRenderer>();
    renderer.SetSharedMaterial(system->Content(*world).SharedMaterial("materials/tiled"));
    image = Frame();
    EXPECT_EQ(At(image, {-0.75f, 0, 0}), RedPixel);
    EXPECT_EQ(At(image, {-0.25f, 0, 0}), BluePixel);
    EXPECT_EQ(At(image, {0.25f, 0, 0}), RedPixel);
    EXPECT_EQ(At(image, {0.75f, 0, 0}), BluePixel);
}

TEST_F(SceneRender, ModelsWithTheirOwnPicturesKeepThemBesidePlainParts) {
    // As another program would save it: a pictured quad and a plain box in one file, the picture beside it.
    MeshData quad;
    quad.positions = {{-2, -1, 0}, {-2, 1, 0}, {0, 1, 0}, {0, -1, 0}};
    quad.normals.assign(4, -math::Forward);
    quad.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    MeshData placed;
    placed.Append(BevelBox({1, 1, 1}, 0, Color{1, 1, 1}), math::TRS({1.5f, 0, 0}, Quat{1, 0, 0, 0}, Vec3{1}));
    std::filesystem::create_directories(root / "models");
    ASSERT_TRUE(SaveImage(ImageData{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}}, (root / "models/halves.png").string()));
    WriteModel("models/pictured.gltf", {{quad, "halves.png"}, {placed, ""}});
    LoadScene(fmt::format(R"({{"objects": [{}, {{"name": "Both", "components": {{
        "MeshFilter": {{"model": "models/pictured.gltf"}}, "MeshRenderer": {{"material": "materials/green"}}}}}}]}})",
                          CameraObject));
    ImageData image = Frame();
    // The picture is lit, so its colours are not exact: red on the left, blue on the right. Seen at the pixels'
    // centres: without a sampler the file's picture repeats, so its edges blend into each other.
    glm::u8vec4 left = At(image, {-1.5f, 0, 0}), right = At(image, {-0.5f, 0, 0});
    EXPECT_GT(left.x, 3 * std::max<int>(left.z, 10));
    EXPECT_GT(right.z, 3 * std::max<int>(right.x, 10));
    EXPECT_EQ(At(image, {1.5f, 0, -0.5f}), GreenPixel) << "the plain part takes the renderer's material";
    // Both parts count in the bounds.
    Bounds b = world->Find("Both")->GetComponent<MeshRenderer>()->WorldBounds();
    EXPECT_NEAR(b.min.x, -2, 1e-4f);
    EXPECT_NEAR(b.max.x, 2, 1e-4f);
}
