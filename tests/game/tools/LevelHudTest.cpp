// The mode switch by its key, the freeze button's place, screenshots and the floating numbers.
#include <fstream>

#include <gtest/gtest.h>

#include "game/tools/LevelSlowMoButton.h"
#include "game/tools/LevelUiController.h"
#include "game/tools/Screenshots.h"
#include "tests/game/tools/ToolsFixture.h"

using engine::InputEvent;
using toolstest::ToolsTest;

namespace {
// Runs the level with its HUD and checks how keys, modes and time act on one another. OpenHud
// leaves the level in Play, and the tests go on from there by pressing keys or calling the HUD and
// the level master. Pause, slow motion and the mode are shared state on the master, so several
// tests set one of them first and check that another action respects it. Durations are counted in
// steps, sixty to the second, with a few to spare.
class HudTest : public ToolsTest {
protected:
    void OpenHud(bool phone = false) {
        Open(phone, "Hud");
        Frames(3);
    }
    LevelUiController& Hud() { return *world->Find("Level/Hud")->GetComponent<LevelUiController>(); }
    // Press and release go in separate steps, so that the key is down for one step.
    void Key(const char* key) {
        Step({InputEvent::Key(key, true)});
        Step({InputEvent::Key(key, false)});
    }
    bool Active(const char* path) { return world->Find(std::string("Level/Hud/Root/") + path)->ActiveSelf(); }
};
}  // namespace

TEST_F(HudTest, AMapStartsInPlayAndEscapeAlternatesTheModes) {
    OpenHud();
    EXPECT_EQ(Master().GameMode, GameModeE::Play);
    EXPECT_TRUE(Master().IsAiEnable);
    EXPECT_FALSE(Input().IsActivate());
    EXPECT_TRUE(Active("Play"));
    EXPECT_FALSE(Active("Edit"));

    Master().SetTimeSlow(false);
    Key("Escape");
    EXPECT_EQ(Master().GameMode, GameModeE::Edit);
    // The first Edit click is reported once per profile.
    EXPECT_TRUE(Profile().GetValue(ProfileControllerWrapper::Key::AnalyticsFtueFirstClickEditEventSent, false));
    EXPECT_TRUE(Input().IsActivate());
    // Edit runs at the ordinary speed: no slow motion, and a time scale of exactly 1.
    EXPECT_FALSE(Master().IsSlowMo);
    EXPECT_FLOAT_EQ(world->Time().TimeScale(), 1);
    EXPECT_TRUE(Active("Edit/Freeze"));
    EXPECT_FALSE(world->Input().CursorLocked());

    // A drag in progress ends with the switch to Play.
    for (const char* n : {"Level/A", "Level/B"}) world->Find(n)->SetActive(true);
    // Above and behind the origin, looking down at it, so that the centre of the screen lies on
    // crate A.
    Rig().SetMainCameraPos({0, 10, -10});
    Rig().SetRotateMainCamera(engine::math::LookRotation(engine::Vec3{0, -10, 10}, engine::math::Up));
    MouseTo(Centre);
    Step({InputEvent::MouseButton(0, true, Centre)});
    ASSERT_EQ(Input().DraggingItems().size(), 1u);
    // No release is sent, so the switch itself has to empty the drag list and clear the item's
    // pressed flag.
    Key("Escape");
    EXPECT_EQ(Master().GameMode, GameModeE::Play);
    EXPECT_TRUE(Input().DraggingItems().empty());
    EXPECT_FALSE(Item("A").IsPressed());
    EXPECT_TRUE(world->Input().CursorLocked());
}

// Works on the folder alone and needs no open scene. Asked for 7, it passes the taken 7 and 8 and
// gives 9. Asked for 99998, which is taken, it goes round to 0 and does not use 99999. A free
// number such as 3 is kept as it is.
TEST_F(HudTest, AScreenshotNeverTakesAnEarlierOnesName) {
    auto folder = root / "shots";
    std::filesystem::create_directories(folder);
    for (const char* n : {"7.jpg", "8.jpg", "99998.jpg"}) std::ofstream(folder / n) << "x";
    EXPECT_EQ(tools::ScreenshotPath(folder, 7).filename(), "9.jpg");
    EXPECT_EQ(tools::ScreenshotPath(folder, 99998).filename(), "0.jpg");
    EXPECT_EQ(tools::ScreenshotPath(folder, 3).filename(), "3.jpg");
}

TEST_F(HudTest, ACleanScreenshotGivesTheHudBackInAFrozenLevel) {
    OpenHud();
    Key("Escape");
    // The freeze stops the level's time, so the wait that brings the HUD back must not depend on
    // it.
    Hud().OnClickFreeze();
    ASSERT_TRUE(Master().IsPause());
    Key("T");
    EXPECT_FALSE(world->Find("Level/Hud/Root")->ActiveSelf());
    // A little over two seconds.
    Steps(60 * 2 + 10);
    EXPECT_TRUE(world->Find("Level/Hud/Root")->ActiveSelf());
}

// A scene without the map's HUD takes screenshots by the same keys; a clean one hides what the carrier holds.
TEST_F(HudTest, ScreenshotKeysWorkWithoutTheHud) {
    OpenHud();
    engine::Object& splash = world->CreateObject("Splash");
    engine::Object& title = world->CreateObject("Title", &splash);
    // The keys sit on the parent, and its child is what gets switched off, so the carrier stays
    // active to bring it back.
    splash.AddComponent<ScreenshotKeys>();
    Key("T");
    EXPECT_FALSE(title.ActiveSelf());
    Steps(60 * 2 + 10);
    EXPECT_TRUE(title.ActiveSelf());
}

TEST_F(HudTest, FloatingNumbersSkipZeroKeepTenAndAReusedOneIsNotTakenBack) {
    OpenHud();
    Hud().FireBattleText({0, 0, 0}, "0", false, 0);
    EXPECT_TRUE(Hud().BattleTexts().empty());
    // Eleven numbers for ten places: one has to be taken back before its time.
    for (int i = 0; i < 11; ++i) Hud().FireBattleText({0, 0, 0}, std::to_string(i + 1), false, 0);
    EXPECT_EQ(Hud().BattleTexts().size(), 10u);
    // The number returned early is reused at once; its first life's move must not return it again.
    Steps(40);
    Hud().FireBattleText({0, 0, 0}, "12", false, 0.5f);
    engine::Object* reused = Hud().BattleTexts().back().Get();
    ASSERT_NE(reused, nullptr);
    // Long enough for the early number's first life to have run out. If the end of that life still
    // acted, it would switch off the object now showing "12".
    Steps(40);
    EXPECT_TRUE(reused->ActiveSelf());
    // The ten others have gone by now, so the reused object is the only one left.
    ASSERT_EQ(Hud().BattleTexts().size(), 1u);
    EXPECT_EQ(Hud().BattleTexts().back().Get(), reused);
}

TEST_F(HudTest, SlowMotionRunsOnItsMeterThenRecoversFull) {
    OpenHud();
    auto& slow = *world->Find("Level/Hud/Root/Play/SlowMo")->GetComponent<LevelSlowMoButton>();
    Key("Q");
    ASSERT_TRUE(slow.IsUsing());
    EXPECT_TRUE(Master().IsSlowMo);
    EXPECT_TRUE(Profile().GetValue(ProfileControllerWrapper::Key::AnalyticsFtueFirstSlowMoEventSent, false));
    // The meter lasts thirty seconds; the five extra steps carry it past empty.
    Steps(60 * 30 + 5);
    EXPECT_FALSE(slow.IsUsing());
    EXPECT_TRUE(slow.CoolDown());
    EXPECT_FALSE(Master().IsSlowMo);
    // A use during recovery is refused.
    Key("Q");
    EXPECT_FALSE(slow.IsUsing());
    // Recovery takes five seconds, and half a second more is allowed before the meter must be
    // full.
    Steps(60 * 5 + 30);
    EXPECT_FALSE(slow.CoolDown());
    EXPECT_FLOAT_EQ(slow.Fill(), 1);
}

TEST_F(HudTest, QInAPauseAndEnteringEditLeaveTheTimeScaleAlone) {
    OpenHud();
    auto& slow = *world->Find("Level/Hud/Root/Play/SlowMo")->GetComponent<LevelSlowMoButton>();
    // The pause comes first, so the key must be refused and not remembered for later.
    Master().SetPause(true);
    Key("Q");
    EXPECT_FALSE(slow.IsUsing());
    EXPECT_FALSE(Master().IsSlowMo);
    Master().SetPause(false);

    Key("Q");
    ASSERT_TRUE(slow.IsUsing());
    // Going to Edit ends a use in progress. The button's own active flag goes off, not just that
    // of the panel above it.
    Key("Escape");
    EXPECT_FALSE(slow.IsUsing());
    EXPECT_FALSE(Master().IsSlowMo);
    EXPECT_FALSE(slow.GetObject().ActiveSelf());
}
