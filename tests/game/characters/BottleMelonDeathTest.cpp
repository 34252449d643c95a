// The bottle melon's deaths: a lost limb sends the living body flying, a shot-off cap makes a rocket of the neck on
// a Heavy body and just kills a Light one, a broken neck bursts its glass, and a death no path showed bursts the
// chest.
#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/deaths/CharacterBottle.h"
#include "game/characters/deaths/CharacterDeathBottleMelon.h"
#include "tests/game/characters/CharacterFixture.h"

using chartest::CharacterTest;
using chartest::Limb;

namespace {

using Fly = CharacterDeathBottleMelon::ReactiveFly;

// Builds a melon with its own prefab rather than WriteCharacter, since the neck needs children: a
// pivot and two shards that start inactive. The limb named Cap has the Head bone type, so a shot
// at BoneType::Head is a shot at the cap.
class BottleMelonTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        Write("Game/Prefabs/Burst.json", R"({"name": "Burst"})");
        Write("Game/Prefabs/Cap.json",
              R"({"name": "Cap", "components": {"Rigidbody": {"mass": 0.1}, "SphereCollider": {"radius": 0.04}}})");
        const std::string self = "LevelCharacterPartSelfHealth";
        // Six parts of 20 health each; the neck carries two glass shards and the cap's pivot.
        Write("Game/Prefabs/Level/Items/Characters/Melon.json",
              R"({"components": {
                  "LevelItemCharacter": {"_healthSystem": "@.", "_characterRagDoll": "@.",
                      "_settings": {"Health": 120, "PartsCanBeCute": true, "CanDrop": true},
                      "_limbs": ["@Hips", "@Chest", "@Neck", "@Cap", "@LeftUpperLeg", "@RightLowerArm"],
                      "_effects": "@."},
                  "CharacterEffects": {"_character": "@.", "_effectsOriginal": [
                      {"Id": "BloodExplosion", "Prefab": "Game/Prefabs/Burst"}]},
                  "CharacterPartsHealthSystem": {"_character": "@."},
                  "CharacterRagDoll": {"_character": "@."},
                  "CharacterBottleMelon": {"_death": "@.", "_character": "@.", "_neckPart": "@Neck"},
                  "CharacterDeathBottleMelon": {"_character": "@.", "_partHead": "@Cap", "_partNeck": "@Neck",
                      "_bottle": "@.", "_glass": ["@Neck/Glass/Shard0", "@Neck/Glass/Shard1"],
                      "_cap": "Game/Prefabs/Cap", "_capPivot": "@Neck/Pivot"},
                  "Rigidbody": {"mass": 60}},
                "children": [)" +
                  Limb("Hips", "Hips", 1.0f, "", self) + "," + Limb("Chest", "Chest", 1.3f, "", self) + "," +
                  R"({"name": "Neck", "position": [0, 1.6, 0], "components": {")" + self +
                  R"(": {"_character": "@..", "BoneType": "Neck"}, "Rigidbody": {"mass": 2},
                      "SphereCollider": {"radius": 0.06}},
                   "children": [{"name": "Pivot", "position": [0, 0.1, 0]},
                                {"name": "Glass", "children": [
                                  {"name": "Shard0", "active": false, "components": {"Rigidbody": {"mass": 0.05}}},
                                  {"name": "Shard1", "active": false, "components": {"Rigidbody": {"mass": 0.05}}}]}]},)" +
                  Limb("Cap", "Head", 1.75f, "", self) + "," + Limb("LeftUpperLeg", "LeftUpperLeg", 0.6f, "", self) +
                  "," + Limb("RightLowerArm", "RightLowerArm", 1.3f, "", self) + R"(]})");
    }
    // Aiming is what puts the body in the Heavy state; with false it stays Light as spawned, which
    // the death treats differently.
    LevelItemCharacter& Melon(bool heavy = true) {
        LevelItemCharacter& c = Spawn("Melon");
        if (heavy) c.Aimed(true);
        return c;
    }
    // The default damage of 20 is exactly one part's health, so one call breaks the part, and 10
    // leaves it at half. The part must still be on the body, since both the hit position and the
    // receiver come from it.
    void Shoot(LevelItemCharacter& c, BoneType bone, int damage = 20) {
        HitInformation h = Hit(damage, HitInformation::HitType::Gun, Part(c, bone).Position());
        Part(c, bone).TakeDamage(h);
    }
    // Counts the flight components on one object. A flight that has ended removes its component,
    // so the count falls back to 0 and a second flight shows as a second component.
    int Flights(engine::Object& o) {
        std::vector<Fly*> all;
        o.GetComponents(all);
        return static_cast<int>(all.size());
    }
    int Caps() {
        std::vector<engine::Rigidbody*> bodies;
        world->FindAll(bodies);
        int n = 0;
        // The name must begin with Cap and the object must have no parent. The second condition
        // leaves out the character's own limb, which is also called Cap and has a rigidbody but
        // hangs under the melon.
        for (auto* b : bodies) n += b->GetObject().Name().find("Cap") == 0 && !b->GetObject().Parent();
        return n;
    }
    static CharacterDeathBottleMelon& Death(LevelItemCharacter& c) {
        return *c.GetObject().GetComponent<CharacterDeathBottleMelon>();
    }
};

}  // namespace

TEST_F(BottleMelonTest, EachLostLimbOfALivingMelonAddsAFlightOfItsBodyThatEndsByItself) {
    LevelItemCharacter& c = Melon();
    // The body's object is kept apart from the limbs, because the flight is added to the body and
    // not to the arm that was lost.
    engine::Object& body = c.Body->GetObject();
    Shoot(c, BoneType::RightLowerArm);
    EXPECT_EQ(c.GetLimb(BoneType::RightLowerArm), nullptr);
    EXPECT_FALSE(c.IsDead) << "an arm alone does not kill";
    EXPECT_EQ(Flights(body), 1);
    // The body flies after half a second, for about a second and a half, and then the flight ends by itself.
    Frames(45);
    // 45 frames are 0.75 s, past the half-second wait, so the flight is under way and its
    // component must still be there.
    EXPECT_EQ(Flights(body), 1);
    // Together with the first 45 this makes 135 frames, or 2.25 s, beyond the 0.5 s wait plus
    // about 1.5 s of flight.
    Frames(90);
    EXPECT_EQ(Flights(body), 0);
    // A leg lost while lying there, about to get up, kills and bursts the chest.
    Shoot(c, BoneType::LeftUpperLeg);
    EXPECT_TRUE(c.IsDead);
    EXPECT_EQ(c.GetLimb(BoneType::Chest), nullptr);

    // A leg lost standing kills, and the falling body flies once more where the leg bursts.
    LevelItemCharacter& other = Melon();
    engine::Object& otherBody = other.Body->GetObject();
    // The same shot as on the first melon, but this one has not been thrown down before, so the
    // death takes the other path: a flight of the body where the first one lost its chest.
    Shoot(other, BoneType::LeftUpperLeg);
    EXPECT_TRUE(other.IsDead);
    EXPECT_TRUE(Death(other).IsShowed);
    EXPECT_EQ(Flights(otherBody), 1);
}

TEST_F(BottleMelonTest, AShotOffCapMakesARocketOfAHeavyNeckThenBurstsTheChestAndJustKillsALightOne) {
    LevelItemCharacter& heavy = Melon();
    int caps = Caps();
    // The objects are fetched before the shot so that the checks do not depend on the neck still
    // being listed among the limbs afterwards.
    engine::Object& neck = Part(heavy, BoneType::Neck).GetObject();
    // A Ref and not a plain reference, because the shard has to outlive the burst: ASSERT_TRUE
    // later proves that it was thrown off rather than destroyed with its parent.
    engine::Ref<engine::Object> shard(heavy.GetObject().Find("Neck/Glass/Shard0"));
    Shoot(heavy, BoneType::Head);
    EXPECT_TRUE(heavy.IsDead);
    EXPECT_EQ(Caps(), caps + 1) << "the cap flies off";
    EXPECT_EQ(Flights(neck), 1) << "the neck is a rocket";
    EXPECT_EQ(heavy.GetObject().GetComponent<CharacterBottleMelon>()->LiquidAmount, 0);
    // Right after the shot the chest must still be whole. Without this check a chest that burst at
    // once would also pass the later one.
    EXPECT_NE(heavy.GetLimb(BoneType::Chest), nullptr);
    // 185 frames are just over 3 s, a small margin past the delay of the chest's burst.
    Frames(185);
    EXPECT_EQ(heavy.GetLimb(BoneType::Chest), nullptr) << "the chest bursts 3 s later";
    ASSERT_TRUE(shard);
    EXPECT_EQ(shard->Parent(), nullptr) << "with its glass";

    LevelItemCharacter& light = Melon(false);
    // Guards the premise: if a fresh melon were already Heavy, the missing rocket below would say
    // nothing about Light bodies.
    ASSERT_NE(light.CurrentVisualState(), LevelItemCharacter::VisualState::Heavy);
    engine::Object& lightNeck = Part(light, BoneType::Neck).GetObject();
    Shoot(light, BoneType::Head);
    EXPECT_TRUE(light.IsDead);
    EXPECT_EQ(Flights(lightNeck), 0) << "no rocket on a Light body";
}

// Two hits of 10 on a neck of 20 health: the first leaves half and only lowers the liquid, the
// second takes the rest and kills. Splitting the damage shows that the break comes from the neck's
// remaining health and not from the size of one hit.
TEST_F(BottleMelonTest, ABrokenNeckBurstsItsGlassFiresTheCapAndAWoundedOneOnlySprays) {
    LevelItemCharacter& c = Melon();
    engine::Ref<engine::Object> shard(c.GetObject().Find("Neck/Glass/Shard0"));
    Shoot(c, BoneType::Neck, 10);
    EXPECT_FALSE(c.IsDead) << "half a neck holds";
    EXPECT_FLOAT_EQ(c.GetObject().GetComponent<CharacterBottleMelon>()->LiquidAmount, 0.5f)
        << "the liquid follows the neck's health";
    // Counted after the first hit, so the single new cap can only come from the hit that breaks
    // the neck.
    int caps = Caps();
    Shoot(c, BoneType::Neck, 10);
    EXPECT_TRUE(c.IsDead);
    EXPECT_EQ(Caps(), caps + 1);
    ASSERT_TRUE(shard);
    // The shards are inactive in the prefab, so the break has to switch them on as well as detach
    // them; an inactive one would neither be seen nor fly.
    EXPECT_TRUE(shard->ActiveSelf());
    EXPECT_EQ(shard->Parent(), nullptr) << "the neck's glass flies off";
    // The speed is read in the same frame as the shot, before gravity has had time to act, so an
    // upward value shows the push the shard was given.
    EXPECT_GT(shard->GetComponent<engine::Rigidbody>()->Velocity().y, 0.0f);
}

TEST_F(BottleMelonTest, ADeathThatNoPathShowedBurstsTheChest) {
    LevelItemCharacter& c = Melon(false);
    // Called directly, with no hit and no lost limb, so none of the shot-driven paths has shown
    // the death beforehand. The burst must then come from the death itself, even on a Light body.
    c.Death();
    EXPECT_TRUE(Death(c).IsShowed);
    EXPECT_EQ(c.GetLimb(BoneType::Chest), nullptr);
    EXPECT_EQ(c.GetLimb(BoneType::Neck), nullptr);
}
