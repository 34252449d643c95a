// The collider base: which body it lies on, where on it, and keeping that true as objects move.

#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {

void PhysicsMaterial::Describe(Fields<PhysicsMaterial>& fields) {
    fields.Add("friction", &PhysicsMaterial::friction);
    fields.Add("bounciness", &PhysicsMaterial::bounce);
    fields.Add("frictionCombine", &PhysicsMaterial::frictionCombine);
    fields.Add("bounceCombine", &PhysicsMaterial::bounceCombine);
}

void Collider::Describe(Fields<Collider>& fields) {
    fields.Add("isTrigger", &Collider::_isTrigger);
    fields.Add("center", &Collider::_center);
    fields.Add("material", &Collider::_material);
}

PhysicsSystem* Collider::System() const {
    // Systems live as long as their world, so the one found first stays right.
    if (!_system) _system = &PhysicsSystem::Of(GetWorld());
    return _system;
}

namespace {

// The nearest rigid body on the object or above it that simulates, or is about to. The body a collider already
// joined stands for its object's search: that object is often the busiest of a character, and asking its every
// component again at each move of the collider costs more than the rest of the move.
Rigidbody* NearestBody(const Object& from, Rigidbody* joined = nullptr) {
    for (const Object* o = &from; o; o = o->Parent()) {
        Rigidbody* rb = joined && &joined->GetObject() == o ? joined : o->GetComponent<Rigidbody>();
        if (rb && rb->Enabled() && o->ActiveInHierarchy() && !o->IsDestroying()) return rb;
    }
    return nullptr;
}

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// A shape of the collider's object placed on a body whose scale differs by relative.
ShapeDesc ScaleShape(ShapeDesc shape, Vec3 relative) {
    switch (shape.kind) {
        case ShapeKind::Box:
            shape.halfExtents *= glm::abs(relative);
            break;
        case ShapeKind::Sphere:
            shape.radius *= std::max(MaxAbs(relative.x, relative.y), std::abs(relative.z));
            break;
        case ShapeKind::Capsule: {
            const int a = std::clamp(shape.axis, 0, 2);
            shape.height *= std::abs(relative[a]);
            shape.radius *= MaxAbs(relative[(a + 1) % 3], relative[(a + 2) % 3]);
            break;
        }
        case ShapeKind::ConvexHull:
            for (Vec3& p : shape.points) p *= relative;
            break;
        case ShapeKind::TriangleMesh:
            break;
    }
    return shape;
}

Vec3 SafeDivide(Vec3 a, Vec3 b) {
    constexpr float Tiny = 1e-4f;
    for (int i = 0; i < 3; ++i)
        if (std::abs(b[i]) < Tiny) b[i] = b[i] < 0 ? -Tiny : Tiny;
    return a / b;
}

}  // namespace

Rigidbody* Collider::AttachedRigidbody() const { return static_cast<Rigidbody*>(Tracked::Resolve(_attached)); }

BodyId Collider::Body() const {
    if (!_id) return {};
    return System()->Simulation().ColliderBody(_id);
}

void Collider::Awake() { LoadMaterial(); }

void Collider::LoadMaterial() {
    if (_materialLoaded) return;
    _materialLoaded = true;
    if (_material.empty()) return;
    if (auto record = GetWorld().Resources().LoadRecord<PhysicsMaterial>(_material)) {
        _materialValues = *record;
    } else {
        Log::Error("physics: '{}' names the physics material '{}', which cannot be read", GetObject().Path(),
                   _material);
    }
}

void Collider::OnEnable() { Create(); }
void Collider::OnDisable() { Remove(); }
void Collider::OnDestroy() {
    if (auto* sys = GetWorld().GetSystem<PhysicsSystem>()) sys->ColliderGone(*this);
    Remove();
}

void Collider::Rebuild() {
    Remove();
    if (GetObject().IsDestroying()) return;
    if (IsActiveAndEnabled() || (Enabled() && GetObject().ActiveInHierarchy() && Awoken())) Create();
}

Collider::Placement Collider::PlaceOn(const Rigidbody* body) const {
    const Object& self = GetObject();
    if (!body || &body->GetObject() == &self) return {{_center, Quat{1, 0, 0, 0}}, Shape(), self.LossyScale()};
    const Object& owner = body->GetObject();
    const Quat inverse = glm::inverse(owner.Rotation());
    const Vec3 ownerScale = owner.LossyScale();
    Placement p;
    p.local.position = SafeDivide(inverse * (self.TransformPoint(_center) - owner.Position()), ownerScale);
    p.local.rotation = inverse * self.Rotation();
    p.scale = SafeDivide(self.LossyScale(), ownerScale);
    p.shape = ScaleShape(Shape(), p.scale);
    return p;
}

void Collider::Create() {
    if (_id || !HasShape()) return;
    LoadMaterial();
    PhysicsSystem& sys = *System();
    PhysicsWorld& w = sys.Simulation();
    Object& self = GetObject();
    Rigidbody* rb = JoinsRigidbody() ? NearestBody(self) : nullptr;
    ColliderDesc desc;
    desc.material = _materialValues;
    desc.trigger = _isTrigger;
    desc.key = PhysicsSystem::KeyOf(*this);
    BodyId body;
    if (rb) {
        body = rb->Id();
        _attached = rb->GetHandle();
    } else {
        BodyDesc d;
        d.kind = OwnBodyKind();
        d.pose = {self.Position(), self.Rotation()};
        d.scale = self.LossyScale();
        d.layer = self.Layer();
        d.key = desc.key;
        _ownBody = body = w.CreateBody(d);
        _attached = {};
    }
    if (!body) return;
    const Placement p = PlaceOn(rb);
    desc.shape = p.shape;
    desc.local = p.local;
    _appliedScale = p.scale;
    _appliedLocal = p.local;
    _id = w.AddCollider(body, desc);
    if (_id) sys.ColliderPlaced(*this);
}

void Collider::Remove() {
    PhysicsSystem* sys = GetWorld().GetSystem<PhysicsSystem>();
    if (sys) {
        PhysicsWorld& w = sys->Simulation();
        if (_ownBody && w.IsValid(_ownBody)) {
            w.DestroyBody(_ownBody);
        } else if (_id && w.IsValid(_id)) {
            w.RemoveCollider(_id);
        }
    }
    _id = {};
    _ownBody = {};
    _attached = {};
}

void Collider::OnTransformChanged() {
    if (!_id) return;
    PhysicsSystem& sys = *System();
    if (sys.WritingBack()) {
        // The engine moving a body moves its colliders with it; a body of the collider's own follows at once.
        if (_ownBody) ApplyMove();
        return;
    }
    // Its body's move carries it: the pose copy of every animated limb would owe one move for the body and one that
    // does nothing for each collider on it.
    if (MovesWithItsBody() && sys.SimulationUnsynced().IsValid(_id)) return;
    sys.OweMove(*this);
}

bool Collider::MovesWithItsBody() const {
    // On its body's own object, while that body still simulates, the collider moves with it and that body is the
    // nearest: the search up the parents, which every pose copy of an animated limb would pay, tells nothing new.
    const Object& self = GetObject();
    const auto* joined = static_cast<const Rigidbody*>(Tracked::Resolve(_attached));
    return !_ownBody && joined && &joined->GetObject() == &self && joined->Enabled() && self.ActiveInHierarchy() &&
           !self.IsDestroying();
}

int Collider::MovedLayer() const {
    // A body of its own moves only itself, unless a rigid body above has since taken the collider up. One joined to a
    // body on its own object owes nothing while it moves with it; any other may find another body.
    const PhysicsWorld& w = System()->SimulationUnsynced();
    if (!_ownBody || !w.IsValid(_ownBody) || (JoinsRigidbody() && NearestBody(GetObject()))) return -1;
    return w.Layer(_ownBody);
}

void Collider::ApplyMove() {
    if (!_id) return;
    PhysicsSystem& sys = *System();
    PhysicsWorld& w = sys.Simulation();
    if (!w.IsValid(_id)) {
        // Its body went with a rigid body that was removed.
        _id = {};
        _ownBody = {};
        Rebuild();
        return;
    }
    const Object& self = GetObject();
    if (_ownBody) {
        if (JoinsRigidbody() && NearestBody(self)) {
            Rebuild();
            return;
        }
        w.SetPose(_ownBody, {self.Position(), self.Rotation()});
        const Vec3 scale = self.LossyScale();
        if (scale != _appliedScale) {
            _appliedScale = scale;
            w.SetScale(_ownBody, scale);
        }
        return;
    }
    if (MovesWithItsBody()) return;
    Rigidbody* rb = NearestBody(self, static_cast<Rigidbody*>(Tracked::Resolve(_attached)));
    if (!rb || rb->GetHandle() != _attached) {
        Rebuild();
        return;
    }
    if (&rb->GetObject() == &self) return;
    // A child collider: only a move relative to its body changes anything.
    // Scaled with its body, as a whole subtree scales, it keeps its shape: the body applies its own scale.
    const Placement p = PlaceOn(rb);
    if (p.scale != _appliedScale) {
        _appliedScale = p.scale;
        w.SetColliderShape(_id, p.shape);
    }
    constexpr float Slack = 1e-5f;
    if (glm::distance(p.local.position, _appliedLocal.position) > Slack ||
        std::abs(glm::dot(p.local.rotation, _appliedLocal.rotation)) < 1.0f - Slack) {
        _appliedLocal = p.local;
        w.SetColliderLocalPose(_id, p.local);
    }
}

void Collider::ShapeChanged() {
    if (!_id) {
        if (IsActiveAndEnabled()) Create();
        return;
    }
    PhysicsWorld& w = System()->Simulation();
    if (!w.IsValid(_id)) return;
    const Placement p = PlaceOn(AttachedRigidbody());
    _appliedScale = p.scale;
    w.SetColliderShape(_id, p.shape);
}

void Collider::SetTrigger(bool trigger) {
    _isTrigger = trigger;
    if (_id && System()->Simulation().IsValid(_id)) System()->Simulation().SetColliderTrigger(_id, trigger);
}

void Collider::SetCenter(Vec3 center) {
    if (!math::IsFinite(center)) {
        Log::Error("physics: a collider centre that is not finite is refused for '{}'", GetObject().Path());
        return;
    }
    _center = center;
    if (_id && System()->Simulation().IsValid(_id)) {
        _appliedLocal = PlaceOn(AttachedRigidbody()).local;
        System()->Simulation().SetColliderLocalPose(_id, _appliedLocal);
    }
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    _materialValues = material;
    _materialLoaded = true;
    if (_id && System()->Simulation().IsValid(_id)) System()->Simulation().SetColliderMaterial(_id, material);
}

Bounds Collider::GetBounds() const {
    if (!_id || !System()->Simulation().IsValid(_id)) return {};
    return System()->Simulation().ColliderBounds(_id);
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
    if (!_id || !System()->Simulation().IsValid(_id)) return point;
    return System()->Simulation().ClosestPoint(_id, point);
}

}  // namespace engine
