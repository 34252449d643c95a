/*
 * Records state hooks and end notifications in one global log and compares the whole sequence, so
 * order matters as much as content. A second group counts living states to show that one which
 * ends itself is kept alive until its hook returns, even when a listener has already started its
 * successor.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/common/StateMachine.h"

using namespace Vexmor;

namespace {
// Shared by the states and the test's listener and kept between tests, so it is cleared before a
// sequence is recorded.
std::vector<std::string> gLog;
class Named : public State {
public:
    explicit Named(std::string n, bool endInUpdate = false) : name(std::move(n)), endInUpdate(endInUpdate) {}
    std::string name;
    bool endInUpdate;

protected:
    void OnStart() override { gLog.push_back(name + ":start"); }
    void OnEnd(bool change) override { gLog.push_back(name + ":end:" + (change ? "1" : "0")); }
    void OnUpdate() override {
        gLog.push_back(name + ":update");
        if (endInUpdate) End(false);
    }
    void OnStop() override { gLog.push_back(name + ":stop"); }
};
}  // namespace

TEST(StateMachine, ReplacingEndsTheOldStateFirstAndSelfEndedStatesAreNotEndedAgain) {
    gLog.clear();
    StateMachine m;
    auto b = std::make_shared<Named>("b");
    m.OnEndStateEvent.push_back([&](bool change, State* s) {
        gLog.push_back(std::string("heard:") + (change ? "1:" : "0:") + static_cast<Named*>(s)->name);
        // Starts b only after a self-ended state. Replacing b with c reports change as true, so b
        // is not started again from its own ending.
        if (!change) m.StartState(b);
    });
    auto a = std::make_shared<Named>("a", true);
    m.StartState(a);
    // Stopping runs the hook but leaves the state current: the next update still reaches a.
    m.StopState();
    m.UpdateState();
    EXPECT_EQ(m.CurrentState(), b.get());
    m.UpdateState();
    m.StartState(std::make_shared<Named>("c"));
    // b starts inside a's update, yet its first update comes from the following UpdateState call.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:start", "a:stop", "a:update", "a:end:0", "heard:0:a", "b:start",
                                              "b:update", "b:end:1", "heard:1:b", "c:start"}));
    gLog.clear();
    m.EndState(true);
    // With no current state left, a second end, an update and a stop add nothing to the log.
    m.EndState(true);
    m.UpdateState();
    m.StopState();
    EXPECT_EQ(gLog, (std::vector<std::string>{"c:end:1", "heard:1:c"}));
    gLog.clear();
    m.StartState(b);  // already started: current again, no second start
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(m.CurrentState(), b.get());
}

namespace {
// Ends itself from a hook and then looks at whether it still exists, as a state that tests IsEnded after End does.
int gAlive = 0;
std::vector<bool> gAliveAfterEnd;
class SelfEnding : public State {
public:
    explicit SelfEnding(bool inStart) : inStart(inStart) { ++gAlive; }
    ~SelfEnding() override { --gAlive; }
    bool inStart;

protected:
    void OnStart() override {
        if (inStart) Finish();
    }
    void OnUpdate() override { Finish(); }

private:
    // Compares the global count around End. If the machine dropped the last reference during End,
    // the destructor would lower the count and false would be recorded.
    void Finish() {
        int before = gAlive;
        End(false);
        gAliveAfterEnd.push_back(gAlive == before);
    }
};
}  // namespace

TEST(StateMachine, AStateThatEndsItselfOutlivesItsHookWhenTheListenerStartsTheNext) {
    for (bool inStart : {false, true}) {
        gAliveAfterEnd.clear();
        StateMachine m;
        int next = 0;
        m.OnEndStateEvent.push_back([&](bool change, State*) {
            // The counter lets just the first self-ending start a successor.
            if (!change && next++ == 0) m.StartState(std::make_shared<Named>("after"));
        });
        m.StartState(std::make_shared<SelfEnding>(inStart));  // the machine holds the only reference
        // With inStart true the state has already ended and this call updates its successor; with
        // false the state ends here.
        m.UpdateState();
        EXPECT_EQ(gAliveAfterEnd, std::vector<bool>{true}) << (inStart ? "ended in its start" : "ended in its update");
        // Keeping the state alive must be temporary: once the calls have returned, it is
        // destroyed.
        EXPECT_EQ(gAlive, 0);
        EXPECT_EQ(static_cast<Named*>(m.CurrentState())->name, "after");
    }
}
