// Hunter zones and their hunters: who becomes a hunter by being put into a zone in Edit mode, how the zone's
// checks in Play mode start and end hunts, and how a hunter answers hits.
#include <gtest/gtest.h>

#include "engine/physics/ShapeColliders.h"
#include "game/ai/behaviours/CharacterAiBehaviourHunter.h"
#include "game/ai/behaviours/CharacterAiBehaviourPassive.h"
#include "game/ai/states/Attack.h"
#include "game/ai/states/SearchingItemsAndWalking.h"
#include "game/ai/zones/HunterZone.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "tests/game/ai/FightFixture.h"

using namespace CharacterAiDefaultStates;

namespace {

// Drives a hunter zone against walkers on the fighters' floor: joining and leaving in Edit mode,
// the start and end of hunts, and the answer to hits. A walker starts with the passive behaviour;
// the zone installs the hunter one, which HunterOf reads back from the character's AI. One test
// moves a body through the trigger and lets contacts do the work; the others call AddHunter and
// switch the AI off and on so that the new behaviour takes over. The waits of a little over 5 s
// are there to outlast the zone's next check or the hunter's pause between answers.
class HuntersTest : public aitest::FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        WriteKind("Walker", R"("CharacterAiBehaviourPassive": {})", R"(, "_team": 0)");
    }
    // A trigger 10 m wide around the place, on the level so that it registers with the master.
    HunterZone& Zone(engine::Vec3 at) {
        OpenMapOnce();
        engine::Object& o = world->CreateObject("HunterZone", Master().Field());
        o.SetPosition(at);
        auto& box = o.AddComponent<engine::BoxCollider>();
        // Centred at (0, 1, 0), the box reaches 5 m to each side and from y = -1 to 3, so a body
        // placed on the floor at the origin touches it.
        box.SetSize({10, 4, 10});
        box.SetTrigger(true);
        auto& zone = o.AddComponent<HunterZone>();
        Frames(1);
        return zone;
    }
    // Null while another behaviour is installed, so a test that dereferences the result must have
    // switched the AI off and on after AddHunter.
    static CharacterAiBehaviourHunter* HunterOf(LevelItemCharacter& c) {
        return dynamic_cast<CharacterAiBehaviourHunter*>(Ai(c).Behaviour());
    }
    // The hits are alike but for their owner, so a different answer can come from the hitter or
    // the time, not from the damage.
    void HitBy(LevelItemCharacter& c, LevelEntity* owner) {
        HitInformation hit = Hit(5, HitInformation::HitType::Gun, c.GetObject().Position(), owner);
        c.OnHitEvent(hit);
    }
    void Edit() { Master().StartMode(GameModeE::Edit); }
    void Play() { Master().StartMode(GameModeE::Play); }
};

TEST_F(HuntersTest, ACharacterPutIntoTheZoneInEditModeHuntsImmortalAndTakenOutWalksMortalAgain) {
    HunterZone& zone = Zone({0, 1, 0});
    Edit();
    // Spawned after the switch to Edit, so that its first contact with the trigger already counts.
    LevelItemCharacter& c = Spawn("Walker", {0, 0, 0});
    Frames(3);
    ASSERT_TRUE(zone.IsHunter(c));
    EXPECT_TRUE(c.IsImmortal());
    EXPECT_NE(HunterOf(c), nullptr);

    // 30 m is far beyond the 5 m half-width, so the contact ends.
    c.GetObject().SetPosition({30, 0, 0});
    Frames(3);
    EXPECT_FALSE(zone.IsHunter(c));
    EXPECT_FALSE(c.IsImmortal());
    EXPECT_NE(dynamic_cast<CharacterAiBehaviourPassive*>(Ai(c).Behaviour()), nullptr);

    Play();
    // The same place that made it a hunter above; the mode is what differs.
    c.GetObject().SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_FALSE(zone.IsHunter(c)) << "contacts in Play mode register nobody";
}

TEST_F(HuntersTest, HuntsRunWhileOthersLiveAndEndWithTheHuntersBackInTheirOwnPlacesWaiting) {
    HunterZone& zone = Zone({0, 1, 0});
    LevelItemCharacter& a = Spawn("Walker", {-2, 0, 0});
    LevelItemCharacter& b = Spawn("Walker", {2, 0, 0});
    LevelItemCharacter& c = Spawn("Walker", {0, 0, 3});
    // A behaviour installed by the zone waits for the next activation.
    for (LevelItemCharacter* h : {&a, &b, &c}) {
        zone.AddHunter(*h);
        Ai(*h).Activate(false);
        Ai(*h).Activate(true);
    }
    Seconds(0.2f);
    EXPECT_FALSE(zone.IsHuntStarted()) << "only hunters: the first check ends no hunt that never ran";
    EXPECT_FALSE(HunterOf(a)->Stay);

    LevelItemCharacter& prey = Spawn("Walker", {60, 0, 0});
    Seconds(5.2f);
    ASSERT_TRUE(zone.IsHuntStarted());
    // The hunters wander off; one leaves the zone's list before the hunt ends.
    a.GetObject().SetPosition({-20, 0, 10});
    b.GetObject().SetPosition({20, 0, 10});
    // Off the list before the hunt ends, so the zone no longer brings it home and counts it among
    // those to be hunted.
    zone.RemoveHunter(a);
    LevelItemCharacter& late = Spawn("Walker", {1, 0, -3});
    zone.AddHunter(late);
    // Moved 39 m from where it was added: had the zone noted a place for it, it would end up back
    // at x = 1.
    late.GetObject().SetPosition({40, 0, -10});

    // Out of the zone, the first is prey like any other: it goes too.
    world->Destroy(prey.GetObject());
    world->Destroy(a.GetObject());
    Seconds(5.2f);
    ASSERT_FALSE(zone.IsHuntStarted());
    EXPECT_NEAR(b.GetObject().Position().x, 2, 0.01f) << "each hunter goes back to its own place";
    EXPECT_TRUE(HunterOf(b)->Stay);
    EXPECT_NEAR(late.GetObject().Position().x, 40, 0.01f) << "one that came after the hunt began has no place";
    EXPECT_FALSE(HunterOf(late)->Stay);

    LevelItemCharacter& next = Spawn("Walker", {60, 0, 0});
    Seconds(5.2f);
    EXPECT_TRUE(zone.IsHuntStarted());
    EXPECT_FALSE(HunterOf(b)->Stay) << "the next hunt lets the waiting hunters walk";
    EXPECT_TRUE(HunterOf(b)->IsCurrentState<SearchingItemsAndWalking>());
    (void)next;
}

TEST_F(HuntersTest, AHunterAnswersThePlayerOrABodyPartOnceInFiveSecondsAndNoOtherHitter) {
    HunterZone& zone = Zone({0, 1, 0});
    LevelItemCharacter& hunter = Spawn("Walker");
    zone.AddHunter(hunter);
    Ai(hunter).Activate(false);
    Ai(hunter).Activate(true);
    LevelItemCharacter& other = Spawn("Walker", {20, 0, 0});
    auto& player = world->CreateObject("Player", Master().Field()).AddComponent<LevelItemPlayer>();
    CharacterAiBehaviourHunter& b = *HunterOf(hunter);

    HitBy(hunter, &other);
    EXPECT_TRUE(b.IsCurrentState<SearchingItemsAndWalking>()) << "a character's own collider provokes nothing";
    // Outlasts the 5 s pause, so the player's hit is judged afresh even if the one before had
    // started it.
    Seconds(5.1f);
    HitBy(hunter, &player);
    EXPECT_TRUE(b.IsCurrentState<Attack>());
    // Back to walking by hand, or the attack still running would hide whether the second hit was
    // answered.
    b.StartState(std::make_shared<SearchingItemsAndWalking>(&Ai(hunter)));
    Seconds(1);
    HitBy(hunter, &player);
    EXPECT_FALSE(b.IsCurrentState<Attack>()) << "a second hit within 5 s is not answered";
    // 1 s and 4.2 s make 5.2 s since the answered hit, just past the pause.
    Seconds(4.2f);
    // The owner is now the chest of the same character whose own entity provoked nothing above.
    HitBy(hunter, other.GetLimb(BoneType::Chest));
    EXPECT_TRUE(b.IsCurrentState<Attack>());
}

}  // namespace
