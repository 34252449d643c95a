// The play-test driver's protocol, on the real game and content.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "tools/playtest/PlayDriver.h"

namespace {

using engine::Json;

Json Ask(playtest::PlayDriver& d, const std::string& line) { return Json::parse(d.HandleLine(line)); }

TEST(PlayDriver, AnswersEveryLineAndRefusesWhatItCannotDo) {
    playtest::PlayDriver driver({});
    struct Case {
        const char* line;
        bool ok;
        const char* why;  // part of the reason, when refused
    };
    const Case cases[] = {
        {R"({"do":"wait","frames":3})", true, ""},
        {R"({"do":"wait","seconds":0.1})", true, ""},
        {R"({"do":"key","key":"W","state":"tap"})", true, ""},
        {R"({"do":"mouse","at":[10,20],"button":0,"state":"tap"})", true, ""},
        {R"({"do":"mouse","wheel":1})", true, ""},
        {R"({"do":"touch","finger":1,"state":"down","at":[5,5]})", true, ""},
        {R"({"do":"status"})", true, ""},
        {"not json", false, "request"},
        {R"([1,2])", false, "JSON object"},
        {R"({"do":"fly"})", false, "no request"},
        {R"({"do":"key","key":"W","state":"sideways"})", false, "state"},
        {R"({"do":"wait","frames":-1})", false, "frames"},
        {R"({"do":"find","type":"NoSuchType"})", false, "NoSuchType"},
        {R"({"do":"get","id":12345678901,"type":"Component"})", false, "gone"},
        {R"({"do":"mouse"})", false, "mouse request"},
    };
    for (const Case& c : cases) {
        Json answer = Ask(driver, c.line);
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(answer.contains("errors"));
        EXPECT_EQ(answer["ok"].get<bool>(), c.ok);
        if (!c.ok) {
            EXPECT_NE(answer["why"].get<std::string>().find(c.why), std::string::npos) << answer.dump();
        }
    }
}

TEST(PlayDriver, WaitReportsFrameCostsAndStatusCountsFrames) {
    playtest::PlayDriver driver({});
    Json before = Ask(driver, R"({"do":"status"})");
    Json wait = Ask(driver, R"({"do":"wait","frames":10})");
    ASSERT_TRUE(wait["ok"].get<bool>());
    EXPECT_TRUE(wait["frameMs"].contains("median"));
    EXPECT_TRUE(wait["frameMs"].contains("p99"));
    Json after = Ask(driver, R"({"do":"status"})");
    EXPECT_EQ(after["frame"].get<int64_t>() - before["frame"].get<int64_t>(), 10);
    EXPECT_EQ(after["scene"], "Start");
}

TEST(PlayDriver, LoggedErrorsReachTheNextAnswerOnce) {
    playtest::PlayDriver driver({});
    engine::Log::Error("something broke");
    Json first = Ask(driver, R"({"do":"status"})");
    ASSERT_EQ(first["errors"].size(), 1u);
    EXPECT_EQ(first["errors"][0], "something broke");
    EXPECT_TRUE(Ask(driver, R"({"do":"status"})")["errors"].empty());
    EXPECT_GE(driver.ErrorCount(), 1);
}

TEST(PlayDriver, KeysReachTheGameAsTheWindowsWould) {
    playtest::PlayDriver driver({});
    Ask(driver, R"({"do":"key","key":"W","state":"down"})");
    Ask(driver, R"({"do":"wait","frames":1})");
    EXPECT_TRUE(driver.World().Input().GetKey("W"));
    Ask(driver, R"({"do":"key","key":"W","state":"up"})");
    Ask(driver, R"({"do":"wait","frames":1})");
    EXPECT_FALSE(driver.World().Input().GetKey("W"));
}

TEST(PlayDriver, OneSeedAndOneInputGiveOneHash) {
    auto run = [] {
        playtest::DriverOptions options;
        options.seed = 7;
        playtest::PlayDriver driver(options);
        Ask(driver, R"({"do":"monkey","seconds":3})");
        return Ask(driver, R"({"do":"status"})")["hash"].get<std::string>();
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
