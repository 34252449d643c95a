/*
 * Publishes small events and counts handler calls to pin down the bus rules: matching by declared
 * event type, repeated subscriptions, changes during delivery and exceptions. Handlers are added
 * either straight to the bus or through a subscriber handle that remembers them and takes them off
 * again. The component tests run in a fixture world, since there the lifetime of an owner or
 * receiver decides whether a handler still runs.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "framework/events/EventSubscriber.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Vexmor;

namespace {
struct Ping : GameEvent {
    int value = 0;
};
// Adds no data; it exists to give the bus a different runtime type that still converts to the base
// event.
struct PingChild : Ping {};

struct Receiver {
    int calls = 0;
    // Adds one per call whatever the event holds, while still reading the event.
    void On(Ping& p) { calls += 1 + 0 * p.value; }
};

// An empty component whose lifetime the bound handles follow.
class Owner : public engine::Component {};

// Counts into the test's own variable, which outlives it.
class Listener : public engine::Component {
public:
    // Must be set before the first event arrives, because the handler dereferences it unchecked.
    int* calls = nullptr;
    void On(Ping&) { ++*calls; }
};
}  // namespace

TEST(EventBus, DirectSubscriptionsCountAndUnsubscribeRemovesOne) {
    auto bus = std::make_shared<EventManagerLocal<GameEvent>>();
    Receiver r;
    bus->Subscribe(EventHandler<Ping>(&r, &Receiver::On));
    // The bus itself accepts duplicates, so one publish calls the receiver twice.
    bus->Subscribe(EventHandler<Ping>(&r, &Receiver::On));
    bus->Publish(Ping{});
    EXPECT_EQ(r.calls, 2);
    // A freshly built handler matches an earlier one by receiver and method, and one of the two
    // entries goes: the total rises from 2 to 3, not to 4.
    bus->Unsubscribe(EventHandler<Ping>(&r, &Receiver::On));
    bus->Publish(Ping{});
    EXPECT_EQ(r.calls, 3);
    // Exact class only: a derived message does not reach the base's handlers.
    bus->Publish(PingChild{});
    EXPECT_EQ(r.calls, 3);
    // Publishing the derived event, which has no handlers, adds nothing to this count.
    EXPECT_EQ(bus->EventCounts(), 1);
}

class ComponentHandleTest : public fwtest::FrameworkTest {};

TEST(EventBus, HandleIgnoresRepeatAndFallsSilentAfterDestroy) {
    auto bus = std::make_shared<EventManagerLocal<GameEvent>>();
    Receiver mine, other;
    EventSubscriberLocal<GameEvent> handle(*bus);
    handle.Subscribe(EventHandler<Ping>(&mine, &Receiver::On));
    // The handle drops the repeat that the bare bus would take, so the first publish gives 1.
    handle.Subscribe(EventHandler<Ping>(&mine, &Receiver::On));
    bus->Subscribe(EventHandler<Ping>(&other, &Receiver::On));
    bus->Publish(Ping{});
    EXPECT_EQ(mine.calls, 1);
    handle.Unsubscribe(EventHandler<Ping>(&mine, &Receiver::On));
    bus->Publish(Ping{});
    EXPECT_EQ(mine.calls, 1);
    handle.Subscribe(EventHandler<Ping>(&mine, &Receiver::On));
    // Clears the handler that was subscribed again just before. The other receiver, added straight
    // to the bus, is untouched and hears all three publishes.
    handle.Destroy();
    bus->Publish(Ping{});
    EXPECT_EQ(mine.calls, 1);
    EXPECT_EQ(other.calls, 3);
}

TEST_F(ComponentHandleTest, AHandleThatGoesTakesItsHandlersOffTheBus) {
    auto bus = std::make_shared<EventManagerLocal<GameEvent>>();
    // An owner that never woke, as in a switched-off object: its destroy hook never runs.
    engine::Object& o = world->CreateObject("owner");
    o.SetActive(false);
    Owner& owner = o.AddComponent<Owner>();
    int calls = 0;
    for (bool mono : {false, true}) {
        SCOPED_TRACE(mono);
        {
            // Both handles live in this inner scope, so their destructors run before the publish
            // that follows it.
            EventSubscriberLocal<GameEvent> plain(*bus);
            EventSubscriberMonoLocal<GameEvent> bound(owner, *bus);
            // One handle is used per pass, so a leftover handler can be blamed on the plain or the
            // bound kind.
            if (mono)
                bound.Subscribe(EventHandler<Ping>([&](Ping&) { ++calls; }));
            else
                plain.Subscribe(EventHandler<Ping>([&](Ping&) { ++calls; }));
            EXPECT_EQ(bus->HandlerCount(typeid(Ping)), 1);
        }
        bus->Publish(Ping{});
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(bus->HandlerCount(typeid(Ping)), 0);
    }
}

TEST(EventBus, SubscriptionsDuringDeliveryCountFromTheNextPublish) {
    auto bus = std::make_shared<EventManagerLocal<GameEvent>>();
    int late = 0;
    // The bus is captured by reference, so the stored handler does not keep its own bus alive. The
    // first publish adds one late handler; the second runs that one and adds another, which has to
    // wait, hence 1.
    bus->Subscribe(EventHandler<Ping>([&](Ping&) { bus->Subscribe(EventHandler<Ping>([&](Ping&) { ++late; })); }));
    bus->Publish(Ping{});
    EXPECT_EQ(late, 0);
    bus->Publish(Ping{});
    EXPECT_EQ(late, 1);
}

TEST(EventBus, HandlerFailureStopsTheDeliveryAndReachesThePublisher) {
    auto bus = std::make_shared<EventManagerLocal<GameEvent>>();
    int after = 0;
    bus->Subscribe(EventHandler<Ping>([](Ping&) { throw std::runtime_error("boom"); }));
    bus->Subscribe(EventHandler<Ping>([&](Ping&) { ++after; }));
    // Handlers run in subscription order: the first throws, the exception leaves Publish and the
    // second is not called.
    EXPECT_THROW(bus->Publish(Ping{}), std::runtime_error);
    EXPECT_EQ(after, 0);
}

TEST_F(ComponentHandleTest, ComponentHandleFallsSilentWhenItsOwnerIsGone) {
    auto bus = std::make_shared<EventManagerLocal<GameEvent>>();
    engine::Object& o = world->CreateObject("owner");
    Owner& owner = o.AddComponent<Owner>();
    int calls = 0;
    // Held by pointer in the test so that it outlives both the owner and, later, the bus.
    auto handle = std::make_unique<EventSubscriberMonoLocal<GameEvent>>(owner, *bus);
    handle->Subscribe(EventHandler<Ping>([&](Ping&) { ++calls; }));
    bus->Publish(Ping{});
    world->DestroyImmediate(o);
    bus->Publish(Ping{});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(handle->Check());
    // The handle outlives the bus without harm.
    bus.reset();
    // Unsubscribing must cope with a bus that no longer exists.
    handle->Unsubscribe<Ping>();
}

TEST_F(ComponentHandleTest, AComponentsMemberHandlerFallsSilentOnceItIsDestroyed) {
    auto bus = std::make_shared<EventManagerLocal<GameEvent>>();
    engine::Object& o = world->CreateObject("listener");
    Listener& listener = o.AddComponent<Listener>();
    int calls = 0;
    listener.calls = &calls;
    // Subscribed straight to the bus and never unsubscribed.
    bus->Subscribe(EventHandler<Ping>(&listener, &Listener::On));
    bus->Publish(Ping{});
    world->DestroyImmediate(o);
    bus->Publish(Ping{});
    // The count lives in the test, so it can still be read after the listener is gone; the second
    // publish must not have reached the destroyed component.
    EXPECT_EQ(calls, 1);
}

#include "framework/events/EventManager.h"
#include "tests/engine/platform/LogCapture.h"

TEST_F(ComponentHandleTest, SingletonBusDeliversByTheDeclaredClassAndItsHandleReports) {
    auto* bus = EventManager::Of(*world);
    ASSERT_NE(bus, nullptr);
    engine::Object& o = world->CreateObject("owner");
    Owner& owner = o.AddComponent<Owner>();
    EventSubscriber handle(owner);
    int calls = 0;
    EventHandler<Ping> h([&](Ping&) { ++calls; });
    // Must exist before the repeated subscription, or its message would be missed.
    LogCapture log;
    handle.Subscribe(h);
    handle.Subscribe(h);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Already unsubscribed"));
    PingChild child;
    // The cast sets the type that Publish is called with, so the event is delivered to the base's
    // handlers although the object is a derived one.
    bus->Publish(static_cast<Ping&>(child));
    EXPECT_EQ(calls, 1);
    world->DestroyImmediate(o);
    // Besides returning false, the check writes the log line looked for next.
    EXPECT_FALSE(handle.Check());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Already destroyed object, clear events"));
    bus->Publish(Ping{});
    EXPECT_EQ(calls, 1);
}
