// The bottle man's lethal cap hit: the shake picks a rocket or a burst, and a burst still fires its cap.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/characters/deaths/CharacterBottle.h"
#include "game/characters/deaths/CharacterDeathBottleMan.h"
#include "tests/game/characters/CharacterFixture.h"

using chartest::CharacterTest;

namespace {

// Writes a character whose chest is the bottle and whose head is where the cap sits, so a lethal
// shot at the head is the cap hit and the outcome can be read from the chest.
class BottleManTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        Write("Game/Prefabs/Cap.json",
              R"({"name": "Cap", "components": {"Rigidbody": {"mass": 0.1}, "SphereCollider": {"radius": 0.04}}})");
        WriteCharacter("BottleMan", "CharacterPartsHealthSystem",
                       R"("CharacterBottle": {"_character": "@.", "_partBodyBottle": "@Chest", "_death": "@."},
                          "CharacterDeathBottleMan": {"_character": "@.", "_ragDoll": "@.", "_bottle": "@.",
                              "_partBodyBottle": "@Chest", "_partHead": "@Head", "_cap": "Game/Prefabs/Cap",
                              "_capPivot": "@Head"},)",
                       R"("PartsCanBeCute": true, "CanDrop": true)", "LevelCharacterPartSelfHealth");
    }
    // Matches the name anywhere, so a spawned cap counts whatever else its name holds. Bodies left
    // by earlier cases may still be in the world, so only the difference from a count taken just
    // before the shot means something.
    int Caps() {
        int n = 0;
        std::vector<engine::Rigidbody*> bodies;
        world->FindAll(bodies);
        for (auto* b : bodies) n += b->GetObject().Name().find("Cap") != std::string::npos;
        return n;
    }
};

}  // namespace

TEST_F(BottleManTest, ALethalCapHitOnAHeavyBottleFiresTheCapAndTheShakeDecidesRocketOrBurst) {
    struct Case {
        float shake;
        bool rocket;
    };
    // The rocket holds at 0.69, 0.7 and 0.71 and the burst at 1.0, so the switch lies above 0.71;
    // a plain cut at 0.7 would fail the third case.
    for (Case k : {Case{0.69f, true}, Case{0.7f, true}, Case{0.71f, true}, Case{1.0f, false}}) {
        SCOPED_TRACE(k.shake);
        LevelItemCharacter& c = Spawn("BottleMan");
        c.GetObject().GetComponent<CharacterBottle>()->ShakePercent = k.shake;
        c.Aimed(true);
        int capsBefore = Caps();
        // Looked up before the shot, because a burst cuts the chest and GetLimb then returns null,
        // while the ReactiveFly check still needs the chest's object.
        LevelCharacterPart& chest = Part(c, BoneType::Chest);
        HitInformation h = Hit(1000, HitInformation::HitType::Gun, Part(c, BoneType::Head).Position());
        Part(c, BoneType::Head).TakeDamage(h);
        EXPECT_TRUE(c.IsDead);
        EXPECT_TRUE(c.GetObject().GetComponent<CharacterDeathBottleMan>()->IsShowed);
        EXPECT_EQ(Caps(), capsBefore + 1);
        EXPECT_EQ(chest.GetObject().GetComponent<ReactiveFly>() != nullptr, k.rocket);
        EXPECT_EQ(c.GetLimb(BoneType::Chest) == nullptr, !k.rocket);  // the burst cuts the bottle
    }
}
