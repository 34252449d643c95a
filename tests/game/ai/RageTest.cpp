// The rage behaviour: what provokes it, the shake and the growth, the wind-up, the fear it spreads, and how its
// size is measured, on the fighters' floor.
#include <memory>

#include <gtest/gtest.h>

#include "game/ai/behaviours/CharacterAiBehaviourSkromnik.h"
#include "game/ai/states/RunAwayFromPlace.h"
#include "game/ai/states/Sit.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "tests/game/ai/FightFixture.h"

using namespace CharacterAiDefaultStates;
using Rage = CharacterAiBehaviourSkromnik;

namespace {

// Provokes a calm, sitting character with hits and follows its rage through to the end: stun and
// shaking, growth to one and a half times its size, then shrinking back to sit. Hits go in through
// OnHitEvent, and the results are read from the behaviour's current state, the stun status and the
// object's local scale. Walkers standing around serve as hitter and as those who flee. The second
// test looks at the two sizes the behaviour keeps, and at a body without a chest.
class RageTest : public aitest::FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        WriteKind("Quiet", R"("CharacterAiBehaviourSkromnik": {})", R"(, "_team": 5)");
        WriteKind("Walker", R"("CharacterAiBehaviourPassive": {})", R"(, "_team": 0)");
        // A body whose chest is counted as another bone: it has nothing to shake.
        Write("Game/Prefabs/Level/Items/Characters/Chestless.json",
              R"({"base": "Game/Prefabs/Level/Items/Characters/Quiet",
                  "children": [{"name": "Chest", "components": {"LevelCharacterPart": {"BoneType": "LeftFoot"}}}]})");
    }
    // Dereferences the cast unchecked, so it may be used just on kinds written with this
    // behaviour, such as Quiet and Chestless.
    static Rage& RageOf(LevelItemCharacter& c) { return *dynamic_cast<Rage*>(Ai(c).Behaviour()); }
    void HitBy(LevelItemCharacter& c, LevelEntity* owner) {
        HitInformation hit = Hit(5, HitInformation::HitType::Gun, c.GetObject().Position(), owner);
        c.OnHitEvent(hit);
    }
    LevelItemPlayer& PlayerAt(engine::Vec3 at) {
        engine::Object& o = world->CreateObject("Player", Master().Field());
        o.SetPosition(at);
        return o.AddComponent<LevelItemPlayer>();
    }
    static bool Stunned(LevelItemCharacter& c) { return c.HasStatus(LevelItemCharacter::Status::Stun); }
};

TEST_F(RageTest, ThePlayersHitShakesItGrowsItAndScaresTheOthersAwayWhileAnotherCharactersHitDoesNot) {
    LevelItemCharacter& quiet = Spawn("Quiet");
    LevelItemCharacter& hitter = Spawn("Walker", {40, 0, 0});
    LevelItemCharacter& near = Spawn("Walker", {0, 0, 20});
    LevelItemCharacter& fleeing = Spawn("Walker", {20, 0, 0});
    LevelItemPlayer& player = PlayerAt({3, 0, 0});
    Rage& rage = RageOf(quiet);
    ASSERT_TRUE(rage.IsCurrentState<Sit>()) << "calm, it sits";

    HitBy(quiet, &hitter);
    EXPECT_TRUE(rage.IsCurrentState<Sit>()) << "another character's own collider provokes nothing";

    // Kept in a shared pointer so that the comparison after the hit can tell this very flight from
    // a new one of the same type.
    auto running = std::make_shared<RunAwayFromPlace>(&Ai(fleeing), engine::Vec3(50, 0, 50));
    Ai(fleeing).Behaviour()->StartState(running);
    HitBy(quiet, &player);
    ASSERT_TRUE(rage.IsCurrentState<Rage::AttackSkromnik>());
    EXPECT_TRUE(rage.InRange);
    EXPECT_EQ(Ai(quiet).Target(), &player);
    EXPECT_TRUE(Ai(near).Behaviour()->IsCurrentState<RunAwayFromPlace>()) << "everybody around flees";
    EXPECT_EQ(Ai(fleeing).Behaviour()->GetCurrentState<RunAwayFromPlace>(), running.get())
        << "a flight already running is not restarted";
    EXPECT_TRUE(Stunned(quiet));

    // The wind-up: it neither walks nor strikes, and only shakes a little over its size.
    for (int i = 0; i < 9; ++i) {
        // Nine steps of half a second cover the first 4.5 s, with the movement checked after each.
        Seconds(0.5f);
        EXPECT_FALSE(quiet.Movement()->IsMoving()) << i;
    }
    EXPECT_GT(quiet.GetObject().LocalScale().x, 1.0f);
    EXPECT_LT(quiet.GetObject().LocalScale().x, 1.31f);
    // Brings the time since the hit to 5.3 s, by which the growth is over and the stun gone.
    Seconds(0.8f);
    EXPECT_NEAR(quiet.GetObject().LocalScale().x, 1.5f, 0.001f) << "grown to one and a half";
    EXPECT_FALSE(Stunned(quiet));

    // Provoked again while raging: no second shake and no wind-up.
    HitBy(quiet, &player);
    // Starts the attack directly as well, so that the state's own start is tried at full size and
    // not just the way through the hit.
    rage.StartState(std::make_shared<Rage::AttackSkromnik>(&Ai(quiet), &player));
    // One frame is enough to tell: a new wind-up would show as a stun right away, as it did after
    // the first hit.
    Frames(1);
    EXPECT_FALSE(Stunned(quiet));
    EXPECT_NEAR(quiet.GetObject().LocalScale().x, 1.5f, 0.001f);

    // Nobody left to fight: it shrinks back and sits.
    Ai(quiet).SetTarget(nullptr, true);
    Seconds(0.3f);
    EXPECT_FALSE(rage.InRange);
    EXPECT_NEAR(quiet.GetObject().LocalScale().x, 1.0f, 0.001f);
    EXPECT_TRUE(rage.IsCurrentState<Sit>());
}

TEST_F(RageTest, ItsCalmSizeFollowsTheScaleToolButNeverTheRageAndAChestlessBodyIsNotLeftStunned) {
    LevelItemCharacter& quiet = Spawn("Quiet");
    Rage& rage = RageOf(quiet);
    quiet.GetObject().SetLocalScale(engine::Vec3(2));
    // Has to follow the change of the object's scale, as this call lets the behaviour measure
    // again: 2 becomes the calm size and 2 * 1.5 = 3 the raging one.
    quiet.ChangeScale();
    EXPECT_NEAR(rage.OriginalScale().x, 2, 0.001f);
    EXPECT_NEAR(rage.RageScale().x, 3, 0.001f);
    // Back to 1, so that the rage below is expected at 1.5.
    quiet.GetObject().SetLocalScale(engine::Vec3(1));
    quiet.ChangeScale();

    LevelItemPlayer& player = PlayerAt({3, 0, 0});
    HitBy(quiet, &player);
    Seconds(5.5f);
    ASSERT_NEAR(quiet.GetObject().LocalScale().x, 1.5f, 0.001f);
    // Woken again while enlarged, it keeps measuring from its calm size.
    Ai(quiet).Activate(false);
    // Measuring the enlarged body anew would give a calm size of 1.5 and a raging one of 2.25, and
    // it would grow with every waking.
    Ai(quiet).Activate(true);
    EXPECT_NEAR(rage.OriginalScale().x, 1, 0.001f);
    EXPECT_NEAR(rage.RageScale().x, 1.5f, 0.001f);

    LevelItemCharacter& chestless = Spawn("Chestless", {20, 0, 0});
    // Makes sure the prefab's override took effect; with a chest found, the rest would test the
    // ordinary shake.
    ASSERT_EQ(chestless.GetLimb(BoneType::Chest), nullptr);
    HitBy(chestless, &player);
    ASSERT_TRUE(RageOf(chestless).IsCurrentState<Rage::AttackSkromnik>());
    Frames(2);
    EXPECT_FALSE(Stunned(chestless)) << "the shake ends at once and takes its stun along";
}

}  // namespace
