#pragma once
// Calls wired in data: a list of (target object, action name, argument) that a control runs when it fires,
// such as a button's click: {"target": "@/Windows/Pause", "action": "ClickClose"}.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Types.h"

namespace engine {

class Object;

struct UiCall {
    Ref<Object> target;
    std::string action;
    // Passed to the action; when absent, the control's own value (a toggle's state, a slider's value) is.
    std::shared_ptr<Json> argument;
};

struct UiActions {
    std::vector<UiCall> calls;
    bool Empty() const { return calls.empty(); }
    // Calls every action on every component of its target that has it; a target that is gone is skipped.
    void Invoke(const Json* value = nullptr) const;
    void Invoke(bool value) const;
    void Invoke(float value) const;
};

template <>
struct FieldCodec<UiCall> {
    static void Read(const Json& j, UiCall& v, LoadContext& c);
    static void Write(Json& j, const UiCall& v, const SaveContext& c);
};

template <>
struct FieldCodec<UiActions> {
    static void Read(const Json& j, UiActions& v, LoadContext& c) {
        FieldCodec<std::vector<UiCall>>::Read(j, v.calls, c);
    }
    static void Write(Json& j, const UiActions& v, const SaveContext& c) {
        FieldCodec<std::vector<UiCall>>::Write(j, v.calls, c);
    }
};

}  // namespace engine
