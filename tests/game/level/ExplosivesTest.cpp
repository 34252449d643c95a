// Barrels chain within twice their radius and push items; impacts count only across x and y; mines wait for Play.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "game/level/props/Explosives.h"
#include "game/vehicles/LevelItemCar.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;

namespace {
// A car that counts its detonations: blowing up comes with the vehicles.
class CountingCar : public LevelItemCar {
public:
    void Detonate() override { ++detonations; }
    int detonations = 0;
};

class ExplosivesTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        engine::Types::Global().RegisterComponent<CountingCar, LevelItemCar>("CountingCar");
        world->AddSystem<engine::PhysicsSystem>();
        const char* body =
            R"("layer": 11, "components": {"Rigidbody": {"mass": 10, "useGravity": false}, "BoxCollider": {}, )";
        Write("Game/Prefabs/Level/Items/Explosive/Barrel.json", std::string("{") + body + R"("LevelBarrel": {}}})");
        Write("Game/Prefabs/Level/Items/Explosive/Mine.json", std::string("{") + body + R"("LevelMine": {}}})");
        Write("Game/Prefabs/Level/Items/Probs/Box.json", std::string("{") + body + R"("LevelItem": {}}})");
        Write("Scenes/Yard.json",
              R"({"objects": [{"name": "Level", "components": {"LevelMasterWrapper": {}}, "children": [
            {"name": "A", "base": "Game/Prefabs/Level/Items/Explosive/Barrel", "position": [0, 1, 0]},
            {"name": "B", "base": "Game/Prefabs/Level/Items/Explosive/Barrel", "position": [7, 1, 0]},
            {"name": "C", "base": "Game/Prefabs/Level/Items/Explosive/Barrel", "position": [20, 1, 0]},
            {"name": "Box", "base": "Game/Prefabs/Level/Items/Probs/Box", "position": [-3, 1, 0]},
            {"name": "Mine", "base": "Game/Prefabs/Level/Items/Explosive/Mine", "position": [40, 1, 0]},
            {"name": "Zone", "components": {"Rigidbody": {"isKinematic": true}, "SphereCollider": {"isTrigger": true},
                                            "LevelPlayerInterestZone": {"_extraVision": 200}}}]}]})");
        ASSERT_TRUE(world->LoadSceneNow("Yard"));
        Frames(6);
        // Map items sleep until Play mode begins around the player.
        EXPECT_FALSE(world->Find("Level/A")->ActiveSelf());
        Master().StartMode(GameModeE::Play);
        EXPECT_TRUE(world->Find("Level/A")->ActiveSelf());
    }
};
}  // namespace

TEST_F(ExplosivesTest, ABarrelSetsOffNeighboursWithinTwiceItsRadiusAndPushesItems) {
    Named<LevelBarrel>("A")->Detonate();
    Frames(2);
    EXPECT_EQ(Named<LevelBarrel>("A"), nullptr);
    EXPECT_EQ(Named<LevelBarrel>("B"), nullptr);
    EXPECT_NE(Named<LevelBarrel>("C"), nullptr);
    EXPECT_LT(Named("Box")->GetObject().Position().x, -3.01f);
}

TEST_F(ExplosivesTest, OnlySidewaysAndVerticalBlowsCountTowardsTheBreak) {
    auto* c = Named<LevelBarrel>("C");
    c->Pressure(10, {0, 0});
    c->Pressure(10, {0.39f, 0});
    EXPECT_FALSE(c->Detonated);
    c->Pressure(10, {0.4f, 0});
    EXPECT_TRUE(c->Detonated);
}

TEST_F(ExplosivesTest, AMineIsArmedAtItsSpawnAndAnUnforcedOneWithNothingNearStaysArmed) {
    auto* mine = Named<LevelMine>("Mine");
    EXPECT_TRUE(mine->IsArmed());
    mine->Detonate(false);
    EXPECT_FALSE(mine->Detonated);
    mine->Detonate(true);
    EXPECT_TRUE(mine->Detonated);
}

TEST_F(ExplosivesTest, AMineWhoseBlastComesBackAlongAChainGoesOffOnce) {
    // Far from the rest: a mine, a barrel beside it and a car in reach of both.
    // Placed as the catalogue places items: awake, with no companion to switch them off.
    auto make = [&](const std::string& base, float x) {
        engine::Object* o = world->Instantiate(base, {100 + x, 1, 0}, engine::Quat(1, 0, 0, 0), &Master().GetObject());
        o->GetComponent<LevelItem>()->SetSpawnedFromUi();
        return o;
    };
    auto* mine = make("Game/Prefabs/Level/Items/Explosive/Mine", 0)->GetComponent<LevelMine>();
    make("Game/Prefabs/Level/Items/Explosive/Barrel", 2);
    engine::Object& car = world->CreateObject("Car", &Master().GetObject());
    car.SetLayer(11);
    car.SetPosition({101, 1, 0});
    car.AddComponent<engine::Rigidbody>().SetUseGravity(false);
    car.AddComponent<engine::BoxCollider>();
    auto& counting = car.AddComponent<CountingCar>();
    counting.SetSpawnedFromUi();
    Frames(2);
    mine->Detonate(false);
    EXPECT_TRUE(mine->Detonated);
    // Once by the mine and once by the barrel it set off; the barrel's blast finds the mine gone off already.
    EXPECT_EQ(counting.detonations, 2);
}
