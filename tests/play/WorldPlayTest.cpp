// The town's fixed pieces, used as a player uses them: doors and the yard gate, the bunker's levers, button and
// gate, the lift to the Lenin block's roof, the lava pit and the water tank, the secret wall, the airdrop chests
// on a desktop and on a phone, and the rocks of the terrain.
#include <algorithm>
#include <string>
#include <vector>

#include "TownFixture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "framework/common/Layers.h"
#include "framework/managers/GameManager.h"
#include "framework/windows/WindowController.h"
#include "game/firstperson/health/HealthManager.h"
#include "game/level/chests/LevelChest.h"
#include "game/level/environment/Bunker.h"
#include "game/level/environment/Doors.h"
#include "game/level/environment/Elevator.h"
#include "game/level/environment/Liquids.h"
#include "game/level/environment/SecretWall.h"
#include "game/level/lobby/LevelHubFigures.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/windows/WindowLevelChest.h"
#include "tools/playtest/QuietTown.h"

namespace {

using Level::InteractableEnvironment::Door;

// Test code reaches the level by object path and drives the player through Ask requests. The
// checks then read the components' own state, so input goes through the driver and results come
// straight from the world.
class WorldPlayTest : public playtest::TownPlayTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the next line already uses the driver's
        // world.
        TownPlayTest::SetUp();
        playtest::QuietTown(driver->World());
    }
    // The walk cannot be broken off from inside the callback, so the test on found keeps the first
    // match when two objects share a path. A missing path throws instead of giving null: the
    // caller gets a valid reference, or the test fails with the path in its message.
    engine::Object& At(const std::string& path) {
        engine::Object* found = nullptr;
        driver->World().ForEachObject([&](engine::Object& o) {
            if (!found && o.Path() == path) found = &o;
        });
        if (!found) throw std::runtime_error("no object at " + path);
        return *found;
    }
    // Fails in two distinct ways: At throws when the path is wrong, and this throws when the
    // object is there but lacks the component.
    template <class T>
    T& Get(const std::string& path) {
        T* c = At(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no component at " + path);
        return *c;
    }
    uint64_t Id(engine::Object& o) { return playtest::PlayDriver::IdOf(o); }
    // Puts the player at the point in one step, with no walking. Looking at something is a
    // separate aim request, which Use makes for itself.
    void Stand(engine::Vec3 at) {
        Ask({{"do", "place"}, {"id", Id(Player().GetObject())}, {"at", {at.x, at.y, at.z}}});
    }
    // Looks at the object from where the player stands and presses the interact key.
    void Use(engine::Object& o) {
        // The order matters: aim, let two frames run so the game sees the new view, then press.
        // The two frames after the key let the press take effect before the caller checks
        // anything.
        Ask({{"do", "aim"}, {"id", Id(o)}});
        Frames(2);
        Key("F");
        Frames(2);
    }
    // Counts frames, whereas Wait counts seconds. Use this to let input register and Wait for
    // movement that takes time.
    void Frames(int n) { Ask({{"do", "wait"}, {"frames", n}}); }
    ProfileControllerWrapper& Profile() {
        // The running level must hold this controller, since the result is dereferenced at once.
        // It is looked up afresh on each call, so no pointer outlives a relaunch.
        return *Vexmor::GameManager::FindController<ProfileControllerWrapper>(driver->World());
    }
    Vexmor::WindowController& Windows() {
        return *Vexmor::GameManager::FindController<Vexmor::WindowController>(driver->World());
    }
    FPC::HealthManager& Health() { return *Player().healthManager.Get(); }
    // The angle is relative to the parent, in degrees. A closed door may read slightly below 360
    // instead of 0, which checks for zero must allow for.
    static float Yaw(engine::Object& o) { return o.LocalEulerAngles().y; }
};

TEST_F(WorldPlayTest, TheHutsDoorAndTheYardGateOpenAndCloseByTheInteractKey) {
    // The parent is what turns, while its Leaf carries the Door component and is what the player
    // aims at. So the yaw is read from one object and IsOpen from the other.
    engine::Object& hutDoor = At("Level/World/GuardHut/Door");
    engine::Object& hutLeaf = At("Level/World/GuardHut/Door/Leaf");
    Stand({122.5f, 1.1f, -139.8f});
    Use(hutLeaf);
    Wait(0.7);
    EXPECT_TRUE(hutLeaf.GetComponent<Door>()->IsOpen);
    EXPECT_NEAR(Yaw(hutDoor), 100, 1) << "the hut's door swings out about its hinge";
    Shot("world-hut-door-open");
    Use(hutLeaf);
    Wait(0.7);
    EXPECT_FALSE(hutLeaf.GetComponent<Door>()->IsOpen);
    // Takes the shorter way round to zero: a yaw of 359.8 gives min(359.8, 0.2) = 0.2 and passes.
    EXPECT_NEAR(std::min(Yaw(hutDoor), 360 - Yaw(hutDoor)), 0, 1);

    // Either leaf of the gate moves both, and the other one closes them again.
    engine::Object& left = At("Level/World/YardGate/Left");
    engine::Object& right = At("Level/World/YardGate/Right");
    engine::Object& leftLeaf = At("Level/World/YardGate/Left/Leaf");
    engine::Object& rightLeaf = At("Level/World/YardGate/Right/Leaf");
    Stand({131.5f, 1.1f, -137.5f});
    Use(leftLeaf);
    Wait(0.7);
    EXPECT_TRUE(leftLeaf.GetComponent<Door>()->IsOpen);
    EXPECT_TRUE(rightLeaf.GetComponent<Door>()->IsOpen);
    // The open angles add up to 180, so the two halves point in mirrored directions. Each needs
    // its own expected value.
    EXPECT_NEAR(Yaw(left), 100, 1);
    EXPECT_NEAR(Yaw(right), 80, 1);
    Shot("world-gate-open");
    // The closing press is made from another spot and on the other leaf, so it shows that closing
    // does not depend on which leaf did the opening.
    Stand({129.6f, 1.1f, -137.0f});
    Use(rightLeaf);
    Wait(0.7);
    EXPECT_FALSE(leftLeaf.GetComponent<Door>()->IsOpen);
    EXPECT_FALSE(rightLeaf.GetComponent<Door>()->IsOpen);
}

TEST_F(WorldPlayTest, TheBunkerOpensOnlyWithAllThreeLeversAndUnlocksItsRewardsOnce) {
    auto& bunker = Get<Bunker>("Level/World/Bunker");
    engine::Object& button = At("Level/World/Bunker/Button");
    engine::Object& cover = At("Level/World/Bunker/Cover");
    auto pull = [&](const std::string& lever, engine::Vec3 from) {
        Stand(from);
        Use(At("Level/World/Bunker/" + lever));
    };
    // One lever three times is still one lever.
    for (int i = 0; i < 3; ++i) pull("LeverA", {135.5f, 1.1f, -146.5f});
    EXPECT_FALSE(button.ActiveSelf());
    EXPECT_TRUE(cover.ActiveSelf());
    EXPECT_TRUE(At("Level/World/Bunker/LampA/Lit").ActiveSelf());
    EXPECT_FALSE(At("Level/World/Bunker/LampB/Lit").ActiveSelf());
    pull("LeverB", {122.8f, 1.1f, -156.0f});
    EXPECT_FALSE(button.ActiveSelf());
    pull("LeverC", {131.5f, 1.1f, -162.6f});
    // The button and its cover swap on the third lever: until then the button is inactive and the
    // cover active.
    EXPECT_TRUE(button.ActiveSelf());
    EXPECT_FALSE(cover.ActiveSelf());

    Stand({128.0f, 1.1f, -146.5f});
    // Pressed twice on purpose, the second time a few frames later while the gate has had no time
    // to finish opening. A repeated unlock would show up in the counts below.
    Use(button);
    Use(button);
    Wait(3.5);
    EXPECT_TRUE(bunker.IsOpened());
    EXPECT_NEAR(Yaw(At("Level/World/Bunker/Gate/GateLeft")), 100, 2) << "the gate has swung open";
    std::vector<std::string> unlocked = Profile().GetHiddenItems();
    EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), "AmmoCrate"), 1);
    EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), "Boulder"), 1);
    // Together with the two counts of one, a size of two means the list holds these items and
    // nothing else.
    EXPECT_EQ(unlocked.size(), 2u);
    Stand({130.0f, 1.1f, -146.0f});
    Ask({{"do", "aim"}, {"id", Id(At("Level/World/Bunker/SecretWall"))}});
    Shot("world-bunker-open");
}

TEST_F(WorldPlayTest, TheLiftCarriesThePlayerToTheRoofInFortySecondsAndOpensOnlyTheTopDoor) {
    auto& lift = Get<Elevator>("Level/World/Lift");
    auto& bottom = Get<ElevatorDoor>("Level/World/Lift/DoorBottom");
    auto& top = Get<ElevatorDoor>("Level/World/Lift/DoorTop");
    Stand({49.3f, 1.1f, 90.5f});
    Use(At("Level/World/Lift/OpenBottom"));
    Wait(2.3);
    // Fatal on failure, because the walk into the cabin makes no sense past a shut door.
    ASSERT_TRUE(bottom.IsOpen());
    Shot("world-lift-open");
    // Into the cabin on foot, and the ride button on its wall.
    Ask({{"do", "key"}, {"key", "W"}, {"state", "down"}});
    // W is already held, so turning to the cabin steers the walk. One second of walking covers the
    // way in.
    Ask({{"do", "aim"}, {"id", Id(At("Level/World/Lift/Cabin"))}});
    Wait(1.0);
    Ask({{"do", "key"}, {"key", "W"}, {"state", "up"}});
    // Lets the player come to rest before the position is read.
    Wait(0.3);
    const engine::Vec3 inside = Player().GetObject().Position();
    // The allowed range is x from 44.9 to 47.5. The starting place at 49.3 lies 3.1 from the
    // middle, so a player who never moved fails here.
    ASSERT_LT(std::abs(inside.x - 46.2f), 1.3f) << "the player walked into the cabin";
    Use(At("Level/World/Lift/Cabin/Button"));
    EXPECT_TRUE(lift.IsMoving());
    // A second press during the ride must change nothing: the timing checks below would miss if it
    // stopped the lift or sent it back.
    Use(At("Level/World/Lift/Cabin/Button"));
    Wait(20);
    EXPECT_TRUE(lift.IsMoving());
    // Halfway through the ride the player must be between the floors, which rules out a jump
    // straight to the top.
    EXPECT_GT(Player().GetObject().Position().y, 5.0f);
    EXPECT_LT(Player().GetObject().Position().y, 15.0f);
    // With the 20 seconds above this makes 40.5, just past the full ride, so the lift must have
    // stopped by now.
    Wait(20.5);
    EXPECT_FALSE(lift.IsMoving());
    EXPECT_TRUE(lift.IsUp());
    EXPECT_GT(Player().GetObject().Position().y, 15.6f) << "the player rode up with the cabin";
    // The top door gets the same 2.3 seconds to open as the bottom one had, counted from after the
    // arrival.
    Wait(2.3);
    EXPECT_TRUE(top.IsOpen());
    EXPECT_FALSE(bottom.IsOpen());
    Shot("world-lift-top");
    // Out onto the roof.
    Ask({{"do", "aim"}, {"id", Id(At("Level/World/Lift/CallTop"))}});
    // Here the aim comes before the key, so the first step already heads for the roof.
    Ask({{"do", "key"}, {"key", "W"}, {"state", "down"}});
    Wait(0.5);
    Ask({{"do", "key"}, {"key", "W"}, {"state", "up"}});
    Wait(0.5);
    const engine::Vec3 roof = Player().GetObject().Position();
    // The cabin's middle is at x 46.2, so below 45 the player has left it. The height check that
    // follows rules out a fall down the shaft.
    EXPECT_LT(roof.x, 45.0f) << "the player stands on the roof";
    EXPECT_GT(roof.y, 15.6f);
    Shot("world-lift-roof");
}

TEST_F(WorldPlayTest, LavaRisesInPlayModeAndSetsThePlayerOnFire) {
    engine::Object& lava = At("Level/World/LavaPit/Lava");
    // The lava is already rising, so its height is taken first and the growth is measured from
    // there.
    const float start = lava.Position().y;
    Wait(5);
    EXPECT_GT(lava.Position().y, start + 0.05f);
    Wait(20);
    // After 25 seconds in total the height must match to a thousandth, so an overshoot past the
    // top would fail as well.
    EXPECT_NEAR(lava.Position().y, 0.45f, 0.001f) << "it stops at its top height";

    Stand({121.0f, 1.6f, -152.0f});
    Wait(1.5);
    // Kept as the new baseline: the second check must show further loss after leaving the pit, not
    // just the damage taken inside it.
    const int inLava = Health().Health();
    EXPECT_LT(inLava, 100);
    // Out of the pit the flames go on burning for a while.
    Stand({121.0f, 1.1f, -146.0f});
    Wait(1.5);
    EXPECT_LT(Health().Health(), inLava);
    Shot("world-burning");
}

TEST_F(WorldPlayTest, TheValveDrainsTheTankAndAnotherTurnFillsItAgain) {
    engine::Object& water = At("Level/World/WaterTank/Water");
    auto& valve = Get<LevelWaterValve>("Level/World/WaterTank/Valve");
    // Taken before the valve is touched, as it is the level that the refill must return to.
    const float full = water.LocalPosition().y;
    Stand({144.5f, 1.1f, -156.0f});
    Use(valve.GetObject());
    Wait(1.5);
    // A check midway, at about 1.5 seconds, shows the water sinking gradually. By 3.5 seconds the
    // water object is switched off altogether.
    EXPECT_LT(water.LocalPosition().y, full - 0.2f);
    Wait(2);
    EXPECT_FALSE(water.ActiveSelf());
    EXPECT_FALSE(valve.IsWaterActive());
    Shot("world-tank-drained");
    Use(valve.GetObject());
    Wait(3.5);
    EXPECT_TRUE(water.ActiveSelf());
    // The refill must land on the starting level itself, so repeated turns of the valve do not let
    // it drift.
    EXPECT_FLOAT_EQ(water.LocalPosition().y, full);
}

TEST_F(WorldPlayTest, AShotBurstsTheSecretWallIntoPiecesThatVanish) {
    engine::Object& gate = At("Level/World/Bunker/Gate/GateLeft");
    // The gate stands open for this test, as the button would leave it.
    Get<Bunker>("Level/World/Bunker").Open();
    Wait(3.5);
    // The wall stands behind this gate, so a gate that is not open would make the shot
    // meaningless.
    ASSERT_NEAR(Yaw(gate), 100, 2);
    Stand({130.0f, 1.1f, -151.0f});
    ASSERT_TRUE(TakePistol());
    Stand({130.0f, 1.1f, -152.0f});
    // A Ref is used because the shot destroys the wall: Get then gives null, where a plain
    // reference would dangle.
    engine::Ref<SecretWall> wall(Get<SecretWall>("Level/World/Bunker/SecretWall"));
    ShootAt(Id(At("Level/World/Bunker/SecretWall/Pieces/Piece21")));
    Wait(0.5);
    EXPECT_EQ(wall.Get(), nullptr);
    std::vector<engine::Object*> pieces;
    driver->World().ForEachObject([&](engine::Object& o) {
        // A name starting with "Piece" is not enough, since the unbroken wall has such children
        // too. Having no parent marks the pieces that the burst has set loose.
        if (o.Name().rfind("Piece", 0) == 0 && !o.Parent()) pieces.push_back(&o);
    });
    EXPECT_EQ(pieces.size(), 16u);
    Shot("world-secret-wall");
    Wait(3);
    int left = 0;
    // The world is walked again because the pointers gathered above may no longer be valid once
    // the pieces vanish.
    driver->World().ForEachObject(
        [&](engine::Object& o) { left += o.Name().rfind("Piece", 0) == 0 && !o.Parent() ? 1 : 0; });
    EXPECT_EQ(left, 0);
}

TEST_F(WorldPlayTest, TheRocksOfTheTerrainStandWhereItsDataPutsThem) {
    auto& physics = engine::PhysicsSystem::Of(driver->World());
    // A boulder of the park's west lawn and one of the yard's far corner, cast at from above.
    for (engine::Vec3 rock : {engine::Vec3{-178, 0, 124}, engine::Vec3{196, 0, -196}}) {
        // The ray starts 10 up and runs 20 down, so it covers heights from 10 to -10 and meets the
        // top of whatever is solid on the ground layer.
        auto hit = physics.Raycast(rock + engine::Vec3{0, 10, 0}, {0, -1, 0}, 20,
                                   Vexmor::Layers::Bit(Vexmor::Layers::LayersEnum::Ground));
        ASSERT_TRUE(hit.has_value());
        // Flat ground would give a hit near zero, so a height above 0.8 means the ray met the
        // rock. The x value tells which of the two failed.
        EXPECT_GT(hit->point.y, 0.8f) << rock.x;
        EXPECT_EQ(hit->collider->GetObject().Name(), "TerrainCollision");
    }
    // A shrub is drawn and no more.
    auto shrub = physics.Raycast({-176, 10, 130}, {0, -1, 0}, 20, engine::AllLayers, engine::TriggerRule::Ignore);
    ASSERT_TRUE(shrub.has_value());
    // The ray looked at all layers, leaving out triggers, so a solid shrub would have stopped it
    // higher up. A hit this low is the ground beneath.
    EXPECT_LT(shrub->point.y, 0.3f);
    Stand({-170.0f, 1.1f, 118.0f});
    Ask({{"do", "aim"}, {"id", Id(At("Level/World/Terrain/RockLarge"))}});
    Wait(0.3);
    Shot("world-rocks");
}

// A chest dropped by the town's spawner falls, offers nothing until it lands, then opens its window and gives the plain
// loot it rolled.
class ChestPlayTest : public WorldPlayTest, public ::testing::WithParamInterface<engine::PlatformKind> {
protected:
    // Calls PlayTest's set-up directly, passing over those of the two town fixtures in between,
    // because the level must be launched on the platform given by the test's parameter.
    void SetUp() override {
        PlayTest::SetUp();
        Launch("Tervansk", GetParam());
        Wait(0.5);
        playtest::QuietTown(driver->World());
        // The first drop would come one cool-down into the level, when the square's hunters have long found the
        // player: the spawner drops one now.
        auto* spawner = One<LevelChestSpawner>();
        // A fatal failure in set-up keeps the test body from running, and it guards the
        // dereference on the next line.
        ASSERT_NE(spawner, nullptr);
        Ask({{"do", "call"}, {"id", Id(spawner->GetObject())}, {"type", "LevelChestSpawner"}, {"action", "Spawn"}});
        Wait(0.5);
    }
    // The same action on either platform: the interact key on desktop, the on-screen Open control
    // on the phone.
    void Press() {
        if (GetParam() == engine::PlatformKind::Desktop) return Key("F");
        Click("Open");
    }
};

TEST_P(ChestPlayTest, AChestFallsLandsAndGivesItsLoot) {
    auto* chest = One<LevelChest>();
    ASSERT_NE(chest, nullptr);
    // The chest is destroyed later in the test, so checks go through this Ref, which then turns
    // empty.
    engine::Ref<LevelChest> held(chest);
    const engine::Vec3 high = chest->GetObject().Position();
    EXPECT_GT(high.y, 30.0f);
    EXPECT_FALSE(chest->IsOnGround());
    // Used in the air, it does nothing.
    chest->Interact(&Player());
    Frames(2);
    EXPECT_FALSE(Windows().IsOpen<WindowLevelChest>());
    Stand({high.x, 1.1f, high.z - 30});
    Ask({{"do", "aim"}, {"id", Id(chest->GetObject())}});
    Wait(1.5);
    Shot(std::string("world-chest-falling-") + (GetParam() == engine::PlatformKind::Desktop ? "desktop" : "phone"));
    // Polls for at most 30 x 0.5 = 15 seconds and stops early on landing. Testing held first
    // avoids touching a chest that has gone.
    for (int i = 0; i < 30 && held && !held->IsOnGround(); ++i) Wait(0.5);
    ASSERT_TRUE(held && held->IsOnGround());
    EXPECT_EQ(held->GetObject().Find("Parachute"), nullptr);
    EXPECT_TRUE(held->GetObject().Find("Beam")->ActiveSelf());
    // A copy, because the rolled loot is still needed at the end, when the chest no longer exists.
    const std::vector<LevelDropItem> plain = held->ItemsToDropNoReward;
    ASSERT_EQ(plain.size(), 3u);

    // Lowered so that healing shows: 40 points take 50 to 90, while a player at full health would
    // give nothing to measure.
    Health().SetHealth(50);
    const int tickets = Profile().GetAdsCurrency();
    const engine::Vec3 landed = held->GetObject().Position();
    Stand({landed.x, 1.1f, landed.z - 2});
    Ask({{"do", "aim"}, {"id", Id(held->GetObject())}});
    Wait(0.3);
    Press();
    Wait(0.6);
    ASSERT_TRUE(Windows().IsOpen<WindowLevelChest>());
    Shot(std::string("world-chest-window-") + (GetParam() == engine::PlatformKind::Desktop ? "desktop" : "phone"));
    Click("Take");
    Wait(0.6);
    EXPECT_FALSE(Windows().IsOpen<WindowLevelChest>());
    EXPECT_EQ(held.Get(), nullptr) << "the chest goes once its window closes";
    EXPECT_EQ(Profile().GetAdsCurrency(), tickets + 3);
    auto* gun = dynamic_cast<FPC::LevelGun*>(One<FPC::ItemManager>()->CurrentLevelItem());
    ASSERT_NE(gun, nullptr);
    // Compares just the start of the name, so anything added after "Pistol" does not matter.
    EXPECT_EQ(gun->GetObject().Name().rfind("Pistol", 0), 0u);
    // The third item is rolled as either health or armour, and the expected values follow the
    // roll: 90 health with no armour, or 50 health with 25 armour.
    const bool healed = plain[2].Type == Data::ItemType::Hp;
    EXPECT_EQ(Health().Health(), healed ? 90 : 50);
    EXPECT_EQ(Health().Armor(), healed ? 0 : 25);
}

INSTANTIATE_TEST_SUITE_P(Platforms, ChestPlayTest,
                         ::testing::Values(engine::PlatformKind::Desktop, engine::PlatformKind::Phone));

}  // namespace

// The lobby's bottle man, poked through his tap target as a player clicks: he swells, trembles from the twentieth
// poke, bursts at the thirty-first, and stands there again when the lobby opens anew.
class HubFigurePlayTest : public playtest::PlayTest {
protected:
    // Asks for the controls anew on each poke and clicks by the id found there, so no id is
    // carried over from an earlier state of the lobby.
    void Poke() {
        Json controls = Ask({{"do", "controls"}})["controls"];
        for (const Json& c : controls)
            if (c["path"].get<std::string>() == "Lobby/UI/Main/HubTap") {
                Ask({{"do", "click"}, {"id", c["id"]}});
                return;
            }
        // This failure does not stop the test, so the checks after it still run. The dumped list
        // shows which controls were there instead.
        ADD_FAILURE() << "no tap target in " << controls.dump();
    }
};

TEST_F(HubFigurePlayTest, PokesShakeTheBottleManTillHeBurstsAndTheLobbyBringsHimBack) {
    Launch("Lobby");
    Wait(1);
    engine::Ref<LevelHubBottleMan> figure(One<LevelHubBottleMan>());
    ASSERT_TRUE(figure);
    // Valid only while the figure stands, so it must not be used after the burst. The Ref above
    // can be tested at any time.
    engine::Object& bottle = *figure->GetObject().Find("Body/Bottle");
    const float width = bottle.LocalScale().x;
    for (int i = 0; i < 19; ++i) Poke();
    Wait(1);
    // Nineteen pokes at 0.02 each make 0.38. The tolerance is a quarter of one poke, so a single
    // lost or doubled poke fails.
    EXPECT_NEAR(bottle.LocalScale().x, width + 0.38f, 0.005f);
    EXPECT_FALSE(figure->IsShaking());
    Poke();
    Ask({{"do", "wait"}, {"frames", 2}});
    EXPECT_TRUE(figure->IsShaking()) << "a full build-up trembles on its own";
    Shot("world-hub-shaking");
    // These bring the total to thirty, one short of the burst.
    for (int i = 0; i < 10; ++i) Poke();
    ASSERT_TRUE(figure) << "the thirtieth poke only shakes him";
    Poke();
    Ask({{"do", "wait"}, {"frames", 2}});
    EXPECT_FALSE(figure);
    int shards = 0;
    driver->World().ForEachObject([&](engine::Object& o) {
        // Having no parent marks the shards thrown loose into the world.
        if (o.Name().rfind("Shard", 0) == 0 && !o.Parent()) ++shards;
    });
    EXPECT_EQ(shards, 10);
    Ask({{"do", "wait"}, {"seconds", 0.3}});
    Shot("world-hub-burst");
    Wait(2);
    shards = 0;
    // This count leaves out the parent test, so it demands that no shard remains anywhere.
    driver->World().ForEachObject([&](engine::Object& o) { shards += o.Name().rfind("Shard", 0) == 0 ? 1 : 0; });
    EXPECT_EQ(shards, 0);

    // A fresh launch builds the lobby again, so the figure must be back however the last visit
    // ended.
    Launch("Lobby");
    Wait(1);
    EXPECT_NE(One<LevelHubBottleMan>(), nullptr);
    Shot("world-lobby");
}
