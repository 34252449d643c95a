// An idle character's life: walking its path or around itself, never sent to the world's origin by a failed
// search, taking a weapon lying near, heading for a car nobody drives, greeting whom it meets, and its lifetime.
#include <memory>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/paths/LevelCharacterPathController.h"
#include "game/ai/paths/WaypointPath.h"
#include "game/ai/states/RandomEmotion.h"
#include "game/ai/states/SearchingItemsAndWalking.h"
#include "game/level/items/LevelItemEquip.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/game/ai/StatesFixture.h"

using aitest::StatesTest;
using CharacterAiDefaultStates::RandomEmotion;
using CharacterAiDefaultStates::SearchingItemsAndWalking;
using engine::Vec3;

namespace {
// Runs the idle state on single characters and checks where it sends them, what they pick up and
// when the state ends. Search starts the state on a character and hands it back, so a test can ask
// it for its chosen item or its end even after the character has moved on to another state. Path,
// Gun and Hand set up what the state may find, and have to be called before Search where the first
// choice depends on them. Destinations are read from the character's movement after a short run of
// time, and Draws fixes the chance of a greeting.
class WalkingTest : public StatesTest {
protected:
    void SetUp() override {
        StatesTest::SetUp();
        // A gun lying where looking around finds it.
        Write("Game/Prefabs/Test/Gun.json", R"({"layer": 11, "components": {"LevelItemEquip": {"_data": "Pistol"},
            "UniqueID": {}, "BoxCollider": {"size": [0.2, 0.2, 0.6]}}})");
    }
    // One closed path through these waypoints.
    WaypointPath& Path(std::initializer_list<Vec3> waypoints) {
        OpenMapOnce();
        engine::Object& root = world->CreateObject("Paths", &Master().GetObject());
        engine::Object& path = world->CreateObject("Loop", &root);
        // This component, on the loop and not on the root, is what a character's AI takes as its
        // path.
        auto& key = path.AddComponent<WaypointPath>();
        int i = 0;
        for (Vec3 w : waypoints) world->CreateObject("W" + std::to_string(i++), &path).SetPosition(w);
        // Added last, when the loop and its waypoints already hang below the root, so that it
        // starts on a complete tree; the frame after it gives it time to do so.
        root.AddComponent<LevelCharacterPathController>();
        Frames(1);
        return key;
    }
    std::shared_ptr<SearchingItemsAndWalking> Search(LevelItemCharacter& c) {
        auto state = std::make_shared<SearchingItemsAndWalking>(&Ai(c));
        Probes(c).StartState(state);
        return state;
    }
    LevelItemEquip& Gun(Vec3 at) {
        engine::Object* o = world->Instantiate("Game/Prefabs/Test/Gun", at, engine::Quat(1, 0, 0, 0), Master().Field());
        auto& gun = *o->GetComponent<LevelItemEquip>();
        // Takes the gun through the steps of an item placed by hand, in this order, before anybody
        // looks for it.
        gun.SetSpawnedFromUi();
        gun.Spawned();
        Frames(1);
        return gun;
    }
    // Past the first scan of the surroundings, 1 to 1.5 s after the start.
    // Where a taken weapon is held.
    void Hand(LevelItemCharacter& c) { c.SetEquipPoint(&world->CreateObject("Hand", &c.GetObject())); }
    // Leaves 0.3 s to spare after the latest moment of the first scan.
    static constexpr float ScanSeconds = 1.8f;
    // Leaves height out, because a destination on the walking mesh need not be level with the
    // waypoint or item it stands for.
    static float Flat(Vec3 a, Vec3 b) { return glm::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)); }
};
}  // namespace

TEST_F(WalkingTest, ACharacterWalksToItsNextWaypointAndAroundItselfWithoutAPathOrWhenTheWaypointIsFar) {
    const struct {
        const char* name;
        bool path;
        Vec3 waypoint;
        bool toWaypoint;
    } cases[] = {
        {"no path", false, {}, false},
        {"a waypoint 10 m away", true, {-5, 0, -15}, true},
        {"a waypoint 25 m away", true, {-5, 0, 20}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        LevelItemCharacter& c = Walker({-5, 0, -5});
        // The second waypoint is 10 m to the side of the first. In the far case they are 25 m and
        // about 27 m from the character, so neither is near enough to be walked to.
        if (k.path) Ai(c).SetPath(&Path({k.waypoint, k.waypoint + Vec3(-10, 0, 0)}));
        Search(c);
        // Long enough for the state to choose a destination, short enough that the character has
        // hardly left its start.
        Seconds(0.1f);
        ASSERT_TRUE(Movement(c).IsMoving());
        if (k.toWaypoint)
            EXPECT_LT(Flat(Destination(c), k.waypoint), 0.5f);
        else
            EXPECT_LT(Flat(Destination(c), {-5, 0, -5}), SearchingItemsAndWalking::WalkRange + 0.5f);
        // Clears the place, as the next case spawns its walker on the same spot.
        world->Destroy(c.GetObject());
        Frames(1);
    }
}

TEST_F(WalkingTest, AFailedPlaceSearchLeavesTheCharacterWhereItIsAndOneWithNowhereToGoIsRemoved) {
    // A ledge far above the court: nothing of the walking mesh lies within 10 m of one who stands on it.
    engine::NavMeshSource source = enginetest::WallCourt();
    // The top of the slab is at y = 30, a square 3 m wide, which is where the character is
    // spawned.
    enginetest::AddSlab(source, {-1.5f, 29.5f, -1.5f}, {1.5f, 30, 1.5f});
    OpenMapOnce();
    world->AddSystem<engine::NavigationSystem>().SetNavMesh(engine::NavMesh::Build(source));
    LevelItemCharacter& c = Spawn("Walker", {0, 30, 0});
    // Shows that the ledge is part of the mesh; otherwise the character would count as lost, like
    // the one below, and be removed.
    ASSERT_TRUE(c.GetObject().GetComponent<engine::NavAgent>()->IsOnNavMesh());
    // The nearer waypoint is some 34 m away, so the path is no help and a place around the
    // character has to be searched for.
    Ai(c).SetPath(&Path({{-5, 0, -15}, {-15, 0, -15}}));
    Search(c);
    Seconds(1);
    // It stands and tries again at every tick until the ledge gives it a place.
    EXPECT_GT(glm::distance(Destination(c), Vec3(0)), 1) << "never sent to the world's origin";
    EXPECT_GT(c.GetObject().Position().y, 29);
    EXPECT_FALSE(c.IsDead);

    // Opened before the search starts, so that the warning cannot slip by.
    LogCapture capture;
    // Far outside the court, with no mesh under it or near it.
    LevelItemCharacter& lost = Spawn("Walker", {3000, 0, 3000});
    Search(lost);
    Seconds(0.2f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Character stuck at, remove it (3000.00"));
    EXPECT_TRUE(lost.IsDead);
}

TEST_F(WalkingTest, AWeaponWithinReachIsTakenAtOnceAndOneFartherIsWalkedToFirst) {
    for (float away : {2.4f, 2.6f}) {
        // The two distances lie closely on either side of TakeDistance, so a change of that
        // constant by more than about 0.1 m shows up here.
        SCOPED_TRACE(away);
        LevelItemCharacter& c = Walker({-10, 0, -10});
        // Given before the search, since a weapon can be taken at the first scan.
        Hand(c);
        LevelItemEquip& gun = Gun({-10 + away, 0, -10});
        // Held in place while it looks around, so that the distance stays as set.
        c.AddStatus(LevelItemCharacter::Status::Stun);
        auto search = Search(c);
        Seconds(ScanSeconds);
        if (away > SearchingItemsAndWalking::TakeDistance) {
            EXPECT_EQ(search->ClosesItem(), &gun);
            EXPECT_LT(Flat(Destination(c), gun.BottomPosition()), 0.5f) << "walks to it";
            EXPECT_EQ(c.Equip.Get(), nullptr);
            // Free to walk again; 2 s are ample for the 2.6 m to the gun.
            c.RemoveStatus(LevelItemCharacter::Status::Stun);
            Seconds(2);
        }
        EXPECT_EQ(c.Equip.Get(), &gun);
        EXPECT_TRUE(search->IsEnded);
        // Once taken, the gun is forgotten as a goal, whether it was walked to or not.
        EXPECT_EQ(search->ClosesItem(), nullptr);
        world->Destroy(c.GetObject());
        Frames(1);
    }
}

TEST_F(WalkingTest, AWeaponIsLeftAloneByWhoeverEquippedLatelyAndUnrememberedWithoutAHand) {
    LevelItemCharacter& armed = Walker({-10, 0, -10});
    // 3 m is beyond the reach for taking at once, so a gun that was chosen would still be seen in
    // ClosesItem after the scan.
    Gun({-7, 0, -10});
    // Set to now, which puts the character well inside the 120 s.
    Ai(armed).LastTimeEquipItem = static_cast<float>(world->Time().Time());
    auto search = Search(armed);
    Seconds(ScanSeconds);
    EXPECT_EQ(search->ClosesItem(), nullptr) << "equipped less than 120 s ago";

    // In the opposite corner, some 28 m from the first, so that the two searches do not meet.
    LevelItemCharacter& handless = Walker({10, 0, 10});
    // Without the right lower arm there is nothing to hold a weapon with, so the gun is passed
    // over and the search goes on.
    handless.CutPartSilent(BoneType::RightLowerArm);
    Gun({13, 0, 10});
    auto other = Search(handless);
    Seconds(ScanSeconds);
    EXPECT_EQ(other->ClosesItem(), nullptr);
    EXPECT_FALSE(other->IsEnded);
}

TEST_F(WalkingTest, MeetingAStrangerGreetsItByTheDrawAndTheStateEndsAfterItsLifetime) {
    WriteCharacter("Bottle", "CharacterHealthSystem", R"("CharacterDeathUsual": {"_character": "@."},)",
                   R"("PartsCanBeCute": true, "CanDrop": true)", "LevelCharacterPartSelfHealth");
    LevelItemCharacter& c = Walker({-10, 0, -10});
    Spawn("Bottle", {-8, 0, -10});
    // 91 here and 90 below are neighbours on either side of the limit: the first greets, the
    // second does not.
    Draws({91});
    Search(c);
    Seconds(ScanSeconds);
    EXPECT_NE(Current<RandomEmotion>(c), nullptr) << "9 in 100 greet";

    LevelItemCharacter& shy = Walker({10, 0, 10});
    Spawn("Bottle", {12, 0, 10});
    Draws({90});
    auto search = std::make_shared<SearchingItemsAndWalking>(&Ai(shy));
    // Set before the state starts, so that the whole run is measured against it.
    search->MaxTime = 5;
    Probes(shy).StartState(search);
    Seconds(ScanSeconds);
    // Compares the object and not just the type, so a search begun anew in between would not pass
    // for this one.
    EXPECT_EQ(Current<SearchingItemsAndWalking>(shy), search.get());
    // 1.8 s and 3.6 s make 5.4 s, just past the lifetime of 5 s.
    Seconds(3.6f);
    EXPECT_TRUE(search->IsEnded);
}
