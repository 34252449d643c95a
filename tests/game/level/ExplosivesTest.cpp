// Barrels chain within twice their radius and push items; impacts count only across x and y; mines wait for Play.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsSystem.h"
#include "game/level/props/Explosives.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;

namespace {
class ExplosivesTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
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
