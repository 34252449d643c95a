// The map's master: the developer's U key writes a hundred weighted draws to the log; a map's first load is
// reported once per profile.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/InputEvent.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;

TEST_F(LevelTest, ReleasingUWritesAHundredDrawsOfTheThreeWeights) {
    OpenMap();
    std::vector<std::string> draws;
    const int listener = engine::Log::AddListener([&](engine::LogLevel, std::string_view line) {
        if (line.starts_with("drop ")) draws.emplace_back(line.substr(5));
    });
    world->Input().Push(engine::InputEvent::Key("U", true));
    Frames(2);
    EXPECT_TRUE(draws.empty());  // on release, not on press
    world->Input().Push(engine::InputEvent::Key("U", false));
    Frames(2);
    engine::Log::RemoveListener(listener);
    ASSERT_EQ(draws.size(), 100u);
    int rare = 0;
    for (const std::string& d : draws) {
        EXPECT_TRUE(d == "0" || d == "1" || d == "2") << d;
        rare += d == "2";
    }
    EXPECT_LT(rare, 20);  // a weight of 0.05 against 1.75
}

TEST_F(LevelTest, AMapsFirstLoadIsMarkedOncePerProfile) {
    EXPECT_FALSE(Profile().GetValue(ProfileControllerWrapper::Key::AnalyticsFtueFirstMapLoadedEventSent, false));
    OpenMap();
    EXPECT_TRUE(Profile().GetValue(ProfileControllerWrapper::Key::AnalyticsFtueFirstMapLoadedEventSent, false));
}
