// Box, sphere and capsule colliders: their sizes as data, and the shapes they make.

#include "engine/physics/ShapeColliders.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace engine {

namespace {
// Turns the edited sizes of the three primitive colliders into shape descriptions. A setter
// refuses bad input with a logged error and keeps the former value; an accepted one is stored,
// then announced through ShapeChanged(). Signs stay in the fields and are dropped only in Shape(),
// so a getter can return a negative size.
bool Finite(float v, const Component& c, const char* what) {
    if (std::isfinite(v)) return true;
    Log::Error("physics: a {} that is not finite is refused for '{}'", what, c.GetObject().Path());
    return false;
}
}  // namespace

void BoxCollider::Describe(Fields<BoxCollider>& fields) { fields.Add("size", &BoxCollider::_size); }

void BoxCollider::SetSize(Vec3 size) {
    if (!math::IsFinite(size)) {
        Log::Error("physics: a box size that is not finite is refused for '{}'", GetObject().Path());
        return;
    }
    _size = size;
    // Must follow the store, because Shape() reads the field.
    ShapeChanged();
}

// Halves whole edges into half extents: a size of (2, -4, 1) gives (1, 2, 0.5).
ShapeDesc BoxCollider::Shape() const { return ShapeDesc::Box(glm::abs(_size) * 0.5f); }

void SphereCollider::Describe(Fields<SphereCollider>& fields) { fields.Add("radius", &SphereCollider::_radius); }

void SphereCollider::SetRadius(float radius) {
    if (!Finite(radius, *this, "radius")) return;
    _radius = radius;
    ShapeChanged();
}

ShapeDesc SphereCollider::Shape() const { return ShapeDesc::Sphere(std::abs(_radius)); }

void CapsuleCollider::Describe(Fields<CapsuleCollider>& fields) {
    fields.Add("radius", &CapsuleCollider::_radius);
    fields.Add("height", &CapsuleCollider::_height);
    fields.Add("direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::SetRadius(float radius) {
    if (!Finite(radius, *this, "radius")) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!Finite(height, *this, "height")) return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Out of range is refused here, not clamped.
    if (axis < 0 || axis > 2) {
        Log::Error("physics: capsule direction {} of '{}' is not 0, 1 or 2", axis, GetObject().Path());
        return;
    }
    _direction = axis;
    ShapeChanged();
}

ShapeDesc CapsuleCollider::Shape() const {
    // Describe() binds _direction directly, without SetDirection's check, hence the clamp: 5
    // becomes 2, -1 becomes 0.
    return ShapeDesc::Capsule(std::abs(_radius), std::abs(_height), std::clamp(_direction, 0, 2));
}

}  // namespace engine
