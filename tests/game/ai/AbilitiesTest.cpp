// The charging kick and the leap: when each fires, what a charge kicks and how often, and how both end, on the
// fighters' floor with its walking mesh.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Types.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/tween/Tweens.h"
#include "game/ai/abilities/CharacterAbilityAutoKick.h"
#include "game/ai/abilities/CharacterAbilityJumpTarget.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "tests/game/ai/FightFixture.h"

namespace {

// A player that only counts how it is pushed.
class PushedPlayer : public LevelItemPlayer {
public:
    static void Describe(engine::Fields<PushedPlayer>&) {}
    // Records the push and does not call the base, so a push moves nobody and the player stays
    // where the test put it.
    void Push(engine::Vec3 dir) override { pushes.push_back(dir); }
    std::vector<engine::Vec3> pushes;
};

class AbilitiesTest : public aitest::FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        engine::Types::Global().RegisterComponent<PushedPlayer>("PushedPlayer");
        // Probes for brains, so that only the abilities move anybody.
        WriteKind("Standing", R"("ProbeBehaviour": {})", R"(, "_team": 0)");
        // Written through WriteAiCharacter for its default settings, which include CanDrop: the
        // kick test needs somebody who can fall.
        WriteAiCharacter("Droppable", R"("ProbeBehaviour": {})", R"(, "_team": 0)");
        // Both numbers return in the tests: power 12 scales the expected push, and speed 20 makes
        // the 20 m dash last one second.
        WriteWith("Kicker", R"("CharacterAbilityAutoKick": {"_owner": "@.", "_pushPower": 12, "_speed": 20})");
        WriteWith("Jumper", R"("CharacterAbilityJumpTarget": {"_owner": "@.", "_jumpHeight": 2, "_speed": 10})");
        // The minimum is above the maximum on purpose; the last test expects the drawn cool-down
        // to lie between 5 and 15 s all the same.
        WriteWith("CrossedJumper",
                  R"("CharacterAbilityJumpTarget": {"_owner": "@.", "_coolDownMin": 15, "_coolDownMax": 5})");
    }
    // Writes a prefab that inherits everything from Standing and adds a single ability component,
    // so the ability is the one difference between the two.
    void WriteWith(const std::string& name, const std::string& ability) {
        Write("Game/Prefabs/Level/Items/Characters/" + name + ".json",
              R"({"base": "Game/Prefabs/Level/Items/Characters/Standing", "components": {)" + ability + "}}");
    }
    // The character fights the target: its look target, in combat.
    static void Fight(LevelItemCharacter& c, LevelEntity* target) { Ai(c).SetTarget(target, true); }
    static bool Stunned(LevelItemCharacter& c) { return c.HasStatus(LevelItemCharacter::Status::Stun); }
    // A bare object with a capsule rather than a spawned character; the component is returned so
    // that a test can read its pushes.
    PushedPlayer& PlayerAt(engine::Vec3 at) {
        engine::Object& o = world->CreateObject("Player", Master().Field());
        o.SetPosition(at);
        o.AddComponent<engine::CapsuleCollider>();
        return o.AddComponent<PushedPlayer>();
    }
};

// The range is open at its end: a target at 19.9 m sets off a charge, one at exactly 20 m does
// not. The first case then runs a whole charge and checks when the next may begin.
TEST_F(AbilitiesTest, AChargeStartsForATargetInsideItsRangeAndTheCoolDownCountsFromItsStart) {
    struct Case {
        float distance;
        bool charges;
    };
    // The dash follows a line that points away from the world's origin, as its turn test measures.
    float z = 0;
    // The second pair stands 40 m along z from the first, twice the range, so neither kicker has
    // the other pair in reach.
    for (Case k : {Case{19.9f, true}, Case{20, false}}) {
        LevelItemCharacter& kicker = Spawn("Kicker", {5, 0, z});
        LevelItemCharacter& target = Spawn("Standing", {5 + k.distance, 0, z});
        z -= 40;
        Fight(kicker, &target);
        Frames(1);
        auto& kick = *kicker.GetObject().GetComponent<CharacterAbilityAutoKick>();
        EXPECT_EQ(kick.IsCharging(), k.charges) << k.distance;
        if (!k.charges) continue;
        Frames(1);
        EXPECT_TRUE(Stunned(kicker));
        EXPECT_FALSE(Ai(kicker).IsActivate()) << "the AI is off while it charges";
        // From x = 5 the dash goes 20 m to x = 25, past the target at 24.9: the end comes from the
        // range, not from where the target stands.
        EXPECT_NEAR(kick.To().x, 25, 0.01f) << "the dash runs the full range";

        // 2 s of wind-up, then 20 m at 20 m/s.
        Seconds(1.5f);
        EXPECT_NEAR(kicker.GetObject().Position().x, 5, 0.05f) << "still winding up";
        // 1.5 s and 1.6 s make 3.1 s, just more than the 2 s of wind-up and the 1 s of dash
        // together.
        Seconds(1.6f);
        EXPECT_FALSE(kick.IsCharging());
        EXPECT_GT(kicker.GetObject().Position().x, 20);
        EXPECT_FALSE(Stunned(kicker));
        EXPECT_TRUE(Ai(kicker).IsActivate());
        // The target is still in range, but 5 s from the charge's start have not passed.
        kicker.GetObject().SetPosition({5, 0, 0});
        Fight(kicker, &target);
        Frames(2);
        EXPECT_FALSE(kick.IsCharging());
        // About 3.1 s had passed since the start of the charge; 2 s more bring it to 5.1 s, past
        // the 5 s limit.
        Seconds(2);
        EXPECT_TRUE(kick.IsCharging());
    }
}

TEST_F(AbilitiesTest, AChargeKicksWhatStandsByDuringTheWindUpOnceAndPushesThePlayerWithoutADrop) {
    LevelItemCharacter& kicker = Spawn("Kicker");
    LevelItemCharacter& target = Spawn("Standing", {10, 0, 0});
    LevelItemCharacter& bystander = Spawn("Droppable", {0, 0, 1.5f});
    // Seen up close, so that it may fall.
    bystander.ShowVisualState(LevelItemCharacter::VisualState::Heavy, true, true);
    // About 1.4 m from the kicker and on the other side from the bystander, so one charge has to
    // reach both.
    PushedPlayer& player = PlayerAt({1, 0, -1});
    Fight(kicker, &target);
    // Well inside the 2 s wind-up, so what has been kicked by now was kicked before the dash
    // began.
    Seconds(0.5f);
    auto& kick = *kicker.GetObject().GetComponent<CharacterAbilityAutoKick>();
    ASSERT_TRUE(kick.IsCharging());
    EXPECT_TRUE(bystander.IsRagDoll()) << "kicked during the wind-up";
    ASSERT_EQ(player.pushes.size(), 1u) << "once a charge, however long it stands in reach";
    // The target lies along +x, so the push is (12, 12, 0). The upward part is added at full
    // length and the sum is not normalised, which makes the push longer than 12.
    const engine::Vec3 expected = 12.0f * (engine::Vec3(1, 0, 0) + engine::Vec3(0, 1, 0));
    EXPECT_NEAR(glm::distance(player.pushes[0], expected), 0, 0.3f) << "along the charge and up";
    EXPECT_FALSE(kicker.IsRagDoll()) << "the charger kicks nobody of its own";

    // Touching the player again within the same charge must add no push, even when the contact is
    // reported directly.
    kick.Collide(&player);
    EXPECT_EQ(player.pushes.size(), 1u);
    // Starting a charge forgets who was kicked in the last one, so the same contact counts again.
    kick.StartCharge({1, 0, 0});
    kick.Collide(&player);
    EXPECT_EQ(player.pushes.size(), 2u) << "a new charge may kick it again";
}

TEST_F(AbilitiesTest, AChargerThatFallsIntoRagdollStopsAtOnceWithoutItsStunOrItsDash) {
    LevelItemCharacter& kicker = Spawn("Kicker");
    LevelItemCharacter& target = Spawn("Standing", {10, 0, 0});
    Fight(kicker, &target);
    Seconds(0.3f);
    auto& kick = *kicker.GetObject().GetComponent<CharacterAbilityAutoKick>();
    ASSERT_TRUE(kick.IsCharging());
    // No frame runs between the drop and the checks, so the charge has to end inside this call and
    // not at the next update.
    kicker.RagDoll()->ForceDrop();
    EXPECT_FALSE(kick.IsCharging());
    EXPECT_FALSE(Stunned(kicker));
    EXPECT_FALSE(engine::tween::IsTweening(kicker.GetObject()));
}

TEST_F(AbilitiesTest, AJumpNeedsATargetFartherThanFourAndLandsBesideItStunnedOnlyInTheAir) {
    struct Case {
        float distance;
        bool jumps;
    };
    float z = -40;
    // The limit lies between 3.95 and 4.1 m. The pairs stand in lanes at z = -40, -20 and 0, and z
    // moves on right after the spawns, so the lane in use is z - 20 from there on.
    for (Case k : {Case{3.95f, false}, Case{4.1f, true}, Case{12, true}}) {
        LevelItemCharacter& jumper = Spawn("Jumper", {0, 0, z});
        LevelItemCharacter& target = Spawn("Standing", {k.distance, 0, z});
        z += 20;
        Fight(jumper, &target);
        Frames(1);
        auto& jump = *jumper.GetObject().GetComponent<CharacterAbilityJumpTarget>();
        EXPECT_EQ(jump.IsJumping(), k.jumps) << k.distance;
        if (!k.jumps) continue;
        // The timer holds the moment at which the next jump is allowed, not a remaining span, so
        // the current time is taken off. The 0.01 below allows for time that has passed since the
        // draw.
        const double wait = jump.CoolDownTimer() - world->Time().Time();
        EXPECT_GE(wait, 5 - 0.01) << "defaults in order: 5 to 15 s";
        EXPECT_LT(wait, 15);
        Frames(2);
        EXPECT_TRUE(Stunned(jumper));
        bool rose = false;
        // Bounded at 60 frames of 0.05 s, or 3 s, so that a jump that never ends fails the check
        // below instead of hanging the test.
        for (int i = 0; i < 60 && jump.IsJumping(); ++i) {
            Frames(1, 0.05f);
            rose = rose || jumper.GetObject().Position().y > 0.5f;
        }
        EXPECT_TRUE(rose) << "an arc";
        EXPECT_FALSE(jump.IsJumping());
        EXPECT_FALSE(Stunned(jumper));
        const engine::Vec3 at = jumper.GetObject().Position();
        // Only the ground plane is compared, and the landing may be up to 0.8 m off, because the
        // jumper comes down beside the target and not on it.
        EXPECT_LT(glm::distance(engine::Vec2(at.x, at.z), engine::Vec2(k.distance, z - 20)), 0.8f);
    }
}

TEST_F(AbilitiesTest, AJumpWhoseTargetVanishesLeavesTheAbilityFreeAndAStopCutsTheFlight) {
    LevelItemCharacter& jumper = Spawn("Jumper");
    LevelItemCharacter& target = Spawn("Standing", {10, 0, 0});
    auto& jump = *jumper.GetObject().GetComponent<CharacterAbilityJumpTarget>();
    Fight(jumper, &target);
    Frames(1);
    ASSERT_TRUE(jump.IsJumping());
    // Removed at once, right after the jump began, so the ability has to cope with a target that
    // is gone before its next update.
    world->DestroyImmediate(target.GetObject());
    Frames(2);
    EXPECT_FALSE(jump.IsJumping()) << "no jump is left hanging";
    EXPECT_FALSE(Stunned(jumper));

    LevelItemCharacter& next = Spawn("Standing", {-10, 0, 0});
    // Started by hand: the first jump set a cool-down of at least 5 s and only a few frames have
    // passed, so the ability would not jump by itself yet.
    jump.StartJump(next.GetObject().Position());
    Fight(jumper, &next);
    Frames(4);
    ASSERT_TRUE(jump.IsJumping());
    // As with the charge, the checks follow without a frame between, so the drop itself must end
    // the jump, the stun and the tween.
    jumper.RagDoll()->ForceDrop();
    EXPECT_FALSE(jump.IsJumping());
    EXPECT_FALSE(Stunned(jumper));
    EXPECT_FALSE(engine::tween::IsTweening(jumper.GetObject())) << "the flight ends with the jump";

    LevelItemCharacter& crossed = Spawn("CrossedJumper", {0, 0, 30});
    LevelItemCharacter& far = Spawn("Standing", {10, 0, 30});
    Fight(crossed, &far);
    Frames(1);
    auto& other = *crossed.GetObject().GetComponent<CharacterAbilityJumpTarget>();
    ASSERT_TRUE(other.IsJumping());
    const double wait = other.CoolDownTimer() - world->Time().Time();
    EXPECT_GE(wait, 5 - 0.01) << "crossed bounds are put in order";
    EXPECT_LT(wait, 15);
}

}  // namespace
