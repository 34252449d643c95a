// The consent step and the analytics file, played on the real game and content.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/play/PlayFixture.h"

namespace {

using engine::Json;
namespace fs = std::filesystem;

class MetaPlayTest : public playtest::PlayFixture {
protected:
    std::string Scene() { return Ask({{"do", "status"}})["scene"].get<std::string>(); }
    bool HasControl(const std::string& label) {
        Json controls = Ask({{"do", "controls"}})["controls"];
        for (const Json& c : controls)
            if (c["label"].get<std::string>() == label) return true;
        return false;
    }
    void Click(const std::string& label) {
        Json controls = Ask({{"do", "controls"}})["controls"];
        for (const Json& c : controls)
            if (c["label"].get<std::string>() == label) {
                Ask({{"do", "click"}, {"id", c["id"]}});
                return;
            }
        ADD_FAILURE() << "no control '" << label << "'";
    }
};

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
