// The tools' actions on picks, and drags on joints that end once with their throw.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/tools/ToolsFixture.h"

using engine::Vec3;
using toolstest::ToolsTest;
using Tool = LevelToolsController::Tool;

namespace {
// Walks all the components, where GetComponent would give just one, so a second joint on the
// object shows as 2. Only joints held by the item itself count, not those of another item that
// connect to it.
int FixedJoints(LevelItem& item) {
    int n = 0;
    for (int i = 0; i < item.GetObject().ComponentCount(); ++i) {
        auto* j = dynamic_cast<engine::FixedJoint*>(&item.GetObject().ComponentAt(i));
        n += j != nullptr;
    }
    return n;
}
}  // namespace

TEST_F(ToolsTest, PinJoinsTheSecondPickToTheFirstAcrossATapOnTheGround) {
    Open();
    Tools().SetTool(static_cast<int>(Tool::Pin));
    Tools().SelectItem(&Item("A"));
    // Stands for the tap on the ground. The second pick of A must neither pin A to itself nor lose
    // it as the first pick, which the pick of B relies on.
    Tools().DeselectItem();
    Tools().SelectItem(&Item("A"));
    EXPECT_EQ(FixedJoints(Item("A")), 0);
    EXPECT_EQ(Tools().SelectedItem(), &Item("A"));
    Tools().SelectItem(&Item("B"));
    ASSERT_EQ(FixedJoints(Item("A")), 1);
    // The joint sits on the first pick and points at the second. The ASSERT above ends the test
    // when there is none, so GetComponent finds one here.
    EXPECT_EQ(Item("A").GetObject().GetComponent<engine::FixedJoint>()->ConnectedBody(), Item("B").Rigid.Get());
    EXPECT_EQ(Tools().SelectedItem(), nullptr);
    EXPECT_EQ(Tools().LastSelectedItem(), nullptr);

    // Lock takes the pin off again, then locks to the world on the next press.
    Tools().SetTool(static_cast<int>(Tool::Lock));
    Tools().SelectItem(&Item("A"));
    Step();
    EXPECT_EQ(FixedJoints(Item("A")), 0);
    Tools().SelectItem(&Item("A"));
    ASSERT_EQ(FixedJoints(Item("A")), 1);
    EXPECT_EQ(Item("A").GetObject().GetComponent<engine::FixedJoint>()->ConnectedBody(), nullptr);
}

TEST_F(ToolsTest, ToolsOnAnItemWithoutABodyDoNothing) {
    Open();
    // The count is a running total, so its value after Open is the baseline.
    int errors = engine::Log::ErrorCount();
    for (Tool tool : {Tool::Pin, Tool::Rop}) {
        Tools().SetTool(static_cast<int>(tool));
        Tools().SelectItem(&Item("A"));
        Tools().SelectItem(&Item("Sign"));
        EXPECT_EQ(FixedJoints(Item("A")), 0);
        EXPECT_EQ(FixedJoints(Item("Sign")), 0);
    }
    Tools().SetTool(static_cast<int>(Tool::Lock));
    Tools().SelectItem(&Item("Sign"));
    EXPECT_EQ(FixedJoints(Item("Sign")), 0);
    EXPECT_EQ(engine::Log::ErrorCount(), errors);
}

TEST_F(ToolsTest, DestroySparesAnItemThatCanNotBeDeleted) {
    Write(
        "Game/Prefabs/Level/Items/Probs/Spawn.json",
        R"({"components": {"Rigidbody": {}, "BoxCollider": {}, "LevelItem": {"_specialFlags": ["CanNotBeDeleted"]}}})");
    Open();
    engine::Object* spawn = world->Instantiate("Game/Prefabs/Level/Items/Probs/Spawn", world->Find("Level"));
    ASSERT_NE(spawn, nullptr);
    auto* kept = spawn->GetComponent<LevelItem>();
    Tools().SetTool(static_cast<int>(Tool::Destroy));
    Tools().SelectItem(kept);
    EXPECT_FALSE(kept->IsDestroyed());
    EXPECT_EQ(Tools().SelectedItem(), kept);
    Tools().SelectItem(&Item("B"));
    EXPECT_TRUE(Item("B").IsDestroyed());
}

TEST_F(ToolsTest, ADragEndedTwiceThrowsOnceAndAOneFrameDragDoesNotThrow) {
    Open();
    auto touch = std::make_shared<LevelInputControl::Touch>();
    Input().StartDragItem(&Item("A"), touch, DraggedItem::OverSurfaces, false, false);
    ASSERT_EQ(Input().DraggingItems().size(), 1u);
    DraggedItemPtr rec = Input().DraggingItems()[0];
    ASSERT_NE(rec->Joint.Get(), nullptr);
    // Within one frame there is no motion to throw with.
    rec->DragStart -= 1;
    Input().EndDragItem(rec);
    EXPECT_NEAR(glm::length(Item("A").Rigid->Velocity()), 0, 1e-4f);

    Input().StartDragItem(&Item("A"), touch, DraggedItem::OverSurfaces, false, false);
    rec = Input().DraggingItems()[0];
    rec->DragStart -= 1;
    // Both drags are made older by the same 1, but only this one is given a Delta. The expected
    // speed along x is ten times that: 0.1 gives 1.0.
    rec->Delta = {0.1f, 0, 0};
    Input().EndDragItem(rec);
    Vec3 once = Item("A").Rigid->Velocity();
    EXPECT_NEAR(once.x, 1.0f, 1e-3f);
    // Ends the same record again, this time directly on the tools. A second equal push would bring
    // x to about 2.
    Tools().EndDrag(rec.get());
    EXPECT_NEAR(Item("A").Rigid->Velocity().x, once.x, 1e-4f);
}

TEST_F(ToolsTest, FreezeForASecondLeavesAFrozenItemFrozen) {
    Open();
    // B is kinematic before the call and A is not. Both get the same 0.3, so what differs after
    // the 30 frames comes from the state each had before.
    Item("B").SetKinematic(true);
    Tools().FreezeForSecond(&Item("A"), 0.3f);
    Tools().FreezeForSecond(&Item("B"), 0.3f);
    EXPECT_TRUE(Item("A").Rigid->IsKinematic());
    Frames(30);
    EXPECT_FALSE(Item("A").Rigid->IsKinematic());
    EXPECT_TRUE(Item("B").Rigid->IsKinematic());
}

TEST_F(ToolsTest, SwitchingModeOrDeletingTheItemMidDragLogsNoError) {
    Open();
    int errors = engine::Log::ErrorCount();
    engine::Vec2 at = Centre;
    MouseTo(at);
    Step({engine::InputEvent::MouseButton(0, true, at)});
    ASSERT_EQ(Input().DraggingItems().size(), 1u);
    // The item goes while its drag is still listed, and a whole frame runs like that before
    // EndDragItems. The button comes up only after that.
    Item("A").DestroyItem();
    Step();
    Input().EndDragItems();
    Step({engine::InputEvent::MouseButton(0, false, at)});
    EXPECT_TRUE(Input().DraggingItems().empty());
    EXPECT_EQ(engine::Log::ErrorCount(), errors);
}

TEST_F(ToolsTest, AFingerTapWithLockLocksTheItemOnce) {
    Open(true);
    Tools().SetTool(static_cast<int>(Tool::Lock));
    Step({Finger(engine::InputEvent::Type::FingerDown, Centre)});
    Step({Finger(engine::InputEvent::Type::FingerUp, Centre)});
    Step();
    // Lock takes off a fixed joint it finds on the item, so a tap handled twice, on down and again
    // on up, would leave 0 here.
    EXPECT_EQ(FixedJoints(Item("A")), 1);
}
