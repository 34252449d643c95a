// Screen pointers follow their object over the screen, clamped to its edges, show the whole metres and hide when
// close, behind the camera or gone.
#include <gtest/gtest.h>

#include "engine/render/scene/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/level/activation/LevelUiScreenPointer.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;

namespace {
// A 1280 by 720 canvas of one unit a pixel and the main camera at the origin, looking along +z.
class ScreenPointerTest : public LevelTest {
protected:
    // Builds a canvas with a pointer controller, a camera and an empty target, so that each
    // expected position can be worked out by hand. A test creates one pointer for the target,
    // moves the target, runs a frame so the pointer follows, and then reads the anchored position,
    // the text and the active state of Root. The screen size is set before the scene loads, and
    // the mode is set to Play before the first frames run.
    void SetUp() override {
        LevelTest::SetUp();
        world->Input().SetScreenSize({1280, 720});
        world->AddSystem<engine::UiSystem>(&world->Input());
        Write("Pointer.json", R"({"components": {"RectTransform": {},
            "LevelUiScreenPointerControllerItem": {"_root": "@Root", "_title": "@Root", "_arrow": "@Arrow", "_rect": "@"}},
            "children": [{"name": "Root", "components": {"RectTransform": {}, "Text": {}}},
                         {"name": "Arrow", "components": {"RectTransform": {}}}]})");
        Write("Scenes/Sky.json", R"({"objects": [
            {"name": "Eye", "tag": "MainCamera", "components": {"Camera": {}}},
            {"name": "Level", "components": {"LevelMasterWrapper": {}}, "children": [
              {"name": "Pointers", "components": {"RectTransform": {},
                "Canvas": {"_mode": "Overlay", "_scaling": "Constant"},
                "LevelUiScreenPointerController": {"_canvas": "@", "_prefab": "Pointer", "_container": "@"}}},
              {"name": "Target"}]}]})");
        ASSERT_TRUE(world->LoadSceneNow("Sky"));
        // The pointers lead the player in Play mode only.
        Master().GameMode = GameModeE::Play;
        Frames(3);
    }
    engine::Object& Target() { return *world->Find("Level/Target"); }
    LevelUiScreenPointerControllerItem& Pointer() {
        // The controller comes from the level master, so the scene must be loaded first. Both
        // tests call this once and keep the reference.
        auto* controller = Master().GetController<LevelUiScreenPointerController>();
        return *controller->CreatePointer(Target());
    }
    static engine::Object& Root(LevelUiScreenPointerControllerItem& p) { return *p.GetObject().Find("Root"); }
};
}  // namespace

TEST_F(ScreenPointerTest, APointerShowsWholeMetresAndKeepsInsideTheEdges) {
    Target().SetPosition({0, 0, 4.2f});
    auto& pointer = Pointer();
    Frames(1);
    auto& rect = *pointer.GetObject().GetComponent<engine::RectTransform>();
    EXPECT_TRUE(Root(pointer).ActiveSelf());
    // 4.2 m is cut down to whole metres. A target straight ahead puts the pointer at the canvas
    // centre, offset zero, with no arrow.
    EXPECT_EQ(Root(pointer).GetComponent<engine::Text>()->GetText(), "4m");
    EXPECT_NEAR(glm::length(rect.AnchoredPosition()), 0, 1e-3f);
    EXPECT_FALSE(pointer.GetObject().Find("Arrow")->ActiveSelf());

    // Far to the right and above: held at 5 % from the edges.
    Target().SetPosition({500, 300, 20});
    Frames(1);
    // Offsets count from the centre, so the edge is at 0.5 of the size and the limit at 0.5 - 0.05
    // = 0.45: 576 across and 324 up.
    EXPECT_NEAR(rect.AnchoredPosition().x, 0.45f * 1280, 1e-2f);
    EXPECT_NEAR(rect.AnchoredPosition().y, 0.45f * 720, 1e-2f);
    // The distance is that to the object, not to the clamped spot: the root of 500² + 300² + 20²
    // is about 583.4.
    EXPECT_EQ(Root(pointer).GetComponent<engine::Text>()->GetText(), "583m");
}

TEST_F(ScreenPointerTest, APointerHidesWhenCloseOrBehindAndGoesWithItsObject) {
    struct Case {
        engine::Vec3 at;
        bool shown;
    };
    // One pointer goes through all the cases, so it must also come back after being hidden. The
    // cases at 12 and -12 are equally far away and differ only in being before or behind the
    // camera.
    auto& pointer = Pointer();
    for (const Case& c :
         {Case{{0, 0, 3.9f}, false}, Case{{0, 0, 12}, true}, Case{{0, 0, -12}, false}, Case{{1, 0, 6}, true}}) {
        Target().SetPosition(c.at);
        Frames(1);
        EXPECT_EQ(Root(pointer).ActiveSelf(), c.shown) << c.at.x << " " << c.at.z;
    }
    // A weak handle is needed here: the plain reference would dangle once the pointer is destroyed
    // along with its target, while the handle then reads as false.
    engine::Ref<engine::Object> made(pointer.GetObject());
    world->Destroy(Target());
    Frames(2);
    EXPECT_FALSE(made);
}
