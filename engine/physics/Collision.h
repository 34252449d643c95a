#pragma once
// What a component's contact hooks receive: the other side of one touching pair, seen from this side.

#include <span>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Object;
class Collider;
class Rigidbody;

// One point of a contact; normal points from the other side towards this one.
struct ContactInfo {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    // Negative while the shapes overlap.
    float separation = 0.0f;
    float impulse = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Valid only during the hook it is passed to.
struct Collision {
    // The other side: its collider (of the first point), its body (none for a static collider) and its object.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Object* gameObject = nullptr;
    // This side's collider of the first point.
    Collider* thisCollider = nullptr;
    // Velocity of the other side relative to this one at the first point.
    Vec3 relativeVelocity{0.0f};
    // Sum of the step's impulses on this side, in N s.
    Vec3 impulse{0.0f};
    std::span<const ContactInfo> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    // Throws std::out_of_range for a bad index.
    const ContactInfo& GetContact(int index) const;
};

}  // namespace engine
