// The level flow played through the real game: starts, the pause window's save and a relaunch, the lobby with its
// music and back, and a chain of barrels.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/StartQuality.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/level/activation/LevelUiScreenPointer.h"
#include "game/level/items/LevelItem.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/pickup/ItemPickUpArea.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/level/saving/UniqueID.h"
#include "game/tools/LevelUiController.h"
#include "tests/play/PlayFixture.h"

namespace {

using engine::Json;
namespace fs = std::filesystem;

class LevelsPlayTest : public playtest::PlayTest {
protected:
    // Whether a looping source of the scene plays a clip of that name.
    bool Playing(const std::string& name) {
        std::vector<engine::AudioSource*> sources;
        driver->World().FindAll(sources, false);
        for (engine::AudioSource* s : sources)
            if (s->Clip() && s->Clip()->Name().find(name) != std::string::npos && s->Loop() && s->IsPlaying())
                return true;
        return false;
    }
    std::map<std::string, engine::Vec3> Poses() {
        std::map<std::string, engine::Vec3> out;
        std::vector<UniqueID*> ids;
        driver->World().FindAll(ids, true);
        for (UniqueID* u : ids) {
            // A gun on a pick-up area floats where its area holds it, not where it was left.
            auto* item = u->GetObject().GetComponent<LevelItem>();
            auto* offer = item ? item->GetModule<CharacterPickUpModule>() : nullptr;
            if (offer && offer->Area()) continue;
            if (!u->GetObject().IsDestroying() && !u->ID().empty()) out[u->ID()] = u->GetObject().Position();
        }
        return out;
    }
};

TEST_F(LevelsPlayTest, TheLowestStepHalvesThePictureAndOnlyThePhoneSwitchesTheEngineLevel) {
    for (auto platform : {engine::PlatformKind::Desktop, engine::PlatformKind::Phone}) {
        SCOPED_TRACE(platform == engine::PlatformKind::Phone ? "phone" : "desktop");
        Launch("Yard", platform);
        Wait(1);
        auto* render = driver->World().GetSystem<engine::RenderSystem>();
        ASSERT_NE(render, nullptr);
        const bool phone = platform == engine::PlatformKind::Phone;
        // A fresh profile is at the lowest step.
        EXPECT_FLOAT_EQ(render->GetRenderer().Settings().resolutionScale, 0.5f);
        EXPECT_EQ(render->GetQuality(), phone ? engine::Quality::Low : engine::StartQuality());
        auto* profile = Vexmor::GameManager::Of(driver->World())->GetController<ProfileControllerWrapper>();
        ASSERT_NE(profile, nullptr);
        profile->SetValue(ProfileControllerWrapper::Key::ResolutionScale, 2);
        Wait(0.1);
        EXPECT_FLOAT_EQ(render->GetRenderer().Settings().resolutionScale, 1.0f);
        EXPECT_EQ(render->GetQuality(), phone ? engine::Quality::High : engine::StartQuality());
        // Back down for the next start, which keeps the profile.
        profile->SetValue(ProfileControllerWrapper::Key::ResolutionScale, 0);
        Wait(0.1);
        EXPECT_FLOAT_EQ(render->GetRenderer().Settings().resolutionScale, 0.5f);
    }
}

TEST_F(LevelsPlayTest, TheFirstStartMeasuresTheDeviceAndLaterStartsGoStraightToTheTown) {
    Launch();
    Wait(0.5);
    Click("Accept");  // a fresh device is asked for consent first
    Wait(2.5);
    EXPECT_EQ(Scene(), "FpsTest");
    driver.reset();
    const char* content = std::getenv("TERVANSK_CONTENT");
    if (!content || !fs::exists(fs::path(content) / "Scenes" / "Tervansk.json"))
        GTEST_SKIP() << "the town is not in this build";
    Launch();
    Wait(8);
    EXPECT_EQ(Scene(), "Tervansk");
    EXPECT_TRUE(fs::exists(dataDir / "Saves" / "FpsTested"));
    Launch();
    Wait(3);
    EXPECT_EQ(Scene(), "Tervansk");
}

TEST_F(LevelsPlayTest, WhatThePlayerMovedAndPlacedIsWhereItWasAfterSavingAndStartingAgain) {
    Launch("Yard");
    Wait(1.5);
    Json crates = Ask({{"do", "find"}, {"type", "LevelItem"}})["objects"];
    uint64_t moved = 0;
    for (const Json& o : crates)
        if (o["name"] == "Crate" && o["active"].get<bool>()) moved = o["id"].get<uint64_t>();
    ASSERT_NE(moved, 0u);
    Ask({{"do", "place"}, {"id", moved}, {"at", {6, 0.4, -6}}});
    // Twenty bricks placed from the catalogue, as a confirmed placement makes them.
    auto* master = Vexmor::GameManager::Of(driver->World())->GetFirstLevelMasterAs<LevelMasterWrapper>();
    const GameData* data = CurrentGameData(driver->World());
    for (int i = 0; i < 20; ++i) {
        LevelItem* brick = data->GetItemById("Brick")->GetItem(driver->World(), master->Field());
        brick->SetSpawnedFromUi();
        brick->GetObject().SetPosition({-8.0f + 0.3f * static_cast<float>(i), 0.04f, -6});
        brick->Spawned();
    }
    Wait(2);
    auto saved = Poses();
    Key("Backspace");  // the pause key; Escape switches Edit and Play
    Wait(0.1);
    Click("Save map");
    Wait(0.1);
    // The save button has done its one save of this opening and takes no more presses.
    EXPECT_EQ(Ask({{"do", "controls"}})["controls"].dump().find("Save map"), std::string::npos);
    EXPECT_TRUE(fs::exists(dataDir / "Saves" / "Yard"));
    Click("Resume  [Esc]");
    driver->End();

    Launch("Yard");
    Wait(1.5);
    auto restored = Poses();
    int placed = 0;
    for (const auto& [id, at] : saved) {
        ASSERT_TRUE(restored.count(id)) << id;
        EXPECT_LT(glm::distance(restored[id], at), 0.1f) << id;
        placed += id.rfind("yard-", 0) != 0;
    }
    EXPECT_GE(placed, 20);
}

TEST_F(LevelsPlayTest, YTakesAScreenshotOnTheStartScreenAndOverThePauseWindow) {
    auto shots = [&] {
        std::error_code ec;
        int n = 0;
        for (const auto& e : fs::directory_iterator(dataDir / "Screenshots", ec))
            if (e.path().extension() == ".jpg") ++n;
        return n;
    };
    // The driver draws only the frames it is asked to picture; the game's capture waits for the next of them.
    auto drawFrame = [&] { Ask({{"do", "shot"}, {"file", (dataDir / "frame.png").string()}}); };
    Launch();
    Wait(0.2);
    Key("Y");
    drawFrame();
    EXPECT_EQ(shots(), 1) << "the start screen";
    Launch("Yard");
    Wait(1.5);
    Key("Backspace");
    Wait(0.1);
    Key("Y");
    drawFrame();
    EXPECT_EQ(shots(), 2) << "over the pause window";
}

TEST_F(LevelsPlayTest, EscapeOnAMenuOnlyClosesItAndAFreeEscapeSwitchesToEdit) {
    Launch("Yard");
    Wait(1.5);
    auto status = [&] { return Ask({{"do", "status"}}); };
    Key("Backspace");
    Wait(0.1);
    EXPECT_EQ(status()["timeScale"], 0.0);
    Key("Escape");
    Wait(0.3);
    EXPECT_EQ(status()["mode"], "Play") << "resuming does not switch the mode";
    EXPECT_EQ(status()["timeScale"], 1.0);
    // Through the settings and back out: each Escape closes one window.
    Key("Backspace");
    Wait(0.1);
    Click("Settings");
    Wait(0.1);
    Key("Escape");
    Wait(0.1);
    EXPECT_EQ(status()["timeScale"], 0.0) << "the settings close into the pause window";
    Key("Escape");
    Wait(0.3);
    EXPECT_EQ(status()["mode"], "Play");
    EXPECT_EQ(status()["timeScale"], 1.0);
    Key("Escape");
    Wait(0.3);
    EXPECT_EQ(status()["mode"], "Edit");
}

TEST_F(LevelsPlayTest, TheSettingsFrameRateSwitchShowsAndHidesTheHudsFrameRate) {
    Launch("Yard");
    Wait(1.5);
    auto* hud = One<LevelUiController>();
    ASSERT_NE(hud, nullptr);
    engine::Object* fps = hud->GetObject().Find("Fps");
    ASSERT_NE(fps, nullptr);
    EXPECT_FALSE(fps->ActiveSelf()) << "shown before the player asked for it";
    Key("Backspace");
    Wait(0.5);
    Click("Settings");
    Wait(0.5);
    Click("Show FPS");
    Wait(0.3);
    EXPECT_TRUE(fps->ActiveSelf()) << "switching the option on shows the label at once";
    Click("Show FPS");
    Wait(0.3);
    EXPECT_FALSE(fps->ActiveSelf());
    Click("Show FPS");
    Click("Back  [Esc]");
    Wait(0.3);
    Click("Resume  [Esc]");
    Wait(1);
    EXPECT_TRUE(fps->ActiveSelf());
    if (const char* dir = std::getenv("TERVANSK_SHOTS"))
        Ask({{"do", "shot"}, {"file", std::string(dir) + "/hud-frame-rate.png"}});
    const std::string text = fps->GetComponent<engine::Text>()->GetText();
    EXPECT_TRUE(text.ends_with(" FPS") && text.size() > 4) << text;
}

TEST_F(LevelsPlayTest, TheLobbyOpensAMapAndTheMapLeavesForTheLobby) {
    StoreFpsTested();
    Launch("Lobby");
    Wait(1);
    EXPECT_TRUE(Playing("SND_music_main_menu")) << "the lobby is silent";
    Click("Play");
    Wait(1);
    Click("Yard");
    Click("Play");
    Wait(3);
    EXPECT_EQ(Scene(), "Yard");
    Key("Backspace");  // the pause key; Escape switches Edit and Play
    Wait(0.1);
    Click("Exit to lobby");
    Click("Leave");
    Wait(1);
    EXPECT_EQ(Scene(), "Lobby");
    EXPECT_TRUE(Playing("SND_music_main_menu"));

    // However the map is left, the lobby's cursor is free for its buttons: here the map leaves straight from play,
    // its cursor locked for looking, as it does when the windows that freed the cursor close before the lobby comes.
    Click("Play");
    Wait(1);
    Click("Yard");
    Click("Play");
    Wait(3);
    ASSERT_EQ(Scene(), "Yard");
    ASSERT_TRUE(driver->World().Input().CursorLocked());
    One<LevelMasterWrapper>()->Exit();
    Wait(1);
    ASSERT_EQ(Scene(), "Lobby");
    EXPECT_FALSE(driver->World().Input().CursorLocked());
    EXPECT_TRUE(HasControl("Play")) << "the lobby's buttons cannot be pressed";
}

TEST_F(LevelsPlayTest, ABarrelSetsOffTheWholeRowAndShakesThePlayersView) {
    Launch("Yard");
    Wait(1.5);
    Json barrels = Ask({{"do", "find"}, {"type", "LevelBarrel"}})["objects"];
    ASSERT_EQ(barrels.size(), 6u);
    Ask({{"do", "call"}, {"id", barrels[0]["id"]}, {"type", "LevelBarrel"}, {"action", "Detonate"}});
    Wait(0.3);
    // The blasts shake the player's view in its rig, and the view settles again.
    engine::Object* view = driver->World().Find("Level/Play/CameraRig/Pivot/Camera");
    ASSERT_NE(view, nullptr);
    EXPECT_GT(glm::length(view->LocalPosition()), 0.001f);
    Wait(0.2);
    EXPECT_TRUE(Ask({{"do", "find"}, {"type", "LevelBarrel"}})["objects"].empty());
    Wait(1.5);
    EXPECT_EQ(view->LocalPosition(), engine::Vec3(0));
}

TEST_F(LevelsPlayTest, AScreenPointerMarksAFarItemOfTheYardInPlayModeOnly) {
    Launch("Yard");
    Wait(1.5);
    auto* master = Vexmor::GameManager::Of(driver->World())->GetFirstLevelMasterAs<LevelMasterWrapper>();
    auto* pointers = master->GetController<LevelUiScreenPointerController>();
    ASSERT_NE(pointers, nullptr);
    engine::Object* cannon = nullptr;
    std::vector<LevelItem*> items;
    driver->World().FindAll(items, true);
    for (LevelItem* item : items)
        if (item->GetObject().Name() == "Cannon") cannon = &item->GetObject();
    ASSERT_NE(cannon, nullptr);
    LevelUiScreenPointerControllerItem* pointer = pointers->CreatePointer(*cannon);
    ASSERT_NE(pointer, nullptr);
    Wait(0.2);
    const Json shot = Ask({{"do", "shot"}, {"file", (dataDir / "pointer.png").string()}});
    engine::Object* root = pointer->GetObject().Find("Root");
    ASSERT_NE(root, nullptr);
    const std::string label = root->Find("Pill/Distance")->GetComponent<engine::Text>()->GetText();
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(label.back(), 'm');
    EXPECT_GE(std::stoi(label), 4);
    // Edit mode shows no pointer: it would pin to the screen's edge over the Edit HUD's buttons.
    Key("Escape");
    Wait(0.3);
    ASSERT_EQ(Ask({{"do", "status"}})["mode"], "Edit");
    EXPECT_FALSE(root->ActiveSelf());
    Shot("pointer-edit");
    Key("Escape");
    Wait(0.3);
    ASSERT_EQ(Ask({{"do", "status"}})["mode"], "Play");
    EXPECT_TRUE(root->ActiveSelf());
}

TEST_F(LevelsPlayTest, TheSettingsFrameRateOptionShowsTheMeterAtOnceAndKeepsItForTheNextStart) {
    Launch("Yard");
    Wait(1.5);
    auto meter = [&]() -> engine::Text* {
        std::vector<engine::Text*> texts;
        driver->World().FindAll(texts, true);
        for (engine::Text* t : texts)
            if (t->GetObject().Path() == "Level/Hud/Fps") return t;
        return nullptr;
    };
    ASSERT_NE(meter(), nullptr);
    EXPECT_FALSE(meter()->GetObject().ActiveInHierarchy()) << "off by default";
    Key("Backspace");
    Wait(0.5);
    Click("Settings");
    Wait(0.5);
    Click("Show FPS");
    Wait(1);
    ASSERT_TRUE(meter()->GetObject().ActiveInHierarchy());
    // The simulated clock runs at 60 frames a second; the meter never reads above the target rate.
    const std::string text = meter()->GetText();
    ASSERT_GE(text.size(), 5u) << text;
    EXPECT_EQ(text.substr(text.size() - 4), " FPS");
    EXPECT_GT(std::stoi(text), 20) << text;
    driver->End();

    Launch("Yard");
    Wait(1.5);
    ASSERT_NE(meter(), nullptr);
    EXPECT_TRUE(meter()->GetObject().ActiveInHierarchy()) << "the option is kept";
}

}  // namespace

TEST_F(LevelsPlayTest, TheItemsNearThePlayerStayOnInEditModeAndAfterIt) {
    Launch("Tervansk");
    Wait(3);
    auto activeItems = [&] {
        int n = 0;
        const Json found = Ask({{"do", "find"}, {"type", "LevelItem"}});
        for (const Json& o : found["objects"]) n += o["active"].get<bool>() ? 1 : 0;
        return n;
    };
    const int inPlay = activeItems();
    ASSERT_GT(inPlay, 10) << "the square's crates, characters and guns are near the start";
    Key("Escape");
    Wait(1);
    ASSERT_EQ(Ask({{"do", "status"}})["mode"].get<std::string>(), "Edit");
    EXPECT_EQ(activeItems(), inPlay) << "leaving first person moves the player away from nothing";
    Key("Escape");
    Wait(1);
    EXPECT_EQ(activeItems(), inPlay);
}

TEST_F(LevelsPlayTest, TheTownStartsFacingTheFreePistolAndTheHudShowsItsKeysOnADesktopOnly) {
    for (auto platform : {engine::PlatformKind::Desktop, engine::PlatformKind::Phone}) {
        const bool desktop = platform == engine::PlatformKind::Desktop;
        Launch("Tervansk", platform);
        Wait(2);
        const Json guns = Ask({{"do", "find"}, {"type", "LevelGun"}})["objects"];
        Json pistol;
        for (const Json& o : guns)
            if (o["name"] == "Pistol") pistol = o;
        ASSERT_TRUE(pistol.is_object() && pistol["screen"].is_array()) << "the free pistol is in the view: " << guns;
        // Above the slot bar, which covers the bottom of the screen.
        EXPECT_NEAR(pistol["screen"][0].get<float>(), 640, 160);
        EXPECT_LT(pistol["screen"][1].get<float>(), 630);
        // A desktop's mouse reaches the HUD once Shift frees the cursor.
        if (desktop) FreeCursor(true);
        EXPECT_TRUE(HasControl(desktop ? "Edit  [Esc]" : "Edit"));
        EXPECT_TRUE(HasControl(desktop ? "Slow  [Q]" : "Slow"));
        if (desktop) {
            FreeCursor(false);
            Key("Escape");
            Wait(1);
            EXPECT_TRUE(HasControl("Play  [Esc]"));
        }
    }
}
