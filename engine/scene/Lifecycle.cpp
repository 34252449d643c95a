/*
 * Runs the creation, enable, disable and destroy hooks of components and keeps the world's lists
 * in step with them. Activation and deactivation walk an object's components first and then its
 * children. Destruction runs the hooks over the whole subtree, then releases its handles, and last
 * moves the memory to the world's graveyard. Hooks may change the very objects being walked, so
 * state flags are set before a hook is called and checked again after it.
 */
#include "engine/scene/Lifecycle.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

void Lifecycle::Report(Component& c, std::string_view hook, const std::exception_ptr& e) {
    std::string what;
    // An exception_ptr does not expose what it holds, so it is rethrown to reach the message of a
    // standard exception; anything else gets a fixed text.
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        what = ex.what();
    } catch (...) {
        what = "unknown exception";
    }
    Log::Error("{} of {} on '{}' failed: {}", hook, c.TypeName(), c._object ? c._object->Path() : "?", what);
}

void Lifecycle::EnableComponent(Component& c) {
    Object& o = *c._object;
    if (c._destroying || !o._activeInHierarchy || o._released) return;
    // Comes before the check of the enabled flag, so a disabled component on an active object
    // still gets Awake. The flag is set first, so a nested call from inside the hook does not run
    // it again.
    if (!c._awoken) {
        c._awoken = true;
        Guard(c, "Awake", [&] { c.Awake(); });
    }
    // Awake may have disabled or destroyed the component or deactivated its object, so everything
    // is checked afresh. A component that is already enabled stops here too, which lets a repeated
    // activation pass over it.
    if (!c._enabled || c._enabledCalled || c._destroying || !o._activeInHierarchy) return;
    c._enabledCalled = true;
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c._enabledCalled) return;  // disabled from inside its own hook
    World& w = o.GetWorld();
    w.ListAdd(c);
    // Start is left for later: the component is queued by handle, not by pointer, as it may be
    // destroyed before its turn.
    if (!c._started) w._starting.push_back(c.GetHandle());
}

void Lifecycle::DisableComponent(Component& c) {
    // OnDisable runs only to match an earlier OnEnable. Clearing the flag before the hook keeps a
    // nested disable from running it twice.
    if (!c._enabledCalled) return;
    c._enabledCalled = false;
    c._object->GetWorld().ListRemove(c);
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Lifecycle::Activate(Object& object) {
    if (!object._activeInHierarchy || object._released) return;
    // Walk by index: hooks add, destroy and reparent things as they go.
    for (size_t i = 0; i < object._components.size(); ++i) {
        // A hook may have switched the object off, in which case the remaining components and
        // children must not be enabled.
        if (!object._activeInHierarchy) return;
        EnableComponent(*object._components[i]);
    }
    for (size_t i = 0; i < object._children.size(); ++i) {
        if (!object._activeInHierarchy) return;
        Object& child = *object._children[i];
        // A child switched off by itself stays inactive under an active parent, and its subtree is
        // left alone.
        if (child._activeInHierarchy) Activate(child);
    }
}

void Lifecycle::Deactivate(Object& object) {
    if (object._released) return;
    RoutineScheduler& routines = object.GetWorld().Routines();
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        DisableComponent(c);
        // Called even for a component that was not enabled, as DisableComponent returns early for
        // those. Delayed calls are not cancelled by name here, as they are on destruction.
        routines.StopAll(c);
    }
    for (size_t i = 0; i < object._children.size(); ++i) Deactivate(*object._children[i]);
}

void Lifecycle::RunHooksForDestroy(Object& object) {
    object._destroying = true;
    RoutineScheduler& routines = object.GetWorld().Routines();
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._destroying) continue;
        // Set before any hook, so that nothing can enable the component again and a nested destroy
        // skips its hooks.
        c._destroying = true;
        DisableComponent(c);
        routines.StopAll(c);
        routines.CancelInvoke(c, "");
        // OnDestroy pairs with Awake: a component whose object was never active gets neither.
        if (c._awoken) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    for (size_t i = 0; i < object._children.size(); ++i) RunHooksForDestroy(*object._children[i]);
}

// Marks the whole subtree as gone and gives up its handles, without running hooks or freeing
// memory.
void Lifecycle::Release(Object& object) {
    object._released = true;
    object._destroying = true;
    for (auto& c : object._components) {
        c->_destroying = true;
        c->ReleaseHandle();
    }
    for (auto& child : object._children) Release(*child);
    object.ReleaseHandle();
}

namespace {
// Takes an object out of its parent or scene, handing its memory to the world.
std::unique_ptr<Object> Detach(Object& object, std::vector<std::unique_ptr<Object>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<Object> owned = std::move(*it);
    list.erase(it);
    return owned;
}
}  // namespace

void Lifecycle::DestroyNow(Object& object) {
    if (object._released) return;
    RunHooksForDestroy(object);
    // The nested call has already detached the object and corrected the ancestors' counts, so
    // going on would do both twice.
    if (object._released) return;  // a hook destroyed it at once
    World& world = object.GetWorld();
    // Read after the hooks, which may have added or removed listening components. The count covers
    // the whole subtree: if it is 3, each ancestor loses 3.
    int listeners = object._transformListeners;
    for (Object* p = object._parent; p; p = p->_parent) p->_transformListeners -= listeners;
    Release(object);
    auto owned = Detach(object, object._parent ? object._parent->_children : object._scene->_roots);
    // The world takes over the memory instead of freeing it here, so code still running on the
    // object can return through it.
    if (owned) world._graveyardObjects.push_back(std::move(owned));
}

void Lifecycle::DestroyNow(Component& c) {
    if (!c._object || c._object->_released) return;
    Object& o = *c._object;
    // If destruction has already begun, the hooks are not run again and only the removal below is
    // left.
    bool alreadyDestroying = c._destroying;
    c._destroying = true;
    if (!alreadyDestroying) {
        DisableComponent(c);
        o.GetWorld().Routines().StopAll(c);
        o.GetWorld().Routines().CancelInvoke(c, "");
        if (c._awoken) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    if (o._released) return;
    if (c._hooks & hooks::TransformChanged) {
        --o._ownListeners;
        // Starts at the object itself, which stays alive, unlike the destruction of an object,
        // where the counting starts at the parent.
        for (Object* p = &o; p; p = p->_parent) --p->_transformListeners;
    }
    c.ReleaseHandle();
    auto it = std::find_if(o._components.begin(), o._components.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != o._components.end()) {
        o.GetWorld()._graveyardComponents.push_back(std::move(*it));
        o._components.erase(it);
        // Another component may share a bit with the one removed, so the mask is rebuilt from
        // those that are left.
        o._componentHooks = 0;
        for (const auto& left : o._components) o._componentHooks |= left->_hooks;
    }
}

// Removes an object as DestroyNow does, but runs no OnDisable or OnDestroy and does not touch
// routines, delayed calls or per-frame lists.
void Lifecycle::Discard(Object& object) {
    World& world = object.GetWorld();
    int listeners = object._transformListeners;
    for (Object* p = object._parent; p; p = p->_parent) p->_transformListeners -= listeners;
    Release(object);
    auto owned = Detach(object, object._parent ? object._parent->_children : object._scene->_roots);
    if (owned) world._graveyardObjects.push_back(std::move(owned));
}

}  // namespace engine
