#pragma once
// Object: a scene object with a name, tag, layer, active flags, a transform in a hierarchy, and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Json.h"
#include "engine/math/Math.h"
#include "engine/scene/ComponentCasts.h"

namespace engine {

class Component;
class Scene;
class World;
class TypeInfo;

enum class Space { Self, World };

class alignas(64) Object final : public Tracked {
public:
    ~Object() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    // Physics layer, 0 to 31.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // Destroy has been asked for; the object still answers until the end of the frame.
    bool IsDestroying() const { return _destroying; }

    engine::Scene& GetScene() const { return *_scene; }
    engine::World& GetWorld() const;
    // Slash-separated names from the root, for messages.
    std::string Path() const;

    // ---- Transform ----
    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    Vec3 LocalEulerAngles() const { return math::EulerAngles(_localRotation); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(math::Euler(e)); }
    void SetLocalPositionAndRotation(Vec3 p, Quat r);

    // Inline while the world pose is known: they are read many thousand times a frame.
    Vec3 Position() const { return _parent ? Vec3(LocalToWorld()[3]) : _localPosition; }
    Quat Rotation() const {
        if (!_parent) return _localRotation;
        LocalToWorld();
        return _worldRotation;
    }
    Vec3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    // The world scale, as well as a matrix can say it.
    Vec3 LossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat r);
    void SetEulerAngles(Vec3 e) { SetRotation(math::Euler(e)); }
    void SetPositionAndRotation(Vec3 p, Quat r);
    // Takes the pose its simulated body reached. Its own components (that body and the colliders on it) already
    // stand there, so only the objects below it are told; a component that must hear of every move of its own
    // object does not belong beside a simulated body.
    void MoveWithBody(Vec3 p, Quat r);

    Vec3 Forward() const { return Rotation() * math::Forward; }
    Vec3 Right() const { return Rotation() * math::Right; }
    Vec3 Up() const { return Rotation() * math::Up; }
    void SetForward(Vec3 forward) { SetRotation(math::LookRotation(forward, math::Up)); }

    const Mat4& LocalToWorld() const {
        if (_worldDirty) WorkOutWorld();
        return _localToWorld;
    }
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
    Vec3 TransformVector(Vec3 v) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(Rotation()) * d; }
    Vec3 InverseTransformVector(Vec3 v) const;

    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 target, Vec3 up = math::Up);

    // ---- Hierarchy ----
    Object* Parent() const { return _parent; }
    // How many parents it has: 0 for a root.
    int Depth() const { return _depth; }
    // Reparenting keeps the world pose unless told otherwise. A null parent makes a root of the same scene.
    void SetParent(Object* parent, bool keepWorldPose = true);
    Object& Root();
    int ChildCount() const { return static_cast<int>(_children.size()); }
    // Throws std::out_of_range for a bad index.
    Object& Child(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A child by slash-separated path of names ("Arm/Hand"), inactive ones too; null when none.
    Object* Find(std::string_view path) const;
    bool IsChildOf(const Object& ancestor) const;

    // ---- Components ----
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // Adds a registered component type by description; throws for a type that cannot be made.
    Component& AddComponent(const TypeInfo& type);
    int ComponentCount() const { return static_cast<int>(_components.size()); }
    Component& ComponentAt(int index) const;

    // Lookups match bases and interfaces too.
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInParent(std::vector<T*>& out, bool includeInactive = false) const;
    Component* GetComponent(const TypeInfo& type) const;

    // Calls the action of that name on every component whose type describes it; false when none did.
    bool SendMessage(std::string_view action, const Json* args = nullptr);
    bool BroadcastMessage(std::string_view action, const Json* args = nullptr);

    // Bumped on every write to this object's or an ancestor's transform.
    uint64_t TransformVersion() const;
    // The hooks its components ask for between them (see hooks::), kept as components come and go.
    uint32_t ComponentHooks() const { return _componentHooks; }

private:
    template <class T>
    friend T* As(Component* component);
    detail::ComponentCasts& Casts() const;
    friend class World;
    friend class Scene;
    friend class Lifecycle;
    friend class TemplateLibrary;
    friend class Component;
    Object(engine::Scene& scene, std::string name);

    // Marks this subtree's world poses stale and tells the listeners, this object's own ones only if `tellOwn`.
    void TransformDirty(bool tellOwn = true);
    void MarkStale(bool tellOwn);
    void WorkOutWorld() const;
    void SetWorldPose(Vec3 p, Quat r, bool tellOwn);
    void SetLocalPose(Vec3 p, Quat r, bool tellOwn);
    void UpdateActiveInHierarchy();
    void AttachComponent(std::unique_ptr<Component> c);

    // What marking a subtree changed walks comes first, with the pose next to it: a crowd of limbs moves each step,
    // and an object's transform work then reads one or two cache lines rather than four or five.
    Object* _parent = nullptr;
    std::vector<std::unique_ptr<Object>> _children;
    int _transformListeners = 0;  // components in this subtree that want OnTransformChanged
    int _ownListeners = 0;        // those of them on this object itself
    mutable bool _worldDirty = true;
    mutable bool _inverseDirty = true;
    // Every object below is stale: marking this one again need not visit them, unless one of them listens. A
    // child's pose worked out clears it.
    bool _staleBelow = true;
    // Writes to this object's own transform; its version adds its parents', so that a write marks no counter below.
    uint64_t _transformVersion = 0;

    Vec3 _localPosition{0};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1};
    // World pose, worked out when first asked after a change; the inverse only when asked for.
    mutable Quat _worldRotation{1, 0, 0, 0};
    mutable Mat4 _localToWorld{1};
    mutable Mat4 _worldToLocal{1};

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    bool _released = false;
    engine::Scene* _scene;
    int _depth = 0;
    std::vector<std::unique_ptr<Component>> _components;
    uint32_t _componentHooks = 0;
};

}  // namespace engine

#include "engine/scene/Component.h"

namespace engine {

template <class T, class... Args>
T& Object::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    static_cast<Component&>(ref)._hooks = HookMaskOf<T>();
    static_cast<Component&>(ref)._type = Types::Global().Of<T>();
    AttachComponent(std::move(c));
    return ref;
}

namespace detail {
// The component as a T, or null, from what the world has worked out for the two kinds (see ComponentCasts): a body's
// search up a character's bones asks each of their components, and a type compared with another by its type
// information compares their names whenever they differ.
template <class T>
T* ComponentAs(Component* c, ComponentCasts& casts) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        return casts.As<T>(c);
    }
}
}  // namespace detail

// The component as a T (another kind of component or an interface), or null, as a cast answers it (null for none),
// from what the world has worked out for the two kinds: for code that holds an entity and asks whether it is a car or
// a player.
template <class T>
T* As(Component* component) {
    if (!component) return nullptr;
    Object* object = component->_object;
    return object ? detail::ComponentAs<T>(component, object->Casts()) : dynamic_cast<T*>(component);
}

template <class T>
T* Object::GetComponent() const {
    if (_components.empty()) return nullptr;
    detail::ComponentCasts& casts = Casts();
    for (const auto& c : _components)
        if (!c->_destroying)
            if (auto* t = detail::ComponentAs<T>(c.get(), casts)) return t;
    return nullptr;
}

template <class T>
void Object::GetComponents(std::vector<T*>& out) const {
    if (_components.empty()) return;
    detail::ComponentCasts& casts = Casts();
    for (const auto& c : _components)
        if (!c->_destroying)
            if (auto* t = detail::ComponentAs<T>(c.get(), casts)) out.push_back(t);
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : _children)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void Object::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents<T>(out);
    for (const auto& child : _children) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Object::GetComponentInParent(bool includeInactive) const {
    for (const Object* o = this; o; o = o->_parent) {
        if (!includeInactive && !o->_activeInHierarchy) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
void Object::GetComponentsInParent(std::vector<T*>& out, bool includeInactive) const {
    for (const Object* o = this; o; o = o->_parent)
        if (includeInactive || o->_activeInHierarchy) o->GetComponents<T>(out);
}

template <class T>
void FieldCodec<Ref<T>>::Read(const Json& j, Ref<T>& v, LoadContext& c) {
    detail::ReadReference(
        j, c, [&v](Handle h) { v = Ref<T>::FromHandle(h); },
        [&v](Object* o) {
            if constexpr (std::is_same_v<T, Object>) {
                v = Ref<T>(o);
                return true;
            } else {
                T* t = o->GetComponent<T>();
                v = Ref<T>(t);
                return t != nullptr;
            }
        },
        engine::TypeName<T>());
}

}  // namespace engine
