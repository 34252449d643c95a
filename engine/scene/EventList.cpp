/*
 * Reads, checks, writes and sends the calls that scene data wires to an event. Reading fills a
 * list of calls whose targets may be resolved later, and puts off the check of each action until
 * then. Sending walks that list in order and gives each target either the arguments from data or
 * the values of the current invoke. Writing turns the list back into the form that reading
 * accepts.
 */
#include "engine/scene/EventList.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Some component of the object describes the action.
bool HasAction(const Object& object, std::string_view action) {
    for (int i = 0; i < object.ComponentCount(); ++i) {
        const TypeInfo* type = object.ComponentAt(i).Type();
        if (type && type->FindAction(action)) return true;
    }
    return false;
}

}  // namespace

namespace detail {

void SendWiredCalls(const std::vector<EventCall>& calls, const std::function<void(Json& values)>& writeValues) {
    // Built when the first call without fixed arguments comes up, then shared by the later ones,
    // so a list with only fixed arguments never converts the invoked values.
    std::optional<Json> invoked;
    for (const EventCall& call : calls) {
        Object* target = call.target.Get();
        // A call whose target does not resolve is skipped without a message; only a live target
        // lacking the action is logged.
        if (!target) continue;
        const Json* args = call.fixedArgs ? call.args.get() : nullptr;
        if (!call.fixedArgs) {
            if (!invoked) {
                invoked = Json::array();
                writeValues(*invoked);
            }
            args = &*invoked;
        }
        // A component with the action may have gone since loading; the call must not pass in silence.
        if (!target->SendMessage(call.action, args))
            Log::Error("'{}' has no action '{}' for a wired call", target->Path(), call.action);
    }
}

void ReadWiredCalls(const Json& j, std::vector<EventCall>& calls, LoadContext& c) {
    if (!j.is_array()) c.Fail("expected a list of calls");
    calls.clear();
    calls.resize(j.size());  // sized first: the references are filled in later, in place
    for (size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope at(c, std::to_string(i));
        const Json& call = j[i];
        EventCall& out = calls[i];
        if (!call.is_object()) c.Fail("expected a call: {\"target\", \"action\", \"args\"}");
        // Any other key fails the load, so a misspelt "args" is not quietly read as a call without
        // arguments.
        for (auto it = call.begin(); it != call.end(); ++it)
            if (it.key() != "target" && it.key() != "action" && it.key() != "args")
                c.Fail("unknown key '" + it.key() + "' in a call");
        auto action = call.find("action");
        if (action == call.end() || !action->is_string() || action->get<std::string>().empty())
            c.Fail("a call needs an \"action\"");
        out.action = action->get<std::string>();
        if (auto args = call.find("args"); args != call.end()) {
            // Arguments are kept as an array: a bare 5 becomes [5], while [1, 2] stands for two
            // arguments. To pass one argument that is itself a list, data must write [[1, 2]].
            out.args = std::make_shared<const Json>(args->is_array() ? *args : Json::array({*args}));
            out.fixedArgs = true;
        }
        {
            LoadContext::Scope target(c, "target");
            FieldCodec<Ref<Object>>::Read(call.contains("target") ? call["target"] : Json("@"), out.target, c);
        }
        // Checked once the target is found, so that a misspelt action fails at load and names its place.
        if (c.Cloning()) continue;
        LoadContext::Scope place(c, "action");
        // The lambda holds a reference into the vector, so the list must not be resized or moved
        // from before the deferred checks run. A target that is still null then passes unchecked.
        c.Defer([&out](LoadContext& context) {
            const Object* o = out.target.Get();
            if (o && !HasAction(*o, out.action))
                context.Fail("'" + o->Path() + "' has no component with the action '" + out.action + "'");
        });
    }
}

void WriteWiredCalls(Json& j, const std::vector<EventCall>& calls, const SaveContext& c) {
    j = Json::array();
    for (const EventCall& call : calls) {
        Json out = Json::object();
        FieldCodec<Ref<Object>>::Write(out["target"], call.target, c);
        out["action"] = call.action;
        // Left out unless given in data, because the presence of the key is what makes a call
        // fixed when read back.
        if (call.fixedArgs) out["args"] = *call.args;
        j.push_back(std::move(out));
    }
}

}  // namespace detail
}  // namespace engine
