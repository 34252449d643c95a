// Scenarios on the court: who may take a character by priority, and a zone that puts the spawner's sleeping people
// on its spots and gives idle ones a spot near them or far.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/ai/scenarios/CharacterBehaviourScenario.h"
#include "game/ai/scenarios/LevelCharacterScenarionZone.h"
#include "game/ai/spawners/LevelSpawner.h"
#include "game/ai/states/Attack.h"
#include "game/ai/states/MoveTo.h"
#include "game/ai/states/SearchingItemsAndWalking.h"
#include "game/ai/states/SpecificEmotion.h"
#include "tests/game/ai/StatesFixture.h"

using aitest::StatesTest;
using CharacterAiDefaultStates::Attack;
using CharacterAiDefaultStates::MoveTo;
using CharacterAiDefaultStates::SearchingItemsAndWalking;
using CharacterAiDefaultStates::SpecificEmotion;
using engine::Vec3;

namespace {
// Builds small scenes from JSON on the court and checks how scenarios take characters, hold them
// and let them go. Make writes a prefab and instantiates it under the level root; Zone and Group
// use it for a zone with three spots and for a scenario over three members. The tests then enter
// characters, force them idle, hit them or kill them, and read the outcome from the AI's scenario,
// its current state, its target and the body's position. Where chance decides, Draws fixes the
// number beforehand. Positions in the tests refer to the spots that Zone lays out, so the two must
// change together.
class ScenariosTest : public StatesTest {
protected:
    void SetUp() override {
        StatesTest::SetUp();
        // Differs from Walker in the one setting that lets scenarios take it, so a plain Walker
        // serves as the counterexample.
        Write("Game/Prefabs/Level/Items/Characters/Follower.json",
              R"({"base": "Game/Prefabs/Level/Items/Characters/Walker",
                  "components": {"LevelItemCharacter": {"_settings": {"CanFallowScenarios": true}}}})");
        // A gang shares a team, so that one member's fight does not frighten the others away.
        Write("Game/Prefabs/Level/Items/Characters/Ganger.json",
              R"({"base": "Game/Prefabs/Level/Items/Characters/Walker",
                  "components": {"LevelItemCharacter": {"_team": 4}}})");
    }
    // A level object made from this JSON, under the level root.
    engine::Object& Make(const std::string& json) {
        Court();
        // The counter gives every scene a path of its own, Scene0, Scene1 and so on, so a second
        // Make in the same test does not write over the prefab of the first.
        const std::string name = "Game/Prefabs/Test/Scene" + std::to_string(made++);
        Write(name + ".json", json);
        return *world->Instantiate(name, &Master().GetObject());
    }
    // A zone with spots at (-10, 0, -5) to sit, (10, 0, -5) to look and (0, 0, -15) laid down.
    LevelCharacterScenarionZone& Zone(const std::string& fields, const std::string& extra = "") {
        // The extra text lands behind the zone inside the same list of children, so it must be
        // empty or begin with a comma. Being siblings, the zone and such an object can refer to
        // each other by paths like @/Spawner.
        engine::Object& o = Make(R"({"children": [{"name": "Zone", "components": {"LevelCharacterScenarionZone": {)" +
                                 fields + R"(}}, "children": [
            {"name": "Bench", "position": [-10, 0, -5], "components": {"LevelCharacterScenarionZoneItemEmotion": {"_current": "Sit"}}},
            {"name": "View", "position": [10, 0, -5], "components": {"LevelCharacterScenarionZoneItemEmotion": {"_current": "Look"}}},
            {"name": "Lawn", "position": [0, 0, -15], "components": {"LevelCharacterScenarionZoneItemEmotion": {"_current": "Lay"}}}]})" +
                                 extra + "]}");
        return *o.Find("Zone")->GetComponent<LevelCharacterScenarionZone>();
    }
    static SpecificEmotion* Emotion(LevelItemCharacter& c) { return Current<SpecificEmotion>(c); }
    // A scenario of the given component and fields over three walkers, A, B and C, made with it; the walkers are
    // placed as the catalogue places them and switched on as the player's nearness switches them on.
    std::vector<LevelItemCharacter*> Group(const std::string& component, const std::string& fields,
                                           const std::string& kind = "Walker") {
        // The member list is joined on with a comma, so the fields must hold at least one entry or
        // the JSON breaks.
        engine::Object& o = Make(R"({"children": [{"name": "Group", "components": {")" + component + R"(": {)" +
                                 fields + R"(, "_characters": ["@/A", "@/B", "@/C"]}}},
            {"name": "A", "base": "Game/Prefabs/Level/Items/Characters/)" +
                                 kind + R"(", "position": [-5, 0, -5]},
            {"name": "B", "base": "Game/Prefabs/Level/Items/Characters/)" +
                                 kind + R"(", "position": [-3, 0, -5]},
            {"name": "C", "base": "Game/Prefabs/Level/Items/Characters/)" +
                                 kind + R"(", "position": [-5, 0, -8]}]})");
        std::vector<LevelItemCharacter*> members;
        for (const char* name : {"A", "B", "C"}) {
            auto* c = o.Find(name)->GetComponent<LevelItemCharacter>();
            c->SetSpawnedFromUi();
            c->Spawned();
            c->Activate(true);
            members.push_back(c);
        }
        // Kept as a reference to the base type, which serves both the animation and the aggro
        // scenario.
        group = o.Find("Group")->GetComponent<CharacterBehaviourScenario>();
        // Gives the scenario and its members two frames to start before a test interferes.
        Frames(2);
        return members;
    }
    // A scenario of the given priority that holds the character already.
    void HeldBy(LevelItemCharacter& c, int priority) {
        // Sets the scenario without asking IsCanSetScenario first. The tests pass 5 against a
        // group of priority 2, so the group may not take the character back.
        Make(R"({"components": {"CharacterBehaviourScenario": {"Priority": )" + std::to_string(priority) + "}}}")
            .GetComponent<CharacterBehaviourScenario>()
            ->SetScenario(&Ai(c));
    }
    // A checked reference and not a pointer, because the animation test asks whether the scenario
    // still exists after its members' deaths.
    engine::Ref<CharacterBehaviourScenario> group;
    static void Idle(LevelItemCharacter& c) {
        // Starting this state is the moment at which the zone may hand out a spot, so whatever
        // decides the choice, such as the draw or the waking time, must be set before the call.
        Probes(c).StartState(std::make_shared<SearchingItemsAndWalking>(&Ai(c)));
    }
    int made = 0;
};

TEST_F(ScenariosTest, AScenarioTakesACharacterThatHasNoneOrOneOfLowerPriority) {
    struct Case {
        int first, second;
        bool takes;
    };
    for (const Case& c : {Case{1, 1, false}, Case{1, 2, true}, Case{2, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        LevelItemCharacter& walker = Walker();
        auto* a =
            Make(R"({"components": {"CharacterBehaviourScenario": {"Priority": )" + std::to_string(c.first) + "}}}")
                .GetComponent<CharacterBehaviourScenario>();
        auto* b =
            Make(R"({"components": {"CharacterBehaviourScenario": {"Priority": )" + std::to_string(c.second) + "}}}")
                .GetComponent<CharacterBehaviourScenario>();
        // Nobody holds the walker yet, so priority plays no part.
        ASSERT_TRUE(a->IsCanSetScenario(&Ai(walker)));
        a->SetScenario(&Ai(walker));
        // It is the holder that counts here, not the number: in the case of 1 then 1, the first
        // may keep the walker while the second, with the same priority, is refused.
        EXPECT_TRUE(a->IsCanSetScenario(&Ai(walker))) << "keeps its own";
        // The newcomer needs a strictly higher priority: 2 takes from 1, but neither 1 from 1 nor
        // 1 from 2.
        EXPECT_EQ(b->IsCanSetScenario(&Ai(walker)), c.takes);
        // Comes last, since switching the AI off makes even the holder's claim fail and would
        // spoil the checks before it.
        Ai(walker).SetEnable(false);
        EXPECT_FALSE(a->IsCanSetScenario(&Ai(walker))) << "not with the AI off";
    }
}

TEST_F(ScenariosTest, TheSpawnersSleepingPeopleArePutOnFreeSpotsOfTheZone) {
    // The spawner is passed as the extra child, beside the zone that names it.
    Zone(R"("_spawner": "@/Spawner")",
         R"(, {"name": "Spawner", "position": [-5, 0, -10], "components": {"LevelSpawner": {
        "_items": [{"Item": "Game/Prefabs/Level/Items/Characters/Follower"}], "_maxCount": 2, "_radius": 3}}})");
    Frames(3);
    auto& s = *Named<LevelSpawner>("Spawner");
    ASSERT_EQ(s.Count(), 2);
    // The places of Bench, View and Lawn as Zone sets them.
    std::vector<Vec3> spots{{-10, 0, -5}, {10, 0, -5}, {0, 0, -15}};
    std::vector<int> on;
    std::vector<LevelItemCharacter*> all;
    world->FindAll(all, true);
    for (LevelItemCharacter* c : all) {
        // Counts the spawner's own people and passes over any other character in the world.
        if (!s.HasItem(c)) continue;
        // The spots are at least 14 m apart, so with a limit of 0.5 m one character can match no
        // more than one. Two entries therefore mean two characters, each on a spot.
        for (int i = 0; i < 3; ++i)
            if (glm::distance(c->GetObject().Position(), spots[static_cast<size_t>(i)]) < 0.5f) on.push_back(i);
    }
    ASSERT_EQ(on.size(), 2u) << "each on a spot";
    EXPECT_NE(on[0], on[1]) << "not the same one";
}

TEST_F(ScenariosTest, AnIdleCharacterByASpotPlaysItOrWalksToAFarOneByTheDraw) {
    // Lets in characters that no spawner made, as those of this test are.
    auto& zone = Zone(R"("_onlyCharactersFromSpawn": false)");
    // Not yet allowed: a character whose settings forbid scenarios is only registered.
    LevelItemCharacter& stranger = Walker({-8.5f, 0, -5});
    zone.OnEnter(&stranger);
    EXPECT_EQ(zone.Characters().size(), 1u);
    EXPECT_EQ(Ai(stranger).Scenario(), nullptr);

    LevelItemCharacter& here = Spawn("Follower", {-8.5f, 0, -6});
    // After a second it no longer counts as just woken; a character that does is put straight on a
    // spot, which the next test covers.
    Seconds(1);
    zone.OnEnter(&here);
    EXPECT_EQ(Ai(here).Scenario(), &zone);
    // Set before the state starts, because the choice is made during that start.
    Draws({10});
    Idle(here);  // back to idle in the zone: the 1.5 m spot, by a draw under 51
    ASSERT_NE(Emotion(here), nullptr);
    EXPECT_LT(glm::distance(here.GetObject().Position(), Vec3(-8.5f, 0, -6)), 0.5f) << "in place";

    LevelItemCharacter& walker = Spawn("Follower", {-8.5f, 0, -4});
    Seconds(1);
    zone.OnEnter(&walker);
    // 80 is not under 51, so this time the far spots are chosen.
    Draws({80});
    Idle(walker);
    auto* move = Current<MoveTo>(walker);
    ASSERT_NE(move, nullptr) << "walks to a free spot farther off";
    const Vec3 to = Destination(walker);
    // Bench is held by the first character. View lies 20 m and Lawn 14 m from it, so a destination
    // more than 2 m away means one of those two.
    EXPECT_GT(glm::distance(to, Vec3(-10, 0, -5)), 2) << "the spot by it is taken";
}

TEST_F(ScenariosTest, ALaidSpotSitsAndAJustWokenCharacterIsPutOnItsSpot) {
    auto& zone = Zone(R"("_onlyCharactersFromSpawn": false)");
    auto* lawn = zone.GetObject().Find("Lawn")->GetComponent<LevelCharacterScenarionZoneItemEmotion>();
    // The JSON says Lay, yet both the emotion and the animation key come out as Sit.
    EXPECT_EQ(lawn->Emotion(), LevelCharacterScenarionZoneItemEmotion::Emotions::Sit);
    EXPECT_STREQ(lawn->Key(), "Sit");
    // Far from the other two, so that the random pick is the only free spot there is.
    LevelItemCharacter& a = Spawn("Follower", {-10, 0, -5});
    LevelItemCharacter& b = Spawn("Follower", {10, 0, -5});
    // With these two added on Bench and View, Lawn is the spot left over, and the check below can
    // name it in advance.
    zone.AddCharacter(&a);
    zone.AddCharacter(&b);
    LevelItemCharacter& woken = Spawn("Follower", {-5, 0, -10});
    zone.OnEnter(&woken);
    // Sets the waking time to now, whatever time spawning took, so that the character counts as
    // just woken.
    woken.ActivatedTime = static_cast<float>(world->Time().Time());
    Idle(woken);
    // It stood 7 m from Lawn and no frame has run since it went idle, so it cannot have walked
    // there.
    EXPECT_LT(glm::distance(woken.GetObject().Position(), Vec3(0, 0, -15)), 0.5f) << "put there, not walked";
    EXPECT_NE(Emotion(woken), nullptr);
}

TEST_F(ScenariosTest, AnAnimationGroupLoopsItsAnimationOnEveryMemberItMayTakeUntilTheLastOneDies) {
    auto m = Group("CharacterBehaviourScenarioAnimation", R"("Priority": 2, "_animationName": "Laugh")");
    HeldBy(*m[1], 5);
    // Remembered before the group restarts its loop, to show afterwards that the member still has
    // the very same scenario.
    const CharacterBehaviourScenario* outranking = Ai(*m[1]).Scenario();
    // One member waking again restarts the loop on all it may take, not only on itself.
    Ai(*m[2]).Activate(false);
    Ai(*m[2]).Activate(true);
    for (LevelItemCharacter* c : {m[0], m[2]}) {
        SCOPED_TRACE(c->GetObject().Name());
        EXPECT_EQ(Ai(*c).Scenario(), group.Get());
        ASSERT_NE(Emotion(*c), nullptr);
        // Leaves the animator time to reach the animation; the state alone would not prove that it
        // plays.
        Seconds(0.5f);
        EXPECT_EQ(Playing(*c), "Laugh");
    }
    EXPECT_EQ(Ai(*m[1]).Scenario(), outranking) << "a higher priority keeps its member";
    EXPECT_EQ(Emotion(*m[1]), nullptr);
    Seconds(3);
    EXPECT_NE(Emotion(*m[0]), nullptr) << "the loop has no end time";

    // The member held elsewhere dies too, so that the third is the last one living of all those
    // listed.
    for (LevelItemCharacter* c : {m[0], m[1]}) c->Death();
    Frames(2);
    EXPECT_TRUE(group.Get()) << "one member still lives";
    m[2]->Death();
    Frames(2);
    EXPECT_FALSE(group.Get()) << "the last death ends the scenario";
}

TEST_F(ScenariosTest, AHitOnOneMemberTurnsTheGroupOnTheHitterAndLaterHitsChangeNothingWhileTheFirstFights) {
    // Gangers and not walkers, as they share team 4 and do not flee from each other's fights.
    auto m = Group("CharacterBehaviourScenarioGroupAggro", R"("Priority": 2)", "Ganger");
    HeldBy(*m[2], 5);
    LevelItemCharacter& hitter = Spawn("Dummy", {5, 0, -5});
    LevelItemCharacter& other = Spawn("Dummy", {5, 0, -8});
    auto hit = [](LevelItemCharacter& member, LevelItemCharacter& by) {
        HitInformation h = Hit(5, HitInformation::HitType::Gun, member.GetObject().Position(), &by);
        member.OnHitEvent(h);
    };
    // The second member is hit, so the first can have got its target through the group alone.
    hit(*m[1], hitter);
    for (LevelItemCharacter* c : {m[0], m[1]}) {
        SCOPED_TRACE(c->GetObject().Name());
        EXPECT_EQ(Ai(*c).Scenario(), group.Get());
        ASSERT_NE(Current<Attack>(*c), nullptr);
        EXPECT_EQ(Ai(*c).Target(), &hitter);
    }
    EXPECT_EQ(Current<Attack>(*m[2]), nullptr) << "a higher priority keeps its member";

    // No time has passed since the first hit, so the first hitter is still there to be fought and
    // the target must stay.
    hit(*m[0], other);
    for (LevelItemCharacter* c : {m[0], m[1]}) EXPECT_EQ(Ai(*c).Target(), &hitter) << c->GetObject().Name();
}

}  // namespace
