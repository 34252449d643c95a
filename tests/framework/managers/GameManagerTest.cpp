/*
 * Checks how a GameManager starts its controllers, finds them by type, and keeps itself the single
 * manager of a world. The test controllers report each start-up call through Step into a list
 * owned by the fixture, so the order across several objects can be compared as one sequence. Some
 * controllers come from references in a JSON prefab and others from InstallControllers in code,
 * and both kinds pass through the same install, initialise and late initialise phases. The
 * remaining tests cover a second manager, the list of level masters and the set that the example
 * managers install.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/level/LevelMaster.h"
#include "framework/managers/ExampleManagers.h"
#include "framework/managers/GameManager.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Vexmor;

namespace {
// Points at the running test's list and is null between tests, when Step drops what it is given.
std::vector<std::string>* gSteps = nullptr;
void Step(std::string s) {
    if (gSteps) gSteps->push_back(std::move(s));
}

class BaseService : public GameController {};
class DerivedService : public BaseService {
protected:
    void OnInstall() override { Step("derived:install"); }
    void OnInitialize() override { Step("derived:init"); }
    void OnLateInitialize() override { Step("derived:late"); }
};

// Its name and fail flag are filled from the prefab through Describe, so one class can play
// several controllers that are told apart in the step list.
class TemplateController : public GameControllerMono {
public:
    static void Describe(engine::Fields<TemplateController>& f) {
        f.Add("name", &TemplateController::name);
        f.Add("fail", &TemplateController::fail);
    }
    std::string name;
    bool fail = false;

protected:
    void OnInstall() override {
        Step(name + ":install");
        // Thrown after the step is noted, so a refused install still appears in the list.
        if (fail) throw std::runtime_error(name + " refused");
    }
    void OnInitialize() override { Step(name + ":init"); }
    void OnLateInitialize() override { Step(name + ":late"); }
};

class CodeController : public GameControllerMono {
public:
    // Starts as true, so a false value proves both that OnAwake ran and that the manager was not
    // yet known there.
    bool managerSetInAwake = true;

protected:
    void OnAwake() override { managerSetInAwake = Manager() != nullptr; }
};

class TestManager : public GameManager {
protected:
    // The second DerivedService is added without a call to Install. That is why "derived:install"
    // is expected once, but "derived:init" and "derived:late" twice.
    void InstallControllers() override {
        AddController<DerivedService>().Install();
        AddController<CodeController>().Install();
        AddController<DerivedService>();
    }
    void OnInitialize() override { Step("manager:init"); }
    void OnLateInitialize() override { Step("manager:late"); }
    void OnInitializeFinish() override { Step("manager:finish"); }
};

class GameManagerTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::Types::Global().RegisterComponent<TemplateController, GameControllerMono>("TemplateController");
        engine::Types::Global().RegisterComponent<TestManager, GameManager>("TestManager");
        engine::Types::Global().RegisterComponent<CodeController, GameControllerMono>("CodeController");
        gSteps = &steps;
    }
    void TearDown() override {
        // Cleared before the world is torn down, so calls made during the teardown are not
        // recorded.
        gSteps = nullptr;
        FrameworkTest::TearDown();
    }
    std::vector<std::string> steps;
};
}  // namespace

TEST_F(GameManagerTest, StartUpInstallsInitialisesAndLateInitialisesInOrderAndSkipsFailures) {
    // The list of controllers has a null between A and B, which is passed over, and B throws when
    // it is installed.
    Write("Game/Manager.json", R"({
        "components": { "TestManager": { "_controllersToInstall": ["@A", null, "@B", "@C"] } },
        "children": [
            { "name": "A", "components": { "TemplateController": { "name": "a" } } },
            { "name": "B", "components": { "TemplateController": { "name": "b", "fail": true } } },
            { "name": "C", "components": { "TemplateController": { "name": "c" } } } ] })");
    LogCapture log;
    engine::Object* o = world->Instantiate("Game/Manager");
    ASSERT_NE(o, nullptr);
    auto* manager = o->GetComponent<TestManager>();
    ASSERT_EQ(GameManager::Of(*world), manager);
    // Each phase ends for all controllers before the next begins. Prefab controllers come first in
    // list order, then those added in code, and the manager's own hook closes the phase. Although
    // b failed to install, it is still initialised.
    std::vector<std::string> expected = {
        "a:install", "b:install",    "c:install",    "derived:install", "a:init",        "b:init",
        "c:init",    "derived:init", "derived:init", "manager:init",    "a:late",        "b:late",
        "c:late",    "derived:late", "derived:late", "manager:late",    "manager:finish"};
    EXPECT_EQ(steps, expected);
    // The refusal is logged as information, so the error count stays at zero.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "b refused"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // The first installed match answers, also for a base type.
    auto* first = manager->GetController<BaseService>();
    ASSERT_NE(first, nullptr);
    // a, b and c hold places 0 to 2, so the first DerivedService is at 3. The null took no place
    // and the failed b kept its own.
    EXPECT_EQ(first, manager->GameControllers()[3]);
    auto* code = manager->GetController<CodeController>();
    ASSERT_NE(code, nullptr);
    EXPECT_FALSE(code->managerSetInAwake);
    EXPECT_EQ(code->Manager(), manager);
    // A controller added in code gets an object of its own, named after its class and placed under
    // the manager's object.
    EXPECT_EQ(code->GetObject().Name(), "CodeController");
    EXPECT_EQ(code->GetObject().Parent(), o);
    // A type that is no controller at all gives null.
    EXPECT_EQ(manager->GetController<GameManagerTest>(), nullptr);
}

TEST_F(GameManagerTest, SecondManagerRemovesItselfAndLevelMastersRegisterOnce) {
    engine::Object& a = world->CreateObject("first");
    auto& manager = a.AddComponent<GameManager>();
    engine::Object& b = world->CreateObject("second");
    // The second manager and its object are gone when this returns, so the result is not kept.
    b.AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Of(*world), &manager);
    EXPECT_EQ(world->Find("second"), nullptr);

    EXPECT_EQ(manager.GetFirstLevelMasterAs<LevelMaster>(), nullptr);
    engine::Object& level = world->CreateObject("Level");
    auto& master = level.AddComponent<LevelMaster>();
    // However often a level master is handed over, the list holds it once.
    manager.AddLevelMaster(master);
    EXPECT_EQ(manager.LevelMasters().size(), 1u);
    EXPECT_EQ(manager.GetFirstLevelMasterAs<LevelMaster>(), &master);
    // Destroying the level also takes its master off the list, so the manager keeps no pointer to
    // a dead object.
    world->DestroyImmediate(level);
    EXPECT_TRUE(manager.LevelMasters().empty());
}

TEST_F(GameManagerTest, TheExampleManagersInstallTheDataTimeAndProfileControllers) {
    Write("Game/Example.json", R"({ "components": { "ExamplesGameManagerWrapper": {} } })");
    engine::Object* o = world->Instantiate("Game/Example");
    ASSERT_NE(o, nullptr);
    auto* manager = o->GetComponent<GameManager>();
    ASSERT_NE(manager, nullptr);
    // Exactly three controllers are installed, so the three lookups below account for the whole
    // list.
    ASSERT_EQ(manager->GameControllers().size(), 3u);
    ASSERT_NE(manager->GetController<DataBaseController>(), nullptr);
    ASSERT_NE(manager->GetController<ProfileController>(), nullptr);
    auto* time = manager->GetController<TimeController>();
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->Settings().CriticalFps, 15);
}
