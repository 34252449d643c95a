// The interface with the 3D picture: drawn after it and over it, and world canvases placed by the scene's camera.
#include <fmt/format.h>

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/SceneRenderFixture.h"
#include "tests/engine/render/Shapes.h"

using namespace engine;
using namespace rendertest;

TEST_F(RenderSceneTest, InterfaceDrawsOverThePictureAndWorldCanvasesFollowTheMainCamera) {
    WriteModel("models/box.gltf", BevelBox({1, 1, 1}, 0, Color{1, 1, 1}));
    Write("materials/red.json", R"({"shading": "Unlit", "color": [1, 0, 0]})");
    // A camera 5 m before a red box (a metre is 16.6 pixels there); an overlay panel over the left half of the
    // screen; a blue world canvas of a metre square 2 m right of the box.
    LoadScene(R"({"objects": [
        {"name": "Eye", "tag": "MainCamera", "position": [0, 0, -5],
         "components": {"Camera": {"clear": "Color", "clearColor": [0, 0, 0, 1], "farClip": 50}}},
        {"name": "Box", "components": {"MeshFilter": {"model": "models/box.gltf"},
                                       "MeshRenderer": {"material": "materials/red"}}},
        {"name": "Hud", "components": {"RectTransform": {}, "Canvas": {"_scaling": "Constant"}},
         "children": [{"name": "Half", "components": {
             "RectTransform": {"_anchorMin": [0, 0], "_anchorMax": [0.5, 1], "_sizeDelta": [0, 0]},
             "Image": {"_color": [0, 1, 0, 1]}}}]},
        {"name": "Sign", "position": [2, 0, 0], "scale": [0.01, 0.01, 0.01],
         "components": {"RectTransform": {"_sizeDelta": [100, 100]}, "Canvas": {"_mode": "World"}},
         "children": [{"name": "Face", "components": {
             "RectTransform": {"_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
             "Image": {"_color": [0, 0, 1, 1]}}}]}
    ]})");
    auto& ui = world->AddSystem<UiSystem>(&world->Input());
    world->Input().SetScreenSize(Size);
    ui.SetDrawing(true);
    // The system came after the scene: it finds the canvases already there.
    Frame();
    const ImageData image = Frame();
    const glm::u8vec4 green{0, 255, 0, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(PixelAt(image, 60, 48), green) << "the overlay covers the box's left half";
    EXPECT_EQ(PixelAt(image, 68, 48), red);
    EXPECT_EQ(PixelAt(image, 97, 48), blue) << "the world canvas stands where the camera sees it";
    EXPECT_EQ(PixelAt(image, 120, 10), black);
    EXPECT_EQ(ui.FrontMost({97, 48}), world->Find("Sign/Face"));
    EXPECT_EQ(ui.FrontMost({60, 48}), world->Find("Hud/Half"));
    EXPECT_EQ(ui.FrontMost({120, 10}), nullptr);
}
