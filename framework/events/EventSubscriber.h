#pragma once
// An owner's handle on a bus: its handlers fall silent once the handle is destroyed or, for a component's handle,
// once the component is gone.

#include <map>
#include <memory>
#include <typeindex>

#include "engine/core/Handle.h"
#include "framework/events/EventManagerLocal.h"

namespace Vexmor {

namespace detail {
template <class TO, bool Mono>
class SubscriberHandle {
public:
    explicit SubscriberHandle(EventManagerLocal<TO>& bus, const engine::Tracked* owner = nullptr)
        : _state(std::make_shared<State>()) {
        _state->bus = bus.weak_from_this();
        if (owner) _state->owner = owner->GetHandle();
    }
    SubscriberHandle(const SubscriberHandle&) = delete;
    SubscriberHandle& operator=(const SubscriberHandle&) = delete;

    // A repeated subscription of the recorded handler is ignored; a different handler for the same class replaces
    // the record, and the earlier one stays on the bus.
    template <class T>
    void Subscribe(EventHandler<T> handler) {
        auto bus = _state->bus.lock();
        if (!bus) return;
        Record& r = _state->records[typeid(T)];
        if (r.has && r.source == handler.Key()) return;
        HandlerKey rise{nullptr, {}, HandlerKey::NextId()};
        r = {handler.Key(), rise, true};
        std::shared_ptr<State> state = _state;
        bus->SubscribeRaw(typeid(T), rise, [state, h = std::move(handler)](TO& m) {
            if (Check(*state) && h) h(static_cast<T&>(m));
        });
    }

    // Whether the record of class T holds this handler.
    template <class T>
    bool HasSource(const EventHandler<T>& handler) const {
        auto it = _state->records.find(typeid(T));
        return it != _state->records.end() && it->second.has && it->second.source == handler.Key();
    }

    template <class T>
    void Unsubscribe(const EventHandler<T>& handler) {
        auto it = _state->records.find(typeid(T));
        if (it == _state->records.end() || !it->second.has || !(it->second.source == handler.Key())) return;
        Drop(typeid(T), it->second);
    }

    template <class T>
    void Unsubscribe() {
        auto it = _state->records.find(typeid(T));
        if (it != _state->records.end() && it->second.has) Drop(typeid(T), it->second);
    }

    void Publish(TO& message) const {
        if constexpr (Mono) {
            if (!Check(*_state)) return;
        }
        if (auto bus = _state->bus.lock()) bus->Publish(message);
    }
    void Publish(TO&& message) const { Publish(message); }

    bool Check() const { return Check(*_state); }

    // Every wrapper of this handle stays silent from now on; they are taken off the bus as well.
    void Destroy() {
        if (_state->destroyed) return;
        if (auto bus = _state->bus.lock())
            for (auto& [type, r] : _state->records)
                if (r.has) bus->UnsubscribeKey(type, r.rise);
        _state->destroyed = true;
        _state->records.clear();
    }
    bool IsDestroyed() const { return _state->destroyed; }

    // Forgets the records; wrappers on the bus keep delivering while the handle passes its check.
    void UnsubscribeAndClearAllEvents() { _state->records.clear(); }

    // A handle that goes takes its handlers with it: left on a bus that outlives their owner, as a game-wide bus
    // outlives every scene, they would pile up there, each still walked at every publish.
    ~SubscriberHandle() { Destroy(); }

private:
    struct Record {
        HandlerKey source;
        HandlerKey rise;
        bool has = false;
    };
    struct State {
        std::weak_ptr<EventManagerLocal<TO>> bus;
        engine::Handle owner;
        bool destroyed = false;
        std::map<std::type_index, Record> records;
    };

    static bool Check(State& s) {
        if (s.destroyed || s.bus.expired()) return false;
        if constexpr (Mono) {
            if (!engine::Tracked::Resolve(s.owner)) {
                s.destroyed = true;
                s.records.clear();
                return false;
            }
        }
        return true;
    }

    void Drop(std::type_index type, Record& r) {
        if (auto bus = _state->bus.lock()) bus->UnsubscribeKey(type, r.rise);
        r = {};
    }

    std::shared_ptr<State> _state;
};
}  // namespace detail

// For plain objects.
template <class TO>
class EventSubscriberLocal : public detail::SubscriberHandle<TO, false> {
public:
    explicit EventSubscriberLocal(EventManagerLocal<TO>& bus) : detail::SubscriberHandle<TO, false>(bus) {}
};

// For components: bound to the owner, silent once it is gone.
template <class TO>
class EventSubscriberMonoLocal : public detail::SubscriberHandle<TO, true> {
public:
    EventSubscriberMonoLocal(const engine::Tracked& owner, EventManagerLocal<TO>& bus)
        : detail::SubscriberHandle<TO, true>(bus, &owner) {}
};

}  // namespace Vexmor
