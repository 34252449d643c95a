// The passive, aggressive and police behaviours: how each answers fire close by, hits, fear and the player's gaze,
// by forced draws, and what the attackers' scans pick.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/ai/AiDraw.h"
#include "game/ai/behaviours/CharacterAiBehaviourPassive.h"
#include "game/ai/states/Attack.h"
#include "game/ai/states/FallowTarget.h"
#include "game/ai/states/RunAwayFromPlace.h"
#include "game/ai/states/SearchingItemsAndWalking.h"
#include "tests/game/ai/FightFixture.h"

using namespace CharacterAiDefaultStates;

namespace {

// Four kinds on four teams: Walker 0, Cop 1, Brute 2 and Shooter 3. The first three run the
// behaviours under test; the Shooter's behaviour is a probe that starts no state by itself, so it
// serves as a target or as the owner of shots. The helpers raise the events directly, which lets a
// test read the answer at once, without running frames.
class BehavioursTest : public aitest::FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        WriteKind("Walker", R"("CharacterAiBehaviourPassive": {})", R"(, "_team": 0)");
        WriteKind("Brute", R"("CharacterAiBehaviourAgressive": {})", R"(, "_team": 2)");
        WriteKind("Cop", R"("CharacterAiBehaviourPolice": {})", R"(, "_team": 1)");
        WriteKind("Shooter", R"("ProbeBehaviour": {})", R"(, "_team": 3)");
    }
    static CharacterAiBehaviour& Behaviour(LevelItemCharacter& c) { return *Ai(c).Behaviour(); }
    // Player fire landing at the character's feet, from owner.
    void FireAt(LevelItemCharacter& c, LevelEntity* owner) { Ai(c).OnProjectileClose(c.GetObject().Position(), owner); }
    // A gun hit of 5 at the character's own position, sent straight through its hit event; the
    // tests vary only the owner, which decides the answer.
    void HitBy(LevelItemCharacter& c, LevelEntity* owner) {
        HitInformation hit = Hit(5, HitInformation::HitType::Gun, c.GetObject().Position(), owner);
        c.OnHitEvent(hit);
    }
    template <class S>
    static bool In(LevelItemCharacter& c) {
        return Behaviour(c).IsCurrentState<S>();
    }
    // A level item that is no character, used as a hitter that cannot be fought in the usual way.
    LevelItem& Crate() { return *Named<LevelItem>("Crate"); }
    // The target is the character, or one of its limbs that the scan found it through.
    static bool Targets(LevelItemCharacter& c, const LevelItemCharacter& who) {
        // Without a target the cast gives null as well, so the answer is false and nothing is
        // dereferenced.
        LevelEntity* t = Ai(c).Target();
        auto* part = dynamic_cast<LevelCharacterPart*>(t);
        return t == &who || (part && part->Character() == &who);
    }
};

// Draws of 0 to 15 make a passive character fight and 16 to 99 make it flee, so 15 and 16 pin both
// sides of the limit.
TEST_F(BehavioursTest, APassiveCharacterMostlyFleesFireAndSometimesFightsTheShooterUnlessBusy) {
    struct Case {
        int draw;
        bool fights;
    };
    float x = 0;
    for (Case c : {Case{15, true}, Case{16, false}, Case{99, false}}) {
        LevelItemCharacter& walker = Spawn("Walker", {x, 0, 0});
        LevelItemCharacter& shooter = Spawn("Shooter", {x, 0, 6});
        x += 40;
        ASSERT_TRUE(In<SearchingItemsAndWalking>(walker));
        // Set before the shot, because the answer is drawn while the event is handled.
        AiDraw::Force(*world, {c.draw});
        FireAt(walker, &shooter);
        EXPECT_EQ(In<Attack>(walker), c.fights) << c.draw;
        EXPECT_EQ(In<RunAwayFromPlace>(walker), !c.fights) << c.draw;
        if (c.fights) {
            EXPECT_EQ(Ai(walker).Target(), &shooter);
        }
        // Busy now: the next shot changes nothing.
        auto* running = Ai(walker).Behaviour()->GetCurrentState<CharacterAiBehaviour::CharacterAiBehaviourState>();
        // The opposite draw is put ready: after a fight 99, which would mean flight, and after a
        // flight 0, which would mean a fight. A busy walker that drew again would therefore give
        // itself away.
        AiDraw::Force(*world, {c.fights ? 99 : 0});
        FireAt(walker, &shooter);
        // The state objects are compared, not their types, so a restart into the same kind of
        // state would fail too.
        EXPECT_EQ(Ai(walker).Behaviour()->GetCurrentState<CharacterAiBehaviour::CharacterAiBehaviourState>(), running);
        AiDraw::Draw(*world);  // the unused draw
    }
}

TEST_F(BehavioursTest, APassiveCharacterRemembersItsHitterForTenSecondsAndTakesRevengeAtItsNextState) {
    LevelItemCharacter& walker = Spawn("Walker");
    LevelItemCharacter& shooter = Spawn("Shooter", {0, 0, 8});
    // 50 is above 15, so the walker flees and does not attack at once.
    AiDraw::Force(*world, {50});
    FireAt(walker, &shooter);
    ASSERT_TRUE(In<RunAwayFromPlace>(walker));
    HitBy(walker, &shooter);
    EXPECT_TRUE(In<RunAwayFromPlace>(walker)) << "a fleeing character does not turn back";
    // Long enough for the flight to end, and well within the ten seconds for which the hit is
    // remembered.
    Seconds(5.3f);
    EXPECT_TRUE(In<Attack>(walker)) << "the flight over, it goes for its hitter";
    EXPECT_EQ(Ai(walker).Target(), &shooter);

    // A crate is nobody to fight at once, but it is remembered as the last hitter.
    Behaviour(walker).StartState(std::make_shared<SearchingItemsAndWalking>());
    HitBy(walker, &Crate());
    EXPECT_TRUE(In<SearchingItemsAndWalking>(walker));
    // Ending with false means that the state is finished, not replaced by another, so the
    // behaviour chooses the next one itself, and that is where it looks at the remembered hit.
    Behaviour(walker).EndState(false);
    EXPECT_TRUE(In<Attack>(walker));

    // Hit while busy with a long fight: when that ends, it is too late for revenge.
    HitBy(walker, &shooter);
    // 10.5 s is just past the ten-second memory, so the same call that led to an attack above now
    // leads back to walking.
    Seconds(10.5f);
    ASSERT_TRUE(In<Attack>(walker));
    Behaviour(walker).EndState(false);
    EXPECT_TRUE(In<SearchingItemsAndWalking>(walker));
}

TEST_F(BehavioursTest, APassiveCharacterThatLostALegFleesOnceAtItsNextActivation) {
    LevelItemCharacter& walker = Spawn("Walker");
    // The flag alone starts nothing. The flight is chosen when the AI is switched on, so the test
    // turns it off and on, and does so twice to show that the second time the walker goes about as
    // usual.
    walker.IsNoLegs = true;
    Master().EnableAi(false);
    Master().EnableAi(true);
    EXPECT_TRUE(In<RunAwayFromPlace>(walker));
    Master().EnableAi(false);
    Master().EnableAi(true);
    EXPECT_TRUE(In<SearchingItemsAndWalking>(walker));
}

TEST_F(BehavioursTest, FearMakesAPassiveCharacterFollowOrFleeAndAnAggressiveOneFollowFightOrFlee) {
    struct Case {
        const char* kind;
        std::initializer_list<int> draws;
        int expected;  // 0 follows, 1 fights, 2 flees
    };
    // A Walker draws once: above 50 it follows, otherwise it flees. A Brute follows above 80;
    // otherwise it draws again and fights above 50 or flees. With 80 and 51 the first draw just
    // fails to make it follow and the second just makes it fight.
    const Case cases[] = {
        {"Walker", {51}, 0}, {"Walker", {50}, 2}, {"Brute", {81}, 0}, {"Brute", {80, 51}, 1}, {"Brute", {80, 50}, 2}};
    float x = 0;
    for (const Case& c : cases) {
        LevelItemCharacter& who = Spawn(c.kind, {x, 0, 0});
        LevelItemCharacter& source = Spawn("Shooter", {x, 0, 20});
        x += 40;
        AiDraw::Force(*world, c.draws);
        Behaviour(who).Fear(&source);
        // A state that is none of the three gives -1, which no case expects, so it fails.
        const int got = In<FallowTarget>(who) ? 0 : In<Attack>(who) ? 1 : In<RunAwayFromPlace>(who) ? 2 : -1;
        EXPECT_EQ(got, c.expected) << c.kind << " " << *c.draws.begin();
    }
}

// The walker looks along +z, so the watcher at z = 5 is in front of it and the other one behind
// its back.
TEST_F(BehavioursTest, AStaredAtWalkerTurnsToThePlayerFollowsHimAfterTwoSecondsThenIgnoresStaresForTen) {
    LevelItemCharacter& walker = Spawn("Walker");
    LevelItemCharacter& watcher = Spawn("Shooter", {0, 0, 5});
    LevelItemCharacter& behind = Spawn("Shooter", {0, 0, -5});
    Ai(walker).OnSeeByPlayer(&behind);
    EXPECT_EQ(Ai(walker).Target(), nullptr) << "it does not face that one";
    Ai(walker).OnSeeByPlayer(&watcher);
    EXPECT_EQ(Ai(walker).Target(), &watcher);
    EXPECT_FALSE(walker.Combat()->IsCombat()) << "a look, not a fight";
    Seconds(1.5f);
    Ai(walker).OnSeeByPlayer(&watcher);
    EXPECT_TRUE(In<SearchingItemsAndWalking>(walker)) << "seen for 1.5 s only";
    // 1.5 s and 1 s make 2.5 s since the first look, past the two seconds after which the next
    // stare makes it follow.
    Seconds(1.0f);
    Ai(walker).OnSeeByPlayer(&watcher);
    EXPECT_TRUE(In<FallowTarget>(walker));

    Behaviour(walker).EndState(false);
    ASSERT_TRUE(In<SearchingItemsAndWalking>(walker));
    Seconds(2.0f);
    EXPECT_EQ(Ai(walker).Target(), nullptr) << "the window over, the look is dropped";
    Ai(walker).OnSeeByPlayer(&watcher);
    EXPECT_EQ(Ai(walker).Target(), nullptr) << "stares are ignored for 10 s";
    // With the 2 s above, ten seconds have gone by since it began to follow, so a stare counts
    // again.
    Seconds(8.0f);
    Ai(walker).OnSeeByPlayer(&watcher);
    EXPECT_EQ(Ai(walker).Target(), &watcher);
}

TEST_F(BehavioursTest, AnAggressiveCharacterScansTenMetresBareHandedAndThirtyWithAGun) {
    LevelItemCharacter& brute = Spawn("Brute");
    LevelItemCharacter& far = Spawn("Walker", {0, 0, 20});
    Seconds(1.5f);
    EXPECT_TRUE(In<SearchingItemsAndWalking>(brute)) << "20 m is out of a bare-handed scan";
    LevelItemCharacter& mate = Spawn("Brute", {0, 0, 4});
    Seconds(1.5f);
    EXPECT_TRUE(In<SearchingItemsAndWalking>(brute)) << "its own team is no target";
    // At 8 m and behind the brute, which shows that the scan goes all round and not only ahead.
    LevelItemCharacter& near = Spawn("Walker", {0, 0, -8});
    Seconds(1.5f);
    ASSERT_TRUE(In<Attack>(brute));
    EXPECT_TRUE(Targets(brute, near));

    // 100 m from the first group, so nobody there is within even the thirty metres of an armed
    // scan.
    LevelItemCharacter& gunman = Spawn("Brute", {100, 0, 0});
    GiveGun(gunman);
    // 25 m lies between the two ranges, so only the longer one can find this walker.
    Spawn("Walker", {100, 0, 25});
    AiDraw::Force(*world, {0});
    Seconds(1.5f);
    EXPECT_TRUE(In<Attack>(gunman));
    (void)far;
    (void)mate;
}

TEST_F(BehavioursTest, AnAggressiveCharacterAnswersOneHitASecondAndNearlyAlwaysFightsTheShooter) {
    LevelItemCharacter& brute = Spawn("Brute");
    // At 20 m the shooter is outside the bare-handed scan of 10 m, so an attack on it can only
    // come from the hit.
    LevelItemCharacter& shooter = Spawn("Shooter", {0, 0, 20});
    HitBy(brute, &Crate());
    EXPECT_TRUE(In<SearchingItemsAndWalking>(brute)) << "a crate is nobody to fight";
    HitBy(brute, &shooter);
    EXPECT_TRUE(In<SearchingItemsAndWalking>(brute)) << "a second hit within the second goes unanswered";
    Seconds(1.1f);
    HitBy(brute, &shooter);
    EXPECT_TRUE(In<Attack>(brute));

    struct Case {
        int draw;
        bool fights;
    };
    float x = 40;
    // The limit lies between 90 and 91: draws of 0 to 90 fight, the remaining nine flee.
    for (Case c : {Case{90, true}, Case{91, false}}) {
        LevelItemCharacter& other = Spawn("Brute", {x, 0, 0});
        x += 40;
        AiDraw::Force(*world, {c.draw});
        FireAt(other, &shooter);
        EXPECT_EQ(In<Attack>(other), c.fights) << c.draw;
        EXPECT_EQ(In<RunAwayFromPlace>(other), !c.fights) << c.draw;
    }
}

TEST_F(BehavioursTest, AnOfficerLeavesTheTownspeopleAloneGoesForOthersAndAlwaysForTheShooter) {
    LevelItemCharacter& cop = Spawn("Cop");
    Spawn("Walker", {0, 0, 5});
    Seconds(1.5f);
    EXPECT_TRUE(In<SearchingItemsAndWalking>(cop)) << "team 0 is left alone";
    LevelItemCharacter& brute = Spawn("Shooter", {0, 0, -6});
    Seconds(1.5f);
    ASSERT_TRUE(In<Attack>(cop));
    EXPECT_TRUE(Targets(cop, brute));

    // 40 m from the others, so that the shot and not a scan draws its attention.
    LevelItemCharacter& other = Spawn("Cop", {40, 0, 0});
    // No draw is forced here: the officer has to attack whatever comes up.
    FireAt(other, &brute);
    EXPECT_TRUE(In<Attack>(other));
    EXPECT_EQ(Ai(other).Target(), &brute);
}

TEST_F(BehavioursTest, EachBehaviourHoldsItsHandlersOnceHoweverOftenActivatedAndLetsGoWhenDestroyed) {
    struct Case {
        const char* kind;
        bool gaze;
    };
    float x = 0;
    for (Case k : {Case{"Walker", true}, Case{"Brute", false}, Case{"Cop", true}}) {
        LevelItemCharacter& c = Spawn(k.kind, {x, 0, 0});
        x += 40;
        CharacterAi& ai = Ai(c);
        // Taken as a baseline, since the behaviour need not be the only listener; what follows
        // compares against these counts and not against fixed numbers.
        const size_t hits = c.OnHitEvent.Count(), fire = ai.OnProjectileCloseEvent.Count(),
                     gaze = ai.OnSeeByPlayerEvent.Count();
        Behaviour(c).Activate(true);
        Behaviour(c).Activate(true);
        EXPECT_EQ(c.OnHitEvent.Count(), hits) << k.kind;
        EXPECT_EQ(ai.OnProjectileCloseEvent.Count(), fire) << k.kind;
        EXPECT_EQ(ai.OnSeeByPlayerEvent.Count(), gaze) << k.kind;
        // The removal is not immediate, so a moment passes before the counts are read. Each
        // handler the behaviour held must then be gone exactly once.
        world->Destroy(Behaviour(c));
        Seconds(0.1f);
        EXPECT_EQ(c.OnHitEvent.Count(), hits - 1) << k.kind;
        EXPECT_EQ(ai.OnProjectileCloseEvent.Count(), fire - 1) << k.kind;
        // The Brute does not listen for the gaze, so its count stays the same where the other two
        // lose one.
        EXPECT_EQ(ai.OnSeeByPlayerEvent.Count(), gaze - (k.gaze ? 1 : 0)) << k.kind;
    }
}

}  // namespace
