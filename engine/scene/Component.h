#pragma once
// Component: behaviour attached to a scene object. The engine calls its hooks; only components that
// override a per-frame hook are visited for it, so an idle component costs nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/scene/Routine.h"

namespace engine {

class Object;
class World;
class Scene;
class Collider;
struct Collision;

namespace hooks {
enum : uint32_t {
    Update = 1u << 0,
    LateUpdate = 1u << 1,
    FixedUpdate = 1u << 2,
    TransformChanged = 1u << 3,
    // Any of the contact and trigger hooks: only such components hear about contacts.
    Contacts = 1u << 4,
};
}

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;

    engine::Object& GetObject() const { return *_object; }
    engine::World& GetWorld() const;
    const TypeInfo* Type() const { return _type; }
    // The registered type name, or the C++ one for a type that was never registered.
    std::string TypeName() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and created.
    bool IsActiveAndEnabled() const;
    bool Awoken() const { return _awoken; }

    template <class T>
    T* GetComponent() const;

    // ---- Routines, delayed calls ----
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    // Calls fn after delay seconds of game time (real time when real is set), once or every repeat seconds.
    void Invoke(std::string name, float delay, std::function<void()> fn, float repeat = -1, bool real = false);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // ---- Hooks ----
    // Creation: once, when the object is first active, after the whole scene or template is built.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // First frame: before the component's first per-frame hook.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    // Only a component that had its creation hook gets this.
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // The object's or an ancestor's transform was written.
    virtual void OnTransformChanged() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    uint32_t HookMask() const { return _hooks; }

private:
    template <class T>
    friend T* As(Component* component);
    friend class engine::Object;
    friend class engine::World;
    friend class Lifecycle;
    friend class TemplateLibrary;
    friend class Types;
    friend class RoutineScheduler;
    engine::Object* _object = nullptr;
    const TypeInfo* _type = nullptr;
    uint32_t _hooks = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
    bool _destroying = false;
    int32_t _listSlots[3] = {-1, -1, -1};  // positions in the world's per-frame lists
    int _routineCount = 0;                 // started routines not yet ended, so stopping can skip a scan
};

// Which per-frame hooks T overrides, found at compile time.
template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= hooks::Update;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= hooks::LateUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= hooks::FixedUpdate;
    if (!std::is_same_v<decltype(&T::OnTransformChanged), void (Component::*)()>) m |= hooks::TransformChanged;
    using ContactHook = void (Component::*)(const Collision&);
    using TriggerHook = void (Component::*)(Collider&);
    if (!std::is_same_v<decltype(&T::OnCollisionEnter), ContactHook> ||
        !std::is_same_v<decltype(&T::OnCollisionStay), ContactHook> ||
        !std::is_same_v<decltype(&T::OnCollisionExit), ContactHook> ||
        !std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook> ||
        !std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook> ||
        !std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>)
        m |= hooks::Contacts;
    return m;
}

template <class T, class Base>
TypeInfo& Types::RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    if (auto it = _byType.find(typeid(T)); it != _byType.end()) {
        // Registered first as another's base, without a name: give it one now.
        if (it->second->name.empty() && !name.empty()) Name(*it->second, std::move(name));
        return *it->second;
    }
    const TypeInfo* base = nullptr;
    if constexpr (!std::is_same_v<Base, Component>) {
        base = Of<Base>();
        if (!base) base = &RegisterComponent<Base>(std::string());
    }
    TypeInfo& info = Add(std::move(name), typeid(T), base);
    if constexpr (!std::is_same_v<Base, Component>) detail::InheritFrom<T, Base>(info, *base);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] {
            std::unique_ptr<Component> c = std::make_unique<T>();
            c->_hooks = HookMaskOf<T>();
            return c;
        };
    info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
    if constexpr (Describable<T>) {
        Fields<T> f(info);
        T::Describe(f);
    }
    return info;
}

}  // namespace engine

#include "engine/scene/Object.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
}  // namespace engine
