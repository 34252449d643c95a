/*
 * Builds a small level from JSON text and feeds it input events, so that tests reach the tools
 * through clicks and touches or by direct calls. SetUp adds the physics and UI systems and writes
 * the prefabs and scenes; Open then loads one scene, wakes its items and aims the camera. From
 * there Step pushes events and runs one frame, and the mouse helpers are built on it. The
 * accessors look objects up by path in the loaded scene, so they need Open first.
 */
#pragma once
// A map scene "Edit" with the edit area, the camera rig, the edit input and the tools controller, two crates
// with bodies and a sign without one; input arrives as device events, one frame at a time.

#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/tools/LevelCamera.h"
#include "game/tools/LevelInputControl.h"
#include "game/tools/LevelToolsController.h"
#include "tests/game/level/LevelFixture.h"

namespace toolstest {

class ToolsTest : public leveltest::LevelTest {
protected:
    // Middle of the 1280 by 720 screen. Open aims the camera at the origin, where A stands, so a
    // press here lands on A.
    static constexpr engine::Vec2 Centre{640, 360};

    void SetUp() override {
        LevelTest::SetUp();
        world->AddSystem<engine::PhysicsSystem>();
        // The edit area is under every point but the HUD strip at the top (y above 650).
        world->Input().SetScreenSize({1280, 720});
        world->AddSystem<engine::UiSystem>(&world->Input());
        // Without gravity a crate does not fall from where the scene puts it, so a test can read
        // its velocity as the effect of a tool.
        const char* body = R"({"components": {"Rigidbody": {"mass": 2, "useGravity": false}, "BoxCollider": {},
                               "LevelItem": {}}})";
        Write("Game/Prefabs/Level/Items/Probs/Box.json", body);
        Write("Game/Prefabs/Level/Items/Probs/Sign.json", R"({"components": {"BoxCollider": {}, "LevelItem": {}}})");
        Write("Game/Prefabs/Ui/BattleText.json", R"({"components": {}})");
        Write("Game/Prefabs/Rope/Segment.json", R"({"scale": [0.5, 0.5, 0.5], "components": {
            "Rigidbody": {"mass": 0.1, "useGravity": false}, "RopeSegment3D": {}}})");
        Write("Game/Prefabs/Rope/Rope.json", R"({"components": {"Rope3D": {"_pathToRope": "Game/Prefabs/Rope/Rope",
            "_segmentPrefab": "Game/Prefabs/Rope/Segment", "_container": "@Segments", "_segmentSpacing": 5,
            "_breakForce": 1000}}, "children": [{"name": "Segments"}]})");
        Write("Scenes/Edit.json", Scene(""));
        Write("Scenes/Hud.json", Scene(R"({"name": "Hud", "components": {"LevelUiController": {
                "_inputControl": "@/Input", "_toolsController": "@/Tools", "_root": "@Root", "_editMode": "@Root/Edit",
                "_playMode": "@Root/Play", "_freezeButtonContainer": "@Root/Edit/Freeze", "_canvas": "@Root",
                "_battleText": "Game/Prefabs/Ui/BattleText", "_activeSlowMoButton": "@Root/Play/SlowMo"}},
             "children": [{"name": "Root", "children": [{"name": "Play", "children": [
                 {"name": "SlowMo", "components": {"LevelSlowMoButton": {"_blink": "@Blink"}},
                  "children": [{"name": "Blink"}]}]},
                 {"name": "Edit", "children": [{"name": "Freeze"}]}]}]},)"));
    }
    // The extra text goes right in front of the Pool entry, so it is either empty or ends with a
    // comma, as for the Hud scene. Without the comma the JSON would break.
    static std::string Scene(const std::string& extra) {
        // A path such as @/Tools starts at the top object, Level, while @Cam starts at the object
        // that holds the component. Area is centred at y 325 and 650 high, so it covers 0 to 650.
        return R"({"objects": [{"name": "Level", "components": {"LevelMasterWrapper": {}},
            "children": [)" +
               extra + R"(
            {"name": "Pool", "components": {"LevelPoolController": {}}},
            {"name": "Canvas", "components": {"RectTransform": {}, "Canvas": {"_scaling": "Constant"}}, "children": [
                {"name": "Area", "components": {"RectTransform": {"_anchorMin": [0, 0], "_anchorMax": [0, 0],
                    "_anchoredPosition": [640, 325], "_sizeDelta": [1280, 650]}, "Image": {},
                    "ClickHandlerExtended": {}}}]},
            {"name": "Rig", "components": {"LevelCamera": {"_camera": "@Cam", "_cameraRepeater": "@Follow"}},
             "children": [{"name": "Cam", "tag": "MainCamera", "components": {"Camera": {}}},
                          {"name": "Follow", "components": {"Camera": {}}}]},
            {"name": "Tools", "components": {"LevelToolsController": {"_ropeToolPrefab": "Game/Prefabs/Rope/Rope"}}},
            {"name": "Input", "components": {"LevelInputControl": {"_clickHandler": "@/Canvas/Area",
                "_toolController": "@/Tools", "_camera": "@/Rig"}}},
            {"name": "A", "base": "Game/Prefabs/Level/Items/Probs/Box", "position": [0, 0, 0]},
            {"name": "B", "base": "Game/Prefabs/Level/Items/Probs/Box", "position": [30, 0, 0]},
            {"name": "Sign", "base": "Game/Prefabs/Level/Items/Probs/Sign", "position": [-30, 0, 0]}]}]})";
    }

    void Open(bool phone = false, const char* scene = "Edit") {
        // Set before the load, so that the scene's components find the platform already chosen. A
        // failed ASSERT below leaves Open only, not the test that called it.
        if (phone) world->Platform() = engine::Platform(engine::PlatformKind::Phone);
        ASSERT_TRUE(world->LoadSceneNow(scene));
        Frames(3);
        // Map items sleep until Play; the tools work on awake ones.
        for (const char* n : {"Level/A", "Level/B", "Level/Sign"}) world->Find(n)->SetActive(true);
        // From (0, 10, -10) along (0, -10, 10) the view passes through the origin.
        Rig().SetMainCameraPos({0, 10, -10});
        Rig().SetRotateMainCamera(engine::math::LookRotation(engine::Vec3{0, -10, 10}, engine::math::Up));
        // Compared as std::string, since == on two char pointers would compare addresses.
        if (std::string(scene) == "Edit") Input().Activate(true);
        Step();
    }
    LevelCamera& Rig() { return *world->Find("Level/Rig")->GetComponent<LevelCamera>(); }
    LevelInputControl& Input() { return *world->Find("Level/Input")->GetComponent<LevelInputControl>(); }
    LevelToolsController& Tools() { return *world->Find("Level/Tools")->GetComponent<LevelToolsController>(); }
    LevelItem& Item(const char* name) { return *world->Find(std::string("Level/") + name)->GetComponent<LevelItem>(); }
    engine::Object& CamObject() { return Rig().Camera()->GetObject(); }

    // Events of one call arrive in the same frame, in their order. A press and a release that must
    // fall in separate frames need two calls.
    void Step(std::vector<engine::InputEvent> events = {}) {
        for (auto& e : events) world->Input().Push(e);
        world->Frame(1.0f / 60);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    void MouseTo(engine::Vec2 p) {
        // The delta is taken from the old _mouse, so the update comes after. A first move to (640,
        // 360) sends (640, 360); a second one to the same point sends zero.
        Step({engine::InputEvent::MouseMoved(p, p - _mouse)});
        _mouse = p;
    }
    void Click(engine::Vec2 p, int button = 0) {
        MouseTo(p);
        Step({engine::InputEvent::MouseButton(button, true, p)});
        Step({engine::InputEvent::MouseButton(button, false, p)});
    }
    // The down and the up of one touch need the same id, which the default gives; a second finger
    // needs another.
    static engine::InputEvent Finger(engine::InputEvent::Type t, engine::Vec2 p, int id = 1) {
        return engine::InputEvent::Finger(t, id, p);
    }

    engine::Vec2 _mouse{0};
};

}  // namespace toolstest
