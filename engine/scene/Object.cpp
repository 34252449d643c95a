/*
 * Keeps a tree of objects in which a parent owns its children and a scene owns its roots. A
 * transform write raises one counter, marks the poses below it stale and tells listeners; the
 * world pose is worked out only when read, by WorkOutWorld, which asks the parent first. Listener
 * counts kept along the parent chain tell that marking walk which stale branches it must still
 * visit. Changes of parent or active state settle the flags of the whole subtree before Lifecycle
 * runs its enable or disable hooks.
 */
#include "engine/scene/Object.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

// Notes the scene but joins no list: the object is not yet among the scene's roots or a parent's
// children.
Object::Object(engine::Scene& scene, std::string name) : _name(std::move(name)), _scene(&scene) {}

// Members go in reverse order of declaration, so the components are freed before the children. No
// hooks are called from here.
Object::~Object() = default;

World& Object::GetWorld() const { return _scene->GetWorld(); }

detail::ComponentCasts& Object::Casts() const { return _scene->GetWorld().Casts(); }

// Built from the object upwards, each parent's name put in front: "Hand", then "Arm/Hand", then
// "Body/Arm/Hand".
std::string Object::Path() const {
    std::string path = _name;
    for (const Object* p = _parent; p; p = p->_parent) path.insert(0, p->_name + "/");
    return path;
}

void Object::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer {} of '{}' refused: layers are 0 to 31", layer, Path());
        return;
    }
    _layer = layer;
}

// ---- Active flags ----

void Object::UpdateActiveInHierarchy() {
    bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    // Children depend on this result alone, so an unchanged one ends the walk. A child switched
    // off by itself stays off when its parent comes on, and nothing under it is visited.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    for (auto& child : _children) child->UpdateActiveInHierarchy();
}

void Object::SetActive(bool active) {
    if (_activeSelf == active) return;
    // The own flag can change without any effect: under an inactive parent both values of
    // _activeInHierarchy are false and no hooks run. A released object still takes the flags, but
    // gets no hooks.
    bool was = _activeInHierarchy;
    _activeSelf = active;
    UpdateActiveInHierarchy();
    if (_activeInHierarchy == was || _released) return;
    if (_activeInHierarchy)
        Lifecycle::Activate(*this);
    else
        Lifecycle::Deactivate(*this);
}

// ---- Transform ----

void Object::TransformDirty(bool tellOwn) {
    // One counter per write, whatever the size of the subtree; objects below see it because
    // TransformVersion sums the chain.
    ++_transformVersion;
    MarkStale(tellOwn);
}

void Object::MarkStale(bool tellOwn) {
    // Set before anyone is told, so that a listener reading the pose gets the new one.
    _worldDirty = true;
    // Working out a world pose works out its parents' first, so below a stale object everything is stale already: a
    // stale subtree that nobody listens to has nothing left to mark, and a skeleton written bone by bone from its
    // root down is not walked again for each bone. Nor are the children of a body moved each step, whose meshes
    // nobody reads between its moves: _staleBelow tells it without a visit to each. It is set before the walk, so
    // that a pose worked out by a listener during the walk or after it clears it again.
    if (!_staleBelow || _transformListeners > _ownListeners) {
        _staleBelow = true;
        // Children are always told in full: a false tellOwn silences only the object that was
        // moved. Their listeners hear of the change before this object's own do.
        for (auto& child : _children)
            if (!child->_worldDirty || child->_transformListeners > 0) child->MarkStale(true);
    }
    if (tellOwn && _ownListeners > 0) {
        // By index, with the size read again each time, because a hook may add components and make
        // the vector move its storage. The component itself stays where it is on the heap.
        for (size_t i = 0; i < _components.size(); ++i) {
            Component& c = *_components[i];
            if ((c._hooks & hooks::TransformChanged) && !c._destroying)
                Lifecycle::Guard(c, "OnTransformChanged", [&] { c.OnTransformChanged(); });
        }
    }
}

namespace {
bool Finite(Vec3 v, const Object& o, const char* what) {
    if (math::IsFinite(v)) return true;
    Log::Error("Non-finite {} for '{}' refused", what, o.Path());
    return false;
}
bool Finite(Quat q, const Object& o) {
    // The squared length must exceed 1e-12, a length of about 0.000001. A zero quaternion is
    // finite but would normalize to NaN.
    if (math::IsFinite(q) && glm::dot(q, q) > 1e-12f) return true;
    Log::Error("Invalid rotation for '{}' refused", o.Path());
    return false;
}
}  // namespace

// Writing the pose an object already has changes nothing, so it tells nobody: standing things are re-placed each
// frame by code that does not know they stand, and every listener would redo its work.
void Object::SetLocalPosition(Vec3 p) {
    if (!Finite(p, *this, "position") || p == _localPosition) return;
    _localPosition = p;
    TransformDirty();
}

void Object::SetLocalRotation(Quat r) {
    if (!Finite(r, *this)) return;
    // Compared after normalizing, so writing (2, 0, 0, 0) over (1, 0, 0, 0) counts as no change.
    const Quat q = glm::normalize(r);
    if (q == _localRotation) return;
    _localRotation = q;
    TransformDirty();
}

void Object::SetLocalScale(Vec3 s) {
    if (!Finite(s, *this, "scale") || s == _localScale) return;
    _localScale = s;
    TransformDirty();
}

void Object::SetLocalPositionAndRotation(Vec3 p, Quat r) { SetLocalPose(p, r, true); }

void Object::SetLocalPose(Vec3 p, Quat r, bool tellOwn) {
    // Both halves are checked before either is stored, so a bad rotation does not leave a
    // half-written pose. One call to TransformDirty then tells listeners once, not once for each
    // half.
    if (!Finite(p, *this, "position") || !Finite(r, *this)) return;
    const Quat q = glm::normalize(r);
    if (p == _localPosition && q == _localRotation) return;
    _localPosition = p;
    _localRotation = q;
    TransformDirty(tellOwn);
}

void Object::WorkOutWorld() const {
    Mat4 local = math::TRS(_localPosition, _localRotation, _localScale);
    // LocalToWorld of the parent works out any stale ancestors first, so the recursion ends at the
    // root or at the first pose still known.
    _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
    // Rotations are multiplied on their own rather than read back from the matrix, which also
    // carries scale.
    _worldRotation = _parent ? _parent->Rotation() * _localRotation : _localRotation;
    _worldDirty = false;
    _inverseDirty = true;
    // This child is fresh now, so the next write to the parent has to visit its children again.
    // Higher ancestors need no clearing here: the parent cleared its own parent's flag when its
    // pose was worked out.
    if (_parent) _parent->_staleBelow = false;
}

Mat4 Object::WorldToLocal() const {
    // Must come before the test below, since working out the world pose is what sets
    // _inverseDirty.
    const Mat4& world = LocalToWorld();
    if (_inverseDirty) {
        _worldToLocal = glm::inverse(world);
        _inverseDirty = false;
    }
    return _worldToLocal;
}

Vec3 Object::LossyScale() const {
    Vec3 s = _localScale;
    // Multiplied axis by axis with rotations left out: a scale of (3, 1, 1) under a parent of (2,
    // 1, 1) gives (6, 1, 1).
    for (const Object* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}

void Object::SetPosition(Vec3 p) {
    if (!Finite(p, *this, "position")) return;
    // SetLocalPosition checks the result again, which matters when a parent scaled to zero has no
    // usable inverse.
    SetLocalPosition(_parent ? Vec3(_parent->WorldToLocal() * Vec4(p, 1)) : p);
}

void Object::SetRotation(Quat r) {
    if (!Finite(r, *this)) return;
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * r : r);
}

void Object::SetPositionAndRotation(Vec3 p, Quat r) { SetWorldPose(p, r, true); }

void Object::MoveWithBody(Vec3 p, Quat r) { SetWorldPose(p, r, false); }

void Object::SetWorldPose(Vec3 p, Quat r, bool tellOwn) {
    if (!Finite(p, *this, "position") || !Finite(r, *this)) return;
    // Inverse parent rotation times world rotation gives the local one, since WorkOutWorld
    // multiplies parent by local.
    if (_parent)
        SetLocalPose(Vec3(_parent->WorldToLocal() * Vec4(p, 1)), glm::inverse(_parent->Rotation()) * r, tellOwn);
    else
        SetLocalPose(p, r, tellOwn);
}

Vec3 Object::TransformPoint(Vec3 p) const { return Vec3(LocalToWorld() * Vec4(p, 1)); }
Vec3 Object::TransformVector(Vec3 v) const { return Vec3(LocalToWorld() * Vec4(v, 0)); }
Vec3 Object::InverseTransformPoint(Vec3 p) const { return Vec3(WorldToLocal() * Vec4(p, 1)); }
Vec3 Object::InverseTransformVector(Vec3 v) const { return Vec3(WorldToLocal() * Vec4(v, 0)); }

void Object::Translate(Vec3 delta, Space space) {
    // Self turns the delta by the world rotation but does not scale it: a step of 1 stays one
    // world unit under a parent scaled by 2.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Object::Rotate(Vec3 euler, Space space) {
    // The side of the product picks the axes: on the right it turns about the object's own, on the
    // left about the world's.
    Quat q = math::Euler(euler);
    if (space == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Object::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = math::AngleAxis(degrees, axis);
    // The offset from the point is turned and added back. At (3, 0, 0), half a turn about Y around
    // (1, 0, 0) turns the offset (2, 0, 0) into (-2, 0, 0) and ends at (-1, 0, 0).
    SetPositionAndRotation(point + q * (Position() - point), q * Rotation());
}

void Object::LookAt(Vec3 target, Vec3 up) { SetRotation(math::LookRotation(target - Position(), up)); }

uint64_t Object::TransformVersion() const {
    uint64_t version = 0;
    // With 3 writes here and 5 on the parent this is 8, and another write to either makes it 9.
    // Readers compare it with the number they kept.
    for (const Object* o = this; o; o = o->_parent) version += o->_transformVersion;
    return version;
}

// ---- Hierarchy ----

void Object::SetParent(Object* parent, bool keepWorldPose) {
    if (parent == _parent) return;
    // IsChildOf does not count the object itself, hence the separate test. Either case would close
    // a loop, and the walks up the parents would never end.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("'{}' cannot become a child of its own descendant '{}'", Path(), parent->Path());
        return;
    }
    // Read while the old parent is still in place, as these all go through _parent.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    // Kept for the end, where the own counter is adjusted to make the sum one higher. From 10,
    // under parents that sum to 20, the own counter wraps below zero and the total comes out as
    // 11.
    const uint64_t version = TransformVersion();

    auto& from = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // Ownership is taken out first; erasing the entry while it still held the object would delete
    // it.
    std::unique_ptr<Object> self = std::move(*it);
    from.erase(it);

    int listeners = _transformListeners;
    // The count covers the whole moved subtree, so it leaves each old ancestor before _parent
    // changes and joins each new one after.
    for (Object* p = _parent; p; p = p->_parent) p->_transformListeners -= listeners;
    _parent = parent;
    if (parent) {
        _scene = parent->_scene;
        // The new parent may have _staleBelow set, which holds for the newcomer only once
        // TransformDirty below has marked it stale.
        parent->_children.push_back(std::move(self));
        for (Object* p = parent; p; p = p->_parent) p->_transformListeners += listeners;
    } else {
        _scene->_roots.push_back(std::move(self));
    }
    // Children follow their parent's scene, a level deeper than it.
    struct Walk {
        static void Follow(Object& o, engine::Scene* s, int depth) {
            o._scene = s;
            o._depth = depth;
            for (auto& c : o._children) Follow(*c, s, depth + 1);
        }
    };
    Walk::Follow(*this, _scene, parent ? parent->_depth + 1 : 0);

    if (keepWorldPose) {
        Vec3 parentScale = parent ? parent->LossyScale() : Vec3{1};
        Vec3 s = worldScale;
        // World scale 6 under a parent of 2 gives local 3. An axis the parent scales to zero
        // cannot be divided and takes the world value as it is.
        for (int i = 0; i < 3; ++i) s[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
        _localScale = s;
        _worldDirty = true;
        const Vec3 p = parent ? Vec3(parent->WorldToLocal() * Vec4(worldPos, 1)) : worldPos;
        const Quat r = parent ? glm::inverse(parent->Rotation()) * worldRot : worldRot;
        if (Finite(p, *this, "position") && Finite(r, *this)) {
            _localPosition = p;
            _localRotation = glm::normalize(r);
        }
    }
    // A new parent is news to the listeners even when the local pose stays: colliders join another body.
    TransformDirty();
    // The new parents' writes add up to anything: one more than before, so that no reader takes it for unchanged.
    _transformVersion += version + 1 - TransformVersion();

    // Enable and disable hooks come last, when parent, scene, depth and pose are all in place for
    // them to read.
    bool was = _activeInHierarchy;
    UpdateActiveInHierarchy();
    if (was != _activeInHierarchy && !_released) {
        if (_activeInHierarchy)
            Lifecycle::Activate(*this);
        else
            Lifecycle::Deactivate(*this);
    }
}

Object& Object::Root() {
    Object* o = this;
    while (o->_parent) o = o->_parent;
    return *o;
}

Object& Object::Child(int index) const {
    if (index < 0 || index >= ChildCount()) throw std::out_of_range(fmt::format("'{}' has no child {}", Path(), index));
    return *_children[static_cast<size_t>(index)];
}

int Object::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _scene->_roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Object::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    int current = SiblingIndex();
    // Clamping lets SetAsLastSibling pass a huge index. The position counts the list without this
    // object: moving A to 2 in A, B, C, D gives B, C, A, D.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) return;
    std::unique_ptr<Object> self = std::move(list[static_cast<size_t>(current)]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(self));
}

Object* Object::Find(std::string_view path) const {
    const Object* o = this;
    size_t start = 0;
    // For "Arm/Hand" start goes 0, 4, 9 and stops past the length of 8. An empty path makes one
    // pass with an empty name and returns this object; ".." above a root gives null.
    while (o && start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view name = path.substr(start, end - start);
        const Object* next = nullptr;
        if (name.empty() || name == ".")
            next = o;
        else if (name == "..")
            next = o->_parent;
        else
            for (const auto& c : o->_children)
                if (c->_name == name && !c->_released) {
                    next = c.get();
                    break;
                }
        o = next;
        start = end + 1;
    }
    return const_cast<Object*>(o);
}

bool Object::IsChildOf(const Object& ancestor) const {
    for (const Object* p = _parent; p; p = p->_parent)
        if (p == &ancestor) return true;
    return false;
}

// ---- Components ----

void Object::AttachComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref._object = this;
    if (!ref._type) ref._type = Types::Global().Of<Component>();
    _components.push_back(std::move(c));
    // The hook mask must be set on the component before it gets here, since this line and the
    // listener counts read it.
    _componentHooks |= ref._hooks;
    if (ref._hooks & hooks::TransformChanged) {
        ++_ownListeners;
        for (Object* o = this; o; o = o->_parent) ++o->_transformListeners;
    }
    // While the world is building, the component is attached without being enabled here.
    if (_activeInHierarchy && !_released && GetWorld().BuildDepth() == 0) Lifecycle::EnableComponent(ref);
}

Component& Object::AddComponent(const TypeInfo& type) {
    if (!type.create) throw std::invalid_argument(fmt::format("{} is not a component that can be made", type.name));
    std::unique_ptr<Component> c = type.create();
    // Set before attaching, which would otherwise fall back to the plain Component type.
    c->_type = &type;
    Component& ref = *c;
    AttachComponent(std::move(c));
    return ref;
}

Component& Object::ComponentAt(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw std::out_of_range(fmt::format("'{}' has no component {}", Path(), index));
    // Counts components already being destroyed too, unlike GetComponent, which passes over them.
    return *_components[static_cast<size_t>(index)];
}

Component* Object::GetComponent(const TypeInfo& type) const {
    for (const auto& c : _components)
        if (!c->_destroying && c->_type && c->_type->IsA(type)) return c.get();
    return nullptr;
}

bool Object::SendMessage(std::string_view action, const Json* args) {
    bool any = false;
    for (size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (c._destroying || !c._type) continue;
        const ActionInfo* a = c._type->FindAction(action);
        if (!a) continue;
        // Set before the call, so an action that throws still counts as found; Guard logs the
        // failure and the loop goes on.
        any = true;
        LoadContext context{"message " + std::string(action), this};
        static const Json none;
        Lifecycle::Guard(c, action, [&] { a->call(c._type->fromComponent(&c), args ? *args : none, context); });
    }
    return any;
}

bool Object::BroadcastMessage(std::string_view action, const Json* args) {
    bool any = SendMessage(action, args);
    // The child's call stands left of the ||, so children after the first that answered still get
    // the message.
    for (size_t i = 0; i < _children.size(); ++i) any = _children[i]->BroadcastMessage(action, args) || any;
    return any;
}

// ---- Reference paths (declared with the load context) ----

Object* LoadContext::ResolvePath(std::string_view path) const {
    // "@" is the current object, "@Arm/Hand" a path from it, "@/" the root and "@/Arm" a path from
    // the root. Text without the "@" gives null.
    if (path.empty() || path[0] != '@') return nullptr;
    path.remove_prefix(1);
    if (path.empty()) return _current;
    if (path[0] == '/') {
        path.remove_prefix(1);
        return _root ? (path.empty() ? _root : _root->Find(path)) : nullptr;
    }
    return _current ? _current->Find(path) : nullptr;
}

Resources* LoadContext::Assets() const {
    if (_assets) return _assets;
    // Without assets of its own, the context borrows those of the world its current object, or
    // else its root, lives in; with neither it gives null.
    Object* from = _current ? _current : _root;
    return from ? &from->GetWorld().Resources() : nullptr;
}

}  // namespace engine
