// The character's pooled effects and its voice: lending and taking back effects by id, the five speaking slots
// and where a death is heard from.
#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "game/characters/damage/CharacterHitImpact.h"
#include "game/characters/effects/CharacterEffects.h"
#include "game/characters/effects/CharacterSounds.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/game/characters/CharacterFixture.h"

using namespace chartest;

namespace {

// "Voiced" is the fixture's character with an effect pool that knows one id, "Spray", and a bottle
// voice. The added JSON ends in a comma because WriteCharacter puts the Rigidbody entry straight
// after it.
class FeedbackTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        Write("Fx/Spray.json", R"({"components": {"LevelEffect": {}}})");
        WriteCharacter("Voiced", "CharacterHealthSystem", R"(
            "CharacterDeathUsual": {"_character": "@."},
            "CharacterEffects": {"_character": "@.", "_effectsOriginal": [{"Id": "Spray", "Prefab": "Fx/Spray"}]},
            "CharacterBottleSounds": {"_character": "@."},)");
    }
};

TEST_F(FeedbackTest, EffectsAreLentByIdAndComeBackOnTimeOrWhenReturned) {
    LevelItemCharacter& c = Spawn("Voiced");
    CharacterEffects& fx = *c.GetObject().GetComponent<CharacterEffects>();
    // The character has to count as seen first, since an unforced request for an unseen one
    // returns null, as checked further down.
    c.ShowVisualState(LevelItemCharacter::VisualState::Light, true, true);
    LevelEffect* timed = fx.GetEffect("Spray", 2, false);
    // A time of -1 sets no limit: this effect outlasts the 2 s one and goes back when BackToPool
    // is called.
    LevelEffect* held = fx.GetEffect("Spray", -1, false);
    ASSERT_NE(timed, nullptr);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(timed->Owner(), &fx);
    // Held through Refs and tested before use, because an effect that went back may already be
    // destroyed when it is looked at.
    engine::Ref<engine::Object> timedObject(timed->GetObject()), heldObject(held->GetObject());
    // At 60 frames a second, 110 frames are 1.83 s and the 15 after them make 2.08 s, so the two
    // checks close in on the 2 s from both sides.
    Frames(110);
    EXPECT_TRUE(timedObject && timedObject->ActiveInHierarchy() && !timedObject->IsDestroying()) << "back too early";
    Frames(15);
    EXPECT_TRUE(!timedObject || timedObject->IsDestroying() || !timedObject->ActiveInHierarchy());
    ASSERT_TRUE(heldObject && heldObject->ActiveInHierarchy() && !heldObject->IsDestroying());
    heldObject->GetComponent<LevelEffect>()->BackToPool();
    Frames(1);
    EXPECT_TRUE(!heldObject || heldObject->IsDestroying() || !heldObject->ActiveInHierarchy());

    // Off screen only a forced request gets an effect; an unknown id is an error and gets none.
    c.ShowVisualState(LevelItemCharacter::VisualState::Light, false, true);
    EXPECT_EQ(fx.GetEffect("Spray", 2, false), nullptr);
    EXPECT_NE(fx.GetEffect("Spray", 2, true), nullptr);
    LogCapture log;
    EXPECT_EQ(fx.GetEffect("Missing", 2, true), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Effect not exist Missing"));
}

TEST_F(FeedbackTest, FiveCharactersHoldSpeakingSlotsAndTheSixthWaitsUntilEnabledAfterOneLeaves) {
    std::vector<LevelItemCharacter*> all;
    for (int i = 0; i < 6; ++i) all.push_back(&Spawn("Voiced", {static_cast<float>(i), 0, 0}));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(all[i]->Sounds()->HoldsSlot(), i < 5) << i;
    // Playing needs both a slot and being seen. With all six seen, the slot alone tells the first
    // from the sixth.
    for (LevelItemCharacter* c : all) c->ShowVisualState(LevelItemCharacter::VisualState::Light, true, true);
    EXPECT_TRUE(all[0]->Sounds()->IsCanPlay());
    EXPECT_FALSE(all[5]->Sounds()->IsCanPlay());
    all[0]->Sounds()->SetEnabled(false);
    EXPECT_FALSE(all[5]->Sounds()->HoldsSlot()) << "a freed slot is taken only on enabling";
    // The sixth is already enabled, so it is disabled first to make the next call a real enabling,
    // which takes the slot the first gave up.
    all[5]->Sounds()->SetEnabled(false);
    all[5]->Sounds()->SetEnabled(true);
    EXPECT_TRUE(all[5]->Sounds()->IsCanPlay());
    // Seen no more, a bottle voice is silent whatever its slot.
    all[5]->ShowVisualState(LevelItemCharacter::VisualState::Light, false, true);
    EXPECT_FALSE(all[5]->Sounds()->IsCanPlay());
}

// A plain TEST without the fixture: DeathPoint is static and works from two positions, so no level
// is needed.
TEST(CharacterSoundsDeath, ADistantDeathIsHeardFiveMetresAwayOnTheFarSideAndANearOneAtTheBody) {
    struct Case {
        engine::Vec3 listener, character, heard;
    };
    // The first row: the character lies 20 m along +x, so the sound is put 5 m from the listener
    // along -x. The third has no direction to normalise and must give back the point itself. The
    // last shows that exactly 5 m already counts as distant.
    const Case cases[] = {
        {{0, 0, 0}, {20, 0, 0}, {-5, 0, 0}},
        {{0, 0, 0}, {3, 0, 0}, {3, 0, 0}},
        {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
        {{0, 0, 0}, {0, 0, 5}, {0, 0, -5}},
    };
    for (const Case& k : cases) {
        engine::Vec3 p = CharacterSounds::DeathPoint(k.listener, k.character);
        EXPECT_NEAR(glm::distance(p, k.heard), 0, 1e-4f) << k.character.x << " " << k.character.z;
    }
}

}  // namespace

namespace {

TEST_F(FeedbackTest, AHitImpactIsHeardFromAfarOrFromThePlayerAndNeverFromAnotherCloseBy) {
    LevelItemCharacter& target = Spawn("Voiced");
    LevelItemCharacter& shooter = Spawn("Dummy", {10, 0, 0});
    auto& player = world->CreateObject("Player", Master().Field()).AddComponent<LevelItemPlayer>();
    struct Case {
        LevelEntity* owner;
        engine::Vec3 at;
        float volume;
    };
    // A volume of -1 means not heard. Both far rows equal 50 divided by the distance: 50 / 100 =
    // 0.5 and 50 / 200 = 0.25. The player's own hit at 3 m has full volume, and a hit without an
    // owner has none.
    const Case cases[] = {
        {&shooter, {10, 0, 0}, -1},  // another character 10 m away: nothing
        {&shooter, {100, 0, 0}, 0.5f}, {&player, {200, 0, 0}, 0.25f}, {&player, {3, 0, 0}, 1}, {nullptr, {0, 0, 0}, -1},
    };
    for (const Case& k : cases) {
        // The target was spawned at the origin and the hit lies on it, so moving the owner along x
        // sets the distance. Every row with an owner places it anew and does not depend on the row
        // before.
        if (k.owner) k.owner->GetObject().SetPosition(k.at);
        HitInformation h = Hit(5, HitInformation::HitType::Gun, target.GetObject().Position(), k.owner);
        EXPECT_NEAR(CharacterHitImpact::Volume(h), k.volume, 2e-3f) << k.at.x;
    }
}

}  // namespace
