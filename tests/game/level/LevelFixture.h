/*
 * Gives level tests a running game over files they write themselves. SetUp registers the engine
 * and game types, writes the catalogue, prefabs and map, and then starts a manager that installs
 * the controllers. OpenMap must follow before a test uses the level master, because that comes
 * from the loaded scene. Everything hangs on the fixture's world and its data folder: calling
 * StartGame again replaces the manager but leaves the folder alone, so saves and the profile carry
 * over as they would between launches.
 */
#pragma once
// A world with the game's manager and the level controllers, a small catalogue and a map scene "TestMap": a
// level root with the inventory, a field for spawned items and one map crate.

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Scene.h"
#include "framework/managers/GameManager.h"
#include "framework/windows/WindowController.h"
#include "game/Game.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/level/saving/MapObjectsSaver.h"
#include "game/managers/GameControllers.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/meta/analytics/AnalyticsManager.h"
#include "game/meta/analytics/LocalAnalyticsFile.h"
#include "tests/framework/FrameworkFixture.h"

namespace leveltest {

// The game's controllers that the level needs, on the framework's manager or on one of its subclasses.
template <class Base = Vexmor::GameManager>
class TestGameManagerOn : public Base {
protected:
    // The base is a template parameter, so the compiler can't look into it early: "this->" makes
    // it search the base for AddController, and "template" makes it read the angle bracket as the
    // start of type arguments rather than as a comparison.
    void InstallControllers() override {
        this->template AddController<ProfileControllerWrapper>().Install();
        this->template AddController<DataBaseControllerWrapper>().Install();
        this->template AddController<AnalyticsManager>().Install();
        this->template AddController<AnalyticsCollector>().Install();
        this->template AddController<MapObjectsSaver>().Install();
        this->template AddController<Vexmor::WindowController>().Install();
    }
};
using TestGameManager = TestGameManagerOn<>;

class LevelTest : public fwtest::FrameworkTest {
protected:
    // Types are registered before any scene is loaded, because scenes and prefabs name their
    // components as text. A test that needs more catalogue data writes it in its own body and
    // calls StartGame again, as the manager made here started without it.
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        Write("Game/Data/Items/Crate.json", R"({"_name": "Crate", "_category": "Probs"})");
        Write("Game/Data/Items/Pistol.json", R"({"_name": "Pistol", "_category": "Weapons"})");
        Write("Game/Prefabs/Level/Items/Probs/Crate.json",
              R"({"components": {"LevelItem": {"_data": "Crate"}, "UniqueID": {}}})");
        Write("Game/Prefabs/Level/Items/Weapons/Pistol.json",
              R"({"components": {"LevelItemEquip": {"_data": "Pistol"}, "UniqueID": {}}})");
        // The crate and the pistol carry fixed ids, so a saved record can be matched to the same
        // map object after a relaunch.
        Write("Scenes/TestMap.json", R"({"objects": [
            {"name": "Level", "components": {"LevelMasterWrapper": {"_levelField": "@Field"}},
             "children": [
                {"name": "Inventory", "components": {"LevelInventoryController": {}}},
                {"name": "Field"},
                {"name": "Crate", "base": "Game/Prefabs/Level/Items/Probs/Crate", "position": [1, 0, 2],
                 "components": {"UniqueID": {"id": "map-crate"}}},
                {"name": "Pistol", "base": "Game/Prefabs/Level/Items/Weapons/Pistol", "position": [3, 0, 0],
                 "components": {"UniqueID": {"id": "map-pistol"}}}
             ]}
        ]})");
        StartGame();
    }
    // A fresh manager over the same data folder, as a new launch has.
    template <class Base = Vexmor::GameManager>
    void StartGame() {
        // The old manager must be gone at once. With a destruction put off to the end of the
        // frame, two managers would exist side by side and Of could still find the old one.
        if (auto* m = Vexmor::GameManager::Of(*world)) world->DestroyImmediate(m->GetObject());
        world->CreateObject("Manager").AddComponent<TestGameManagerOn<Base>>();
    }
    // The frames after loading let the level finish starting up before a test looks at it.
    // ASSERT_TRUE returns from the function on failure, so this has to stay void.
    void OpenMap() {
        ASSERT_TRUE(world->LoadSceneNow("TestMap"));
        Frames(8);
    }
    Vexmor::GameManager& Manager() { return *Vexmor::GameManager::Of(*world); }
    ProfileControllerWrapper& Profile() { return *Manager().GetController<ProfileControllerWrapper>(); }
    MapObjectsSaver& Saver() { return *Manager().GetController<MapObjectsSaver>(); }
    // Dereferences without a check, so a scene with a level master must be loaded first.
    LevelMasterWrapper& Master() { return *Manager().GetFirstLevelMasterAs<LevelMasterWrapper>(); }
    const GameData& Data() { return *Manager().GetController<DataBaseControllerWrapper>()->GetGameData(); }
    // Finds sleeping objects too, but passes over those already marked for destruction, so a test
    // can expect null right after an item ends. When several share the name, the first one that
    // FindAll lists is returned.
    template <class T = LevelItem>
    T* Named(const std::string& name) {
        std::vector<T*> all;
        world->FindAll(all, true);
        for (T* t : all)
            if (t->GetObject().Name() == name && !t->GetObject().IsDestroying()) return t;
        return nullptr;
    }
    template <class T = LevelItem>
    int Count(const std::string& name) {
        std::vector<T*> all;
        world->FindAll(all, true);
        int n = 0;
        // The whole condition is worked out before the addition and counts as 0 or 1, so n grows
        // by one for each live object of that name.
        for (T* t : all) n += t->GetObject().Name() == name && !t->GetObject().IsDestroying();
        return n;
    }
    // The parameters of the first-time step of that name in the analytics file, null when it was never sent.
    nlohmann::json Ftue(const std::string& step) {
        std::ifstream in(root / "data" / LocalAnalyticsFile::FileName);
        // The file holds one JSON object per line, and the first matching step wins. If the file
        // doesn't exist, the loop never runs and the result is a JSON null, which is what the
        // nullptr below turns into.
        for (std::string line; std::getline(in, line);) {
            auto e = nlohmann::json::parse(line);
            if (e.value("event", "") == "FTUE" && e["params"].value("StepName", "") == step) return e["params"];
        }
        return nullptr;
    }
    // A catalogue item placed as a confirmed placement does.
    LevelItem& Place(const std::string& id, engine::Vec3 at) {
        // Needs an open map for the field and an id that the catalogue knows. The name is set to
        // the id so that Named and Count can find the item, and Spawned comes last, when the
        // origin mark and the position are already in place.
        LevelItem* item = Data().GetItemById(id)->GetItem(*world, Master().Field());
        item->GetObject().SetName(id);
        item->SetSpawnedFromUi();
        item->GetObject().SetPosition(at);
        item->Spawned();
        return *item;
    }
};

}  // namespace leveltest
