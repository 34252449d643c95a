// The game played by a seeded monkey on both platforms, and started over damaged save and profile files: no crash,
// no logged error from play, no pose gone non-finite, and never a pause without a way out.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/saving/UniqueID.h"
#include "game/meta/windows/MetaShowAnimation.h"
#include "game/vehicles/parts/CavityForDetail.h"
#include "game/vehicles/parts/LevelItemReconstructionCar.h"
#include "game/vehicles/parts/SeparateDetail.h"
#include "tests/play/PlayFixture.h"
#include "tools/playtest/QuietTown.h"

namespace {

using engine::Json;
namespace fs = std::filesystem;

class RobustnessPlayTest : public playtest::PlayTest {
protected:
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
        // Where the monkey begins: on foot in the game's first scene, at the wheel or in a chase in the town.
        const char* start;
    };
    for (Round round :
         {Round{engine::PlatformKind::Desktop, 3, ""}, Round{engine::PlatformKind::Phone, 11, ""},
          Round{engine::PlatformKind::Desktop, 5, "car"}, Round{engine::PlatformKind::Phone, 7, "chase"}}) {
        SCOPED_TRACE(std::to_string(round.seed) + " " + round.start);
        fs::remove_all(dataDir);
        StoreFpsTested();
        Launch(*round.start ? "Tervansk" : "", round.platform, round.seed);
        Wait(3);
        Json monkey = {{"do", "monkey"}, {"seconds", 30}};
        if (*round.start) monkey["start"] = round.start;
        // Ask fails the test on any error logged during the run.
        const Json played = Ask(monkey);
        EXPECT_EQ(played["nonFinite"], 0);
        // It began at the wheel; where the random input takes it from there is its own.
        if (*round.start) {
            EXPECT_GT(played["secondsDriven"].get<double>(), 0);
        }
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

// One record of a saved town, damaged in turn: the player's car, the roadster with its parts, a part on the street,
// the inventory. The start logs what it skips and brings back the rest of the save.
class DamagedRecordsTest : public RobustnessPlayTest {
protected:
    struct Kept {
        engine::Vec3 crate{0}, hatchback{0}, part{0};
        int fitted = 0;
    };
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> all;
        driver->World().FindAll(all, true);
        return all;
    }
    engine::Object* ByUniqueId(const std::string& id) {
        for (UniqueID* u : All<UniqueID>())
            if (u->ID() == id && !u->GetObject().IsDestroying()) return &u->GetObject();
        return nullptr;
    }
    bool HoldsPistol() {
        auto* inventory = One<LevelInventoryController>();
        for (int i = 0; inventory && i < LevelInventoryController::SlotCount; ++i)
            if (LevelInventoryElement* e = inventory->GetInventoryElement(i))
                if (LevelItemEquip* item = e->Item.Get(); item && item->Data() && item->Data()->Id() == "Pistol")
                    return true;
        return false;
    }
    int Fitted() {
        int fitted = 0;
        for (Reconstruction::CavityForDetail* c : All<Reconstruction::CavityForDetail>())
            fitted += c->Element() != nullptr;
        return fitted;
    }
    engine::Vec3 Spawn(const char* item, engine::Vec3 at) {
        const Json made = Ask({{"do", "spawn"}, {"item", item}, {"at", {at.x, at.y, at.z}}});
        return driver->ObjectOf(made["id"].get<uint64_t>())->Position();
    }
    static std::string IdOf(const Json& record) { return record.value("UniqueId", std::string()); }
};

TEST_F(DamagedRecordsTest, ADamagedCarPartOrInventoryRecordIsSkippedAndTheRestOfTheSaveComesBack) {
    StoreFpsTested();
    Launch("Tervansk");
    Wait(1.5);
    playtest::EmptyTown(driver->World());
    const engine::Vec3 feet = One<LevelItemPlayer>()->GetObject().Position();
    // A pistol taken into the inventory, and a crate, a car and a loose roadster wheel set down from the catalogue.
    const Json gun = Ask({{"do", "spawn"}, {"item", "Pistol"}, {"at", {feet.x, 0.4f, feet.z + 1.5f}}});
    Wait(0.5);
    Ask({{"do", "aim"}, {"id", gun["id"]}});
    Key("F");
    Wait(0.7);
    ASSERT_TRUE(HoldsPistol());
    Spawn("Crate", feet + engine::Vec3(-4, 0.5f, 0));
    Spawn("Hatchback", feet + engine::Vec3(8, 0.5f, 0));
    Spawn("Roadster_Wheel", feet + engine::Vec3(-4, 0.5f, 4));
    Wait(2);
    Key("Backspace");
    Wait(0.1);
    Click("Save map");
    Wait(0.1);
    driver.reset();

    const fs::path file = dataDir / "Saves" / "Tervansk";
    Json pristine;
    {
        std::ifstream in(file);
        pristine = Json::parse(in);
    }
    ASSERT_TRUE(pristine.is_array());
    // The records to damage, and what the save brings back when they are whole.
    auto find = [&](const std::string& type, const std::string& prefab) -> int {
        for (size_t i = 0; i < pristine.size(); ++i) {
            const Json& r = pristine[i];
            if (r.value("$type", std::string()).rfind(type, 0) == 0 &&
                (prefab.empty() || (r.value("PrefabId", std::string()) == prefab && r.value("SpawnedFromUi", false))))
                return static_cast<int>(i);
        }
        return -1;
    };
    const int car = find("SavedObjectData", "Hatchback"), crate = find("SavedObjectData", "Crate"),
              roadster = find("SavedReconstructionCarData", ""),
              part = find("SavedSeparateDetailData", "Roadster_Wheel"), inventory = find("SavedInventoryData", "");
    ASSERT_GE(car, 0);
    ASSERT_GE(crate, 0);
    ASSERT_GE(roadster, 0);
    ASSERT_GE(part, 0);
    ASSERT_GE(inventory, 0);
    ASSERT_FALSE(pristine[roadster]["FilledCavities"].empty());
    ASSERT_FALSE(pristine[inventory]["ItemIDs"].empty());
    auto at = [&](int i) {
        const Json& r = pristine[i];
        return engine::Vec3(r["PositionX"].get<float>(), r["PositionY"].get<float>(), r["PositionZ"].get<float>());
    };
    Launch("Tervansk");
    Wait(2);
    const int fitted = Fitted();
    ASSERT_GT(fitted, 0);
    driver.reset();

    enum Damage { Truncated, FlippedBytes, WrongTypes, HugeCounts, MissingFields };
    std::mt19937 random(9);
    auto damage = [&](Json record, Damage how) {
        if (how == Truncated) {
            // The record loses its second half, as a write cut short would leave it.
            Json cut = Json::object();
            size_t n = 0;
            for (auto it = record.begin(); it != record.end() && n < (record.size() + 1) / 2; ++it, ++n)
                cut[it.key()] = it.value();
            return cut;
        }
        if (how == FlippedBytes) {
            // A bit flipped in each of its texts: names and ids no longer match. A flip that breaks the file's
            // syntax loses the whole file, which the test above covers.
            std::function<void(Json&)> flip = [&](Json& v) {
                if (v.is_string() && !v.get<std::string>().empty()) {
                    std::string text = v.get<std::string>();
                    text[random() % text.size()] ^= char(1 << (random() % 7));
                    v = text;
                }
                if (v.is_structured())
                    for (auto it = v.begin(); it != v.end(); ++it)
                        if (!v.is_object() || it.key() != "$type") flip(it.value());
            };
            flip(record);
            return record;
        }
        if (how == MissingFields) return Json::object({{"$type", record["$type"]}});
        for (auto it = record.begin(); it != record.end(); ++it) {
            if (it.key() == "$type") continue;
            Json& v = it.value();
            if (how == WrongTypes) {
                v = v.is_string() ? Json(7) : v.is_array() || v.is_object() ? Json("many") : Json::array({"x"});
            } else if (v.is_number_float()) {
                v = 3.0e38;
            } else if (v.is_number()) {
                v = 2147483647;
            } else if (v.is_array() && !v.empty()) {
                const Json one = v.front();
                v = Json::array();
                for (int i = 0; i < 50000; ++i) v.push_back(one);
            } else if (v.is_object() && !v.empty()) {
                const Json one = v.begin().value();
                for (int i = 0; i < 50000; ++i) v["Extra" + std::to_string(i)] = one;
            }
        }
        return record;
    };
    for (int target : {car, roadster, part, inventory})
        for (Damage how : {Truncated, FlippedBytes, WrongTypes, HugeCounts, MissingFields}) {
            SCOPED_TRACE(pristine[target]["$type"].get<std::string>() + " damage " + std::to_string(how));
            Json save = pristine;
            const Json damaged = damage(save[target], how);
            save[target] = damaged;
            const std::string text = save.dump();
            std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

            Launch("Tervansk");
            const Json waited = driver->Handle({{"do", "wait"}, {"seconds", 2}});
            ASSERT_TRUE(waited["ok"].get<bool>()) << waited.dump();
            // What the start refuses it says, naming the save.
            for (const Json& error : waited["errors"])
                EXPECT_NE(error.get<std::string>().find("Tervansk"), std::string::npos) << error;
            EXPECT_EQ(driver->Handle({{"do", "status"}})["scene"], "Tervansk");
            // The rest of the save is back.
            engine::Object* box = ByUniqueId(IdOf(pristine[crate]));
            ASSERT_NE(box, nullptr) << "the placed crate is lost";
            EXPECT_LT(glm::distance(box->Position(), at(crate)), 0.5f);
            if (target != car) {
                engine::Object* o = ByUniqueId(IdOf(pristine[car]));
                EXPECT_TRUE(o && glm::distance(o->Position(), at(car)) < 1) << "the placed car is lost";
            }
            if (target != part) {
                engine::Object* o = ByUniqueId(IdOf(pristine[part]));
                EXPECT_TRUE(o && glm::distance(o->Position(), at(part)) < 1) << "the loose wheel is lost";
            }
            if (target != roadster) {
                EXPECT_EQ(Fitted(), fitted);
            }
            if (target != inventory) {
                EXPECT_TRUE(HoldsPistol());
            }
            driver.reset();
        }
}

}  // namespace
