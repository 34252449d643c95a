#pragma once
// An event whose calls are wired in scene data, as well as added in code: what a button's click or a slider's
// change runs. A wired call sends a named message (an action the target's components describe) to an object.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/scene/Object.h"

namespace engine {

// Some component of the object describes the action.
inline bool HasAction(const Object& object, std::string_view action) {
    for (int i = 0; i < object.ComponentCount(); ++i) {
        const TypeInfo* type = object.ComponentAt(i).Type();
        if (type && type->FindAction(action)) return true;
    }
    return false;
}

template <class... A>
class EventList {
public:
    struct Call {
        Ref<Object> target;
        std::string action;
        // Given in data, they are passed as they stand; otherwise the call gets the invoked values.
        Json args;
        bool fixedArgs = false;
    };

    // Returns an id for RemoveListener.
    int AddListener(std::function<void(A...)> fn) {
        _listeners.emplace_back(++_lastId, std::move(fn));
        return _lastId;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }

    // Wired calls first, in data order, then listeners in the order added. A listener added or removed by a
    // call takes effect at the next invoke.
    void Invoke(A... args) const {
        for (const Call& call : calls) {
            Object* target = call.target.Get();
            if (!target) continue;
            bool sent = false;
            if (call.fixedArgs) {
                sent = target->SendMessage(call.action, &call.args);
            } else {
                Json values = Json::array();
                (Append(values, args), ...);
                sent = target->SendMessage(call.action, &values);
            }
            // A component with the action may have gone since loading; the call must not pass in silence.
            if (!sent) Log::Error("'{}' has no action '{}' for a wired call", target->Path(), call.action);
        }
        auto listeners = _listeners;
        for (auto& [id, fn] : listeners) fn(args...);
    }

    std::vector<Call> calls;

private:
    template <class V>
    static void Append(Json& values, const V& v) {
        Json j;
        FieldCodec<std::decay_t<V>>::Write(j, v, SaveContext{});
        values.push_back(std::move(j));
    }

    std::vector<std::pair<int, std::function<void(A...)>>> _listeners;
    int _lastId = 0;
};

// In data: [{"target": "@Path", "action": "Name", "args": [...]}]; a call without a target goes to its own object.
template <class... A>
struct FieldCodec<EventList<A...>> {
    static void Read(const Json& j, EventList<A...>& v, LoadContext& c) {
        if (!j.is_array()) c.Fail("expected a list of calls");
        v.calls.clear();
        v.calls.resize(j.size());  // sized first: the references are filled in later, in place
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope at(c, std::to_string(i));
            const Json& call = j[i];
            auto& out = v.calls[i];
            if (!call.is_object()) c.Fail("expected a call: {\"target\", \"action\", \"args\"}");
            for (auto it = call.begin(); it != call.end(); ++it)
                if (it.key() != "target" && it.key() != "action" && it.key() != "args")
                    c.Fail("unknown key '" + it.key() + "' in a call");
            auto action = call.find("action");
            if (action == call.end() || !action->is_string() || action->get<std::string>().empty())
                c.Fail("a call needs an \"action\"");
            out.action = action->get<std::string>();
            if (auto args = call.find("args"); args != call.end()) {
                out.args = args->is_array() ? *args : Json::array({*args});
                out.fixedArgs = true;
            }
            {
                LoadContext::Scope target(c, "target");
                FieldCodec<Ref<Object>>::Read(call.contains("target") ? call["target"] : Json("@"), out.target, c);
            }
            // Checked once the target is found, so that a misspelt action fails at load and names its place.
            if (c.Cloning()) continue;
            LoadContext::Scope place(c, "action");
            c.Defer([&out](LoadContext& context) {
                const Object* o = out.target.Get();
                if (o && !HasAction(*o, out.action))
                    context.Fail("'" + o->Path() + "' has no component with the action '" + out.action + "'");
            });
        }
    }
    static void Write(Json& j, const EventList<A...>& v, const SaveContext& c) {
        j = Json::array();
        for (const auto& call : v.calls) {
            Json out = Json::object();
            FieldCodec<Ref<Object>>::Write(out["target"], call.target, c);
            out["action"] = call.action;
            if (call.fixedArgs) out["args"] = call.args;
            j.push_back(std::move(out));
        }
    }
};

}  // namespace engine
