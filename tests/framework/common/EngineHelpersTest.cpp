/*
 * Tests small helpers against real engine systems: coordinate conversion, camera casts, fitting,
 * camera shake, spin reduction, navigation and a material tool. The fixture supplies the screen,
 * camera and canvas; a test that needs physics or rendering adds that system itself. Frames are
 * run where layout, bodies or components need an update before they can be checked. Several tests
 * put a wrong value into an output first, to prove that a failed call overwrites it.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/platform/Window.h"
#include "engine/render/Material.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderContent.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/render/scene/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/common/AnimatorStartup.h"
#include "framework/common/BodyHelpers.h"
#include "framework/common/ExplosionShakeCameras.h"
#include "framework/common/NavMeshHelper.h"
#include "framework/common/PositionAndRotationHelper.h"
#include "framework/common/PrototypeMaterial.h"
#include "framework/common/ResizeParentToFitChildren.h"
#include "framework/common/ScreenFit.h"
#include "framework/common/Utils.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Vexmor;

namespace {
// A 1280 by 720 screen (the size cameras assume without a renderer), a main camera at the origin looking along +z,
// and an overlay canvas of one pixel per unit.
class EngineHelpersTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        world->Input().SetScreenSize({1280, 720});
        ui = &world->AddSystem<engine::UiSystem>(&world->Input());
        engine::Object& rig = world->CreateObject("Rig");
        // The camera hangs below a rig, so the shake test can read its offset as a local position
        // that rests at zero.
        engine::Object& eye = world->CreateObject("Eye", &rig);
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<engine::Camera>();
        engine::Object& c = world->CreateObject("Canvas");
        c.AddComponent<engine::RectTransform>();
        canvas = &c.AddComponent<engine::Canvas>();
        canvas->SetScaling(engine::CanvasScaling::Constant);
    }
    // Makes a child with a given size and leaves the anchors at their defaults, which place it
    // from the parent's centre. The world owns the result.
    engine::RectTransform& Rect(engine::Object& parent, const char* name, engine::Vec2 size) {
        engine::Object& o = world->CreateObject(name, &parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetSizeDelta(size);
        return rt;
    }
    engine::UiSystem* ui = nullptr;
    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
};
}  // namespace

TEST_F(EngineHelpersTest, WorldAndScreenPointsBecomeCanvasPointsAndAWindowPlacesOverThem) {
    Frames(1);
    // Canvas points run from the canvas's bottom left, in canvas units.
    engine::Vec3 ahead = PositionAndRotationHelper::WorldToUISpace(canvas, {0, 0, 5});
    EXPECT_NEAR(glm::length(ahead - engine::Vec3(640, 360, 0)), 0, 1e-3f);
    // With two pixels per unit the screen point (740, 360) becomes (370, 180). The frame after
    // each change of scale lets the canvas lay itself out again before it is measured.
    canvas->SetScaleFactor(2);
    Frames(1);
    engine::Vec3 right = PositionAndRotationHelper::ScreenToUISpace(canvas, {740, 360, 0});
    EXPECT_NEAR(right.x, 370, 1e-3f);
    EXPECT_NEAR(right.y, 180, 1e-3f);
    canvas->SetScaleFactor(1);
    Frames(1);
    {
        LogCapture log;
        // Without a canvas the point comes back unchanged, with a message in the log.
        EXPECT_EQ(PositionAndRotationHelper::WorldToUISpace(nullptr, {1, 2, 3}), engine::Vec3(1, 2, 3));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "No canvas"));
    }
    // Here the origin is the canvas's centre with y upwards, so the corner (0, 0) is the top left:
    // half of 1280 to the left and half of 720 up.
    EXPECT_EQ(PositionAndRotationHelper::GetCanvasPosition(*canvas, {0, 0}), engine::Vec2(-640, 360));

    auto& element = Rect(canvas->GetObject(), "Icon", {10, 10});
    // 320 right of the centre is (640 + 320) / 1280 = 0.75 of the width.
    element.SetAnchoredPosition({320, 0});
    Frames(1);
    engine::Vec2 viewport = PositionAndRotationHelper::GetViewportPosition(*canvas, element);
    EXPECT_NEAR(viewport.x, 0.75f, 1e-3f);
    EXPECT_NEAR(viewport.y, 0.5f, 1e-3f);
    {
        // A camera canvas drawn in the right half of the screen: places within that camera's viewport.
        engine::Object& side = world->CreateObject("Side");
        // This viewport is 640 pixels wide, so the marker at 160 lies at (320 + 160) / 640 = 0.75.
        // Measured over the whole screen it would be 0.875.
        side.AddComponent<engine::Camera>().SetViewport({0.5f, 0, 0.5f, 1});
        engine::Object& c = world->CreateObject("SideCanvas");
        c.AddComponent<engine::RectTransform>();
        auto& sideCanvas = c.AddComponent<engine::Canvas>();
        sideCanvas.SetScaling(engine::CanvasScaling::Constant);
        sideCanvas.SetMode(engine::CanvasMode::Camera);
        sideCanvas.SetCamera(&side);
        auto& marker = Rect(c, "Marker", {10, 10});
        marker.SetAnchoredPosition({160, 0});
        Frames(1);
        viewport = PositionAndRotationHelper::GetViewportPosition(sideCanvas, marker);
        EXPECT_NEAR(viewport.x, 0.75f, 1e-3f);
        EXPECT_NEAR(viewport.y, 0.5f, 1e-3f);
    }

    // The mouse at the screen's centre, 4 m in front of the camera.
    world->Input().Push(engine::InputEvent::MouseMoved({640, 360}, {0, 0}));
    Frames(1);
    // The given point lends its depth alone: z stays 4, while x comes from the mouse and is 0
    // instead of 3.
    engine::Vec3 under = PositionAndRotationHelper::GetMouseWorldPositionInObjectInZPlane(*camera, {3, 0, 4});
    EXPECT_NEAR(under.x, 0, 1e-3f);
    EXPECT_NEAR(under.z, 4, 1e-3f);
}

TEST_F(EngineHelpersTest, CameraCastsFindTheFirstBodyOnTheLayersAndReportMisses) {
    world->AddSystem<engine::PhysicsSystem>();
    engine::Object& near = world->CreateObject("Near");
    near.SetPosition({0, 0, 5});
    near.AddComponent<engine::BoxCollider>();
    engine::Object& far = world->CreateObject("Far");
    far.SetPosition({0, 0, 9});
    // A layer of its own lets the mask 1u << 8 pass over the nearer box and find this one.
    far.SetLayer(8);
    far.AddComponent<engine::BoxCollider>();
    Frames(1);

    const engine::Vec3 centre{640, 360, 0};
    EXPECT_EQ(Utils::RayCastFromCamera(*camera, centre), &near);
    EXPECT_EQ(Utils::RayCastFromCamera(*camera, centre, 1u << 8), &far);
    EXPECT_EQ(Utils::RayCastAllFromCamera(*camera, centre, engine::AllLayers).size(), 2u);
    // Six units reach the near box, whose face is at 4.5, but stop short of the far one at 8.5. A
    // ray of no length has no direction and finds nothing.
    EXPECT_EQ(Utils::RayCastAllFrom(*world, {0, 0, 0}, {0, 0, 6}, engine::AllLayers).size(), 1u);
    EXPECT_TRUE(Utils::RayCastAllFrom(*world, {0, 0, 0}, {0, 0, 0}, engine::AllLayers).empty());

    engine::Vec3 point{7};
    EXPECT_TRUE(Utils::RayCastFromCamera(*camera, centre, point, engine::AllLayers));
    // The box is one unit deep around z = 5, so its front face is at 4.5.
    EXPECT_NEAR(point.z, 4.5f, 1e-3f);
    // The ray through the screen's corner passes both boxes. The point still holds the previous
    // hit, and a miss has to set it to zero.
    EXPECT_FALSE(Utils::RayCastFromCamera(*camera, {0, 0, 0}, point, engine::AllLayers));
    EXPECT_EQ(point, engine::Vec3(0));
    engine::RaycastHit hit;
    // A stale distance shows that a miss also clears the hit record.
    hit.distance = 3;
    EXPECT_EQ(Utils::RayCastFromCamera(*camera, {0, 0, 0}, hit), nullptr);
    EXPECT_EQ(hit.distance, 0);
}

TEST_F(EngineHelpersTest, ResizeParentFitsTheChildrenToTheBox) {
    engine::Object& holder = world->CreateObject("Holder", &canvas->GetObject());
    Rect(holder, "Child", {100, 50});
    auto& resize = holder.AddComponent<ResizeParentToFitChildren>();
    Frames(1);
    // The flag works as a one-time switch: the next frame does the fitting and clears it. The 100
    // unit wide child then makes the holder scale by 2.
    resize._execute = true;
    Frames(1);
    EXPECT_FALSE(resize._execute);
    EXPECT_NEAR(holder.LocalScale().x, 2, 1e-4f);

    LogCapture log;
    engine::Object& alone = world->CreateObject("Alone");
    // An unusual scale, so that an unwanted change would show when there is no parent to fit.
    alone.SetLocalScale(engine::Vec3(3));
    alone.AddComponent<ResizeParentToFitChildren>().ResizeParent();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "No parent"));
    EXPECT_EQ(alone.LocalScale(), engine::Vec3(3));
}

TEST_F(EngineHelpersTest, ExplosionsShakeNearCamerasOnRealTimeAndSettleThemAtZero) {
    engine::Object& eye = camera->GetObject();
    // The camera is exactly 10 away from a blast that reaches 10, and the edge does not count as
    // inside.
    ExplosionShakeCameras::Shake(*world, {0, 0, 10}, 10);
    EXPECT_FALSE(engine::tween::IsTweening(eye));
    ExplosionShakeCameras::Shake(*world, {0, 0, 0}, 10);
    EXPECT_TRUE(engine::tween::IsTweening(eye));
    // With game time stopped, a shake that followed scaled time would stay at its start.
    world->Time().SetTimeScale(0);
    Frames(10);
    EXPECT_GT(glm::length(eye.LocalPosition()), 0);
    // A blast out of reach leaves the shake running.
    ExplosionShakeCameras::Shake(*world, {0, 0, 30}, 10);
    EXPECT_TRUE(engine::tween::IsTweening(eye));
    EXPECT_GT(glm::length(eye.LocalPosition()), 0);
    // A second shake ends the first and starts from zero.
    ExplosionShakeCameras::Shake(*world, {0, 0, 0}, 10);
    // Checked before another frame runs: the call itself must put the camera back, or the leftover
    // offset could become the new resting place.
    EXPECT_EQ(eye.LocalPosition(), engine::Vec3(0));
    // 70 frames are about 1.17 s, enough for the shake to finish, and the end position must be
    // exactly zero.
    Frames(70);
    EXPECT_FALSE(engine::tween::IsTweening(eye));
    EXPECT_EQ(eye.LocalPosition(), engine::Vec3(0));
}

TEST_F(EngineHelpersTest, BodyHelpersCancelSpinAboutAnAxisAndStartUpComponentsRemoveThemselves) {
    world->AddSystem<engine::PhysicsSystem>();
    engine::Object& box = world->CreateObject("Box");
    box.AddComponent<engine::BoxCollider>();
    auto& body = box.AddComponent<engine::Rigidbody>();
    auto& reducer = box.AddComponent<AngularVelocityReducer>();
    Frames(1);
    body.SetAngularVelocity({0, 100, 40});
    // Takes away half of the spin about the local Y axis, 100 to 50, and leaves the 40 about Z
    // alone.
    reducer.cancelAngularSpeed_local_Y(0.5f);
    EXPECT_NEAR(body.AngularVelocity().y, 50, 0.5f);
    EXPECT_NEAR(body.AngularVelocity().z, 40, 0.5f);
    // Neither the factor 3 nor the axis length 2 may overshoot: the spin stops at 0, where an
    // unlimited factor would turn it round to 40 - 3 * 40 = -80.
    reducer.CancelLocalAxisAngularSpeed(3, {0, 0, 2});
    EXPECT_NEAR(body.AngularVelocity().z, 0, 0.5f);

    LogCapture log;
    engine::Object& lone = world->CreateObject("Lone");
    lone.AddComponent<AngularVelocityReducer>().CancelLocalAxisAngularSpeed(1, {0, 1, 0});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Rigidbody not assigned or found!"));
    lone.AddComponent<AnimatorPlaySpeed>();
    // The component finds no animator, reports the object's name and removes itself within these
    // frames.
    Frames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No animator on Lone"));
    EXPECT_EQ(lone.GetComponent<AnimatorPlaySpeed>(), nullptr);
}

TEST_F(EngineHelpersTest, NoPlaceAroundWithoutTries) {
    // With no tries allowed the search fails, and the result must be reset to zero instead of
    // keeping the 5.
    engine::Vec3 result{5};
    EXPECT_FALSE(NavMeshHelper::GetRandomPlaceAround(*world, {0, 0, 0}, 10, result, 0));
    EXPECT_EQ(result, engine::Vec3(0));
    // This test sets up no navigation data, and the answer is then a plain false.
    EXPECT_FALSE(NavMeshHelper::CanReachArea(*world, {0, 0, 0}));
}

TEST_F(EngineHelpersTest, AScreenFitSpriteCoversTheOrthographicViewAndFollowsTheCamera) {
    camera->SetOrthographic(true);
    // The size is half the height of the view, which is therefore 10 units tall and about 17.8
    // wide.
    camera->SetOrthographicSize(5);
    camera->GetObject().SetPosition({3, 4, -10});
    engine::Object& backdrop = world->CreateObject("Backdrop");
    backdrop.SetPosition({0, 0, 2});
    backdrop.AddComponent<engine::SpriteRenderer>().SetSize({2, 2});
    auto& fit = backdrop.AddComponent<ScreenFit>();
    fit._saveProportions = true;
    Frames(1);
    // 1280 by 720: the width needs 10 / 720 * 1280 / 2, the height 10 / 2; the larger takes both axes.
    const float wide = 10.0f / 720 * 1280 / 2;
    EXPECT_NEAR(backdrop.LocalScale().x, wide, 1e-3f);
    EXPECT_NEAR(backdrop.LocalScale().y, wide, 1e-3f);
    // The catcher keeps the height's own factor of 5, although the sprite takes the larger 8.89 on
    // both axes.
    EXPECT_NEAR(fit.CatcherSize().y, 5, 1e-3f);
    // x and y follow the camera, while the sprite keeps its own depth of 2.
    EXPECT_EQ(backdrop.Position(), engine::Vec3(3, 4, 2));
}

TEST_F(EngineHelpersTest, ThePrototypeToolTintsAndTilesItsOwnCopyAndLeavesARunningGame) {
    // The renderer needs a context; with the offscreen driver no display is needed.
    engine::Window window(engine::WindowOptions{"prototype", false, {64, 64}, false, 0});
    world->AddSystem<engine::RenderSystem>();
    world->SetDrawing(false);
    // The scale of 3 differs from the tool's values, so a write to the loaded material instead of
    // the copy would be noticed.
    Write("Materials/PrototypeMaterial.json", R"({"shading": "Lit", "textureScale": [3, 3]})");
    // Without a renderer there is nothing to give it to.
    EXPECT_FALSE(world->CreateObject("Bare").AddComponent<PrototypeMaterial>().Create());
    engine::Object& block = world->CreateObject("Block");
    auto& renderer = block.AddComponent<engine::MeshRenderer>();
    auto& tool = block.AddComponent<PrototypeMaterial>();
    renderer.GetMaterial().SetColor(engine::Material::ColorName, {0, 0, 1, 1});
    tool._color = {1, 0, 0, 1};
    tool._xTilling = 4;
    tool._yTilling = 2;
    ASSERT_TRUE(tool.Create());
    // Holding the pointer lets the later check prove that ApplyToSharedMaterial edits this same
    // material in place.
    std::shared_ptr<engine::Material> made = renderer.SharedMaterial();
    // The renderer's own blue copy is gone; the loaded material itself is left as it is.
    EXPECT_EQ(made->GetColor(engine::Material::ColorName), engine::Color(1, 0, 0, 1));
    // The tiling fills the first two components, and the last two are zero.
    EXPECT_EQ(made->GetVector(engine::Material::TextureScaleName), engine::Vec4(4, 2, 0, 0));
    auto& render = *world->GetSystem<engine::RenderSystem>();
    EXPECT_EQ(render.Content(*world)
                  .SharedMaterial(PrototypeMaterial::MaterialPath)
                  ->GetVector(engine::Material::TextureScaleName),
              engine::Vec4(3, 3, 0, 0));

    tool._xTilling = 8;
    tool.ApplyToSharedMaterial();
    EXPECT_EQ(made->GetVector(engine::Material::TextureScaleName), engine::Vec4(8, 2, 0, 0));
    // In a running game the tool lasts until a frame has passed, then removes itself from the
    // object.
    Frames(1);
    EXPECT_EQ(block.GetComponent<PrototypeMaterial>(), nullptr);
    // The renderer goes before its context.
    world.reset();
}
