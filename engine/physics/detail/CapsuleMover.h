#pragma once
// Convex sweeps and overlap tests of an upright capsule, for the character controller.

#include <optional>

#include "engine/physics/PhysicsTypes.h"

namespace engine {
class PhysicsWorld;
}

namespace engine::detail {

struct Capsule {
    float radius = 0.5f;
    // Whole length, caps included.
    float height = 2.0f;
    // Its own body, which it passes through; its layer decides what it meets.
    BodyId self;
    int layer = 0;
};

struct SweepHit {
    float distance = 0.0f;
    Vec3 normal{0.0f};
    Vec3 point{0.0f};
    BodyId body;
};

// The first surface that the capsule centred at from meets along direction (unit) within distance; surfaces
// that it is already leaving do not count.
std::optional<SweepHit> SweepCapsule(const PhysicsWorld& world, const Capsule& capsule, Vec3 from, Vec3 direction,
                                     float distance);

// How the capsule centred at centre must move to overlap nothing by more than tolerance; zero when it does not.
Vec3 Unstick(const PhysicsWorld& world, const Capsule& capsule, Vec3 centre, float tolerance);

// The deepest overlap of the capsule with anything solid, in metres; 0 when it touches nothing.
float DeepestOverlap(const PhysicsWorld& world, const Capsule& capsule, Vec3 centre);

}  // namespace engine::detail
