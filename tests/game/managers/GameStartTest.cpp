/*
 * Starts the game in worlds built on a temporary content folder and checks what stands afterwards:
 * the manager and its controllers, stored settings, sounds, layers and the developer overlay. The
 * fixture links the built content named by TERVANSK_CONTENT and adds one small map, whose starter
 * object brings up the manager and whose probe notes the number of controllers at its first frame.
 * A test that needs stored values writes the files before it starts the world, because the
 * controllers take them up during the start. The list of the probe's notes is reached through one
 * global pointer, so all worlds of a test write to the same list.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/LayerTable.h"
#include "framework/audio/AudioController.h"
#include "framework/common/Layers.h"
#include "framework/common/Names.h"
#include "framework/level/LevelMaster.h"
#include "framework/localization/Localization.h"
#include "framework/time/TimeController.h"
#include "framework/windows/WindowController.h"
#include "game/Game.h"
#include "game/characters/face/CharacterFace.h"
#include "game/level/flow/StartRouting.h"
#include "game/managers/GameControllers.h"
#include "tests/engine/platform/LogCapture.h"

namespace fs = std::filesystem;
using Key = ProfileControllerWrapper::ProfilerControllerVariableType;

namespace {
// The probe is created by its registered name, so a test cannot hand it anything directly and it
// reaches the list through this pointer. The pointer is set at the end of SetUp and cleared once
// the world is gone; while it is null the probe notes nothing.
std::vector<std::string>* gFirstFrames = nullptr;

// A level component that notes what the manager holds at its first frame.
class Probe : public Vexmor::LevelBehaviour {
protected:
    void OnStart() override {
        auto* m = Vexmor::GameManager::Of(GetWorld());
        // The count is taken in OnStart, so it shows whether the manager was already complete when
        // the level began. A level that started ahead of the manager would note "none".
        if (gFirstFrames) gFirstFrames->push_back(m ? std::to_string(m->GameControllers().size()) : "none");
    }
};

// The game's content, with scenes of the test's own beside it.
class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameTypes();
        engine::Types::Global().RegisterComponent<Probe>("Probe");
        root = fs::temp_directory_path() / ("tervansk-game-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "content" / "Scenes");
        const char* content = std::getenv("TERVANSK_CONTENT");
        // A fatal failure here skips the test body, but TearDown still runs, which is why Stop has
        // to accept a world that was never made.
        ASSERT_NE(content, nullptr);
        // These are links, not copies, and remove_all deletes a link without following it, so the
        // clean-up leaves the real content alone. Scenes is a real folder, so the map written
        // below stays out of the built content.
        for (const char* part : {"Game", "sounds"})
            fs::create_directory_symlink(fs::path(content) / part, root / "content" / part);
        fs::create_symlink(fs::path(content) / "Layers.json", root / "content" / "Layers.json");
        std::ofstream(root / "content" / "Scenes" / "Map.json") << R"({ "objects": [
            { "name": "Level", "components": { "LevelMaster": {} },
              "children": [ { "name": "Probe", "components": { "Probe": {} } } ] },
            { "name": "Starter", "components": { "CheckGameManager": {} } } ] })";
        gFirstFrames = &firstFrames;
    }
    // A world of the test's content, writing to its own data folder, with the map loaded.
    std::unique_ptr<engine::World> MakeWorld(const char* data, engine::PlatformKind platform) {
        engine::WorldSettings settings{(root / "content").string(), 1};
        settings.dataDir = (root / data).string();
        settings.platform = platform;
        auto made = std::make_unique<engine::World>(settings);
        made->AddSystem<engine::AudioSystem>(engine::AudioSettings{engine::AudioMode::Silent});
        // The language is fixed before the map loads, since a test compares a localized text with
        // the English "Settings".
        made->Platform().SetLanguage("en");
        // This has to be an EXPECT: an ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(made->LoadSceneNow("Map"));
        return made;
    }
    // The new world is fully made before the assignment destroys the old one, and the old one gets
    // no Quit. Both would use the same data folder, so a test that starts twice ends the first
    // world beforehand.
    void Start(engine::PlatformKind platform = engine::PlatformKind::Desktop) { world = MakeWorld("data", platform); }
    void Stop() {
        if (world) world->Quit();
        world.reset();
    }
    void TearDown() override {
        Stop();
        gFirstFrames = nullptr;
        fs::remove_all(root);
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world->Frame(dt);
    }
    // The result of the cast is dereferenced unchecked, so a manager must exist. Where that is
    // itself in question, the tests check GameManager::Of first.
    GameManagerWrapper& Manager() { return *dynamic_cast<GameManagerWrapper*>(Vexmor::GameManager::Of(*world)); }
    fs::path Saves() const { return root / "data" / "Saves"; }

    fs::path root;
    std::unique_ptr<engine::World> world;
    std::vector<std::string> firstFrames;
};
}  // namespace

TEST_F(GameStartTest, AMapStartedDirectlyMakesTheManagerWithItsControllersInOrder) {
    LogCapture log;
    Start();
    auto& m = Manager();
    // Controllers of other types are passed over, so the comparison fixes the order of these six
    // among themselves and not their exact places in the whole list.
    std::vector<std::string> kinds;
    for (auto* c : m.GameControllers()) {
        if (dynamic_cast<Vexmor::AudioController*>(c))
            kinds.push_back("audio");
        else if (dynamic_cast<Vexmor::WindowController*>(c))
            kinds.push_back("windows");
        else if (dynamic_cast<DataBaseControllerWrapper*>(c))
            kinds.push_back("data");
        else if (dynamic_cast<Vexmor::TimeController*>(c))
            kinds.push_back("time");
        else if (dynamic_cast<ProfileControllerWrapper*>(c))
            kinds.push_back("profile");
        else if (dynamic_cast<GameSettingsControllerWrapper*>(c))
            kinds.push_back("settings");
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"audio", "windows", "data", "time", "profile", "settings"}));
    EXPECT_NE(m.GetController<DataBaseControllerWrapper>()->GetGameData(), nullptr);
    EXPECT_EQ(m.GetController<Vexmor::ProfileController>(), m.GetController<ProfileControllerWrapper>());
    Frames(7);
    EXPECT_EQ(firstFrames, std::vector<std::string>{"11"});  // with the shop, the ads, the analytics and the map saver
    ASSERT_EQ(m.LevelMasters().size(), 1u);
    EXPECT_EQ(world->Find("Starter"), nullptr);
    EXPECT_EQ(m.GetFirstLevelMasterAs<Vexmor::LevelMaster>()->CurrentState(), Vexmor::LevelMaster::LevelState::Started);
    EXPECT_NE(world->Find("GameManager/GameTimeCounter"), nullptr);
    EXPECT_EQ(Vexmor::LocalizationManager::Of(*world)->GetLocale("settings"), "Settings");

    // A second scene with a starter makes no second manager.
    world->LoadSceneNow("Map");
    Frames(2);
    // The same address after a second load shows that the manager outlives the scene it was made
    // in; m is used here as a reference taken before that load.
    EXPECT_EQ(&Manager(), &m);
    EXPECT_EQ(world->Find("Starter"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(GameStartTest, TwoWorldsInOneProcessKeepTheirManagersLevelsAndBudgetsApart) {
    Start();
    std::unique_ptr<engine::World> other = MakeWorld("other", engine::PlatformKind::Desktop);
    engine::World& a = *world;
    engine::World& b = *other;

    // Each world made its own manager: the second is not taken for a copy of the first.
    auto* managerA = Vexmor::GameManager::Of(a);
    auto* managerB = Vexmor::GameManager::Of(b);
    ASSERT_NE(managerA, nullptr);
    ASSERT_NE(managerB, nullptr);
    EXPECT_NE(managerA, managerB);
    EXPECT_EQ(&managerB->GetWorld(), &b);
    auto* profileA = Vexmor::GameManager::FindController<ProfileControllerWrapper>(a);
    auto* profileB = Vexmor::GameManager::FindController<ProfileControllerWrapper>(b);
    ASSERT_NE(profileB, nullptr);
    EXPECT_NE(profileA, profileB);
    EXPECT_EQ(managerB->GetController<ProfileControllerWrapper>(), profileB);
    auto* levelB = Vexmor::GameManager::FindLevelMaster<Vexmor::LevelMaster>(b);
    ASSERT_NE(levelB, nullptr);
    EXPECT_EQ(&levelB->GetWorld(), &b);
    EXPECT_EQ(managerA->LevelMasters().size(), 1u);
    EXPECT_EQ(managerB->LevelMasters().size(), 1u);

    // Filling one world's faces leaves the other's free.
    auto face = [](engine::World& w) -> CharacterFace& { return w.CreateObject("Face").AddComponent<CharacterFace>(); };
    // The faces stay in their world, so each keeps its slot: after Slots of them the next one in a
    // gets none, while the first one in b still does.
    for (size_t i = 0; i < CharacterFace::Slots; ++i) EXPECT_TRUE(face(a).HoldsSlot());
    EXPECT_FALSE(face(a).HoldsSlot());
    EXPECT_TRUE(face(b).HoldsSlot());

    // Where one world's frame-rate test leads is its own.
    FpsTestLevelMaster::SetNextScene(a, "Harbour");
    EXPECT_EQ(FpsTestLevelMaster::NextScene(b), InitializeLevelMaster::FirstMap);

    // One world quitting and ending leaves the other's services, and a world made after it gets its own.
    a.Quit();
    EXPECT_EQ(Vexmor::LocalizationManager::Of(a), nullptr);
    EXPECT_NE(Vexmor::LocalizationManager::Of(b), nullptr);
    // From here on a, managerA and profileA refer to destroyed objects. The lines below use only b
    // and what belongs to it, and reach the new world through the fixture's member.
    world.reset();
    other->Frame(1.0f / 60);
    EXPECT_EQ(Vexmor::GameManager::Of(b), managerB);
    Start();
    ASSERT_NE(Vexmor::GameManager::Of(*world), nullptr);
    EXPECT_NE(Vexmor::GameManager::Of(*world), managerB);
    EXPECT_EQ(Vexmor::GameManager::Of(*world)->LevelMasters().size(), 1u);
    EXPECT_EQ(managerB->LevelMasters().size(), 1u);
    // Stop only knows the fixture's own world, so this one is quit by hand before it goes out of
    // scope.
    other->Quit();
}

TEST_F(GameStartTest, StoredVolumesAreAppliedAndPlayTimeAddsUpAcrossLaunches) {
    fs::create_directories(Saves());
    std::ofstream(Saves() / "AudioVolume") << "0";
    std::ofstream(Saves() / "TotalGameTime") << "100";
    Start();
    auto* audioController = Manager().GetController<Vexmor::AudioController>();
    EXPECT_EQ(audioController->GetVolumeByGroup(-1), 0.0f);
    EXPECT_EQ(audioController->GetVolumeByGroup(0), 1.0f);
    EXPECT_EQ(Manager().Playtime(), 100u);
    // 107 frames of 0.1 s make about 10.7 s. With the stored 100 that is 110 whole seconds, and
    // the extra 0.7 keeps rounding and the first frames from tipping the result to 109.
    for (int i = 0; i < 107; ++i) world->Frame(0.1f);
    world->SetPaused(true);
    // The file is read straight after the pause, with no further frame and no Quit, so the time
    // must be on disk by then.
    EXPECT_EQ(engine::Files::ReadWhole(Saves() / "TotalGameTime").bytes, "110");
    EXPECT_EQ(Manager().Playtime(), 110u);
}

TEST_F(GameStartTest, TheGameStartsWhateverTheProfileFilesHold) {
    // Only the first half of each entry is written below: "[tru" becomes "[t", "{}" becomes "{",
    // and "1" becomes an empty file, since 1 / 2 is 0. The explicit length of 10 keeps the two
    // zero bytes, at which a plain C string would end.
    const std::vector<std::string> contents = {"1", "", "[tru", "\"text\"", std::string("\x89PNG\r\n\x1a\n\0\0", 10),
                                               "{}"};
    for (const std::string& bytes : contents) {
        // The old world is ended before its data folder is removed, so that it cannot write into
        // the files laid out for the next round.
        Stop();
        fs::remove_all(root / "data");
        fs::create_directories(Saves());
        for (const char* key : {"AudioVolume", "MusicVolume", "TotalGameTime", "ShowFps"})
            std::ofstream(Saves() / key, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        LogCapture log;
        Start();
        ASSERT_NE(Vexmor::GameManager::Of(*world), nullptr);
        Frames(7);
        EXPECT_EQ(Manager().GetFirstLevelMasterAs<Vexmor::LevelMaster>()->CurrentState(),
                  Vexmor::LevelMaster::LevelState::Started);
    }
}

TEST_F(GameStartTest, EverySoundIdHasABakedClip) {
    Start();
    auto* audioController = Manager().GetController<Vexmor::AudioController>();
    for (std::string_view id : Vexmor::SoundNames::All) {
        std::string name(id);
        // A trailing underscore marks a family of three, so a name x_ needs x_1, x_2 and x_3. Any
        // other name needs a clip of exactly that name or, failing that, both x1 and x2.
        if (name.back() == '_') {
            for (int n = 1; n <= 3; ++n)
                EXPECT_NE(audioController->GetClip(name + std::to_string(n)), nullptr) << name << n;
        } else if (!audioController->GetClip(name)) {
            // A stem that its player follows with 1 or 2 straight away.
            for (int n = 1; n <= 2; ++n)
                EXPECT_NE(audioController->GetClip(name + std::to_string(n)), nullptr) << name << n;
        }
    }
}

TEST_F(GameStartTest, TheCodesLayersAreTheContentTablesAndThePhysicsMeetsByIt) {
    Start();
    using E = Vexmor::Layers::LayersEnum;
    const std::pair<const char*, E> named[] = {
        {"Default", E::Default},
        {"IgnoreRaycast", E::IgnoreRaycast},
        {"OrbitCatch", E::OrbitCatch},
        {"Handles", E::Handles},
        {"NotPicked", E::NotPicked},
        {"Obstacle", E::Obstacle},
        {"Character", E::Character},
        {"RagDoll", E::RagDoll},
        {"Item", E::Item},
        {"FirstPersonView", E::FirstPersonView},
        {"Ground", E::Ground},
        {"Player", E::Player},
        {"Climbable", E::Climbable},
        {"GroundTrash", E::GroundTrash},
        {"Wreck", E::Wreck},
        {"Companion", E::Companion},
        {"InterestZone", E::InterestZone},
    };
    const engine::LayerTable& table = world->Resources().Layers();
    size_t rows = 0;
    // Counts the layers that have a name. An equal count, together with the number check for each
    // name below, makes the match hold both ways, so a new layer has to be added to the table, the
    // enum and this list alike.
    for (int n = 0; n < engine::LayerTable::Count; ++n) rows += !table.Name(n).empty();
    EXPECT_EQ(rows, std::size(named)) << "the table names a layer that the code does not";
    for (const auto& [name, layer] : named) EXPECT_EQ(table.Number(name), Vexmor::Layers::GetEnum(layer)) << name;
    // The tools' handles and catch plane meet nothing, so nothing stands on them; the companions meet the zone only.
    auto& physics = engine::PhysicsSystem::Of(*world);
    const int zone = Vexmor::Layers::GetEnum(E::InterestZone);
    for (int other = 0; other < engine::LayerCount; ++other) {
        EXPECT_TRUE(physics.GetIgnoreLayerCollision(Vexmor::Layers::GetEnum(E::Handles), other)) << other;
        EXPECT_TRUE(physics.GetIgnoreLayerCollision(Vexmor::Layers::GetEnum(E::OrbitCatch), other)) << other;
        // True means that the pair is ignored. The loop also reaches the companions' own layer, so
        // companions must ignore each other as well; the zone is the one layer for which false is
        // expected.
        EXPECT_EQ(physics.GetIgnoreLayerCollision(Vexmor::Layers::GetEnum(E::Companion), other), other != zone)
            << other;
        // A wreck's loose parts fall on the ground and stop nothing else.
        EXPECT_EQ(physics.GetIgnoreLayerCollision(Vexmor::Layers::GetEnum(E::Wreck), other),
                  other != Vexmor::Layers::GetEnum(E::Ground))
            << other;
    }
}

TEST_F(GameStartTest, SettingsTogglesAreStoredAtOnceAndApplied) {
    Start();
    auto* settings = Manager().GetController<GameSettingsControllerWrapper>();
    auto* audioController = Manager().GetController<Vexmor::AudioController>();
    settings->SetAudioVolume(false);
    settings->SetMusicVolume(false);
    settings->ShowFps(true);
    EXPECT_EQ(audioController->GetVolumeByGroup(-1), 0.0f);
    EXPECT_EQ(audioController->GetVolumeByGroup(0), 0.0f);
    // The world is still running when the files are read, so the setters themselves must have
    // stored the values. The forms differ: the two volumes are kept as a number, the frame-rate
    // switch as a word.
    EXPECT_EQ(engine::Files::ReadWhole(Saves() / "AudioVolume").bytes, "0");
    EXPECT_EQ(engine::Files::ReadWhole(Saves() / "MusicVolume").bytes, "0");
    EXPECT_EQ(engine::Files::ReadWhole(Saves() / "ShowFps").bytes, "true");
}

TEST_F(GameStartTest, TheDeveloperOverlayIsOffOnADeviceAndOnButHiddenInTheEditor) {
    using Show = Vexmor::DeveloperManager::ShowType;
    Start();
    Vexmor::DeveloperManager* dev = Manager().Dev.Get();
    ASSERT_NE(dev, nullptr);
    EXPECT_FALSE(dev->GetObject().ActiveInHierarchy());
    Manager().EnableDeveloperMode(true);
    EXPECT_TRUE(dev->GetObject().ActiveInHierarchy());
    EXPECT_EQ(dev->CurrentShowType(), Show::Hided);
    dev->ShowHideSwitch();
    EXPECT_EQ(dev->CurrentShowType(), Show::MainPage);
    // Switching it on again hides its page.
    Manager().EnableDeveloperMode(true);
    EXPECT_EQ(dev->CurrentShowType(), Show::Hided);
    Manager().EnableDeveloperMode(false);
    EXPECT_FALSE(dev->GetObject().ActiveInHierarchy());
    // Both starts use the same data folder, so the first world is ended before the second is made.
    // This leaves dev dangling, and the lines below fetch the overlay anew from the new manager.
    Stop();

    Start(engine::PlatformKind::Editor);
    ASSERT_NE(Manager().Dev.Get(), nullptr);
    EXPECT_TRUE(Manager().Dev->GetObject().ActiveInHierarchy());
    EXPECT_EQ(Manager().Dev->CurrentShowType(), Show::Hided);
}
