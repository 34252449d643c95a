// The consent step and the analytics file, played on the real game and content.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/play/PlayFixture.h"

namespace {

using engine::Json;
namespace fs = std::filesystem;

using MetaPlayTest = playtest::PlayTest;

TEST_F(MetaPlayTest, ConsentIsAskedOnceAndTheLaunchIsRecordedOnThisMachine) {
    Launch();
    Wait(1);
    ASSERT_TRUE(HasControl("Accept"));
    EXPECT_TRUE(HasControl("Terms of use"));
    EXPECT_TRUE(HasControl("Privacy policy"));
    EXPECT_EQ(Scene(), "Start");  // the start waits for the answer
    Click("Accept");
    Wait(2);
    EXPECT_NE(Scene(), "Start");
    EXPECT_FALSE(HasControl("Accept"));

    Launch();
    Wait(1);
    EXPECT_FALSE(HasControl("Accept"));
    driver.reset();

    std::ifstream in(dataDir / "Analytics.jsonl");
    int launches = 0;
    for (std::string line; std::getline(in, line);) launches += Json::parse(line).value("event", "") == "App Launched";
    EXPECT_EQ(launches, 2);
}

}  // namespace
