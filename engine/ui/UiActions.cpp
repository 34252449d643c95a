/*
 * Runs the calls that a control has wired in data, and reads and writes them as JSON. Invoke
 * resolves each target and sends it the action by name; the bool and float overloads wrap the
 * control's value in Json and take the same path. Read rejects malformed calls and defers the
 * check of the action name, since that needs the target resolved.
 */
#include "engine/ui/UiActions.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace engine {
namespace {
bool HasAction(const Object& o, std::string_view action) {
    for (int i = 0; i < o.ComponentCount(); ++i) {
        const TypeInfo* type = o.ComponentAt(i).Type();
        if (type && type->FindAction(action)) return true;
    }
    return false;
}
}  // namespace

void UiActions::Invoke(const Json* value) const {
    // A snapshot: an action may change the list (a window rewiring its buttons).
    const std::vector<UiCall> snapshot = calls;
    for (const UiCall& call : snapshot) {
        Object* target = call.target.Get();
        if (!target || target->IsDestroying()) continue;
        // The call's own argument wins over the control's value; with neither, args is null.
        const Json* args = call.argument ? call.argument.get() : value;
        if (!target->SendMessage(call.action, args))
            Log::Error("'{}' has no action '{}' for an interface call", target->Path(), call.action);
    }
}

void UiActions::Invoke(bool value) const {
    // j lives only until this function returns, so an action must not keep the pointer it is
    // given.
    const Json j = value;
    Invoke(&j);
}

void UiActions::Invoke(float value) const {
    const Json j = value;
    Invoke(&j);
}

void FieldCodec<UiCall>::Read(const Json& j, UiCall& v, LoadContext& c) {
    if (!j.is_object()) c.Fail("expected an object with \"target\" and \"action\"");
    for (const auto& [key, value] : j.items())
        if (key != "target" && key != "action" && key != "argument") {
            LoadContext::Scope s(c, key);
            c.Fail(fmt::format("unknown key '{}'", key));
        }
    const Json* target = json::Member(j, "target");
    const Json* action = json::Member(j, "action");
    // The dereferences below depend on Fail not returning when either member is absent.
    if (!target || !action) c.Fail("a call needs \"target\" and \"action\"");
    {
        LoadContext::Scope s(c, "action");
        FieldCodec<std::string>::Read(*action, v.action, c);
    }
    {
        LoadContext::Scope s(c, "target");
        FieldCodec<Ref<Object>>::Read(*target, v.target, c);
    }
    if (const Json* argument = json::Member(j, "argument")) v.argument = std::make_shared<Json>(*argument);
    if (c.Cloning()) return;
    // Checked once the target is found, so that a misspelt action fails at load and names its place.
    LoadContext::Scope s(c, "action");
    // The lambda holds v by reference, so v has to stay at its address until the deferred checks
    // run. A target that resolves to nothing is not reported here.
    c.Defer([&v](LoadContext& context) {
        Object* o = v.target.Get();
        if (o && !HasAction(*o, v.action))
            context.Fail(fmt::format("'{}' has no component with the action '{}'", o->Path(), v.action));
    });
}

void FieldCodec<UiCall>::Write(Json& j, const UiCall& v, const SaveContext& c) {
    j = Json::object();
    FieldCodec<Ref<Object>>::Write(j["target"], v.target, c);
    j["action"] = v.action;
    if (v.argument) j["argument"] = *v.argument;
}

}  // namespace engine
