#pragma once
// A typed bus: a message reaches the handlers of its exact run-time class, synchronously.

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/events/EventHandler.h"

namespace Vexmor {

// Message bases. Each bus carries one family.
class GameEvent {
public:
    virtual ~GameEvent() = default;
};

class LevelMaster;

class LevelEvent {
public:
    // The master whose bus carries the message; not kept.
    explicit LevelEvent(LevelMaster* /*master*/ = nullptr) {}
    virtual ~LevelEvent() = default;
};

class ProfileEvent {
public:
    virtual ~ProfileEvent() = default;
};

namespace detail {
// One class's handlers. Delivery walks a snapshot, so subscribing during a delivery counts from the next publish;
// the snapshot is shared, so a steady publish allocates nothing.
template <class TO>
class HandlerChain {
public:
    struct Entry {
        HandlerKey key;
        std::function<void(TO&)> call;
    };
    using List = std::vector<Entry>;

    void Add(Entry e) {
        auto next = std::make_shared<List>(*_list);
        next->push_back(std::move(e));
        _list = std::move(next);
    }
    void RemoveLast(const HandlerKey& key) {
        for (size_t i = _list->size(); i-- > 0;) {
            if ((*_list)[i].key == key) {
                auto next = std::make_shared<List>(*_list);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _list = std::move(next);
                return;
            }
        }
    }
    void Deliver(TO& message) const {
        std::shared_ptr<const List> snapshot = _list;
        for (const Entry& e : *snapshot) e.call(message);
    }
    size_t Count() const { return _list->size(); }

private:
    std::shared_ptr<const List> _list = std::make_shared<const List>();
};
}  // namespace detail

// Made with std::make_shared, so that subscriber handles can tell when the bus is gone.
template <class TO>
class EventManagerLocal : public std::enable_shared_from_this<EventManagerLocal<TO>> {
public:
    template <class T>
    requires std::is_base_of_v<TO, T>
    void Subscribe(EventHandler<T> handler) { SubscribeRaw(typeid(T), handler.Key(), Erase(std::move(handler))); }

    template <class T>
    requires std::is_base_of_v<TO, T>
    void Unsubscribe(const EventHandler<T>& handler) { UnsubscribeKey(typeid(T), handler.Key()); }

    // Delivered by the message's run-time class, not its declared one nor its bases.
    void Publish(TO& message) const {
        auto it = _events.find(typeid(message));
        if (it != _events.end()) it->second.Deliver(message);
    }
    void Publish(TO&& message) const { Publish(message); }
    // Delivered to the handlers of the given class.
    void PublishAs(std::type_index type, TO& message) const {
        auto it = _events.find(type);
        if (it != _events.end()) it->second.Deliver(message);
    }

    void UnsubscribeAndClearAllEvents() { _events.clear(); }
    // Classes with an entry; a class keeps it after its last handler goes.
    int EventCounts() const { return static_cast<int>(_events.size()); }
    int HandlerCount(std::type_index type) const {
        auto it = _events.find(type);
        return it == _events.end() ? 0 : static_cast<int>(it->second.Count());
    }

    void SubscribeRaw(std::type_index type, const HandlerKey& key, std::function<void(TO&)> call) {
        _events[type].Add({key, std::move(call)});
    }
    void UnsubscribeKey(std::type_index type, const HandlerKey& key) {
        auto it = _events.find(type);
        if (it != _events.end()) it->second.RemoveLast(key);
    }

    template <class T>
    static std::function<void(TO&)> Erase(EventHandler<T> handler) {
        return [h = std::move(handler)](TO& m) { h(static_cast<T&>(m)); };
    }

private:
    std::unordered_map<std::type_index, detail::HandlerChain<TO>> _events;
};

}  // namespace Vexmor
