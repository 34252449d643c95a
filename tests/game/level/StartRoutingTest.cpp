// The first run measures the device and later runs go straight to the town; the loading window's tip.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/level/flow/StartRouting.h"
#include "game/level/flow/WindowLoading.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;
using Key = ProfileControllerWrapper::Key;

// Follows the start-up path from the router scene through the loading window to the frame rate
// test and on to the town, and checks the pieces it rests on: the table from frame rate to steps
// and the window's tip. The route is chosen by the FpsTested key in the profile, which is why the
// second pass through Start, with the same profile, takes the short way.
TEST_F(LevelTest, MeasuredFrameRatesPickTheSteps) {
    struct Row {
        int fps, view, res;
    };
    // The rows sit on both sides of each limit: up to 30 gives steps 1 and 0, 31 to 59 gives 3 and
    // 1, and 60 or more gives 4 and 2. A measurement of 0 falls into the lowest group.
    for (Row r : {Row{0, 1, 0}, Row{30, 1, 0}, Row{31, 3, 1}, Row{59, 3, 1}, Row{60, 4, 2}, Row{144, 4, 2}})
        EXPECT_EQ(FpsTestLevelMaster::StepsFor(r.fps), std::make_pair(r.view, r.res)) << r.fps;
}

TEST_F(LevelTest, FirstRunGoesThroughTheFrameRateTestAndLaterRunsStraightToTheTown) {
    Write("Scenes/FpsTest.json", R"({"objects": [{"name": "Test", "components": {"FpsTestLevelMaster": {}}}]})");
    Write("Scenes/Tervansk.json", R"({"objects": [{"name": "Town"}]})");
    Write("Scenes/Start.json", R"({"objects": [{"name": "Router", "components": {"InitializeLevelMaster": {}}}]})");
    Write("Game/Windows/WindowLoading.json",
          R"({"components": {"WindowLoading": {"_tipsList": ["Press Backspace to pause"]}}})");
    ASSERT_TRUE(world->LoadSceneNow("Start"));
    world->FindFirst<InitializeLevelMaster>()->LoadScene();
    Frames(30);
    EXPECT_EQ(world->ActiveScene().Name(), "Start") << "the loading window holds the new scene back for a second";
    // Half a second has passed so far; this makes it one and a half, past the one-second hold.
    Frames(60);
    EXPECT_EQ(world->ActiveScene().Name(), "FpsTest");
    // Eight seconds must cover both the measurement and the next loading window.
    Frames(8 * 60);
    EXPECT_EQ(world->ActiveScene().Name(), "Tervansk");
    EXPECT_TRUE(Profile().GetValue(Key::FpsTested, false));

    ASSERT_TRUE(world->LoadSceneNow("Start"));
    world->FindFirst<InitializeLevelMaster>()->LoadScene();
    Frames(3 * 60);
    EXPECT_EQ(world->ActiveScene().Name(), "Tervansk");
    // The window has to close by itself once the new scene is in.
    EXPECT_FALSE(Manager().GetController<Vexmor::WindowController>()->IsOpen<WindowLoading>());
}

TEST_F(LevelTest, TheLoadingWindowShowsATipAndNoneWhenItHasNoTips) {
    int n = 0;
    for (auto [tips, shown] :
         {std::pair{"[]", ""}, std::pair{R"(["Press E to pick up"])", "TIP: Press E to pick up"}}) {
        // Each round has its own path, so none depends on a file being read again after a change.
        std::string path = "Game/Windows/Loading" + std::to_string(++n);
        Write(path + ".json", std::string(R"({"components": {"WindowLoading": {"_tips": "@Tip", "_tipsList": )") +
                                  tips + R"(}}, "children": [{"name": "Tip", "components": {"Text": {}}}]})");
        engine::Object* o = world->Instantiate(path);
        ASSERT_NE(o, nullptr);
        auto* text = o->Find("Tip")->GetComponent<engine::Text>();
        // Leftover text shows that Clear also writes when the list is empty, instead of leaving
        // the old tip standing.
        text->SetText("old");
        o->GetComponent<WindowLoading>()->Clear();
        EXPECT_EQ(text->GetText(), shown);
        world->DestroyImmediate(*o);
    }
}
