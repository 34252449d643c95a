// The traffic spawner on a flat square with one loop of waypoints round it: the spawn on the loop with an armed
// driver, the budget, cars far from the player pooled without their AI, driver and gun and reused cleanly, and the
// settings and data under which nothing appears.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/ShapeColliders.h"
#include "game/ai/paths/WaypointPath.h"
#include "game/level/performance/LevelPerformanceController.h"
#include "game/level/pools/LevelPoolController.h"
#include "game/vehicles/ai/AiCarsManager.h"
#include "game/vehicles/ai/AiPathInput.h"
#include "tests/engine/navigation/NavFixture.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/game/ai/StatesFixture.h"
#include "tests/game/vehicles/CarFixture.h"
#include "tests/game/vehicles/ai/AiCarTemplate.h"

namespace {

using AiCar::AiCarsManager;
using engine::Vec3;

const char* Cars = R"([{"Cars": ["Game/Prefabs/Test/AiCar"]}])";

class AiCarsManagerTest : public aitest::StatesTest {
protected:
    void SetUp() override {
        StatesTest::SetUp();
        Write("Game/Prefabs/Test/Car.json", cartest::CarTemplate);
        Write("Game/Prefabs/Test/AiCar.json", cartest::AiCarTemplate);
        Write("CarElements/FlamethrowerCartoonyBlue.json", R"({"components": {"ParticleSystem": {}}})");
        Court();
        engine::Object& ground = world->CreateObject("Wide ground");
        ground.SetLayer(15);
        ground.SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({2000, 1, 2000});
        engine::Object& controllers = world->CreateObject("Controllers", &Master().GetObject());
        controllers.AddComponent<LevelPoolController>();
        performance = &controllers.AddComponent<LevelPerformanceController>();
        Frames(2);
    }
    // The spawner at the origin, which stands in for the player, with a loop of waypoints 30 m round it.
    AiCarsManager& Manager(const std::string& fields) {
        // A template of its own each time: templates are read once.
        const std::string name = "Game/Prefabs/Test/Traffic" + std::to_string(made++);
        Write(name + ".json", R"({"components": {"AiCarsManager": {)" + fields + "}}}");
        engine::Object* o = world->Instantiate(name, &Master().GetObject());
        auto& manager = *o->GetComponent<AiCarsManager>();
        manager.AddPathElement(Loop(), false);
        return manager;
    }
    WaypointPath& Loop() {
        engine::Object& path = world->CreateObject("Loop", &Master().GetObject());
        auto& key = path.AddComponent<WaypointPath>();
        const std::vector<Vec3> corners{{-30, 0, 30}, {30, 0, 30}, {30, 0, -30}, {-30, 0, -30}};
        int n = 0;
        for (size_t i = 0; i < corners.size(); ++i)
            for (int k = 0; k < 4; ++k)
                world->CreateObject(std::to_string(n++), &path)
                    .SetPosition(glm::mix(corners[i], corners[(i + 1) % corners.size()], k / 4.0f));
        return key;
    }
    static std::string Fields(const std::string& drivers = R"(["Game/Prefabs/Level/Items/Characters/Walker"])",
                              const std::string& cars = Cars) {
        return R"("_drivers": )" + drivers + R"(, "_carsPrefabs": )" + cars +
               R"(, "_ak47": "Game/Prefabs/Level/Items/Weapons/Pistol")";
    }
    std::vector<LevelItemCar*> Active(AiCarsManager& m) {
        std::vector<LevelItemCar*> out;
        for (const auto& r : m.ActiveAiCarsOnScene)
            if (LevelItemCar* c = r.Get()) out.push_back(c);
        return out;
    }
    template <class T>
    int Alive() {
        std::vector<T*> all;
        world->FindAll(all, true);
        int n = 0;
        for (T* t : all) n += !t->GetObject().IsDestroying();
        return n;
    }
    bool Holds(const LevelItemCharacter* driver) {
        std::vector<LevelItemEquip*> all;
        world->FindAll(all, true);
        for (LevelItemEquip* e : all)
            if (!e->GetObject().IsDestroying() && e->Owner() == driver) return true;
        return false;
    }
    LevelPerformanceController* performance = nullptr;
    int made = 0;
};

TEST_F(AiCarsManagerTest, SpawnsArmedDriversInCarsOnTheLoopUpToTheBudget) {
    AiCarsManager& manager = Manager(Fields());
    Seconds(12);
    const std::vector<LevelItemCar*> cars = Active(manager);
    ASSERT_EQ(static_cast<int>(cars.size()), manager.MaxCount());
    for (LevelItemCar* car : cars) {
        const Vec3 p = car->GetObject().Position();
        EXPECT_GE(glm::length(Vec3(p.x, 0, p.z)), AiCarsManager::MinDistanceFromPlayer);
        EXPECT_TRUE(car->AiIsEnable);
        EXPECT_NE(car->GetObject().GetComponent<AiCar::AiPathInput>(), nullptr);
        auto* driver = dynamic_cast<LevelItemCharacter*>(car->Driver());
        ASSERT_NE(driver, nullptr);
        EXPECT_TRUE(Holds(driver));
        EXPECT_TRUE(car->IgnoreInteresZone);
        EXPECT_TRUE(driver->IgnoreInteresZone);
    }
    EXPECT_EQ(manager.SpawnedCars().size(), cars.size());
    // No more than the budget, however long it runs.
    Seconds(5);
    EXPECT_EQ(static_cast<int>(Active(manager).size()), manager.MaxCount());
}

// A kind that may not hold things drives unarmed: the rifle made for him goes, rather than lying at the spawn
// place for good, one more with every car the traffic makes.
TEST_F(AiCarsManagerTest, ADriverWhoCannotHoldTheGunLeavesNoGunBehind) {
    Write("Game/Prefabs/Level/Items/Characters/Unarmed.json",
          R"({"base": "Game/Prefabs/Level/Items/Characters/Walker",
              "components": {"LevelItemCharacter": {"_settings": {"CanEquip": false}}}})");
    const int mapGuns = Alive<LevelItemEquip>();
    AiCarsManager& manager = Manager(Fields(R"(["Game/Prefabs/Level/Items/Characters/Unarmed"])"));
    Seconds(12);
    const std::vector<LevelItemCar*> cars = Active(manager);
    ASSERT_EQ(static_cast<int>(cars.size()), manager.MaxCount());
    for (LevelItemCar* car : cars) EXPECT_NE(dynamic_cast<LevelItemCharacter*>(car->Driver()), nullptr);
    EXPECT_EQ(Alive<LevelItemEquip>(), mapGuns);
}

// The walking mesh round a waypoint reaches past the lane, onto the pavements and the far side: a car is set down
// on its lane. Where the mesh lies far off (here the court's, 10 m inside the loop), it is set down on its waypoint.
TEST_F(AiCarsManagerTest, ACarIsSetDownOnItsLaneWhereverTheWalkingMeshReaches) {
    for (const bool wide : {true, false}) {
        if (wide) {
            engine::NavMeshSource source;
            enginetest::AddSlab(source, {-45, -0.5f, -45}, {45, 0, 45});
            world->GetSystem<engine::NavigationSystem>()->SetNavMesh(engine::NavMesh::Build(source));
        } else {
            world->GetSystem<engine::NavigationSystem>()->SetNavMesh(enginetest::WallCourtMesh());
        }
        AiCarsManager& manager = Manager(Fields());
        std::set<const LevelItemCar*> seen;
        std::vector<Vec3> places;
        for (int frame = 0; frame < 600 && static_cast<int>(seen.size()) < manager.MaxCount(); ++frame) {
            Frames(1);
            for (LevelItemCar* car : Active(manager)) {
                if (!seen.insert(car).second) continue;
                const Vec3 p = car->GetObject().Position();
                // The loop runs along x = -30, x = 30, z = -30 and z = 30.
                EXPECT_LT(std::min(std::abs(std::abs(p.x) - 30), std::abs(std::abs(p.z) - 30)), 0.3f)
                    << p.x << "," << p.z << (wide ? " wide" : " court");
                for (const Vec3 q : places) EXPECT_GT(glm::distance(p, q), 4.0f) << "set down on another car";
                places.push_back(p);
            }
        }
        EXPECT_EQ(static_cast<int>(seen.size()), manager.MaxCount());
        AiCarsManager::QuietAll(*world);
        Seconds(1);
    }
}

TEST_F(AiCarsManagerTest, TheBudgetFollowsTheQualityAndALowerOneRemovesNoCar) {
    AiCarsManager& manager = Manager(Fields());
    using Q = LevelPerformanceController::TotalQuality;
    for (const auto& [quality, budget] : {std::pair{Q::Low, 6}, std::pair{Q::Normal, 8}, std::pair{Q::High, 10}}) {
        performance->CurrentQuality = quality;
        manager.OnChange();
        EXPECT_EQ(manager.MaxCount(), budget);
    }
    // Each car is set down on a waypoint clear of the others, so the loop takes a while to fill.
    Seconds(45);
    ASSERT_EQ(Active(manager).size(), 10u);
    performance->CurrentQuality = Q::Low;
    manager.OnChange();
    Seconds(2);
    EXPECT_EQ(Active(manager).size(), 10u);
}

TEST_F(AiCarsManagerTest, ACarLeftBehindIsPooledWithoutItsAiDriverAndGunAndComesBackClean) {
    const int mapGuns = Alive<LevelItemEquip>();
    AiCarsManager& manager = Manager(Fields());
    performance->CurrentQuality = LevelPerformanceController::TotalQuality::Low;
    manager.OnChange();
    Seconds(10);
    std::vector<engine::Ref<LevelItemCar>> cars;
    std::vector<engine::Ref<LevelItemCharacter>> drivers;
    for (LevelItemCar* car : Active(manager)) {
        cars.emplace_back(*car);
        drivers.emplace_back(*dynamic_cast<LevelItemCharacter*>(car->Driver()));
    }
    ASSERT_FALSE(cars.empty());
    // The player goes far away: every car lingers its wait, then goes to the pool.
    manager.GetObject().SetPosition({1000, 0, 1000});
    bool lingered = false;
    for (int i = 0; i < 200 && !lingered; ++i) {
        Frames(1, 0.05f);
        lingered = cars.front()->ActiveStatus() == LevelItemCar::ActiveStatusType::MinActive;
    }
    EXPECT_TRUE(lingered);
    EXPECT_TRUE(cars.front()->GetObject().ActiveSelf());
    Seconds(3.2f);
    EXPECT_TRUE(manager.ActiveAiCarsOnScene.empty());
    for (const auto& ref : cars) {
        LevelItemCar* car = ref.Get();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->ActiveStatus(), LevelItemCar::ActiveStatusType::NoActive);
        EXPECT_FALSE(car->GetObject().ActiveSelf());
        EXPECT_FALSE(car->AiIsEnable);
        EXPECT_EQ(car->GetObject().GetComponent<AiCar::IAiInput>(), nullptr);
        EXPECT_FALSE(car->HasDriver());
    }
    for (const auto& d : drivers) EXPECT_EQ(d.Get(), nullptr) << "a pooled car's driver goes with it";
    EXPECT_EQ(Alive<LevelItemEquip>(), mapGuns) << "and so does the driver's gun";

    // Back home: the pooled cars come back with one new input and a new driver each.
    manager.GetObject().SetPosition({0, 0, 0});
    Seconds(10);
    int reused = 0;
    for (LevelItemCar* car : Active(manager)) {
        for (const auto& ref : cars) reused += ref.Get() == car;
        std::vector<AiCar::IAiInput*> inputs;
        car->GetObject().GetComponents(inputs);
        EXPECT_EQ(inputs.size(), 1u);
        EXPECT_TRUE(car->AiIsEnable);
        EXPECT_NE(car->Driver(), nullptr);
    }
    EXPECT_GT(reused, 0);
    for (const auto& d : drivers) EXPECT_EQ(d.Get(), nullptr);
}

TEST_F(AiCarsManagerTest, NothingAppearsWhenDisabledWithoutDriversOrWithAGroupWithoutCars) {
    struct Case {
        std::string fields;
        bool error;
    };
    for (const Case& c :
         {Case{Fields() + R"(, "IsDisabled": true)", false}, Case{Fields("[]"), false},
          Case{Fields(R"(["Game/Prefabs/Level/Items/Characters/Walker"])", R"([{"Cars": []}])"), true}}) {
        SCOPED_TRACE(c.fields);
        LogCapture log;
        const int mapGuns = Alive<LevelItemEquip>();
        AiCarsManager& manager = Manager(c.fields);
        Seconds(5);
        EXPECT_TRUE(manager.ActiveAiCarsOnScene.empty());
        EXPECT_EQ(Alive<LevelItemCar>(), 0);
        EXPECT_EQ(Alive<LevelItemCharacter>(), 0) << "no driver is made for a car that cannot be";
        EXPECT_EQ(Alive<LevelItemEquip>(), mapGuns);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "a car group without cars"), c.error);
        world->Destroy(manager.GetObject());
        Frames(2);
    }
}

}  // namespace
