// The edit tutorial pays a ticket per gesture in order, once per profile.
#include <gtest/gtest.h>

#include "game/level/tutorial/LevelTutorialController.h"
#include "game/tools/LevelInputControl.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;

namespace {
// Raises the input control's gesture events by hand and watches the ticket balance and the step
// stored in the profile. Open can be called twice in a test: the scene is loaded afresh while the
// profile stays, as when a player returns to the editor. Input looks the control up on each call,
// so it finds the one in the current scene.
class TutorialTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        Write("Scenes/Tutor.json",
              R"({"objects": [{"name": "Level", "components": {"LevelMasterWrapper": {}}, "children": [
            {"name": "Input", "components": {"LevelInputControl": {}}},
            {"name": "Tutorial", "components": {"LevelTutorialController": {"_root": "@Overlay", "_hand": "@Overlay/Hand"}},
             "children": [{"name": "Overlay", "active": false, "children": [{"name": "Hand"}]}]}]}]})");
    }
    void Open() {
        ASSERT_TRUE(world->LoadSceneNow("Tutor"));
        Frames(3);
    }
    LevelInputControl& Input() { return *world->FindFirst<LevelInputControl>(); }
};
}  // namespace

TEST_F(TutorialTest, GesturesPayOneTicketEachInOrderAndTheTutorialRunsOncePerProfile) {
    Open();
    auto* tutorial = world->FindFirst<LevelTutorialController>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(world->Find("Level/Tutorial/Overlay")->ActiveSelf());
    // The order is move, rotate, zoom, so a zoom at the start pays nothing.
    Input().OnZoomEvent.Invoke();
    EXPECT_EQ(Profile().GetAdsCurrency(), 0);
    Input().OnMoveEvent.Invoke();
    // The repeated move pays nothing more: one ticket and step 1.
    Input().OnMoveEvent.Invoke();
    EXPECT_EQ(Profile().GetAdsCurrency(), 1);
    EXPECT_EQ(Profile().TutorialStep(), 1);
    Input().OnRotateEvent.Invoke();  // within a second of the pan
    EXPECT_EQ(Profile().GetAdsCurrency(), 1);
    // Waits out the pause after a paid gesture, so the same rotation that was ignored above now
    // counts.
    Frames(3 * 60);
    Input().OnRotateEvent.Invoke();
    Frames(3 * 60);
    Input().OnZoomEvent.Invoke();
    EXPECT_EQ(Profile().GetAdsCurrency(), 3);
    EXPECT_TRUE(tutorial->IsCompleted());

    Open();
    // With the tutorial finished in this profile, the controller is not left in the scene, and a
    // further move pays nothing.
    EXPECT_EQ(world->FindFirst<LevelTutorialController>(), nullptr);
    Input().OnMoveEvent.Invoke();
    EXPECT_EQ(Profile().GetAdsCurrency(), 3);
}
