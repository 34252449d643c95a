// Spawners on the court: the fill within the first frames and the refill on the cool-down, a fill with nothing
// it can spawn, groups along a path, arming by the draw, and the placeable spawn points for people and weapons.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ai/spawners/LevelItemSpawns.h"
#include "game/ai/spawners/LevelSpawner.h"
#include "game/level/items/LevelItemEquip.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/game/ai/StatesFixture.h"

using aitest::StatesTest;
using engine::Vec3;

namespace {
const std::string WalkerEntry = R"({"Item": "Game/Prefabs/Level/Items/Characters/Walker"})";
const std::string Pistol = R"({"Item": "Game/Prefabs/Level/Items/Weapons/Pistol"})";

// Each test writes a spawner template, places it under the level, steps frames, and then compares
// the spawner's own Count() with the people actually found in the level field. The field is shared
// by all the spawners of a test, so a test that makes more than one must sort the people with
// HasItem().
class SpawnersTest : public StatesTest {
protected:
    void SetUp() override {
        // The base set-up writes Walker.json, which Armless names as its base.
        StatesTest::SetUp();
        // Nothing to hold a gun with: the right forearm is a left one.
        Write("Game/Prefabs/Level/Items/Characters/Armless.json",
              R"({"base": "Game/Prefabs/Level/Items/Characters/Walker", "children": [
                  {"name": "RightLowerArm", "components": {"LevelCharacterPart": {"BoneType": "LeftLowerArm"}}}]})");
    }
    // A spawner at (-5, 0, -10) under the level, with these fields and children.
    LevelSpawner& Spawner(const std::string& fields, const std::string& children = "[]") {
        // Court() does its work once per test, so several spawners can be made in one test and
        // share the same mesh and ground.
        Court();
        // A template of its own each time: templates are read once.
        const std::string name = "Game/Prefabs/Test/Spawner" + std::to_string(made++);
        // The fields are pasted inside the component's braces, so they must be bare JSON members
        // separated by commas, while the children must be a whole JSON array.
        Write(name + ".json", R"({"position": [-5, 0, -10], "components": {"LevelSpawner": {)" + fields +
                                  R"(}}, "children": )" + children + "}");
        engine::Object* o = world->Instantiate(name, &Master().GetObject());
        return *o->GetComponent<LevelSpawner>();
    }
    // What the level field holds, in the order it was made.
    std::vector<LevelItemCharacter*> Spawned() {
        // Only direct children of the field are looked at. Objects without a character and
        // destroyed ones are passed over, but a corpse with IsDead set is still listed.
        std::vector<LevelItemCharacter*> out;
        engine::Object& field = *Master().Field();
        for (int i = 0; i < field.ChildCount(); ++i)
            if (auto* c = field.Child(i).GetComponent<LevelItemCharacter>(); c && !c->IsDestroyed()) out.push_back(c);
        return out;
    }
    // Game time in steps of 1/30 s, with a part of a frame cut off: 0.5 s is 15 frames, 3.5 s is
    // 105.
    void Seconds(float s) { Frames(static_cast<int>(s * 30), 1.0f / 30); }
    // Things to hold that nobody holds.
    int Lying() {
        std::vector<LevelItemEquip*> all;
        world->FindAll(all, true);
        int n = 0;
        // Each unowned gun that is not on its way out adds one. The search covers the whole world,
        // so the result only means something against a count taken earlier.
        for (LevelItemEquip* e : all) n += !e->GetObject().IsDestroying() && !e->Owner();
        return n;
    }
    // Height is dropped, so that how a character settles on the ground does not count as distance.
    static float Flat(Vec3 a, Vec3 b) { return glm::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)); }
    int made = 0;
};

TEST_F(SpawnersTest, FillsToItsMostCountAtOnceThenReplacesTheGoneOnItsCoolDown) {
    LevelSpawner& spawner =
        Spawner(R"("_items": [)" + WalkerEntry + R"(], "_maxCount": 5, "_coolDown": 10, "_radius": 4)");
    Frames(3);
    ASSERT_EQ(spawner.Count(), 5);
    ASSERT_EQ(Spawned().size(), 5u);
    for (LevelItemCharacter* c : Spawned()) {
        EXPECT_TRUE(spawner.HasItem(c));
        // Half a unit of slack over the radius of 4.
        EXPECT_LT(Flat(c->GetObject().Position(), {-5, 0, -10}), 4.5f);
    }
    // The fill set the next timed spawn 10 s on; a gap left at 2 s waits for it.
    Seconds(2);
    Spawned().front()->DestroyItem();
    // About 8 s since the fill, still short of the 10 s, so the gap must be open.
    Seconds(6);
    EXPECT_EQ(spawner.Count(), 4);
    // About 11.5 s since the fill, so the timed spawn has come due once and made good the one that
    // went.
    Seconds(3.5f);
    EXPECT_EQ(spawner.Count(), 5);
    EXPECT_EQ(Spawned().size(), 5u);
}

TEST_F(SpawnersTest, WithoutACoolDownAGapIsFilledInTheNextFrames) {
    LevelSpawner& spawner = Spawner(R"("_items": [)" + WalkerEntry + R"(], "_maxCount": 3, "_coolDown": 0)");
    Frames(3);
    ASSERT_EQ(spawner.Count(), 3);
    Spawned().back()->DestroyItem();
    // The same few frames as the first fill must do, since there is no timed wait to sit out.
    Frames(3);
    EXPECT_EQ(spawner.Count(), 3);
}

// Quieted, a spawner's people go and it makes no more: its fill does not start again at its next cool-down.
TEST_F(SpawnersTest, AQuietedSpawnerStaysQuietPastItsCoolDown) {
    LevelSpawner& spawner = Spawner(R"("_items": [)" + WalkerEntry + R"(], "_maxCount": 3, "_coolDown": 2)");
    Frames(3);
    ASSERT_EQ(spawner.Count(), 3);
    LevelSpawner::QuietAll(*world);
    // Three cool-downs of 2 s, so a spawner that started again at any of them would show up here.
    Seconds(6);
    EXPECT_TRUE(Spawned().empty());
    EXPECT_EQ(spawner.Count(), 0);
}

TEST_F(SpawnersTest, AFillWithNothingItCanSpawnEndsAndIsLogged) {
    struct Case {
        const char* name;
        std::string items;
        const char* logged;
    };
    for (const Case& c : {Case{"no entries", "[]", "nothing to spawn"},
                          Case{"a missing template", R"([{"Item": "Game/Prefabs/Test/Nobody"}])", "cannot make"}}) {
        SCOPED_TRACE(c.name);
        // A capture for each case, opened before the spawner exists, so that errors from its first
        // frames are caught and one case's message cannot pass for the other's.
        LogCapture log;
        LevelSpawner& spawner = Spawner(R"("_items": )" + c.items + R"(, "_maxCount": 4)");
        Frames(3);  // returns: the fill does not hang the frame
        EXPECT_EQ(spawner.Count(), 0);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
        // The spawner goes before the next case, or it would run on and could log into that case's
        // capture.
        world->Destroy(spawner.GetObject());
        Frames(1);
    }
}

TEST_F(SpawnersTest, GroupsStartAtAPathPointAndGatherNearTheOneBefore) {
    // The points are children of the spawner, so their positions are relative to (-5, 0, -10): A
    // at (-8, 0, 5) stands at (-13, 0, -5) in the world.
    const std::string path = R"([{"name": "Path", "components": {"WaypointPath": {}}, "children": [
        {"name": "A", "position": [-8, 0, 5]}, {"name": "B", "position": [12, 0, -5]},
        {"name": "C", "position": [3, 0, 6]}]}])";
    // Where the points stand, below the spawner.
    const std::vector<Vec3> points{{-13, 0, -5}, {7, 0, -15}, {-2, 0, -4}};
    LevelSpawner& spawner = Spawner(
        R"("_path": "@Path", "_items": [)" + WalkerEntry + R"(], "_maxCount": 6, "_spread": 3, "_spreadRange": 1.5)",
        path);
    Frames(3);
    ASSERT_EQ(spawner.Count(), 6);
    const std::vector<LevelItemCharacter*> made = Spawned();
    // Six people with a spread of 3 make two groups, led by indices 0 and 3. This relies on
    // Spawned() keeping the order in which they were made.
    for (size_t i = 0; i < made.size(); ++i) {
        const Vec3 at = made[i]->GetObject().Position();
        if (i % 3 == 0) {
            float nearest = 1e9f;
            for (Vec3 p : points) nearest = std::min(nearest, Flat(at, p));
            EXPECT_LT(nearest, 0.1f) << "the first of group " << i / 3 << " stands on a path point";
        } else {
            // Members are chained: the third is measured from the second, not from the leader. The
            // limit is the spread range of 1.5 with half a unit of slack.
            EXPECT_LT(Flat(at, made[i - 1]->GetObject().Position()), 2.0f)
                << "member " << i << " is near the one before";
        }
    }
    // A car entry places them around the spawner instead.
    LevelSpawner& around = Spawner(R"("_path": "@Path", "_items": [)" + WalkerEntry +
                                       R"(], "_cars": [{}], "_maxCount": 3, "_spread": 3, "_radius": 2)",
                                   path);
    Frames(3);
    ASSERT_EQ(around.Count(), 3);
    // The six people of the first spawner are still in the field, so only those this spawner knows
    // are measured, against its radius of 2 and some slack.
    for (LevelItemCharacter* c : Spawned())
        if (around.HasItem(c)) {
            EXPECT_LT(Flat(c->GetObject().Position(), {-5, 0, -10}), 2.5f);
        }
}

TEST_F(SpawnersTest, CharactersAreArmedByTheDrawWhenTheyHaveAHandForIt) {
    // Chance 100 arms all who can hold a gun; 0 arms only those whose draw is 0; the armless never.
    Draws({0, 7, 0, 99});
    LevelSpawner& spawner = Spawner(R"("_items": [)" + WalkerEntry + R"(], "_equip": [)" + Pistol +
                                    R"(], "_maxCount": 4, "_mustEquipChance": 0)");
    Frames(3);
    ASSERT_EQ(spawner.Count(), 4);
    std::vector<bool> armed;
    for (LevelItemCharacter* c : Spawned()) armed.push_back(c->Equip.Get() != nullptr);
    // The draws 0, 7, 0, 99 fall to the four in the order they were made, so at chance 0 the first
    // and third get a gun and the others do not.
    EXPECT_EQ(armed, (std::vector<bool>{true, false, true, false}));

    // No draws are forced for this one: at chance 100 the result must not hang on them.
    LevelSpawner& all = Spawner(R"("_items": [)" + WalkerEntry + R"(], "_equip": [)" + Pistol +
                                R"(], "_maxCount": 3, "_mustEquipChance": 100)");
    Frames(3);
    int allArmed = 0;
    // The four from the first spawner are still there, two of them armed, so HasItem() keeps them
    // out of the sum.
    for (LevelItemCharacter* c : Spawned()) allArmed += all.HasItem(c) && c->Equip.Get();
    EXPECT_EQ(allArmed, 3);

    // Guns held by the people above have an owner and are not in this number; any gun left over
    // from here on would raise it.
    const int lying = Lying();
    LevelSpawner& armless = Spawner(R"("_items": [{"Item": "Game/Prefabs/Level/Items/Characters/Armless"}],
                                       "_equip": [)" +
                                    Pistol + R"(], "_maxCount": 2, "_mustEquipChance": 100)");
    Frames(3);
    ASSERT_EQ(armless.Count(), 2);
    for (LevelItemCharacter* c : Spawned())
        if (armless.HasItem(c)) {
            EXPECT_EQ(c->Equip.Get(), nullptr);
        }
    EXPECT_EQ(Lying(), lying) << "no gun was made";

    // A hand, but a kind that may not hold things: the gun made for it goes rather than lying where it spawned.
    Write("Game/Prefabs/Level/Items/Characters/Unholding.json",
          R"({"base": "Game/Prefabs/Level/Items/Characters/Walker",
              "components": {"LevelItemCharacter": {"_settings": {"CanEquip": false}}}})");
    LevelSpawner& unholding = Spawner(R"("_items": [{"Item": "Game/Prefabs/Level/Items/Characters/Unholding"}],
                                         "_equip": [)" +
                                      Pistol + R"(], "_maxCount": 2, "_mustEquipChance": 100)");
    Frames(3);
    // Both must still be spawned: failing to take the gun costs the character nothing but the gun.
    ASSERT_EQ(unholding.Count(), 2);
    EXPECT_EQ(Lying(), lying) << "no gun was left";
}

TEST_F(SpawnersTest, ThePickWeighsEachEntryAndTakesTheLastWhenNoneWeighs) {
    // The first number is the weight. With 0, 300 and 100 the total is 400, so "b" should come up
    // in three picks of four and "a" in none.
    std::vector<LevelSpawner::SpawnItem> items{{0, "a"}, {300, "b"}, {100, "c"}};
    int b = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string& pick = LevelSpawner::GetRandomItem(items, world->Random()).Item;
        EXPECT_NE(pick, "a");
        b += pick == "b";
    }
    // The spread of such a count is about 8.7, so a margin of 40 is more than four times that and
    // chance will hardly ever fail the test.
    EXPECT_NEAR(b, 300, 40);
    // With a total weight of 0 there is nothing to draw between, and the last entry is the answer
    // rather than none.
    items = {{0, "a"}, {0, "b"}};
    EXPECT_EQ(LevelSpawner::GetRandomItem(items, world->Random()).Item, "b");
}

class SpawnPointsTest : public SpawnersTest {
protected:
    // T and the type string must name the same component: the string puts it in the template, T
    // fetches it back from the object. The file name is fixed, so this suits tests that make a
    // single point.
    template <class T>
    T& Point(const std::string& type, const std::string& fields) {
        Court();
        Write("Game/Prefabs/Test/Point.json",
              R"({"position": [-5, 0, -10], "components": {")" + type + R"(": {)" + fields + "}}}");
        engine::Object* o = world->Instantiate("Game/Prefabs/Test/Point", Master().Field());
        auto& point = *o->GetComponent<T>();
        // The mark is set first, so that it is already in place when Spawned() runs.
        point.SetSpawnedFromUi();
        point.Spawned();
        return point;
    }
};

TEST_F(SpawnPointsTest, ACharacterPointSpawnsOnItsCoolDownAndCorpsesLeaveItsCount) {
    auto& point = Point<LevelItemCharacterSpawn>(
        "LevelItemCharacterSpawn",
        R"("_character": ["Game/Prefabs/Level/Items/Characters/Walker"], "_maxCount": 2, "_coolDown": 1)");
    // The first one comes without waiting out a whole cool-down of 1 s; the second is there by 1.5
    // s, and at 2.5 s the limit of 2 holds.
    Seconds(0.5f);
    EXPECT_EQ(point.Count(), 1);
    Seconds(1);
    EXPECT_EQ(point.Count(), 2);
    Seconds(1);
    EXPECT_EQ(Spawned().size(), 2u) << "full";
    // The count is read after the spawn check, so the gap is filled one cool-down later.
    Spawned().front()->IsDead = true;
    Seconds(2);
    // Two living and one corpse: the body stays in the field, while Count() below leaves it out.
    EXPECT_EQ(Spawned().size(), 3u) << "the corpse does not hold back a new one";
    EXPECT_EQ(point.Count(), 2);
}

TEST_F(SpawnPointsTest, AnEmptyCharacterPointLogsOnceAndSpawnsNothing) {
    LogCapture log;
    auto& point = Point<LevelItemCharacterSpawn>("LevelItemCharacterSpawn", R"("_maxCount": 2, "_coolDown": 0)");
    // With no cool-down this is 30 frames of chances to spawn, so a single error shows that it is
    // not repeated with each try.
    Seconds(1);
    EXPECT_EQ(point.Count(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(SpawnPointsTest, AWeaponPointForgetsWhatIsTakenAndClearsAwayWhatIsDroppedAgain) {
    auto& point = Point<LevelItemItemSpawn>(
        "LevelItemItemSpawn",
        R"("_items": ["Game/Prefabs/Level/Items/Weapons/Pistol"], "_maxCount": 1, "_coolDown": 1, "_radius": 1)");
    Seconds(0.5f);
    ASSERT_EQ(point.Lying(), 1);
    std::vector<LevelItemEquip*> guns;
    world->FindAll(guns, true);
    LevelItemEquip* gun = nullptr;
    // The gun is known by its place, within the radius of 1 around a spot one unit above the
    // point; the extra 0.01 is for rounding.
    for (LevelItemEquip* g : guns)
        if (glm::distance(g->GetObject().Position(), Vec3(-5, 1, -10)) < 1.01f) gun = g;
    ASSERT_NE(gun, nullptr);
    LevelItemCharacter& taker = Walker({-5, 0, -8});
    taker.SetEquipPoint(&world->CreateObject("Hand", &taker.GetObject()));
    ASSERT_TRUE(taker.TryEquip(gun));
    // The gun may be gone by the last check, where the raw pointer would dangle; the reference can
    // be tested for that.
    const engine::Ref<LevelItemEquip> taken(gun);
    // With a limit of 1, a new gun can appear only if the one in the walker's hand has moved from
    // the lying count to the owned one.
    Seconds(2);
    EXPECT_EQ(point.Owned(), 1);
    EXPECT_EQ(point.Lying(), 1) << "a new one lies in its place";
    taker.DropEquip();
    Seconds(1);
    EXPECT_TRUE(!taken || taken->IsDestroyed()) << "the dropped gun goes";
    EXPECT_EQ(point.Owned(), 0);
}
}  // namespace
