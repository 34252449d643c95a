#pragma once
// An event whose calls are wired in scene data, as well as added in code: what a button's click or a slider's
// change runs. A wired call sends a named message (an action the target's components describe) to an object.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Json.h"
#include "engine/core/Types.h"
#include "engine/scene/Object.h"

namespace engine {

// One call wired in data. Its arguments are read once and never changed, so copies of a list share them.
struct EventCall {
    Ref<Object> target;
    std::string action;
    // Given in data, they are passed as they stand; otherwise the call gets the invoked values.
    std::shared_ptr<const Json> args;
    bool fixedArgs = false;
};

namespace detail {
// Sends each call its message; writeValues fills the invoked values for the calls that have none in data.
void SendWiredCalls(const std::vector<EventCall>& calls, const std::function<void(Json& values)>& writeValues);
void ReadWiredCalls(const Json& j, std::vector<EventCall>& calls, LoadContext& c);
void WriteWiredCalls(Json& j, const std::vector<EventCall>& calls, const SaveContext& c);
}  // namespace detail

template <class... A>
class EventList {
public:
    using Call = EventCall;

    // Returns an id for RemoveListener.
    int AddListener(std::function<void(A...)> fn) {
        _listeners.emplace_back(++_lastId, std::move(fn));
        return _lastId;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() {
        _listeners.clear();
        _handlers.Clear();
    }
    size_t ListenerCount() const { return _listeners.size() + _handlers.Count(); }

    // A member of a scene component or service as a handler: it falls silent once its owner is gone.
    template <class O>
    void Add(O& owner, void (O::*method)(A...)) {
        _handlers.Add(owner, method);
    }
    template <class O>
    void Remove(O& owner, void (O::*method)(A...)) {
        _handlers.Remove(owner, method);
    }

    // Wired calls first, in data order, then listeners in the order added, then owned handlers. A listener added or
    // removed by a call takes effect at the next invoke.
    void Invoke(A... args) const {
        if (!calls.empty()) {
            detail::SendWiredCalls(calls, [&](Json& values) {
                (FieldCodec<std::decay_t<A>>::Write(json::Append(values), args, SaveContext{}), ...);
            });
        }
        auto listeners = _listeners;
        for (auto& [id, fn] : listeners) fn(args...);
        _handlers(args...);
    }

    std::vector<Call> calls;

private:
    std::vector<std::pair<int, std::function<void(A...)>>> _listeners;
    Event<A...> _handlers;
    int _lastId = 0;
};

// In data: [{"target": "@Path", "action": "Name", "args": [...]}]; a call without a target goes to its own object.
template <class... A>
struct FieldCodec<EventList<A...>> {
    static void Read(const Json& j, EventList<A...>& v, LoadContext& c) { detail::ReadWiredCalls(j, v.calls, c); }
    static void Write(Json& j, const EventList<A...>& v, const SaveContext& c) {
        detail::WriteWiredCalls(j, v.calls, c);
    }
};

}  // namespace engine
