#pragma once
// A real game under the play-test driver, on a data folder of the test's own that is removed afterwards; requests
// are checked to succeed without logged errors.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/scene/World.h"
#include "game/vehicles/ai/AiCarsManager.h"
#include "tools/playtest/PlayDriver.h"

namespace playtest {

class PlayTest : public ::testing::Test {
protected:
    using Json = engine::Json;

    void SetUp() override {
        // The process id keeps two test runs on one machine out of each other's folders.
        dataDir =
            std::filesystem::temp_directory_path() / ("tervansk-play-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override {
        driver.reset();
        std::filesystem::remove_all(dataDir);
    }
    // A fresh start of the game over the same data folder; an empty scene is the game's own first scene.
    void Launch(const std::string& scene = {}, engine::PlatformKind platform = engine::PlatformKind::Desktop,
                uint64_t seed = 1) {
        driver.reset();
        DriverOptions options;
        options.seed = seed;
        options.dataDir = dataDir.string();
        options.scene = scene;
        options.platform = platform;
        driver = std::make_unique<PlayDriver>(options);
        // The town's traffic drives only where a test is about it: elsewhere it would run into what is measured.
        if (!KeepTraffic()) AiCar::AiCarsManager::QuietAll(driver->World());
    }
    virtual bool KeepTraffic() const { return false; }
    Json Ask(const Json& request) {
        Json answer = Json::parse(driver->HandleLine(request.dump()));
        EXPECT_TRUE(answer["ok"].get<bool>()) << request.dump() << " -> " << answer.dump();
        EXPECT_TRUE(answer["errors"].empty()) << answer.dump();
        return answer;
    }
    void Wait(double seconds) { Ask({{"do", "wait"}, {"seconds", seconds}}); }
    void Key(const char* key) { Ask({{"do", "key"}, {"key", key}, {"state", "tap"}}); }
    // Holds Left Shift, which frees the cursor in Play on a desktop as a player does to reach the HUD with the mouse,
    // or lets it go, which locks the cursor for looking again.
    void FreeCursor(bool free) {
        Ask({{"do", "key"}, {"key", "Left Shift"}, {"state", free ? "down" : "up"}});
        Ask({{"do", "wait"}, {"frames", 2}});
    }
    // A picture for looking at, written when TERVANSK_SHOTS names a folder.
    void Shot(const std::string& name) {
        const char* dir = std::getenv("TERVANSK_SHOTS");
        if (dir) Ask({{"do", "shot"}, {"file", std::string(dir) + "/" + name + ".png"}});
    }
    std::string Scene() { return Ask({{"do", "status"}})["scene"].get<std::string>(); }
    bool HasControl(const std::string& label) {
        Json controls = Ask({{"do", "controls"}})["controls"];
        for (const Json& c : controls)
            if (c["label"].get<std::string>() == label) return true;
        return false;
    }
    // Clicks the control whose label is the text, by mouse as a player would.
    void Click(const std::string& label) {
        Json controls = Ask({{"do", "controls"}})["controls"];
        for (const Json& c : controls)
            if (c["label"].get<std::string>() == label) {
                Ask({{"do", "click"}, {"id", c["id"]}});
                return;
            }
        ADD_FAILURE() << "no control '" << label << "' in " << controls.dump();
    }
    // The first component of the type in the running game, inactive objects included, or null.
    template <class T>
    T* One() {
        std::vector<T*> all;
        driver->World().FindAll(all, true);
        return all.empty() ? nullptr : all.front();
    }
    // Marks the device as measured, so that a start goes past the frame-rate test.
    void StoreFpsTested() {
        std::filesystem::create_directories(dataDir / "Saves");
        std::ofstream(dataDir / "Saves" / "FpsTested") << "true";
    }

    std::filesystem::path dataDir;
    std::unique_ptr<PlayDriver> driver;
};

}  // namespace playtest
