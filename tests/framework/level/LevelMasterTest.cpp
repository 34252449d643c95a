/*
 * Runs a level master for a few frames and records which states its behaviours hear, and in which
 * frame. The fixture creates the game manager before any level, and MakeLevel puts the master on a
 * root object with the watchers below it. On top of that startup, the tests check refused states,
 * early completion, pausing and behaviours placed outside the level.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/level/LevelMaster.h"
#include "framework/managers/GameManager.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Vexmor;
using State = LevelMaster::LevelState;

namespace {
class Watcher : public LevelBehaviour {
public:
    std::vector<std::pair<State, int64_t>> states;
    int pauses = 0;
    bool awoke = false;
    void SetPause(bool) override { ++pauses; }

protected:
    void OnAwake() override { awoke = true; }
    // Stores the frame number with the state, so a test can check the spacing as well as the
    // order.
    void OnChangeState(State s) override { states.emplace_back(s, GetWorld().Time().FrameCount()); }
};

class Helper : public LevelController {
public:
    int pauses = 0;
    void SetPause(bool) override { ++pauses; }
};

class PickyMaster : public LevelMaster {
protected:
    // Turns down a single state, to show that the startup routine steps over it.
    bool IsCanChangeState(State s) override { return s != State::PreStart; }
};

class LevelMasterTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        // The base call comes first because the world used on the next line is set up there.
        FrameworkTest::SetUp();
        world->CreateObject("Manager").AddComponent<GameManager>();
    }
    // The master is added before the children, because a behaviour looks for it as soon as it is
    // added. The watchers belong to the world; the fixture keeps plain pointers to them.
    template <class M = LevelMaster>
    M& MakeLevel(int watchers) {
        engine::Object& root = world->CreateObject("Level");
        M& m = root.AddComponent<M>();
        for (int i = 0; i < watchers; ++i)
            this->watchers.push_back(&world->CreateObject("W" + std::to_string(i), &root).AddComponent<Watcher>());
        return m;
    }
    std::vector<Watcher*> watchers;
};
}  // namespace

TEST_F(LevelMasterTest, BehavioursHearEveryStateOneFrameApart) {
    auto& master = MakeLevel(3);
    std::vector<State> announced;
    // Subscribed before the first frame so that the first state is not missed.
    master.EventManager().Subscribe(
        EventHandler<LevelChangeStateEvent>([&](LevelChangeStateEvent& e) { announced.push_back(e.State); }));
    Frames(8);
    // The event is raised once per state and not once per watcher: three watchers, six
    // announcements.
    EXPECT_EQ(announced.size(), 6u);
    std::vector<State> order = {State::Awake,          State::Setup,    State::Initialize,
                                State::LateInitialize, State::PreStart, State::Started};
    for (Watcher* w : watchers) {
        ASSERT_EQ(w->states.size(), order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(w->states[i].first, order[i]);
            // State i is heard i frames after the first, so Started comes five frames after Awake,
            // well within the eight frames run.
            EXPECT_EQ(w->states[i].second, w->states[0].second + static_cast<int64_t>(i));
        }
        EXPECT_TRUE(w->awoke);
    }
    EXPECT_EQ(master.CurrentState(), State::Started);
    EXPECT_EQ(GameManager::Of(*world)->GetFirstLevelMasterAs<LevelMaster>(), &master);
}

TEST_F(LevelMasterTest, RefusedStateTellsNobodyAndTheRoutineGoesOn) {
    MakeLevel<PickyMaster>(1);
    Frames(8);
    std::vector<State> heard;
    for (auto& [s, f] : watchers[0]->states) heard.push_back(s);
    // The refused PreStart is missing, yet Started still follows.
    EXPECT_EQ(heard, (std::vector<State>{State::Awake, State::Setup, State::Initialize, State::LateInitialize,
                                         State::Started}));
}

TEST_F(LevelMasterTest, CompletedLevelKeepsItsFirstResultAndRefusesLaterStates) {
    auto& master = MakeLevel(1);
    // Two frames leave the startup unfinished, so the level is completed in the middle of it.
    Frames(2);
    auto leave = std::make_shared<LevelMaster::LevelResult>();
    leave->Type = LevelMaster::LevelResult::ResultType::Leave;
    master.CompleteLevel(leave);
    auto win = std::make_shared<LevelMaster::LevelResult>();
    win->Type = LevelMaster::LevelResult::ResultType::Win;
    // The second result is ignored: Leave stays, although Win came later.
    master.CompleteLevel(win);
    // Enough frames for the startup to have reached Started, had the end not stopped it.
    Frames(6);
    EXPECT_EQ(master.CurrentState(), State::IsEnd);
    EXPECT_EQ(master.Result().Type, LevelMaster::LevelResult::ResultType::Leave);
    EXPECT_EQ(watchers[0]->states.back().first, State::IsEnd);
}

TEST_F(LevelMasterTest, PauseReachesControllersTwiceAndDestroyedControllersLeave) {
    auto& master = MakeLevel(1);
    engine::Object& h = world->CreateObject("Helper", &master.GetObject());
    auto& helper = h.AddComponent<Helper>();
    EXPECT_FALSE(master.AddController(helper));  // listed at setup already, but the pause flag is still set
    // Setup may already have called SetPause, so both counters restart here.
    helper.pauses = 0;
    watchers[0]->pauses = 0;
    master.SetPause(true);
    // A controller hears one pause twice and a plain behaviour once, so a controller's SetPause
    // must bear being repeated with the same value.
    EXPECT_EQ(helper.pauses, 2);
    EXPECT_EQ(watchers[0]->pauses, 1);
    EXPECT_EQ(master.GetController<LevelController>(), &helper);
    world->DestroyImmediate(h);
    // Gives the master some frames to drop the destroyed controller; the old reference must not be
    // used from here on.
    Frames(3);
    EXPECT_EQ(master.GetController<Helper>(), nullptr);
}

TEST_F(LevelMasterTest, BehaviourOutsideTheLevelRootIsRefused) {
    // Set up before the stray is added, since the refusal is logged during that call and no frame
    // is run afterwards.
    LogCapture log;
    // A level does exist, so the refusal comes from where the stray is placed and not from the
    // lack of a master.
    MakeLevel(0);
    auto& stray = world->CreateObject("Stray").AddComponent<Watcher>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "master is not a root item!"));
    EXPECT_FALSE(stray.awoke);
    EXPECT_EQ(stray.Master(), nullptr);
}
