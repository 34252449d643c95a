// The kachok: on fire from 60 % health, burning 1 % a second until it explodes once; the blast hits a nearby
// character once however many of its parts are in range.
#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "game/characters/deaths/CharacterDeathKachok.h"
#include "game/characters/effects/CharacterEffects.h"
#include "tests/game/characters/CharacterFixture.h"

using namespace chartest;
using HT = HitInformation::HitType;

namespace {

// Writes two characters and two bare effects as JSON, then lets the tests wound the chest and read
// the outcome some frames later. Burning, stun and death are read from the components, while
// effects are counted in the world by name. The neighbour is never hit by a test directly, so
// whatever health it loses comes from the blast.
class KachokTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // The neighbour's limbs lie on the ragdoll layer, which the blast searches.
        limbLayer = 9;
        WriteCharacter("Dummy", "CharacterHealthSystem", R"("CharacterDeathUsual": {"_character": "@."},)");
        // The layer goes to whatever character is written next, so it is put back before the
        // Kachok; otherwise its own limbs would lie on layer 9 as well.
        limbLayer = -1;
        Write("Fx/Fire.json", R"({"components": {"LevelEffect": {}}})");
        Write("Fx/Boom.json", R"({"components": {"LevelEffect": {}}})");
        // The decal reuses the prefab of the blast, so both carry "Boom" in their names and one
        // explosion counts as two.
        WriteCharacter("Kachok", "CharacterHealthSystem", R"(
            "CharacterDeathKachok": {"_character": "@.", "_body": "@Chest", "_fireEffect": "Fire",
                                     "_explosionEffect": "Boom"},
            "CharacterEffects": {"_character": "@.", "_effectsOriginal": [
                {"Id": "Fire", "Prefab": "Fx/Fire"}, {"Id": "Boom", "Prefab": "Fx/Boom"},
                {"Id": "KachokDecal", "Prefab": "Fx/Boom"}]},)",
                       R"("PartsCanBeCute": true, "CanDrop": true)", "LevelCharacterPart", R"(, "_effects": "@.")");
    }
    static CharacterDeathKachok& Death(LevelItemCharacter& c) {
        return *c.GetObject().GetComponent<CharacterDeathKachok>();
    }
    // Matches part of the name, and leaves out effects already marked for destruction even if the
    // world still lists them.
    static int Count(engine::World& w, const std::string& name) {
        std::vector<LevelEffect*> all;
        w.FindAll(all);
        int n = 0;
        for (LevelEffect* e : all)
            n += e->GetObject().Name().find(name) != std::string::npos && !e->GetObject().IsDestroying();
        return n;
    }
};

TEST_F(KachokTest, FromSixtyPercentItBurnsOnePercentASecondUntilItExplodes) {
    LevelItemCharacter& c = Spawn("Kachok");
    HitInformation h = Hit(30, HT::Gun, Part(c, BoneType::Chest).Position());
    Part(c, BoneType::Chest).TakeDamage(h);
    EXPECT_FALSE(Death(c).InFire()) << "70 % does not burn";
    // 100 - 30 left 70 %, above the threshold; another 15 leaves 55 %, below it.
    h = Hit(15, HT::Gun, Part(c, BoneType::Chest).Position());
    Part(c, BoneType::Chest).TakeDamage(h);
    EXPECT_TRUE(Death(c).InFire());
    EXPECT_TRUE(c.HasStatus(LevelItemCharacter::Status::Stun));
    EXPECT_EQ(Count(*world, "Fire"), 1);
    float was = c.TotalHealthPercent();
    // Ten frames past three seconds, so the third charge has fallen and the fourth has not. The
    // tolerance of 0.011 is well under one charge of 0.05, so two or four charges would fail.
    Frames(3 * 60 + 10);
    // Each second's 1 % is charged to every one of the five limbs.
    EXPECT_NEAR(was - c.TotalHealthPercent(), 3 * 0.05f, 0.011f);
    // About 0.55 - 0.15 = 0.40 of the health is left, so the fire has not yet run its course.
    EXPECT_FALSE(c.IsDead);
}

TEST_F(KachokTest, AKillingHitSetsItOnFireAndExplodesOnceAndTheBlastHitsANeighbourOnce) {
    LevelItemCharacter& c = Spawn("Kachok");
    LevelItemCharacter& other = Spawn("Dummy", {2, 0, 0});
    int otherHits = 0;
    other.OnHitEvent.AddCallback(other, [&](HitInformation&) { ++otherHits; });
    float otherWas = other.TotalHealthPercent();
    HitInformation h = Hit(500, HT::Gun, Part(c, BoneType::Chest).Position());
    Part(c, BoneType::Chest).TakeDamage(h);
    Frames(1);
    EXPECT_TRUE(c.IsDead);
    EXPECT_TRUE(Death(c).IsShowed);
    EXPECT_EQ(otherHits, 1) << "five parts in range, one hit";
    EXPECT_NEAR(otherWas - other.TotalHealthPercent(), 0.2f, 1e-4f);
    Frames(2);
    EXPECT_EQ(Count(*world, "Fire"), 0) << "the fire goes with the blast";
    EXPECT_EQ(Count(*world, "Boom"), 2) << "one blast and one decal";
}

}  // namespace
