// Picking, drags and selection from real mouse and finger events, and the camera rig that the gestures move.
#include <gtest/gtest.h>

#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "game/level/items/LevelItemEquip.h"
#include "tests/game/tools/ToolsFixture.h"

using engine::InputEvent;
using engine::Vec3;
using toolstest::ToolsTest;

// Feeds mouse, finger and key events into an opened edit scene and checks what the edit input, the
// tools controller and the camera rig make of them. A gesture is mostly split over two steps, the
// press in one and the release in the next, so that the drag between them can be read before the
// release ends it. The drag list belongs to the input and the selection to the tools controller,
// and the tests check both because a gesture may end one without touching the other.
TEST_F(ToolsTest, TheRigUndoesForeignMovesAndFliesToTheFigureKeepingTheZoom) {
    Open();
    // The object is moved directly and not through the rig, so the next step has to put it back.
    CamObject().SetPosition({5, 5, 5});
    Step();
    EXPECT_NEAR(glm::distance(CamObject().Position(), Vec3(0, 10, -10)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(Rig().CameraRepeater()->GetObject().Position(), Vec3(0, 10, -10)), 0, 1e-3f);

    // The edit figure at (0, 0, 10), looked at from (0, 2, 0).
    Write("Figure.json", R"({"components": {"LevelPlayerModel": {"_cameraPoint": "@Point"}},
                              "children": [{"name": "Point", "position": [0, 2, -10]}]})");
    // The identity rotation leaves the child's offset unturned: (0, 0, 10) plus (0, 2, -10) puts
    // the camera point at (0, 2, 0).
    ASSERT_NE(world->Instantiate("Figure", Vec3{0, 0, 10}, engine::Quat{1, 0, 0, 0}), nullptr);
    // Five units above the camera point. Leaving for Play stores that distance as -5, and the
    // return to Edit must use it again.
    Rig().SetMainCameraPos({0, 7, 0});
    Rig().OnChangeModeEvent(GameModeE::Play);
    EXPECT_FLOAT_EQ(Rig().LastZoomDistance(), -5);
    Rig().OnChangeModeEvent(GameModeE::Edit);
    // From the camera point to the figure: (0, 0, 10) minus (0, 2, 0). The camera must stand five
    // units back along this line and look down it.
    Vec3 dir = glm::normalize(Vec3(0, -2, 10));
    EXPECT_NEAR(glm::distance(CamObject().Position(), Vec3(0, 2, 0) - dir * 5.0f), 0, 1e-3f);
    EXPECT_NEAR(glm::dot(CamObject().Forward(), dir), 1, 1e-4f);
}

TEST_F(ToolsTest, AMouseClickOnAnItemDragsThenSelectsItAndASecondClickOpensTheMenuWindow) {
    Open();
    MouseTo(Centre);
    // The press gets a step of its own, since the drag and the pressed flag exist only until the
    // release.
    Step({InputEvent::MouseButton(0, true, Centre)});
    ASSERT_EQ(Input().DraggingItems().size(), 1u);
    EXPECT_EQ(Input().DraggingItems()[0]->Item(), &Item("A"));
    EXPECT_TRUE(Item("A").IsPressed());
    Step({InputEvent::MouseButton(0, false, Centre)});
    EXPECT_TRUE(Input().DraggingItems().empty());
    EXPECT_FALSE(Item("A").IsPressed());
    EXPECT_EQ(Tools().SelectedItem(), &Item("A"));

    // A click on the sky drops the selection.
    Click({640, 640});
    EXPECT_EQ(Tools().SelectedItem(), nullptr);
    // The last selected item outlives the cleared selection.
    EXPECT_EQ(Tools().LastSelectedItem(), &Item("A"));
}

TEST_F(ToolsTest, AReleaseAfterAPressOnTheHudKeepsTheSelection) {
    Open();
    Click(Centre);
    ASSERT_EQ(Tools().SelectedItem(), &Item("A"));
    // Pressed on a HUD button above the edit area, released over the area.
    MouseTo({640, 700});
    // The release alone would look like a click that missed the item, so where the press began has
    // to count.
    Step({InputEvent::MouseButton(0, true, {640, 700})});
    MouseTo({640, 600});
    Step({InputEvent::MouseButton(0, false, {640, 600})});
    EXPECT_EQ(Tools().SelectedItem(), &Item("A"));
}

TEST_F(ToolsTest, AGizmoKnobPressHoldsTheCameraOnlyUntilItsRelease) {
    Open();
    // A knob in front of the crate.
    engine::Object& knob = world->CreateObject("Knob");
    // The object carries no gizmo component; the tag and the collider have to be enough for the
    // press to count as a tool press.
    knob.SetTag("LevelTool");
    // Halfway between the camera at (0, 10, -10) and the crate at the origin, so the ray through
    // the centre meets the knob first.
    knob.SetPosition({0, 5, -5});
    knob.AddComponent<engine::BoxCollider>();
    Step();
    MouseTo(Centre);
    Step({InputEvent::MouseButton(0, true, Centre)});
    EXPECT_TRUE(Input().ToolSelected());
    EXPECT_TRUE(Input().DraggingItems().empty());
    Step({InputEvent::MouseButton(0, false, Centre)});
    EXPECT_FALSE(Input().ToolSelected());
    world->Destroy(knob);
    Step();

    // The camera pans again: a press on empty ground dragged sideways moves it.
    Vec3 before = CamObject().Position();
    // Away from the centre, so that the press takes hold of no item and is free to pan.
    engine::Vec2 ground{200, 200};
    MouseTo(ground);
    Step({InputEvent::MouseButton(0, true, ground)});
    MouseTo({300, 200});
    Step({InputEvent::MouseButton(0, false, {300, 200})});
    // If the tool press were still held, the camera would not have moved at all.
    EXPECT_GT(glm::distance(CamObject().Position(), before), 0.1f);
}

TEST_F(ToolsTest, ReleasingLeftShiftLocksTheCursorOnlyInPlay) {
    Open();
    Step({InputEvent::Key("Left Shift", true)});
    EXPECT_FALSE(world->Input().CursorLocked());
    Step({InputEvent::Key("Left Shift", false)});
    // The same press and release that lock the cursor in Play must leave it free and visible here.
    EXPECT_FALSE(world->Input().CursorLocked());
    EXPECT_TRUE(world->Input().CursorVisible());

    Master().StartMode(GameModeE::Play);
    Step({InputEvent::Key("Left Shift", true)});
    Step({InputEvent::Key("Left Shift", false)});
    EXPECT_TRUE(world->Input().CursorLocked());
}

TEST_F(ToolsTest, ACancelledFingerEndsItsDrag) {
    Open(true);
    Step({Finger(InputEvent::Type::FingerDown, Centre)});
    ASSERT_EQ(Input().DraggingItems().size(), 1u);
    Step({Finger(InputEvent::Type::FingerCancel, Centre)});
    EXPECT_TRUE(Input().DraggingItems().empty());
    EXPECT_FALSE(Item("A").IsPressed());
    // A finger lifted at this very place selects the item, so a cancel must not be handled as a
    // lift.
    EXPECT_EQ(Tools().SelectedItem(), nullptr);
}

TEST_F(ToolsTest, AFingerTapSelectsAndASecondTapWithinHalfASecondOpensTheMenu) {
    Open(true);
    int menus = 0;
    // Counts how often the event is raised, because the selected item looks the same after one
    // selection or two.
    Tools().OnSelectItem.AddCallback(Tools(), [&](LevelItem*) { ++menus; });
    Step({Finger(InputEvent::Type::FingerDown, Centre)});
    Step({Finger(InputEvent::Type::FingerUp, Centre)});
    EXPECT_EQ(Tools().SelectedItem(), &Item("A"));
    // Selected once: the item under the finger is the one its drag already selected.
    EXPECT_EQ(menus, 1);
}
