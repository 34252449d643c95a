// The fight and the flight: who a fight frightens, a gunman's bursts, giving up a target that is never hit or is
// gone, the flanking cone, and a flight that lasts five seconds, spreads the panic once a second and stays put when
// it finds no place.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/ai/AiDraw.h"
#include "game/ai/states/Attack.h"
#include "game/ai/states/RunAwayFromPlace.h"
#include "tests/game/ai/FightFixture.h"

using CharacterAiDefaultStates::Attack;
using CharacterAiDefaultStates::RunAwayFromPlace;

namespace {

// Counts the frights it is told of.
class Frightened : public aitest::ProbeBehaviour {
public:
    static void Describe(engine::Fields<Frightened>&) {}
    // The source is kept as a Ref, so an entry reads as null if the frightening entity is
    // destroyed before the test looks at it.
    void Fear(LevelEntity* source) override { frights.emplace_back(source); }
    std::vector<engine::Ref<LevelEntity>> frights;
};

class CombatStatesTest : public aitest::FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        engine::Types::Global().RegisterComponent<Frightened, CharacterAiBehaviour>("Frightened");
        // Red and Calm are on different teams, so they are strangers to each other. Only Red sets
        // IsLog, and the shot counter below works from the log.
        WriteKind("Red", R"("ProbeBehaviour": {})", R"(, "_team": 2, "IsLog": true)");
        WriteKind("Calm", R"("ProbeBehaviour": {})", R"(, "_team": 0)");
        logId = engine::Log::AddListener([this](engine::LogLevel, std::string_view line) {
            // The text has to match the logged line letter for letter. If either side changes
            // alone, the count stays at zero and the burst test fails.
            if (line.find("ATTACAK") != std::string_view::npos) ++shots;
        });
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, so it is removed first, before the rest is
        // torn down.
        engine::Log::RemoveListener(logId);
        FightTest::TearDown();
    }
    // The returned pointer keeps the state alive after the behaviour has let go of it, so a test
    // can still read IsEnded.
    std::shared_ptr<Attack> Fight(LevelItemCharacter& attacker, LevelEntity& target) {
        auto attack = std::make_shared<Attack>(&Ai(attacker), &target);
        Probes(attacker).StartState(attack);
        return attack;
    }
    int logId = 0;
    int shots = 0;
};

TEST_F(CombatStatesTest, TheReachOfAnAttackIsFiftyWithAGunElseTheMeleeRangePlusTheTargetsOwnReach) {
    WriteCharacter("Long", "CharacterHealthSystem", "",
                   R"("AttackMelee": {"Range": 0.6}, "Size": 1.5, "CanEquip": true)");
    LevelItemCharacter& fist = CharacterTest::Spawn("Long");
    LevelItemCharacter& big = CharacterTest::Spawn("Long", {3, 0, 0});
    // Only the target's size counts: 0.6 + 1.5 = 2.1, although the attacker has the same size.
    // Without a target the melee range stands alone, and with a gun the reach is a flat 50.
    EXPECT_FLOAT_EQ(CharacterAiDefaultStates::GetDistanceToAttack(fist, &big), 2.1f);
    EXPECT_FLOAT_EQ(CharacterAiDefaultStates::GetDistanceToAttack(fist, nullptr), 0.6f);
    GiveGun(fist);
    EXPECT_FLOAT_EQ(CharacterAiDefaultStates::GetDistanceToAttack(fist, &big), 50);
}

// Each bystander that is spared differs in one respect: same team, stunned, AI disabled, already
// fleeing, or 40 units away. Calm, the target, has none of these and must run.
TEST_F(CombatStatesTest, StartingAFightScaresOnlyAwakeUnstunnedStrangersThatAreNotFleedingAlready) {
    LevelItemCharacter& red = Spawn("Red");
    LevelItemCharacter& mate = Spawn("Red", {2, 0, 0});
    LevelItemCharacter& calm = Spawn("Calm", {0, 0, 3});
    LevelItemCharacter& stunned = Spawn("Calm", {0, 0, -3});
    LevelItemCharacter& switchedOff = Spawn("Calm", {-3, 0, 0});
    LevelItemCharacter& fleeing = Spawn("Calm", {3, 0, 3});
    LevelItemCharacter& far = Spawn("Calm", {40, 0, 0});
    stunned.AddStatus(LevelItemCharacter::Status::Stun);
    Ai(switchedOff).SetEnable(false);
    auto flight = std::make_shared<RunAwayFromPlace>(&Ai(fleeing), engine::Vec3(9, 0, 9));
    Probes(fleeing).StartState(flight);
    Frames(1);

    Fight(red, calm);
    EXPECT_TRUE(Probes(calm).IsCurrentState<RunAwayFromPlace>());
    // The pointers are compared because a new flight would have the same type, and a check by type
    // alone would not notice the restart.
    EXPECT_EQ(Probes(fleeing).GetCurrentState<RunAwayFromPlace>(), flight.get()) << "not started again";
    for (LevelItemCharacter* spared : {&mate, &stunned, &switchedOff, &far})
        EXPECT_FALSE(Probes(*spared).IsCurrentState<RunAwayFromPlace>()) << spared->GetObject().Name();
    EXPECT_EQ(Ai(red).Target(), &calm);
    EXPECT_TRUE(red.Combat()->IsCombat()) << "the fight puts the attacker in combat";
}

// The time checked adds up to 1.0, 1.9 and 2.9 s. The first two fall in the first window, and the
// third lies far enough into the second for its five shots to be spent as well.
TEST_F(CombatStatesTest, AGunmanFiresAtMostFiveShotsInEachTwoSecondWindow) {
    LevelItemCharacter& red = Spawn("Red");
    LevelItemCharacter& calm = Spawn("Calm", {0, 0, 6});
    GiveGun(red);
    // A draw above 50 keeps the gunman standing; every burst draws again.
    AiDraw::Force(*world, {80, 80, 80});
    Fight(red, calm);
    Seconds(1.0f);
    EXPECT_EQ(shots, 5) << "ten ready moments in the first window";
    Seconds(0.9f);
    EXPECT_EQ(shots, 5) << "the window is spent";
    Seconds(1.0f);
    EXPECT_EQ(shots, 10) << "a new window, a new burst";
}

TEST_F(CombatStatesTest, AFightIsGivenUpAfterTwentyUnitsOfFrameTimeWithoutAChanceToHit) {
    LevelItemCharacter& red = Spawn("Red");
    LevelItemCharacter& calm = Spawn("Calm", {0, 0, 8});
    auto attack = Fight(red, calm);
    // Out of reach and nowhere to walk: a frame of 0.05 s is added each tick, two frames to a tick.
    Seconds(39.5f);
    EXPECT_FALSE(attack->IsEnded);
    Seconds(1.0f);
    EXPECT_TRUE(attack->IsEnded);
    EXPECT_EQ(Ai(red).Target(), nullptr);
}

TEST_F(CombatStatesTest, ATargetDestroyedMidFightEndsItQuietly) {
    LevelItemCharacter& red = Spawn("Red");
    LevelItemCharacter& calm = Spawn("Calm", {0, 0, 3});
    auto attack = Fight(red, calm);
    world->Destroy(calm.GetObject());
    // The count is taken after the destruction, so it covers just the ticks in which the fight
    // finds its target gone.
    const int errors = engine::Log::ErrorCount();
    Seconds(0.3f);
    EXPECT_TRUE(attack->IsEnded);
    EXPECT_EQ(Ai(red).Target(), nullptr);
    EXPECT_EQ(engine::Log::ErrorCount(), errors);
}

TEST_F(CombatStatesTest, AFlankingDirectionLiesInItsConeAroundAnyAxis) {
    LevelItemCharacter& red = Spawn("Red");
    // The state is never started and has no target, since the cone is worked out from the
    // arguments alone. The axes include one that is not of unit length and one that is skew, so
    // neither may matter to the result.
    Attack attack(&Ai(red), nullptr);
    for (engine::Vec3 axis : {engine::Vec3(0, 0, 1), engine::Vec3(0, 0, -3), engine::Vec3(1, 2, -1)}) {
        for (int i = 0; i < 200; ++i) {
            const engine::Vec3 v = attack.RandomDirectionInCone(axis, 50, 85);
            ASSERT_NEAR(glm::length(v), 1, 1e-4f);
            const float angle = glm::degrees(std::acos(glm::dot(v, glm::normalize(axis))));
            ASSERT_GE(angle, 50 - 0.01f);
            ASSERT_LE(angle, 85 + 0.01f);
        }
    }
    // A zero axis has no direction, and normalising it would give NaN. The result is a zero vector
    // instead, which a caller can recognise.
    EXPECT_EQ(attack.RandomDirectionInCone(engine::Vec3(0), 50, 85), engine::Vec3(0));
}

TEST_F(CombatStatesTest, AFlightLastsFiveSecondsSpreadsThePanicEverySecondAndStaysPutWithoutAPlace) {
    WriteKind("Jumpy", R"("Frightened": {})", R"(, "_team": 0)");
    // Off the walking mesh: no place is found.
    LevelItemCharacter& runner = Spawn("Red", {0, 0, 300});
    LevelItemCharacter& near = Spawn("Jumpy", {0, 0, 305});
    auto flight = std::make_shared<RunAwayFromPlace>(&Ai(runner), engine::Vec3(0, 0, 309));
    Probes(runner).StartState(flight);
    // The runner is sent nowhere (not to the origin).
    EXPECT_FALSE(flight->GetRunPlace());
    Seconds(4.9f);
    EXPECT_FALSE(flight->IsEnded);
    EXPECT_FALSE(runner.Movement()->IsMoving());
    Seconds(0.3f);
    EXPECT_TRUE(flight->IsEnded);
    auto& frights = dynamic_cast<Frightened&>(*Ai(near).Behaviour()).frights;
    // The frights come at about 0, 1, 2, 3 and 4 s. The flight ends at five seconds without a
    // sixth.
    ASSERT_EQ(frights.size(), 5u) << "at the first tick and once a second after";
    EXPECT_EQ(frights.front().Get(), &runner);
}

}  // namespace
