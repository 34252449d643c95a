// The rotate and scale gizmo's knobs and the action menu built for each kind of item.
#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/tools/LevelItemSelectionUi.h"
#include "game/tools/LevelRotationController.h"
#include "game/tools/LevelUiController.h"
#include "tests/game/tools/ToolsFixture.h"

using engine::InputEvent;
using engine::Vec2;
using engine::Vec3;

namespace {

// Builds a scene with a gizmo, an action menu and one item of several kinds, then works the gizmo
// by mouse and the menu by direct calls. SetUp must write the prefabs and the changed scene before
// a test calls Open. The gizmo changes the item it was shown for while a knob is held and pauses
// the level meanwhile. The menu takes its item from Init, builds the buttons for it and opens on
// Show, and its "Rotate" button hands the item to the gizmo.
class GizmoMenuTest : public toolstest::ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        // The text sits on a child of the button, which is why Labels searches the button's
        // children for it.
        Write("Game/Prefabs/Ui/Action.json", R"({"components": {"RectTransform": {}, "Image": {}, "UiButton": {}},
            "children": [{"name": "Label", "components": {"RectTransform": {}, "Text": {}}}]})");
        // The flag is what takes "Delete" out of this item's menu; otherwise it is an ordinary
        // item.
        Write(
            "Game/Prefabs/Level/Items/Probs/Fixed.json",
            R"({"components": {"Rigidbody": {}, "BoxCollider": {}, "LevelItem": {"_specialFlags": ["CanNotBeDeleted"]}}})");
        Write("Game/Prefabs/Level/Items/Vehicles/Car.json",
              R"({"components": {"Rigidbody": {}, "BoxCollider": {}, "LevelItemCar": {}}})");
        // It has no flag, so the lack of "Delete" in its menu comes from its class.
        Write("Game/Prefabs/Level/Items/Probs/Spawn.json",
              R"({"components": {"BoxCollider": {}, "LevelPlayerSpawn": {}}})");
        Write("Game/Prefabs/Level/Items/Characters/Man.json",
              R"({"components": {"Rigidbody": {}, "BoxCollider": {}, "LevelItemCharacter": {}}})");
        // A piece of the scene's object list; its last comma joins it to what Scene puts after it.
        // The X knob's axis is positive in both x and y, for the scale check. The extra items
        // stand at z 60 to 90, well away from the crate that the tests press at the centre.
        const char* extra = R"(
            {"name": "Gizmo", "components": {"LevelRotationController": {"_pivot": "@Pivot",
                "_items": ["@Pivot/X", "@Pivot/Y", "@Pivot/Z"]}},
             "children": [{"name": "Pivot", "children": [
                {"name": "X", "position": [1, 0, 0], "components": {"LevelRotationControllerKnob": {"Axis": [1, 1, 0]}}},
                {"name": "Y", "position": [0, 1, 0], "components": {"LevelRotationControllerKnob": {"Axis": [0, 1, 0]}}},
                {"name": "Z", "position": [0, 0, 1], "components": {"LevelRotationControllerKnob": {"Axis": [0, 0, 1]}}}]}]},
            {"name": "Menu", "components": {"LevelItemSelectionUi": {"_actionButtonPrefab": "Game/Prefabs/Ui/Action",
                "_actionContainer": "@/Canvas/Menu/List", "_controller": "@/Tools", "_rotateController": "@/Gizmo",
                "_root": "@/Canvas/Menu", "_buttonShow": "@/Canvas/Open"}}},
            {"name": "Fixed", "base": "Game/Prefabs/Level/Items/Probs/Fixed", "position": [0, 0, 60]},
            {"name": "Car", "base": "Game/Prefabs/Level/Items/Vehicles/Car", "position": [0, 0, 70]},
            {"name": "Spawn", "base": "Game/Prefabs/Level/Items/Probs/Spawn", "position": [0, 0, 80]},
            {"name": "Man", "base": "Game/Prefabs/Level/Items/Characters/Man", "position": [0, 0, 90]},)";
        std::string scene = Scene(extra);
        // The menu's panel and open button live on the canvas.
        const std::string area = R"("ClickHandlerExtended": {}}})";
        // The marker closes the edit area's object, so the menu panel and the open button become
        // its siblings. If the marker is not in the text, find gives npos and replace throws,
        // which stops the set-up at once.
        scene.replace(scene.find(area), area.size(), std::string(area) + R"(,
                {"name": "Menu", "components": {"RectTransform": {}}, "children": [
                    {"name": "List", "components": {"RectTransform": {}}}]},
                {"name": "Open", "components": {"RectTransform": {}}})");
        Write("Scenes/Edit.json", scene);
    }
    LevelRotationController& Gizmo() { return *world->Find("Level/Gizmo")->GetComponent<LevelRotationController>(); }
    LevelRotationControllerKnob& Knob(const char* n) {
        return *world->Find(std::string("Level/Gizmo/Pivot/") + n)->GetComponent<LevelRotationControllerKnob>();
    }
    LevelItemSelectionUi& Menu() { return *world->Find("Level/Menu")->GetComponent<LevelItemSelectionUi>(); }
    // A pause is read from the time scale, so slow motion does not count as one.
    bool Paused() { return world->Time().TimeScale() == 0; }
    // Presses on a knob as the edit input does, then drags the mouse by d.
    void DragKnob(const char* knob, Vec2 d) {
        // The press at the centre fixes the point that the movement is measured from. The knob is
        // then pressed directly, so the drag does not depend on where the knob appears on screen.
        // The button stays down, so Release has to follow.
        MouseTo(Centre);
        Step({InputEvent::MouseButton(0, true, Centre)});
        Knob(knob).PressMouse();
        MouseTo(Centre + d);
    }
    void Release() { Step({InputEvent::MouseButton(0, false, _mouse)}); }
    // Texts in the order of the buttons. Buttons from an earlier build can still be children until
    // the frame ends, so those being destroyed are left out.
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        auto* list = world->Find("Level/Canvas/Menu/List");
        for (int i = 0; i < list->ChildCount(); ++i)
            if (!list->Child(i).IsDestroying())
                out.push_back(list->Child(i).GetComponentInChildren<engine::Text>(true)->GetText());
        return out;
    }
};

TEST_F(GizmoMenuTest, AKnobTurnsTheItemByTheLargerMovementWhileTheLevelIsPaused) {
    Open();
    LevelItem& a = Item("A");
    Gizmo().Show(&a);
    Gizmo().SetMode(LevelRotationController::Rotate);
    // The larger movement, 40, gives 4 degrees, a tenth of a degree for each pixel. The sum of the
    // two would give 7 and the length of the drag 5.
    DragKnob("Y", {30, 40});
    EXPECT_TRUE(Paused());
    // The whole angle and the y angle are both 4, so nothing turned about another axis.
    EXPECT_NEAR(engine::math::Angle(engine::Quat{1, 0, 0, 0}, a.GetObject().Rotation()), 4, 0.01);
    EXPECT_NEAR(a.GetObject().EulerAngles().y, 4, 0.01);
    // Back at the press point the item is as it was at the press.
    MouseTo(Centre);
    EXPECT_NEAR(a.GetObject().EulerAngles().y, 0, 0.01);
    Release();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Gizmo().SelectedKnob(), nullptr);

    // Scale mode: linear and unbounded along the knob's axis; a knob with x and y positive drives x.
    Gizmo().SetMode(LevelRotationController::Scale);
    // A hundredth for each pixel: 1 - 300 x 0.01 = -2. The scale passes through zero without being
    // held there, and y stays at 1 although the knob's axis names it too.
    DragKnob("X", {-300, 0});
    EXPECT_NEAR(a.GetObject().LocalScale().x, -2, 0.001);
    EXPECT_NEAR(a.GetObject().LocalScale().y, 1, 0.001);
    Release();
}

TEST_F(GizmoMenuTest, TheGizmoLeavesAPauseItFoundAndEndsTheOneItMadeWhenHidden) {
    Open();
    // This pause is not the gizmo's, so pressing and releasing a knob must leave it on.
    Master().SetPause(true);
    Gizmo().Show(&Item("A"));
    DragKnob("Z", {10, 0});
    Release();
    EXPECT_TRUE(Paused());
    // Cleared so that the next pause can only come from the knob.
    Master().SetPause(false);

    // Hidden while a knob is held: the level runs again.
    DragKnob("Z", {10, 0});
    ASSERT_TRUE(Paused());
    // No release has come yet, so hiding has to end the pause itself.
    Gizmo().Hide();
    EXPECT_FALSE(Paused());
    Release();

    // Shown again within the half second of the hide: the pivot stays.
    Gizmo().Show(&Item("A"));
    // Longer than the half second, so a hide still waiting from before would be due. The second,
    // short frame gives it a chance to act before the pivot is read.
    world->Frame(0.6f);
    world->Frame(0.1f);
    EXPECT_TRUE(world->Find("Level/Gizmo/Pivot")->ActiveSelf());
    Gizmo().Hide();
    // The same wait with no Show after the Hide: now the pivot does go.
    world->Frame(0.6f);
    world->Frame(0.1f);
    EXPECT_FALSE(world->Find("Level/Gizmo/Pivot")->ActiveSelf());
}

TEST_F(GizmoMenuTest, TheMenuOffersTheActionsOfEachKind) {
    Open();
    for (const char* n : {"Level/Fixed", "Level/Car", "Level/Spawn"}) world->Find(n)->SetActive(true);
    // A character renames itself with a running number.
    std::vector<LevelItemCharacter*> men;
    // Found by type, because its path no longer holds once it has renamed itself.
    world->FindAll(men, true);
    ASSERT_EQ(men.size(), 1u);
    LevelItemCharacter& man = *men[0];
    man.GetObject().SetActive(true);
    struct Case {
        LevelItem* item;
        std::vector<std::string> labels;
    };
    // The labels are compared letter for letter and in order, so a renamed or moved button fails
    // here too.
    const std::vector<Case> cases = {
        {&Item("A"), {"Delete", "Resize", "Rotate"}},
        {&Item("Fixed"), {"Resize", "Rotate"}},
        {&Item("Car"), {"Delete", "Rotate"}},
        {&Item("Spawn"), {"Resize", "Rotate"}},
        {&man, {"KIll", "Set Ai Passive ", "Set Ai Agressive", "Delete", "Resize", "Rotate"}},
    };
    for (const auto& c : cases) {
        Menu().Init(c.item);
        Menu().Show();
        // The buttons of the case before are gone after this step, and the list holds those of the
        // present item.
        Step();
        EXPECT_EQ(Labels(), c.labels) << c.item->GetObject().Name();
    }
    // A dead character has one action fewer, five and not six. The menu is given the item again so
    // that its list is built from the new state.
    man.IsDead = true;
    Menu().Init(&man);
    Menu().Show();
    Step();
    EXPECT_EQ(Labels().size(), 5u);
}

TEST_F(GizmoMenuTest, TheOpeningTapDoesNotCloseTheMenuAndAButtonActsThenCloses) {
    Open();
    Menu().Init(&Item("A"));
    // Init offers the open button; the menu itself stays closed until Show.
    EXPECT_TRUE(world->Find("Level/Canvas/Open")->ActiveSelf());
    Menu().Show();
    // In the same frame as Show this is ignored, or the tap that opened the menu would close it as
    // well. After one step the same call works.
    Menu().Hide();
    EXPECT_TRUE(Menu().IsOpen());
    Step();
    Menu().Hide();
    EXPECT_FALSE(Menu().IsOpen());
    // Closing lets go of the item, so Show does nothing until Init gives the menu one again.
    Menu().Show();
    EXPECT_FALSE(Menu().IsOpen());

    // "Rotate" opens the gizmo on the item in rotate mode and closes the menu.
    Menu().Init(&Item("A"));
    Menu().Show();
    Step();
    auto* list = world->Find("Level/Canvas/Menu/List");
    // "Rotate" is the last label built for a crate, so the last child is its button.
    list->Child(list->ChildCount() - 1).GetComponent<engine::UiButton>()->Click();
    EXPECT_EQ(Gizmo().Item(), &Item("A"));
    EXPECT_EQ(Gizmo().GetMode(), LevelRotationController::Rotate);
    EXPECT_FALSE(Menu().IsOpen());
}

}  // namespace
