/*
 * Implements the parts of a component that need its world: switching it on and off, and starting
 * or stopping routines and delayed calls. Enabling goes through Lifecycle, which runs the hooks,
 * while the routine methods pass the component to the world's scheduler as the owner. Nearly
 * everything here reaches the world through the owning object, so that pointer must be set first.
 */
#include "engine/scene/Component.h"

#include <cstdlib>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/scene/Lifecycle.h"
#include "engine/scene/World.h"

namespace engine {

World& Component::GetWorld() const { return _object->GetWorld(); }

std::string Component::TypeName() const {
    // A type registered only as another's base has an empty name, and falls through to the C++
    // one.
    if (_type && !_type->name.empty()) return _type->name;
    int status = 0;
    const char* mangled = typeid(*this).name();
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    // The demangler allocates its result with malloc, so it is freed here, after the copy into
    // name; freeing null does nothing.
    std::free(readable);
    return name;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // On an inactive object only the flag changes; activation reads it later and decides whether
    // OnEnable runs.
    if (_destroying || !_object->ActiveInHierarchy()) return;
    if (enabled)
        Lifecycle::EnableComponent(*this);
    else
        Lifecycle::DisableComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _awoken && !_destroying && _object->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    GetWorld().Routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() { GetWorld().Routines().StopAll(*this); }

bool Component::IsRunning(RoutineHandle handle) const { return GetWorld().Routines().IsRunning(handle); }

void Component::Invoke(std::string name, float delay, std::function<void()> fn, float repeat, bool real) {
    GetWorld().Routines().Invoke(*this, std::move(name), delay, std::move(fn), repeat, real);
}

void Component::CancelInvoke(std::string_view name) {
    // The overload without a name passes an empty string to the scheduler, so an empty name is
    // stopped here and cannot be taken for that request.
    if (!name.empty()) GetWorld().Routines().CancelInvoke(*this, name);
}

void Component::CancelInvoke() { GetWorld().Routines().CancelInvoke(*this, ""); }

bool Component::IsInvoking(std::string_view name) const { return GetWorld().Routines().IsInvoking(*this, name); }

}  // namespace engine
