// The game played by a seeded monkey on both platforms, and started over damaged save and profile files: no crash,
// no logged error from play, no pose gone non-finite, and never a pause without a way out.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/meta/windows/MetaShowAnimation.h"
#include "tests/play/PlayFixture.h"

namespace {

using engine::Json;
namespace fs = std::filesystem;

class RobustnessPlayTest : public playtest::PlayTest {
protected:
    int NonFinitePoses() {
        int bad = 0;
        driver->World().ForEachObject([&](engine::Object& o) {
            engine::Vec3 p = o.Position();
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) ++bad;
        });
        return bad;
    }
    double TimeScale() { return Ask({{"do", "status"}})["timeScale"].get<double>(); }
    // What a player would reach for to get out of a pause: what closes or goes back, or, in Edit mode frozen, what
    // runs time again.
    static const Json* WayOut(const Json& controls) {
        for (const char* way : {"Resume", "Back", "icon=close", "Close", "No", "Cancel", "Run"})
            for (const Json& c : controls)
                if (c["label"].get<std::string>().find(way) != std::string::npos) return &c;
        return nullptr;
    }
    // A paused game must offer a way out on screen. A window that has just opened takes no press while it fades in,
    // so the screen gets that long to settle before it counts as offering none.
    bool FindsAWayOutOfPause() {
        for (int attempt = 0; attempt < 8 && TimeScale() == 0; ++attempt) {
            Json controls = Ask({{"do", "controls"}})["controls"];
            const Json* pick = WayOut(controls);
            if (!pick) {
                Wait(MetaShowAnimation::Seconds + 0.1);
                controls = Ask({{"do", "controls"}})["controls"];
                pick = WayOut(controls);
            }
            if (!pick) {
                ADD_FAILURE() << "paused with no way out: " << controls.dump();
                return false;
            }
            Ask({{"do", "click"}, {"id", (*pick)["id"]}});
            Wait(0.5);
        }
        return TimeScale() > 0;
    }
};

TEST_F(RobustnessPlayTest, AMonkeyPlaysBothPlatformsWithoutErrorsOrNonFinitePosesOrAStuckPause) {
    struct Round {
        engine::PlatformKind platform;
        uint64_t seed;
    };
    for (Round round : {Round{engine::PlatformKind::Desktop, 3}, Round{engine::PlatformKind::Phone, 11}}) {
        SCOPED_TRACE(round.seed);
        fs::remove_all(dataDir);
        StoreFpsTested();
        Launch({}, round.platform, round.seed);
        Wait(3);
        // Ask fails the test on any error logged during the run.
        Ask({{"do", "monkey"}, {"seconds", 30}});
        EXPECT_EQ(NonFinitePoses(), 0);
        EXPECT_TRUE(FindsAWayOutOfPause());
    }
}

// Each save and profile file of a played map, damaged in a few ways, in turn: the start logs what it refuses and goes
// on to a map.
TEST_F(RobustnessPlayTest, DamagedSaveAndProfileFilesNeverStopTheStart) {
    StoreFpsTested();
    Launch("Yard");
    Wait(1.5);
    Key("Backspace");
    Wait(0.1);
    Click("Save map");
    Wait(0.1);
    driver->End();
    driver.reset();

    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dataDir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    ASSERT_FALSE(files.empty());
    ASSERT_TRUE(fs::exists(dataDir / "Saves" / "Yard"));
    const fs::path pristine = dataDir.string() + "-pristine";
    fs::remove_all(pristine);
    fs::copy(dataDir, pristine, fs::copy_options::recursive);

    std::mt19937 random(5);
    enum Damage { Truncate, FlipBytes, Garbage, Empty };
    // Two kinds of damage to each file, alternating, keep the run short while every kind meets every sort of file.
    for (size_t i = 0; i < files.size(); ++i)
        for (Damage damage : i % 2 == 0 ? std::vector{Truncate, Garbage} : std::vector{FlipBytes, Empty}) {
            const fs::path& file = files[i];
            SCOPED_TRACE(file.filename().string() + " " + std::to_string(damage));
            fs::remove_all(dataDir);
            fs::copy(pristine, dataDir, fs::copy_options::recursive);
            std::string bytes;
            {
                std::ifstream in(file, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), {});
            }
            if (damage == Truncate) bytes.resize(bytes.size() / 2);
            if (damage == FlipBytes)
                for (int i = 0; i < 8 && !bytes.empty(); ++i)
                    bytes[random() % bytes.size()] ^= char(1 << (random() % 8));
            if (damage == Garbage) bytes = std::string(64, '\xff') + "{[\"";
            if (damage == Empty) bytes.clear();
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

            // Refusals are logged; what matters is that the start routing and the map's own restore get through and
            // the game plays on.
            for (const std::string scene : {"", "Yard"}) {
                Launch(scene);
                driver->Handle({{"do", "wait"}, {"seconds", 1.5}});
                Json status = driver->Handle({{"do", "status"}});
                EXPECT_TRUE(status["ok"].get<bool>()) << status.dump();
                EXPECT_NE(status["scene"], "") << status.dump();
                if (!scene.empty()) {
                    EXPECT_EQ(status["scene"], scene);
                }
                driver.reset();
            }
        }
    fs::remove_all(pristine);
}

}  // namespace
