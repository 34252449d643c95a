#pragma once
// A play test's game under remote control: a data folder of its own, launched again as often as the test needs,
// and requests that fail the test when they are refused or an error is logged.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tools/playtest/PlayDriver.h"

namespace playtest {

class PlayFixture : public ::testing::Test {
protected:
    using Json = engine::Json;
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() /
                  ("tervansk-play-" + std::string(test->test_suite_name()) + "-" + test->name());
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override {
        driver.reset();
        std::filesystem::remove_all(dataDir);
    }
    // A new run of the game on the same data folder.
    void Launch(DriverOptions options = {}) {
        driver.reset();
        options.dataDir = dataDir.string();
        driver = std::make_unique<PlayDriver>(options);
    }
    Json Ask(const Json& request) {
        Json answer = Json::parse(driver->HandleLine(request.dump()));
        EXPECT_TRUE(answer["ok"].get<bool>()) << request.dump() << " -> " << answer.dump();
        EXPECT_TRUE(answer["errors"].empty()) << answer.dump();
        return answer;
    }
    void Wait(double seconds) { Ask({{"do", "wait"}, {"seconds", seconds}}); }

    std::filesystem::path dataDir;
    std::unique_ptr<PlayDriver> driver;
};

}  // namespace playtest
