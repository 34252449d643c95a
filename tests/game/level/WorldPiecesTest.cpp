// The town's fixed pieces on a bare map: what the chests roll and when the spawner drops them, the lift's doors
// while they slide and ride, the secret wall's one break, lava above its top, the hub figure's build-up, and which
// terrain trees the extraction takes and where it puts them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/chests/LevelChest.h"
#include "game/level/environment/Elevator.h"
#include "game/level/environment/Liquids.h"
#include "game/level/environment/SecretWall.h"
#include "game/level/lobby/LevelHubFigures.h"
#include "game/level/terrain/Terrain.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;

namespace {

// Puts one or two pieces at a time into an otherwise empty level, lets frames run, and checks
// positions, states and which objects are left. Open takes the pieces as JSON, wraps them in a
// level and runs eight frames, so a test's own time starts slightly after the load. All finds
// pieces by type, inactive ones included. Handles are used where a piece is expected to be
// destroyed during the test, as a plain pointer to it would dangle.
class WorldPiecesTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // Falling chests and thrown wall pieces move only if physics runs, and it has to be there
        // before the scene is loaded.
        world->AddSystem<engine::PhysicsSystem>();
        // The reward list has one slot without candidates and one with two candidates of zero
        // weight; the other list has no slots at all.
        Write("Game/Prefabs/Chest.json", R"({"components": {"LevelChest": {
            "_itemsDropRew": [{"Items": []},
                              {"Items": [{"Item": {"Id": "A", "Type": "Tickets", "Count": 1}, "Percent": 0},
                                         {"Item": {"Id": "B", "Type": "Tickets", "Count": 2}, "Percent": 0}]}],
            "_itemsDropNoRew": []}}})");
    }
    // The text is pasted into a JSON array after the Field object, so several pieces are separated
    // by commas and there is no trailing one.
    void Open(const std::string& objects) {
        Write("Scenes/Pieces.json",
              R"({"objects": [{"name": "Level", "components": {"LevelMasterWrapper": {"_levelField": "@Field"}},
            "children": [{"name": "Field"}, )" +
                  objects + "]}]}");
        ASSERT_TRUE(world->LoadSceneNow("Pieces"));
        Frames(8);
    }
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        world->FindAll(out, true);
        return out;
    }
};

TEST_F(WorldPiecesTest, AChestSkipsASlotWithoutCandidatesAndTakesTheLastOfWeightlessOnes) {
    Open(R"({"name": "Hand", "base": "Game/Prefabs/Chest", "position": [0, 5, 0]})");
    auto* chest = All<LevelChest>().at(0);
    // Two slots give one item: the empty slot is skipped, and with a total weight of 0 the choice
    // falls on the last candidate, B.
    ASSERT_EQ(chest->ItemsToDropReward.size(), 1u);
    EXPECT_EQ(chest->ItemsToDropReward[0].Id, "B");
    EXPECT_TRUE(chest->ItemsToDropNoReward.empty());
    // Not on the ground, so using it does nothing; placed by hand it lives a minute.
    chest->Interact(nullptr);
    // Checks at 59 and 61 seconds enclose the one-minute life; the eight frames run by Open fit
    // inside that margin.
    Frames(59 * 60);
    EXPECT_EQ(All<LevelChest>().size(), 1u);
    Frames(2 * 60);
    EXPECT_TRUE(All<LevelChest>().empty());
}

TEST_F(WorldPiecesTest, ASpawnerWithoutPlacesDropsAtTwiceItsHeightAfterEachCoolDownAndReplacesTheLastChest) {
    Open(R"({"name": "Drops", "position": [4, 10, -3], "components": {"LevelChestSpawner": {
        "_range": 0, "_coolDown": 2, "_liveTime": 100, "_chestPrefab": "Game/Prefabs/Chest"}}})");
    EXPECT_TRUE(All<LevelChest>().empty()) << "the first drop waits for a whole cool-down";
    Frames(2 * 60);
    auto chests = All<LevelChest>();
    ASSERT_EQ(chests.size(), 1u);
    const engine::Vec3 at = chests[0]->GetObject().Position();
    // A range of 0 leaves no scatter, so the chest comes down exactly over the spawner.
    EXPECT_NEAR(at.x, 4, 1e-3);
    EXPECT_NEAR(at.z, -3, 1e-3);
    // The spawner stands at height 10, and twice that is 20.
    EXPECT_GT(at.y, 15);  // dropped from 20 m, falling since
    // The live time of 100 seconds is far from over, so when this handle goes empty it is the next
    // drop that removed the chest, not its age.
    engine::Ref<LevelChest> first(chests[0]);
    Frames(2 * 60);
    EXPECT_FALSE(first);
    EXPECT_EQ(All<LevelChest>().size(), 1u);
}

TEST_F(WorldPiecesTest, ALiftDoorRefusesWhileItSlidesAndBothStayShutThroughARide) {
    Open(R"({"name": "Lift", "components": {"Elevator": {"_doors": ["@Low", "@High"], "_movePart": "@Cabin",
                                                       "_moveTo": [0, 10, 0]}},
             "children": [{"name": "Cabin"},
                {"name": "Low", "components": {"ElevatorDoor": {"_door1": "@A", "_door2": "@B", "_door1EndP": [-1, 0, 0],
                                                                "_door2EndP": [1, 0, 0]}},
                 "children": [{"name": "A"}, {"name": "B"}]},
                {"name": "High", "components": {"ElevatorDoor": {"_door1": "@A", "_door2": "@B", "_door1EndP": [-1, 0, 0],
                                                                 "_door2EndP": [1, 0, 0]}},
                 "children": [{"name": "A"}, {"name": "B"}]}]})");
    auto* lift = All<Elevator>().at(0);
    auto doors = All<ElevatorDoor>();
    // Search order is not relied on; the doors are told apart by name.
    ElevatorDoor* low = doors[0]->GetObject().Name() == "Low" ? doors[0] : doors[1];
    ElevatorDoor* high = low == doors[0] ? doors[1] : doors[0];
    low->Open(true);
    // One second is shorter than the slide, so the request to close arrives midway and is dropped,
    // not queued: after 70 more frames the door is open.
    Frames(60);
    low->Open(false);  // still sliding open: refused
    Frames(70);
    EXPECT_TRUE(low->IsOpen());
    // Starting a ride shuts the open door first, without a separate call.
    lift->Move();
    Frames(130);
    EXPECT_FALSE(low->IsOpen());
    low->Open(true);  // blocked for the ride
    high->Open(true);
    lift->Move();  // already riding
    Frames(60);
    EXPECT_FALSE(low->IsOpen());
    EXPECT_FALSE(high->IsOpen());
    // Leaves ample time for the ride and for the upper door to open afterwards. The cabin then
    // stands at its target height of 10, and just the door on that floor is open.
    Frames(40 * 60);
    EXPECT_TRUE(lift->IsUp());
    EXPECT_NEAR(lift->GetObject().Find("Cabin")->LocalPosition().y, 10, 1e-3);
    EXPECT_TRUE(high->IsOpen());
    EXPECT_FALSE(low->IsOpen());
}

TEST_F(WorldPiecesTest, ASecretWallHitTwiceBreaksOnceAndAHitWithoutDirectionStillScattersIt) {
    Open(R"({"name": "Wall", "components": {"BoxCollider": {}, "SecretWall": {"_container": "@Pieces"}},
             "children": [{"name": "Pieces", "children": [
                {"name": "P1", "components": {"Rigidbody": {"isKinematic": true, "useGravity": false},
                                              "BoxCollider": {"enabled": false}}},
                {"name": "P2", "position": [1, 0, 0], "components": {"Rigidbody": {"isKinematic": true, "useGravity": false},
                                                                      "BoxCollider": {"enabled": false}}}]}]})");
    auto* wall = All<SecretWall>().at(0);
    // A default hit carries no direction, so the pieces must get their push from something else.
    HitInformation hit;
    wall->Damage(hit);
    // The second hit comes before any frame has run, while the wall object still exists; it must
    // not break the wall again.
    wall->Damage(hit);
    Frames(2);
    EXPECT_TRUE(All<SecretWall>().empty());
    auto bodies = All<engine::Rigidbody>();
    ASSERT_EQ(bodies.size(), 2u);
    // The pieces start kinematic, with colliders off, under the wall. Breaking has to free them
    // from their parent as well, or they would go with the wall.
    for (auto* body : bodies) {
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_EQ(body->GetObject().Parent(), nullptr);
        EXPECT_GT(glm::length(body->Velocity()), 0.01f) << body->GetObject().Name();
    }
    // The scattered pieces clean themselves up within about three seconds.
    Frames(3 * 60);
    EXPECT_TRUE(All<engine::Rigidbody>().empty());
}

TEST_F(WorldPiecesTest, LavaRisesOnlyInPlayModeAndNotFromAboveItsTop) {
    Open(R"({"name": "Low", "position": [0, 1, 0], "components": {"LevelLava": {"_growSpeed": 1, "_growHeight": 3}}},
            {"name": "High", "position": [0, 5, 0], "components": {"LevelLava": {"_growSpeed": 1, "_growHeight": 3}}})");
    engine::Object& low = *world->Find("Level/Low");
    engine::Object& high = *world->Find("Level/High");
    auto* master = All<LevelMasterWrapper>().at(0);
    master->StartMode(GameModeE::Edit);
    Frames(60);
    // A full second in Edit mode leaves the lava at its starting height.
    EXPECT_FLOAT_EQ(low.Position().y, 1);
    master->StartMode(GameModeE::Play);
    Frames(60);
    // One second at speed 1 takes it from 1 to 2; the tolerance allows for a frame more or less.
    EXPECT_NEAR(low.Position().y, 2, 0.05f);
    Frames(120);
    // Two more seconds would carry it to 4, but it stops exactly at its top of 3.
    EXPECT_FLOAT_EQ(low.Position().y, 3);
    // Lava that starts at 5, above its top of 3, is not pulled down to it.
    EXPECT_FLOAT_EQ(high.Position().y, 5);
}

TEST_F(WorldPiecesTest, TheBottleManSwellsTremblesFromTheTwentiethTapAndBurstsAtTheThirtyFirst) {
    Open(R"({"name": "Figure", "components": {"LevelHubBottleMan": {"_root": "@Body", "_bottle": "@Body/Bottle",
                "_glass": "@Body/Bottle/Glass", "_explodePartcles": "@Burst"}},
             "children": [{"name": "Body", "children": [{"name": "Bottle", "children": [{"name": "Glass", "children": [
                 {"name": "Shard", "active": false, "components": {"Rigidbody": {"useGravity": false}, "BoxCollider": {}}}]}]}]},
                 {"name": "Burst", "active": false}]})");
    engine::Ref<LevelHubBottleMan> figure(All<LevelHubBottleMan>().at(0));
    for (int i = 0; i < 19; ++i) figure->OnClick();
    Frames(60);
    // Each tap adds 0.02 to the width: 1 + 19 * 0.02 = 1.38. The height stays at 1, and the second
    // run beforehand lets the swelling settle.
    EXPECT_NEAR(world->Find("Level/Figure/Body/Bottle")->LocalScale().x, 1.38f, 1e-4f);
    EXPECT_NEAR(world->Find("Level/Figure/Body/Bottle")->LocalScale().y, 1, 1e-4f);
    EXPECT_FALSE(figure->IsShaking());
    figure->OnClick();
    Frames(1);
    EXPECT_TRUE(figure->IsShaking());
    // Ten more taps make thirty, after which the figure must still be whole; the next one bursts
    // it.
    for (int i = 0; i < 10; ++i) figure->OnClick();
    Frames(1);
    ASSERT_TRUE(figure);
    figure->OnClick();
    Frames(2);
    EXPECT_FALSE(figure);
    // The shard is now found at the top of the scene instead of under the figure, so it has
    // outlived it.
    engine::Object* shard = world->Find("Shard");
    ASSERT_NE(shard, nullptr);
    // The shard has gravity off and was inactive until now, so its upward speed comes from the
    // burst.
    EXPECT_GT(shard->GetComponent<engine::Rigidbody>()->Velocity().y, 0.1f);
    ASSERT_NE(world->Find("Burst"), nullptr);
    EXPECT_TRUE(world->Find("Burst")->ActiveSelf());
    // Shards vanish about two seconds after the burst, while the particle object stays.
    Frames(2 * 60 + 5);
    EXPECT_EQ(world->Find("Shard"), nullptr);
    EXPECT_NE(world->Find("Burst"), nullptr);
}

TEST_F(WorldPiecesTest, TheExtractionTakesOnlyRocksByTheirTemplatesNameAndPlacesThemOnTheTerrain) {
    const std::string drawn = R"({"components": {"MeshFilter": {}}})";
    Write("Game/Terrain/BigRock.json", drawn);
    Write("Game/Terrain/Pebble_rock.json", drawn);
    Write("Game/Terrain/Oak.json", drawn);
    // Of five trees one qualifies. Index 0 matches; Pebble_rock fails because the match is
    // case-sensitive; Oak is no rock; NoSuchRock has the right name but no template file; and
    // index 7 lies outside the four prototypes.
    Write("Terrains/Test.json", R"({"$type": "TerrainData", "position": [0, 0, 0], "size": [1000, 200, 1000],
        "treePrototypes": ["Game/Terrain/BigRock", "Game/Terrain/Pebble_rock", "Game/Terrain/Oak", "Game/Terrain/NoSuchRock"],
        "treeInstances": [
            {"position": [0.5, 0, 0.5], "widthScale": 2, "heightScale": 3, "rotation": 1.5707964, "prototypeIndex": 0},
            {"position": [0.1, 0, 0.1], "prototypeIndex": 1},
            {"position": [0.2, 0, 0.2], "prototypeIndex": 2},
            {"position": [0.3, 0, 0.3], "prototypeIndex": 3},
            {"position": [0.4, 0, 0.4], "prototypeIndex": 7}]})");
    std::vector<std::string> lines;
    // Collects the lines that would show the extractor running by itself. The callback holds a
    // reference to the local list, so it is removed as soon as loading is over.
    const int listener = engine::Log::AddListener([&](engine::LogLevel, std::string_view line) {
        if (line.starts_with("Detail count") || line.starts_with("Combined")) lines.emplace_back(line);
    });
    Open(R"({"name": "Terrain", "components": {"Terrain": {"_data": "Terrains/Test"}}},
            {"name": "Extractor", "active": false, "components": {"TerrainTreeExtractor": {"terrain": "@../Terrain"}}})");
    engine::Log::RemoveListener(listener);
    // The terrain draws all three kinds it has templates for.
    EXPECT_EQ(world->Find("Level/Terrain")->ChildCount(), 3);
    auto* extractor = All<TerrainTreeExtractor>().at(0);
    // Called directly, as the extractor's object is inactive; the call works all the same.
    engine::Object* rocks = extractor->Extract();
    ASSERT_NE(rocks, nullptr);
    ASSERT_EQ(rocks->ChildCount(), 1);
    const engine::Object& rock = rocks->Child(0);
    // Tree positions are fractions of the terrain's size: 0.5 * 1000 = 500.
    EXPECT_NEAR(rock.Position().x, 500, 1e-3);
    EXPECT_NEAR(rock.Position().z, 500, 1e-3);
    // The width scale applies to both x and z, the height scale to y.
    EXPECT_EQ(rock.LocalScale(), engine::Vec3(2, 3, 2));
    // The file gives the rotation in radians: 1.5707964 is a quarter turn, 90 degrees.
    EXPECT_NEAR(rock.EulerAngles().y, 90, 0.01f);
    EXPECT_TRUE(lines.empty()) << "an inactive extractor has not run yet";
}

}  // namespace
