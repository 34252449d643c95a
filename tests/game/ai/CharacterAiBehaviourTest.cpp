// The behaviour base: its tick on game time, the order of a state's end and the next one's start, states that end
// or replace themselves inside their own update, and the two ways of looking around.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "game/vehicles/LevelItemCar.h"
#include "tests/game/ai/AiFixture.h"

using aitest::AiTest;
using aitest::gLog;
using aitest::Probe;
using aitest::ProbeBehaviour;
using aitest::Rest;
using aitest::Walk;
using Do = Probe::OnUpdateDo;
using Strings = std::vector<std::string>;

// Seconds(1) runs 20 frames of 0.05 s, two to a tick, which gives 10 updates.
TEST_F(AiTest, TheRunningStateIsUpdatedEveryTenthOfASecondOfGameTime) {
    LevelItemCharacter& c = Spawn("Thinker");
    ProbeBehaviour& b = Probes(c);
    auto walk = std::make_shared<Walk>("walk");
    b.StartState(walk);
    Seconds(1);
    EXPECT_EQ(walk->updates, 10);
    EXPECT_EQ(b.updates, 10) << "the behaviour's own hook follows each update";
    // Frames still run at a time scale of 0, but game time stands still and no tick falls due.
    world->Time().SetTimeScale(0);
    Seconds(3);
    EXPECT_EQ(walk->updates, 10) << "nothing in pause";
    world->Time().SetTimeScale(0.1f);
    // 10 s at a tenth of the speed are 1 s of game time, so 10 updates are added to the first 10.
    Seconds(10);
    EXPECT_EQ(walk->updates, 20) << "ten times slower in slow motion";
    world->Time().SetTimeScale(1);
    Master().EnableAi(false);
    Seconds(1);
    EXPECT_EQ(walk->updates, 20) << "an inactive behaviour updates nothing";
}

TEST_F(AiTest, AStartEndsTheRunningStateFirstAndIsReportedLastAndAnInactiveBehaviourStartsNothing) {
    LevelItemCharacter& c = Spawn("Thinker");
    ProbeBehaviour& b = Probes(c);
    CharacterAi& ai = Ai(c);
    // The callback reads the current state when it is called, so the log shows whether the new
    // state is already in place when the change is reported.
    ai.OnChangeStateEvent.AddCallback(ai, [&](CharacterAi::State&) { gLog.push_back("changed:" + b.CurrentState()); });
    b.StartState(std::make_shared<Walk>("walk"));
    gLog.clear();
    b.StartState(std::make_shared<Rest>("rest"));
    // The old state ends with true, meaning that it was replaced, then the behaviour hears of the
    // change, then the new state starts, and only after that do listeners learn of it.
    EXPECT_EQ(gLog, (Strings{"walk:end:1", "byChange", "rest:start", "changed:Rest"}));
    EXPECT_TRUE(b.IsCurrentState<Rest>());
    EXPECT_EQ(b.GetCurrentState<Walk>(), nullptr);
    b.StopState();
    EXPECT_EQ(b.CurrentState(), "Rest") << "a stopped state keeps running";

    gLog.clear();
    // Switching the AI off ends the state with false, so the behaviour gets the hook for a
    // finished state and not the one for a replaced state.
    Master().EnableAi(false);
    EXPECT_EQ(gLog, (Strings{"rest:end:0", "ended"}));
    EXPECT_EQ(b.CurrentState(), "");
    gLog.clear();
    // The start is dropped without any hook being called. Note the two views of an ended state:
    // its name reads as empty, while the type check still finds the old object.
    b.StartState(std::make_shared<Walk>("late"));
    EXPECT_TRUE(gLog.empty());
    EXPECT_TRUE(b.IsCurrentState<Rest>()) << "the machine keeps the ended state";
    // Activating again ends nothing more: the state left from before has ended already.
    Master().EnableAi(true);
    EXPECT_TRUE(gLog.empty());
}

TEST_F(AiTest, AStateThatEndsOrReplacesItselfInItsUpdateLivesUntilItReturnsAndEndsOnce) {
    struct Case {
        Do todo;
        bool followUp;
        Strings log;
        std::string after;
    };
    // Each log ends with what the probe finds when control returns to its update: "kept" means
    // that its object was still alive. In the first case the follow-up has started by then, so
    // both states exist at once; in the last one the replaced state gets end:1 and byChange.
    const Case cases[] = {
        {Do::EndItself, true, {"self:update", "self:end:0", "ended", "after:start", "kept"}, "Rest"},
        {Do::EndItself, false, {"self:update", "self:end:0", "ended", "kept"}, ""},
        {Do::Replace, false, {"self:update", "self:end:1", "byChange", "next:start", "kept"}, "Walk"},
    };
    float x = 0;
    for (const Case& k : cases) {
        LevelItemCharacter& c = Spawn("Thinker", {x += 3, 0, 0});
        ProbeBehaviour& b = Probes(c);
        if (k.followUp) b.followUp = std::make_shared<Rest>("after");
        b.StartState(std::make_shared<Walk>("self", k.todo));  // the machine holds the only reference
        gLog.clear();
        // Exactly one tick, so the state acts once.
        Seconds(0.1f);
        EXPECT_EQ(gLog, k.log);
        EXPECT_EQ(b.CurrentState(), k.after);
        gLog.clear();
        Seconds(1);
        // rfind with position 0 matches only at the start of the line, so this asks that no line
        // comes from the old state, over ten more ticks.
        for (const std::string& line : gLog) EXPECT_NE(line.rfind("self", 0), 0u) << "an ended state: " << line;
        // The log is shared by all probes, so this character has to go before the next case reads
        // it.
        world->Destroy(c.GetObject());
        Frames(1);
    }
}

TEST_F(AiTest, AStateThatThrowsIsLoggedAndUpdatedAgainAtTheNextTick) {
    LevelItemCharacter& c = Spawn("Thinker");
    ProbeBehaviour& b = Probes(c);
    auto bad = std::make_shared<Walk>("bad", Do::Throw);
    b.StartState(bad);
    // The error count is global, so only its growth is compared: two ticks, two throws, two
    // errors.
    const int errors = engine::Log::ErrorCount();
    Seconds(0.2f);
    EXPECT_EQ(bad->updates, 2);
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 2);
    // The behaviour's own hook still runs in a tick whose state has thrown.
    EXPECT_EQ(b.updates, 2);
}

namespace {
class ParkedCar : public LevelItemCar {
public:
    static void Describe(engine::Fields<ParkedCar>&) {}
    // Fills the inherited driver fields directly, with no boarding, so the driver keeps standing
    // where it was spawned.
    void Seat(LevelEntity* driver) { _driver = _lastDriver = engine::Ref<LevelEntity>(driver); }
};

// Compares what each reference yields now. Asked for null, it therefore finds an entry whose
// object has been destroyed, which the cool-down test uses.
bool Holds(const std::vector<engine::Ref<LevelEntity>>& list, const LevelEntity* e) {
    for (const auto& r : list)
        if (r.Get() == e) return true;
    return false;
}
}  // namespace

TEST_F(AiTest, LookingForTargetsSkipsItselfItsTeamAndTheDeadAndSeesCarsAsTheirDrivers) {
    engine::Types::Global().RegisterComponent<ParkedCar, LevelItemCar>("ParkedCar");
    limbLayer = 9;  // RagDoll, as the people of the content have them
    WriteAiCharacter("Blue", R"("ProbeBehaviour": {})", R"(, "_team": 2)");
    WriteAiCharacter("Loner", R"("ProbeBehaviour": {})");
    LevelItemCharacter& me = Spawn("Blue");
    Frames(1);
    EXPECT_TRUE(Probes(me).LookAroundTargets(10).empty()) << "alone";
    LevelItemCharacter& mate = Spawn("Blue", {2, 0, 0});
    LevelItemCharacter& loner = Spawn("Loner", {4, 0, 0});
    LevelItemCharacter& other = Spawn("Loner", {0, 0, 4});
    LevelItemCharacter& far = Spawn("Loner", {30, 0, 0});
    Frames(1);
    // Within 10 m stand the mate, left out for its team, and the two loners. Each loner gives two
    // entries, a body part and the character, hence the size of four below; the one at 30 m is too
    // far.
    auto mine = Probes(me).LookAroundTargets(10);
    EXPECT_FALSE(Holds(mine, &mate)) << "same team";
    EXPECT_FALSE(Holds(mine, &far));
    EXPECT_TRUE(Holds(mine, &loner));
    // Each character once, found through its first body part, which stays before the characters.
    ASSERT_EQ(mine.size(), 4u);
    EXPECT_NE(dynamic_cast<LevelCharacterPart*>(mine[0].Get()), nullptr);
    EXPECT_NE(dynamic_cast<LevelCharacterPart*>(mine[1].Get()), nullptr);
    // Both loners stand exactly 4 m away, so either may come first.
    EXPECT_TRUE((mine[2].Get() == &loner && mine[3].Get() == &other) ||
                (mine[2].Get() == &other && mine[3].Get() == &loner));
    // The loners have no team set, and two without one still count as targets for each other.
    auto lonely = Probes(loner).LookAroundTargets(10);
    EXPECT_TRUE(Holds(lonely, &other)) << "no team is no friend";
    EXPECT_TRUE(Holds(lonely, &me));

    other.Death();
    Frames(1);
    EXPECT_FALSE(Holds(Probes(me).LookAroundTargets(10), &other));

    engine::Object& carObject = world->CreateObject("Car", Master().Field());
    carObject.SetLayer(11);
    carObject.SetPosition({-3, 0, 0});
    carObject.AddComponent<engine::Rigidbody>().SetKinematic(true);
    carObject.AddComponent<engine::BoxCollider>().SetSize({2, 1.5f, 4});
    ParkedCar& car = carObject.AddComponent<ParkedCar>();
    car.SetSpawnedFromUi();  // awake at once, as a placed item is
    Frames(1);
    EXPECT_TRUE(Holds(Probes(me).LookAroundTargets(10), &car)) << "a car without a driver is itself";
    // The mate was skipped above as one of the same team; now it must appear in place of the car.
    car.Seat(&mate);
    auto seen = Probes(me).LookAroundTargets(10);
    EXPECT_FALSE(Holds(seen, &car));
    EXPECT_TRUE(Holds(seen, &mate)) << "a driver stands for the car, whatever its team";
}

TEST_F(AiTest, LookingAroundScansAgainOnlyAfterItsCoolDownOrWhenForced) {
    limbLayer = 9;  // RagDoll, as the people of the content have them
    WriteAiCharacter("Loner", R"("ProbeBehaviour": {})");
    LevelItemCharacter& me = Spawn("Loner");
    me.Rigid->SetKinematic(true);  // held where it stands while seconds pass
    Frames(1);
    ProbeBehaviour& b = Probes(me);
    // The first scan starts the cool-down, and its size is the baseline, so the test does not
    // depend on what else the scan finds.
    const size_t alone = b.LookAroundAll(10, false).size();
    engine::Object& box = world->CreateObject("Box", Master().Field());
    box.SetLayer(11);
    box.SetPosition({2, 0, 0});
    box.AddComponent<engine::Rigidbody>().SetKinematic(true);
    box.AddComponent<engine::BoxCollider>();
    LevelItem& item = box.AddComponent<LevelItem>();
    item.SetSpawnedFromUi();
    // Just under five seconds, so the cool-down still holds and the new box must not show up.
    Seconds(4.9f);
    EXPECT_EQ(b.LookAroundAll(10, false).size(), alone) << "within the cool-down the last scan stands";
    // Forcing scans at once, and its result becomes the stored list that is read below.
    EXPECT_TRUE(Holds(b.LookAroundAll(10, true), &item));
    world->Destroy(box);
    Seconds(0.1f);
    // The list is not tidied when an item goes: the entry for the box still counts.
    EXPECT_EQ(b.AroundItems().size(), alone + 1);
    EXPECT_TRUE(Holds(b.AroundItems(), nullptr)) << "a destroyed entry reads as none";
    // 6.1 s after the forced scan, so the cool-down is over however long it was drawn, and the
    // dead entry disappears.
    Seconds(6);
    EXPECT_EQ(b.LookAroundAll(10, false).size(), alone) << "scanned again after at most six seconds";
}

TEST_F(AiTest, TheGroundAheadCountsAsLowWhenItLiesMoreThanHalfAMetreBelow) {
    LevelItemCharacter& c = Spawn("Thinker");
    engine::Object& ground = world->CreateObject("Ground");
    ground.SetLayer(15);
    ground.AddComponent<engine::BoxCollider>().SetSize({10, 1, 10});
    // The heights are measured from the body's position, and the limit lies between 0.4 and 1 m
    // below it. The box is 1 m high, so its centre goes half a metre under the wanted surface: a
    // top at -1.0 puts the centre at -1.5.
    for (auto [top, low] : {std::pair{0.0f, false}, {-0.4f, false}, {-1.0f, true}}) {
        // Below the body as it is now; a written transform reaches the next query at once.
        ground.SetPosition({0, c.Rigid->GetObject().Position().y + top - 0.5f, 0});
        EXPECT_EQ(Probes(c).CheckIfLowGround(), low) << "ground at " << top;
    }
}
