// Characters in the real game: every kind stands, drops when shot down, and goes 10 s after its death without an
// error; a strip of pictures is written for looking at.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/managers/GameManager.h"
#include "game/characters/CharacterRagDoll.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "tools/playtest/PlayDriver.h"

namespace {

using engine::Json;

const std::vector<std::string> Kinds = {"BystanderA",  "BystanderB", "BystanderC", "Police", "BottleMan",
                                        "BottleMelon", "Kachok",     "Skromnik",   "ThinMan"};

Json Ask(playtest::PlayDriver& d, const Json& request) { return d.Handle(request); }

std::string ShotDir() {
    const char* dir = std::getenv("TERVANSK_SHOTS");
    return dir ? dir : "";
}

void Shot(playtest::PlayDriver& d, const std::string& name) {
    if (ShotDir().empty()) return;
    Json a = Ask(d, {{"do", "shot"}, {"file", ShotDir() + "/" + name + ".png"}});
    EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
}

// The game has no manager of its own yet: an empty one, so that the level root finds one.
class PlayManager : public Vexmor::GameManager {
protected:
    void InstallControllers() override {}
};

// The yard map's level field, in Play mode; a level root of its own when the map has none.
engine::Object& Level(playtest::PlayDriver& d) {
    if (!Vexmor::GameManager::Instance()) d.World().CreateObject("Manager").AddComponent<PlayManager>();
    std::vector<LevelMasterWrapper*> masters;
    d.World().FindAll(masters);
    if (!masters.empty() && masters[0]->Field()) {
        masters[0]->GameMode = GameModeE::Play;
        return *masters[0]->Field();
    }
    engine::Object& root = d.World().CreateObject("Level");
    root.AddComponent<LevelMasterWrapper>().GameMode = GameModeE::Play;
    return root;
}

LevelItemCharacter& Place(playtest::PlayDriver& d, engine::Object& level, const std::string& kind, engine::Vec3 at) {
    engine::Object* o = d.World().Instantiate("Game/Prefabs/Level/Items/Characters/" + kind, at,
                                              engine::math::Euler({0, 180, 0}), &level);
    EXPECT_NE(o, nullptr) << kind;
    auto& c = *o->GetComponent<LevelItemCharacter>();
    // Placed as the catalogue places it: awake at once.
    c.SetSpawnedFromUi();
    c.Spawned();
    return c;
}

TEST(CharacterPlay, EveryKindStandsFallsDiesAndIsRemovedWithoutAnError) {
    playtest::DriverOptions options;
    options.scene = "Yard";
    playtest::PlayDriver driver(options);
    Ask(driver, {{"do", "wait"}, {"frames", 10}});
    engine::Object& level = Level(driver);
    std::vector<engine::Ref<LevelItemCharacter>> all;
    for (size_t i = 0; i < Kinds.size(); ++i) {
        float x = (static_cast<float>(i) - 4.0f) * 0.9f;
        all.emplace_back(Place(driver, level, Kinds[i], {x, 0, -3}));
    }
    Ask(driver, {{"do", "wait"}, {"frames", 30}});
    Shot(driver, "characters-standing");
    for (auto& c : all) {
        ASSERT_NE(c.Get(), nullptr);
        EXPECT_FALSE(c->IsDead);
        c->ForceDropAction();
        EXPECT_EQ(c->RagDoll()->CurrentState(), CharacterRagDoll::State::RagDoll);
    }
    Ask(driver, {{"do", "wait"}, {"frames", 20}});
    Shot(driver, "characters-falling");
    Ask(driver, {{"do", "wait"}, {"seconds", 2}});
    Shot(driver, "characters-lying");
    // Settled on the yard's navigation mesh, each gets up where it lies.
    Ask(driver, {{"do", "wait"}, {"seconds", 4}});
    for (auto& c : all)
        EXPECT_EQ(c->RagDoll()->CurrentState(), CharacterRagDoll::State::Animated) << c->GetObject().Name();
    Shot(driver, "characters-up");
    for (auto& c : all) c->Death();
    Ask(driver, {{"do", "wait"}, {"frames", 10}});
    Shot(driver, "characters-dead");
    Ask(driver, {{"do", "wait"}, {"seconds", 10.5}});
    for (auto& c : all) EXPECT_EQ(c.Get(), nullptr);
    EXPECT_EQ(driver.ErrorCount(), 0);
}

}  // namespace
