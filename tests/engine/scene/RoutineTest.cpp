/*
 * Checks how routines, delayed calls and delayed destruction advance as the world is stepped frame
 * by frame, and how the clock turns game time into fixed steps. A Walker's routines write words to
 * its log around their waits, so the log's content and order show when they were resumed. The
 * scene tests start the work, advance the world with Frames and then read the log, a handle or a
 * counter; the clock test needs no world.
 */
#include "engine/core/Log.h"
#include "tests/engine/scene/SceneFixture.h"

using namespace engine;
using enginetest::SceneTest;

namespace {

class Walker : public Component {
public:
    std::vector<std::string> log;
    // The first entry comes before the first co_await, so it shows up as soon as the body is
    // entered. Steps(2) ends with begin and two frame entries; with a count of 0 it finishes
    // without waiting.
    Routine Steps(int count) {
        log.push_back("begin");
        for (int i = 0; i < count; ++i) {
            co_await WaitFrame();
            log.push_back("frame" + std::to_string(GetWorld().Time().FrameCount()));
        }
    }
    Routine Timed(float seconds, bool real) {
        if (real)
            co_await WaitRealSeconds(seconds);
        else
            co_await WaitSeconds(seconds);
        log.push_back("elapsed");
    }
    Routine Inner() {
        co_await WaitFrame();
        log.push_back("inner");
    }
    Routine Outer() {
        co_await Inner();
        log.push_back("outer");
    }
    Routine StopsItself() {
        log.push_back("once");
        // The stop is called by a routine that is itself running: the body still goes on to the
        // co_await, and must not be resumed after it.
        StopAllRoutines();
        co_await WaitFrame();
        log.push_back("never");
    }
    Routine Fails() {
        // Waiting first makes the throw happen when a frame resumes the routine, not inside the
        // StartRoutine call.
        co_await WaitFrame();
        throw std::runtime_error("routine failure");
    }
    Routine OnStep() {
        co_await WaitStep();
        log.push_back(GetWorld().Time().InStep() ? "in-step" : "after-step");
    }
};

}  // namespace

TEST_F(SceneTest, RoutineRunsToFirstWaitInsideStartAndResumesNextFrame) {
    auto& w = world->CreateObject("W").AddComponent<Walker>();
    w.StartRoutine(w.Steps(2));
    EXPECT_EQ(w.log, (std::vector<std::string>{"begin"}));
    Frames(1);
    Frames(1);
    EXPECT_EQ(w.log, (std::vector<std::string>{"begin", "frame1", "frame2"}));
}

TEST_F(SceneTest, FrameWaitsRunAtTimeScaleZeroButGameSecondsDoNot) {
    auto& w = world->CreateObject("W").AddComponent<Walker>();
    world->Time().SetTimeScale(0);
    auto steps = w.StartRoutine(w.Steps(1));
    w.StartRoutine(w.Timed(0.5f, false));
    w.StartRoutine(w.Timed(0.5f, true));
    // 60 frames of 1/60 s make one real second, past the 0.5 s wait, while game time has gained
    // nothing.
    Frames(60);
    EXPECT_FALSE(w.IsRunning(steps));
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "elapsed"), 1);  // only the real-time one
    world->Time().SetTimeScale(1);
    Frames(60);
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "elapsed"), 2);
}

TEST_F(SceneTest, NestedRoutineAndSelfStop) {
    Object& o = world->CreateObject("W");
    auto& w = o.AddComponent<Walker>();
    auto& other = o.AddComponent<Walker>();
    w.StartRoutine(w.Outer());
    other.StartRoutine(other.StopsItself());  // stops only its own component's routines
    Frames(3);
    EXPECT_EQ(w.log, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_EQ(other.log, (std::vector<std::string>{"once"}));
}

TEST_F(SceneTest, RoutinesEndWhenObjectIsDeactivatedOrDestroyed) {
    Object& o = world->CreateObject("W");
    auto& w = o.AddComponent<Walker>();
    auto h = w.StartRoutine(w.Steps(100));
    o.SetActive(false);
    EXPECT_FALSE(w.IsRunning(h));
    o.SetActive(true);
    h = w.StartRoutine(w.Steps(100));
    world->Destroy(o);
    // RunningCount is asked of the whole world, so zero also shows that the routine ended by the
    // deactivation left nothing behind.
    Frames(2);
    EXPECT_EQ(world->Routines().RunningCount(), 0u);
}

TEST_F(SceneTest, FailingRoutineIsLoggedAndEnds) {
    auto& w = world->CreateObject("W").AddComponent<Walker>();
    int before = Log::ErrorCount();
    auto h = w.StartRoutine(w.Fails());
    Frames(2);
    EXPECT_EQ(Log::ErrorCount(), before + 1);
    EXPECT_FALSE(w.IsRunning(h));
}

TEST_F(SceneTest, StepWaitResumesAfterThePhysicsStep) {
    auto& w = world->CreateObject("W").AddComponent<Walker>();
    w.StartRoutine(w.OnStep());
    Frames(2, 0.02f);
    EXPECT_EQ(w.log, (std::vector<std::string>{"in-step"}));
}

TEST_F(SceneTest, DelayedCallsCancelByNameAndEndWithOwner) {
    Object& o = world->CreateObject("W");
    auto& w = o.AddComponent<Walker>();
    int a = 0, b = 0, c = 0;
    w.Invoke("A", 0.1f, [&] { ++a; });
    w.Invoke("B", 0.1f, [&] { ++b; });
    w.Invoke(
        "C", 0.05f, [&] { ++c; }, 0.05f);
    w.CancelInvoke("B");
    EXPECT_TRUE(w.IsInvoking("A"));
    // 0.24 s in all: A comes due once at 0.1, and C, first due at 0.05 and then every 0.05, about
    // four times. The bound of 3 leaves room for rounding to frames.
    Frames(12, 0.02f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_GE(c, 3);
    world->Destroy(o);
    Frames(1);
    int before = c;
    Frames(10, 0.02f);
    EXPECT_EQ(c, before);
}

TEST_F(SceneTest, DestroyAfterDelay) {
    Object& o = world->CreateObject("Later");
    world->Destroy(o, 0.1f);
    Frames(3, 0.02f);
    EXPECT_NE(world->Find("Later"), nullptr);
    Frames(5, 0.02f);
    EXPECT_EQ(world->Find("Later"), nullptr);
}

TEST(Clock, StepsFollowGameTimeWithACap) {
    Clock c;
    c.SetFixedDeltaTime(0.02f);
    c.BeginFrame(0.05f);
    // 0.05 holds two whole steps of 0.02 and leaves 0.01; with the next 0.05 that makes 0.06,
    // three steps.
    EXPECT_EQ(c.StepsDue(5), 2);
    for (int i = 0; i < 2; ++i) {
        c.BeginStep();
        c.EndStep();
    }
    c.BeginFrame(0.05f);
    EXPECT_EQ(c.StepsDue(5), 3);  // 0.01 carried over
    c.SetTimeScale(0);
    for (int i = 0; i < 3; ++i) {
        c.BeginStep();
        c.EndStep();
    }
    c.BeginFrame(0.05f);
    EXPECT_EQ(c.StepsDue(5), 0);
    c.SetTimeScale(-1);  // refused
    EXPECT_EQ(c.TimeScale(), 0);
}
