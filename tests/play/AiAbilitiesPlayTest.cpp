// The special attacks in the town, played: a kick-boxer the player walks up to winds up and kicks him away; a
// hooded leaper jumps on him from afar and lands with its jump attack; the quiet one in the hood, come near, flies
// into a rage, grows and charges. Pictures go to the folder that TERVANSK_SHOTS names.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TownFixture.h"
#include "game/ai/abilities/CharacterAbilityAutoKick.h"
#include "game/ai/abilities/CharacterAbilityJumpTarget.h"
#include "game/ai/behaviours/CharacterAiBehaviourSkromnik.h"
#include "game/characters/animation/AnimationLayer.h"
#include "game/vehicles/LevelItemCar.h"
#include "tools/playtest/QuietTown.h"

namespace {

using engine::Vec3;

class AiAbilitiesPlayTest : public playtest::TownPlayTest {
protected:
    // The fighters here pick any stranger near them: only the player is left for them.
    void SetUp() override {
        TownPlayTest::SetUp();
        playtest::EmptyTown(driver->World());
    }
    // A character from the catalogue, metres ahead of the player, who looks there first: it acts at once.
    LevelItemCharacter& Ahead(const char* id, float metres) {
        const Vec3 p = Player().GetObject().Position();
        Ask({{"do", "aim"}, {"at", {p.x, 1.0f, p.z + metres}}});
        const Json made = Ask({{"do", "spawn"}, {"item", id}, {"at", {p.x, 0.3f, p.z + metres}}});
        engine::Object* o = driver->ObjectOf(made["id"].get<uint64_t>());
        return *o->GetComponent<LevelItemCharacter>();
    }
    static std::string Ability(LevelItemCharacter& c) {
        return c.AnimatorController()->GetByName("Ability")->GetCurrentStateKey();
    }
};

TEST_F(AiAbilitiesPlayTest, AKickBoxerThePlayerWalksUpToWindsUpAndKicksHimAway) {
    LevelItemCharacter& kicker = Ahead("Kicker", 5);
    auto* kick = kicker.GetObject().GetComponent<CharacterAbilityAutoKick>();
    ASSERT_NE(kick, nullptr);
    // Up to it, and on into its reach while it winds up, until the kick sends the player back.
    Ask({{"do", "key"}, {"key", "W"}, {"state", "down"}});
    bool charging = false, thrown = false;
    float nearest = DistanceToPlayer(kicker);
    for (int i = 0; i < 80 && !thrown; ++i) {
        Wait(0.05);
        if (kick->IsCharging() && !charging) {
            charging = true;
            EXPECT_EQ(Ability(kicker), "ChargeStart");
            EXPECT_TRUE(kicker.HasStatus(LevelItemCharacter::Status::Stun));
        }
        nearest = std::min(nearest, DistanceToPlayer(kicker));
        thrown = charging && DistanceToPlayer(kicker) > nearest + 1.5f;
    }
    Ask({{"do", "key"}, {"key", "W"}, {"state", "up"}});
    ASSERT_TRUE(charging) << "it never charged";
    EXPECT_TRUE(thrown) << "the kick throws the player, from " << nearest << " to " << DistanceToPlayer(kicker);
    Shot("ai-kick");
    for (int i = 0; i < 80 && kick->IsCharging(); ++i) Wait(0.05);
    EXPECT_FALSE(kick->IsCharging());
    EXPECT_FALSE(kicker.HasStatus(LevelItemCharacter::Status::Stun));
}

TEST_F(AiAbilitiesPlayTest, AHoodedLeaperJumpsOnThePlayerFromAfarAndLandsWithItsAttack) {
    LevelItemCharacter& jumper = Ahead("Jumper", 9);
    auto* jump = jumper.GetObject().GetComponent<CharacterAbilityJumpTarget>();
    ASSERT_NE(jump, nullptr);
    bool jumping = false;
    for (int i = 0; i < 60 && !jumping; ++i) {
        Wait(0.05);
        jumping = jump->IsJumping();
    }
    ASSERT_TRUE(jumping) << "it never leapt";
    const float ground = jumper.GetObject().Position().y;
    float highest = ground;
    bool attacked = false, shot = false;
    for (int i = 0; i < 80 && jump->IsJumping(); ++i) {
        Wait(0.03);
        highest = std::max(highest, jumper.GetObject().Position().y);
        attacked = attacked || Ability(jumper) == "JumpAttack";
        if (!shot && highest > ground + 1.5f) {
            Shot("ai-jump");
            shot = true;
        }
    }
    EXPECT_FALSE(jump->IsJumping());
    EXPECT_GT(highest, ground + 1.5f) << "an arc through the air";
    EXPECT_TRUE(attacked || Ability(jumper) == "JumpAttack") << "the jump attack before the landing";
    EXPECT_LT(DistanceToPlayer(jumper), 2.0f) << "beside the player";
    Wait(0.3);
    Shot("ai-jump-landed");
}

TEST_F(AiAbilitiesPlayTest, TheQuietOneComeNearFliesIntoARageGrowsAndChargesThePlayer) {
    // A hit turns the rage on whoever struck: no townsperson may drive the square's cars into it meanwhile.
    std::vector<LevelItemCar*> cars;
    driver->World().FindAll(cars, false);
    for (LevelItemCar* car : cars) driver->World().Destroy(car->GetObject());
    LevelItemCharacter& quiet = Ahead("Skromnik", 9);
    const float calm = quiet.GetObject().LocalScale().x;
    auto* rage = dynamic_cast<CharacterAiBehaviourSkromnik*>(AiOf(quiet).Behaviour());
    ASSERT_NE(rage, nullptr);
    bool raging = false;
    for (int i = 0; i < 40 && !raging; ++i) {
        Wait(0.05);
        raging = rage->IsCurrentState<CharacterAiBehaviourSkromnik::AttackSkromnik>();
    }
    ASSERT_TRUE(raging) << "the player within 15 m provokes it";
    EXPECT_EQ(AiOf(quiet).Target(), &Player());
    EXPECT_EQ(Ability(quiet), "Rage");
    Wait(2.5);
    Shot("ai-rage-shaking");
    const float before = DistanceToPlayer(quiet);
    Wait(1.8);
    EXPECT_NEAR(DistanceToPlayer(quiet), before, 0.3f) << "it waits out its wind-up";
    Wait(1.4);
    EXPECT_NEAR(quiet.GetObject().LocalScale().x, calm * 1.5f, 0.01f) << "grown to one and a half";
    Shot("ai-rage-grown");
    // Up to its reach, grown with it; the way it picks round the square's things varies with the town.
    for (int i = 0; i < 100 && DistanceToPlayer(quiet) > 3; ++i) Wait(0.1);
    EXPECT_LT(DistanceToPlayer(quiet), 3.2f) << "it charges the player";
    Shot("ai-rage-charge");
}

}  // namespace
