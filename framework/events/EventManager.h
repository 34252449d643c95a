#pragma once
// The singleton bus of the window and language messages. It delivers by the declared class of the published value.

#include <memory>
#include <typeindex>

#include "engine/core/Log.h"
#include "framework/events/EventSubscriber.h"
#include "framework/managers/Singleton.h"

namespace Vexmor {

class EventManager : public SingletonMono<EventManager> {
public:
    EventManager() : _bus(std::make_shared<EventManagerLocal<GameEvent>>()) {}

    template <class T>
    void Subscribe(EventHandler<T> handler) {
        _bus->Subscribe(std::move(handler));
    }
    template <class T>
    void Unsubscribe(const EventHandler<T>& handler) {
        _bus->Unsubscribe(handler);
    }
    // By the declared class T, not the run-time one.
    template <class T>
    void Publish(T& message) {
        PublishAs(typeid(T), message);
    }
    template <class T>
    void Publish(T&& message) {
        T m = std::move(message);
        PublishAs(typeid(T), m);
    }
    void UnsubscribeAndClearAllEvents() { _bus->UnsubscribeAndClearAllEvents(); }
    int EventCounts() const { return _bus->EventCounts(); }
    EventManagerLocal<GameEvent>& Bus() { return *_bus; }

private:
    void PublishAs(std::type_index type, GameEvent& message) { _bus->PublishAs(type, message); }
    std::shared_ptr<EventManagerLocal<GameEvent>> _bus;
};

}  // namespace Vexmor

namespace Vexmor {

// A component's handle on the singleton bus; silent once the handle or its owner is gone.
class EventSubscriber {
public:
    explicit EventSubscriber(engine::Component& owner);

    template <class T>
    void Subscribe(EventHandler<T> handler) {
        if (!Check()) return;
        if (_handle->HasSource<T>(handler)) {
            engine::Log::Info("Already unsubscribed");
            return;
        }
        _handle->Subscribe(std::move(handler));
    }
    template <class T>
    void Unsubscribe() {
        if (_handle) _handle->template Unsubscribe<T>();
    }
    // False without the bus; logs once when it finds its owner gone.
    bool Check();
    void Destroy() {
        if (_handle) _handle->Destroy();
    }
    void UnsubscribeAndClearAllEvents() {
        if (_handle) _handle->UnsubscribeAndClearAllEvents();
    }

private:
    engine::Handle _owner;
    // The owner's world's bus, found once: the subscriber stays silent after it has gone.
    engine::Ref<EventManager> _bus;
    std::unique_ptr<detail::SubscriberHandle<GameEvent, true>> _handle;
    bool _reported = false;
};

}  // namespace Vexmor
