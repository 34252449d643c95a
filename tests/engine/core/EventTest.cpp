/*
 * Checks which handlers an Event calls as owners are added, removed and destroyed, also from
 * inside a dispatch. Listener counts its calls and keeps the last value, so the tests read the
 * outcome off the owner.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"

using namespace engine;

namespace {
struct Listener : Tracked {
    int calls = 0;
    int last = 0;
    Event<int>* removeFrom = nullptr;
    void OnValue(int v) {
        ++calls;
        last = v;
    }
    void RemoveSelf(int) {
        ++calls;
        if (removeFrom) removeFrom->Remove(*this, &Listener::RemoveSelf);
    }
};
}  // namespace

TEST(Event, HandlersCompareByOwnerAndMethodAndRemoveLastFirst) {
    Event<int> e;
    Listener a, b;
    e.Add(a, &Listener::OnValue);
    e.Add(a, &Listener::OnValue);
    e.Add(b, &Listener::OnValue);
    e(3);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 1);
    // One Remove takes out one of the two equal entries, so the next dispatch brings the count
    // from 2 to 3, not to 4.
    e.Remove(a, &Listener::OnValue);
    e(4);
    EXPECT_EQ(a.calls, 3);
    EXPECT_TRUE(e.Contains(a, &Listener::OnValue));
    e.Remove(b, &Listener::OnValue);
    EXPECT_FALSE(e.Contains(b, &Listener::OnValue));
}

TEST(Event, CalledFromSnapshotAndSkipsOwnersThatAreGone) {
    Event<int> e;
    Listener a;
    a.removeFrom = &e;
    e.Add(a, &Listener::RemoveSelf);
    {
        Listener gone;
        e.Add(gone, &Listener::OnValue);
    }
    e(1);  // removal during the call takes effect afterwards; the dead owner is skipped
    EXPECT_EQ(a.calls, 1);
    e(2);
    EXPECT_EQ(a.calls, 1);
}

TEST(Event, NestedDispatchAndCallbacks) {
    Event<int> outer, inner;
    Listener a;
    int seen = 0;
    inner.Add(a, &Listener::OnValue);
    int id = outer.AddCallback(a, [&](int v) {
        seen += v;
        // Dispatches inner while outer is still running, so the 2 reaches a as 20.
        inner(v * 10);
    });
    outer(2);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(a.last, 20);
    outer.RemoveCallback(id);
    outer(5);
    EXPECT_EQ(seen, 2);
}
