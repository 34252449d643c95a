// The AI host: when it runs, what it passes on to the behaviour, the state it asks for when there is none, the
// behaviour it installs by kind, and the target it keeps.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/ShapeColliders.h"
#include "game/ai/behaviours/CharacterAiBehaviourAgressive.h"
#include "game/ai/behaviours/CharacterAiBehaviourHunter.h"
#include "game/ai/behaviours/CharacterAiBehaviourPassive.h"
#include "game/vehicles/LevelItemCar.h"
#include "tests/game/ai/AiFixture.h"

using aitest::AiTest;
using aitest::gLog;
using aitest::ProbeBehaviour;
using RS = CharacterRagDoll::State;
using Strings = std::vector<std::string>;

namespace {
// A car whose seat the test fills and empties.
class SeatCar : public LevelItemCar {
public:
    // The test car adds no fields of its own, so there is nothing to describe beyond what
    // LevelItemCar has.
    static void Describe(engine::Fields<SeatCar>&) {}
    // Seating sets both the present and the last driver, while Leave clears the present one alone.
    // That gap is what lets a test have an empty car that still knows who drove it.
    void Seat(LevelEntity* driver) { _driver = _lastDriver = engine::Ref<LevelEntity>(driver); }
    void Leave() { _driver = {}; }
};
}  // namespace

// Two conditions must hold together, the body in the Animated state and the level's AI switched
// on. The test breaks them one at a time and then both, and checks that the host comes back only
// when the second one is restored.
TEST_F(AiTest, TheAiRunsOnlyWhileTheBodyStandsAnimatedAndTheLevelsAiIsOn) {
    LevelItemCharacter& c = Spawn("Thinker");
    CharacterAi& ai = Ai(c);
    ASSERT_TRUE(Master().IsAiEnable);
    EXPECT_TRUE(ai.IsActivate()) << "standing up in Play mode";
    EXPECT_TRUE(Probes(c).IsActivate());
    std::vector<bool> heard, onBus;
    ai.OnActivateEvent.AddCallback(ai, [&](bool a) { heard.push_back(a); });
    // The same change is listened for twice, by direct callback and on the character's own event
    // bus, so that the two lists can be compared value by value at the end.
    c.SubscribeEvent(Vexmor::EventHandler<CharacterAi::LevelCharacterAiActiveEvent>(
        [&](CharacterAi::LevelCharacterAiActiveEvent& m) { onBus.push_back(m.IsActivate); }));
    CharacterRagDoll& body = *c.RagDoll();
    auto lie = [&] {
        c.Aimed(true);
        body.ForceDrop();
        // Without this the body could get up by itself and switch the AI back on in the middle of
        // a check.
        body.SetCanGetUp(false);
    };
    // Picked up by a tool and put down standing: no get-up to wait for.
    auto stand = [&] {
        body.SetState(RS::Static);
        body.SetState(RS::Animated);
    };

    lie();
    EXPECT_FALSE(ai.IsActivate());
    EXPECT_FALSE(Probes(c).IsActivate());
    // Standing up while the level's AI is off must not activate the host. It is the later
    // EnableAi(true) that does, because by then the body is already standing.
    Master().EnableAi(false);
    stand();
    EXPECT_FALSE(ai.IsActivate()) << "up again, but the level's AI is off";
    Master().EnableAi(true);
    EXPECT_TRUE(ai.IsActivate());
    lie();
    Master().EnableAi(false);
    Master().EnableAi(true);
    EXPECT_FALSE(ai.IsActivate()) << "switched on while lying: refused";
    stand();
    EXPECT_TRUE(ai.IsActivate());
    // The four values are the first fall, the level's AI coming on with the body up, the second
    // fall, and the last stand. The steps that were refused, such as EnableAi(true) while lying,
    // report nothing.
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(onBus, heard);

    // An ability's activation with the level's AI off: active, but the behaviour is told off.
    Master().EnableAi(false);
    ai.Activate(true);
    EXPECT_TRUE(ai.IsActivate());
    EXPECT_FALSE(Probes(c).IsActivate());
    // The last value heard stays false although IsActivate() reads true, so a listener cannot take
    // the event for the host's own flag here.
    EXPECT_EQ(heard.back(), false);
    EXPECT_EQ(onBus.size(), heard.size());
}

TEST_F(AiTest, ADeadCharactersAiStaysActiveAndLosesItsTarget) {
    LevelItemCharacter& c = Spawn("Thinker");
    LevelItemCharacter& other = Spawn("Thinker", {3, 0, 0});
    CharacterAi& ai = Ai(c);
    ai.SetTarget(&other, true);
    ASSERT_EQ(ai.Target(), &other);
    int told = 0;
    // Added after the target is set and before the death, so it counts only activation changes
    // that the death itself causes. The expected number is zero, since dying drops the target but
    // does not switch the AI off.
    ai.OnActivateEvent.AddCallback(ai, [&](bool) { ++told; });
    c.Death();
    Frames(1);
    EXPECT_TRUE(ai.IsActivate());
    EXPECT_TRUE(Probes(c).IsActivate());
    EXPECT_EQ(ai.Target(), nullptr);
    EXPECT_EQ(told, 0);
}

// The log holds the x coordinate times ten, so 9.9 is logged as 99 and the shot that lies off
// along z as 0. Five messages go out and three arrive.
TEST_F(AiTest, PlayerFireWithinTenMetresAndThePlayersGazeReachTheBehaviour) {
    LevelItemCharacter& c = Spawn("Thinker");
    auto fire = [&](auto message, engine::Vec3 place) {
        message.Place = place;
        Master().EventManager().Publish(message);
    };
    fire(LevelPlayerFire(&Master(), nullptr, nullptr), {9.9f, 0, 0});
    // Exactly ten metres is already too far, so this message leaves no entry in the log.
    fire(LevelPlayerFire(&Master(), nullptr, nullptr), {10, 0, 0});
    fire(LevelPlayerFireImpact(&Master(), nullptr, nullptr), {0, 0, -9.9f});
    // A message with a projectile counts where the projectile is, not at its place.
    engine::Object& bullet = world->CreateObject("Bullet");
    bullet.SetPosition({5, 0, 0});
    // The projectile at x = 5 gives "fire:50", while the message's own place would have been out
    // of range. The next message is the reverse, with a near place but a projectile 30 away, and
    // is dropped.
    fire(LevelPlayerFire(&Master(), nullptr, &bullet), {50, 0, 0});
    bullet.SetPosition({30, 0, 0});
    fire(LevelPlayerFireImpact(&Master(), nullptr, &bullet), {1, 0, 0});
    Ai(c).OnSeeByPlayer(&c);
    EXPECT_EQ(gLog, (Strings{"fire:99", "fire:0", "fire:50", "seen"}));
}

TEST_F(AiTest, AfterTwoSecondsOfGameTimeWithoutAStateTheBehaviourIsAskedForOneUnlessStunned) {
    LevelItemCharacter& c = Spawn("Thinker");
    ProbeBehaviour& b = Probes(c);
    ASSERT_TRUE(b.CurrentState().empty());
    // Frames go on running with the time scale at zero, so this shows that the wait is measured in
    // game time and not in frames.
    world->Time().SetTimeScale(0);
    Seconds(5);
    EXPECT_EQ(b.randomStates, 0) << "no game time passes in pause";
    world->Time().SetTimeScale(1);
    Seconds(1.9f);
    EXPECT_EQ(b.randomStates, 0);
    c.AddStatus(LevelItemCharacter::Status::Stun);
    Seconds(1);
    EXPECT_EQ(b.randomStates, 0) << "a stunned character is not asked";
    c.RemoveStatus(LevelItemCharacter::Status::Stun);
    ForceDraws({70});
    // One frame of 0.05 s is enough because the stunned second counted towards the wait: 1.9 + 1 +
    // 0.05 is past 2, while 1.9 + 0.05 would not be. The stun holds back the request, not the
    // clock.
    Frames(1, 0.05f);
    EXPECT_EQ(b.randomStates, 1);
    EXPECT_EQ(b.CurrentState(), "Walk");

    // The time without a state starts again from nothing once asked.
    b.EndState(false);
    Seconds(1.9f);
    EXPECT_EQ(b.randomStates, 1);
    // The draw picks the state and has to be forced before the frame that asks. Here 49 leads to
    // Rest, where 70 led to Walk above.
    ForceDraws({49});
    Seconds(0.2f);
    EXPECT_EQ(b.randomStates, 2);
    EXPECT_EQ(b.CurrentState(), "Rest");
}

TEST_F(AiTest, AReplacedBehaviourGoesAtTheFramesEndAndItsSuccessorWaitsForTheNextActivation) {
    LevelItemCharacter& c = Spawn("Thinker");
    CharacterAi& ai = Ai(c);
    // A Ref reads as null once its object is destroyed, so it can show that the old behaviour
    // outlives the call that replaces it and is gone a frame later. A plain pointer could not be
    // checked that way.
    engine::Ref<CharacterAiBehaviour> old(ai.Behaviour());
    ai.SetBehaviour(CharacterAi::Agressive);
    auto* aggressive = dynamic_cast<CharacterAiBehaviourAgressive*>(ai.Behaviour());
    ASSERT_NE(aggressive, nullptr);
    EXPECT_EQ(aggressive->GetCharacterAi(), &ai);
    EXPECT_FALSE(aggressive->IsActivate());
    EXPECT_NE(old.Get(), nullptr);
    Frames(1);
    EXPECT_EQ(old.Get(), nullptr);
    // Installing a behaviour does not activate it, even on an active host. Switching the level's
    // AI off and on forces the next activation, which reaches the new behaviour.
    Master().EnableAi(false);
    Master().EnableAi(true);
    EXPECT_TRUE(aggressive->IsActivate());
    // The new behaviour's states are relayed by the host.
    int relayed = 0;
    ai.OnChangeStateEvent.AddCallback(ai, [&](CharacterAi::State&) { ++relayed; });
    aggressive->StartState(std::make_shared<aitest::Walk>("walk"));
    EXPECT_EQ(relayed, 1);

    ai.SetBehaviour(CharacterAi::Hunter);
    EXPECT_NE(dynamic_cast<CharacterAiBehaviourHunter*>(ai.Behaviour()), nullptr);
    ai.SetBehaviour(7);
    EXPECT_EQ(ai.Behaviour(), nullptr) << "an unknown kind installs nothing";
    Master().EnableAi(false);
    Master().EnableAi(true);
    auto* passive = dynamic_cast<CharacterAiBehaviourPassive*>(ai.Behaviour());
    ASSERT_NE(passive, nullptr) << "the next activation installs a passive one";
    EXPECT_TRUE(passive->IsActivate());
}

TEST_F(AiTest, TheTargetRefusesItselfReadsAsNoneOnceDestroyedAndALeftCarStandsForItsLastDriver) {
    engine::Types::Global().RegisterComponent<SeatCar, LevelItemCar>("SeatCar");
    LevelItemCharacter& c = Spawn("Thinker");
    LevelItemCharacter& driver = Spawn("Thinker", {3, 0, 0});
    CharacterAi& ai = Ai(c);
    CharacterCombat& combat = *c.Combat();
    ai.SetTarget(&c, true);
    EXPECT_EQ(ai.Target(), nullptr);
    EXPECT_FALSE(combat.IsCombat());

    ai.SetTarget(&driver, true);
    EXPECT_EQ(c.LookAtEntity(), &driver);
    EXPECT_TRUE(combat.IsCombat());
    ai.SetTarget(nullptr, true);
    EXPECT_FALSE(combat.IsCombat()) << "no target, no combat";
    EXPECT_EQ(c.LookAtEntity(), nullptr);

    SeatCar& car = world->CreateObject("Car", Master().Field()).AddComponent<SeatCar>();
    car.Seat(&driver);
    ai.SetTarget(&car, true);
    ai.UpdateTarget();
    EXPECT_EQ(ai.Target(), &car) << "a driven car stays the target";
    // The seat is empty but the last driver is still recorded, so UpdateTarget moves the target
    // from the car to that driver, and combat goes on.
    car.Leave();
    ai.UpdateTarget();
    EXPECT_EQ(ai.Target(), &driver);
    EXPECT_TRUE(combat.IsCombat());

    // Nobody calls SetTarget here. The target reads as null because its entity is gone, and the
    // frames that follow take the character out of combat. UpdateTarget must then cope with having
    // no target.
    world->Destroy(driver.GetObject());
    Frames(2);
    EXPECT_EQ(ai.Target(), nullptr);
    EXPECT_FALSE(combat.IsCombat()) << "the per-frame check ends combat without a target";
    ai.UpdateTarget();
    EXPECT_EQ(ai.Target(), nullptr);
}

TEST_F(AiTest, SightIsBlockedOnlyByTheSolidWorld) {
    LevelItemCharacter& c = Spawn("Thinker");
    engine::Object& wall = world->CreateObject("Wall");
    wall.SetPosition({0, 1.2f, 5});
    wall.AddComponent<engine::BoxCollider>().SetSize({4, 4, 0.5f});
    engine::Object& crate = world->CreateObject("Crate");
    // Apart from its position, the layer is the one thing that sets the crate apart from the wall.
    // Both boxes have the same size and stand five units away, across the line to the point being
    // looked at.
    crate.SetLayer(11);
    crate.SetPosition({0, 1.2f, -5});
    crate.AddComponent<engine::BoxCollider>().SetSize({4, 4, 0.5f});
    Frames(1);
    const engine::Vec3 eye = c.Position();
    EXPECT_FALSE(Ai(c).IsCanSee(eye + engine::Vec3(0, 0, 10)));
    EXPECT_TRUE(Ai(c).IsCanSee(eye + engine::Vec3(0, 0, -10))) << "items do not block sight";
    EXPECT_TRUE(Ai(c).IsCanSeeWithCollidePoint(eye + engine::Vec3(10, 0, 0)));
}
