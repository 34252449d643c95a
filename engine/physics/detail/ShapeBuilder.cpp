// Bullet shapes from shape descriptions, built anew for each scale.

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine::detail {

namespace {

// Below these sizes Bullet's margins and solver go wrong, so smaller input is raised to them.
constexpr float MinScale = 1e-3f;
constexpr float MinSize = 1e-4f;
constexpr float DefaultMargin = 0.04f;
constexpr float HullMargin = 0.01f;

// The test is written so that NaN, infinity, zero and negative input all come out as MinSize; an
// infinite size becomes tiny, not huge.
float Size(float v) { return std::isfinite(v) && v > MinSize ? v : MinSize; }

// How long each of the collider's own axes becomes under the body's scale.
Vec3 ScaleAlongAxes(Vec3 scale, const Quat& rotation) {
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        Vec3 axis{0.0f};
        axis[i] = 1.0f;
        // Scale is applied in the body's axes, after the collider's rotation. Scale (1, 2, 3) with
        // a quarter turn about z gives (2, 1, 3). At a slanted angle only the stretch of each axis
        // is kept; the skew is dropped.
        out[i] = glm::length(scale * (rotation * axis));
    }
    return out;
}

template <class T>
std::unique_ptr<btCollisionShape> WithMargin(std::unique_ptr<T> shape, float smallestSize, float margin) {
    // The margin is at most a fifth of the smallest size, so thin shapes are not swallowed by it:
    // a box with a smallest half extent of 0.1 gets 0.02 in place of 0.04.
    shape->setMargin(std::min(margin, smallestSize * 0.2f));
    return shape;
}

}  // namespace

Vec3 SafeScale(Vec3 scale) {
    for (int i = 0; i < 3; ++i) {
        // Negated so that NaN, which fails every comparison, is replaced too. Negative scales are
        // also raised, so nothing is mirrored.
        if (!(scale[i] > MinScale)) scale[i] = MinScale;
    }
    return scale;
}

std::unique_ptr<btCollisionShape> BuildShape(const PhysicsWorldImpl& world, const ShapeDesc& shape, Vec3 scale,
                                             const Quat& localRotation) {
    const Vec3 s = ScaleAlongAxes(SafeScale(scale), localRotation);
    switch (shape.kind) {
        case ShapeKind::Box: {
            const btVector3 half(Size(shape.halfExtents.x * s.x), Size(shape.halfExtents.y * s.y),
                                 Size(shape.halfExtents.z * s.z));
            return WithMargin(std::make_unique<btBoxShape>(half), half[half.minAxis()], DefaultMargin);
        }
        case ShapeKind::Sphere:
            // A Bullet sphere cannot be stretched into an ellipsoid, so the largest axis scale
            // sets the radius.
            return std::make_unique<btSphereShape>(Size(shape.radius * std::max({s.x, s.y, s.z})));
        case ShapeKind::Capsule: {
            const int axis = std::clamp(shape.axis, 0, 2);
            // The two axes across the capsule: for axis 1 these are 2 and 0.
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float radius = Size(shape.radius * across);
            // The described height includes the round caps, while Bullet wants only the part
            // between their centres: height 2 and radius 0.5 leave 1. A height under two radii
            // leaves 0, a plain sphere.
            const float cylinder = std::max(0.0f, shape.height * s[axis] - 2.0f * radius);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
        case ShapeKind::ConvexHull: {
            auto hull = std::make_unique<btConvexHullShape>();
            Vec3 low{INFINITY}, high{-INFINITY};
            for (Vec3 p : shape.points) {
                if (!math::IsFinite(p)) continue;
                p *= s;
                // False puts off the bounds update for each point; recalcLocalAabb below does it
                // once for them all.
                hull->addPoint(ToBt(p), false);
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
            // Must come before the size is taken, since low and high are still infinite when no
            // point was kept.
            if (hull->getNumPoints() == 0) {
                Log::Error("physics: a convex hull without points gets a tiny box");
                return std::make_unique<btBoxShape>(btVector3(MinSize, MinSize, MinSize));
            }
            hull->recalcLocalAabb();
            const Vec3 size = high - low;
            // A flat hull has a zero extent, so MinSize keeps its margin above zero.
            return WithMargin(std::move(hull), std::max(MinSize, std::min({size.x, size.y, size.z})), HullMargin);
        }
        case ShapeKind::TriangleMesh: {
            const uint32_t index = shape.mesh.index;
            if (!world.meshes.Holds(index, shape.mesh.generation)) {
                Log::Error("physics: a mesh collider names a mesh that is gone; it gets a tiny box");
                return std::make_unique<btBoxShape>(btVector3(MinSize, MinSize, MinSize));
            }
            // The scaled shape only points at the mesh's own shape, which must outlive it.
            return std::make_unique<btScaledBvhTriangleMeshShape>(world.meshes[index].shape.get(), ToBt(s));
        }
    }
    return nullptr;
}

float ShapeVolume(const btCollisionShape& shape) {
    constexpr float FourThirdsPi = 4.18879f;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            // Bullet stores a box's half extents less the margin, so the margin is added back for
            // the full size.
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return 8.0f * h.x() * h.y() * h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(shape).getRadius();
            return FourThirdsPi * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            const float r = c.getRadius();
            // Cylinder plus the two caps as one sphere: radius 0.5 and half height 0.5 give about
            // 0.785 + 0.524 = 1.309.
            return math::Pi * r * r * 2.0f * c.getHalfHeight() + FourThirdsPi * r * r * r;
        }
        default: {
            // A hull fills about half of its box; a mesh has no volume of its own.
            btVector3 low, high;
            shape.getAabb(btTransform::getIdentity(), low, high);
            const btVector3 size = high - low;
            return 0.5f * size.x() * size.y() * size.z();
        }
    }
}

}  // namespace engine::detail
