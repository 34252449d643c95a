// A ray or a sphere cast finds the nearest hit there is, whatever it passes over on the way: the same collider, as
// near, as a test of every collider in the world on its own finds.

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

using namespace engine;

namespace {

struct Nearest {
    const btCollisionObject* object = nullptr;
    float distance = 0;
};

// Every collision object of the world tested alone, with nothing of the broadphase between.
std::optional<Nearest> EveryCollider(PhysicsWorld& world, Vec3 from, Vec3 direction, float reach, float radius) {
    btCollisionWorld& bullet = *world.Impl().world;
    const btVector3 a = detail::ToBt(from), b = detail::ToBt(from + direction * reach);
    const btTransform start(btQuaternion::getIdentity(), a), end(btQuaternion::getIdentity(), b);
    btCollisionWorld::ClosestRayResultCallback ray(a, b);
    btCollisionWorld::ClosestConvexResultCallback sweep(a, b);
    btSphereShape ball(radius);
    for (int i = 0; i < bullet.getNumCollisionObjects(); ++i) {
        btCollisionObject* o = bullet.getCollisionObjectArray()[i];
        if (radius > 0)
            btCollisionWorld::objectQuerySingle(&ball, start, end, o, o->getCollisionShape(), o->getWorldTransform(),
                                                sweep, 0);
        else
            btCollisionWorld::rayTestSingle(start, end, o, o->getCollisionShape(), o->getWorldTransform(), ray);
    }
    const btCollisionObject* hit = radius > 0 ? sweep.m_hitCollisionObject : ray.m_collisionObject;
    if (!hit) return std::nullopt;
    return Nearest{hit, (radius > 0 ? sweep.m_closestHitFraction : ray.m_closestHitFraction) * reach};
}

BodyId Body(PhysicsWorld& world, BodyKind kind, Vec3 at, Quat turn, const ShapeDesc& shape) {
    BodyDesc d;
    d.kind = kind;
    d.pose = {at, turn};
    d.useGravity = false;
    d.sleepThreshold = 0;
    const BodyId body = world.CreateBody(d);
    ColliderDesc c;
    c.shape = shape;
    world.AddCollider(body, c);
    return body;
}

const btCollisionObject* ObjectOf(PhysicsWorld& world, BodyId body) {
    return world.Impl().bodies[body.index].rigid.get();
}

// Rays and sphere casts through a field of meshes, small boxes, capsules and balls, static, placed by the game and
// moving, each cast compared with every collider tested alone.
TEST(PhysicsWorld, CastsFindTheNearestHitThatEveryColliderTestedAloneFinds) {
    PhysicsWorld world;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    const std::vector<Vec3> corners{{-0.6f, 0, -0.6f}, {0.6f, 0, -0.6f}, {0.6f, 0, 0.6f}, {-0.6f, 0, 0.6f}};
    const std::vector<uint32_t> triangles{0, 2, 1, 0, 3, 2};
    const MeshId square = world.CreateMesh(corners, triangles);
    auto turn = [&] { return glm::normalize(Quat(unit(random), unit(random), unit(random), unit(random))); };
    auto inField = [&] { return Vec3{unit(random) * 5, unit(random) * 5, unit(random) * 5}; };
    for (int i = 0; i < 200; ++i) {
        const int kind = i % 4;
        const ShapeDesc shape = kind == 0   ? ShapeDesc::Mesh(square)
                                : kind == 1 ? ShapeDesc::Box({0.08f, 0.05f, 0.09f})
                                : kind == 2 ? ShapeDesc::Capsule(0.2f, 1.0f, i % 3 == 0 ? 0 : 1)
                                            : ShapeDesc::Sphere(0.3f);
        const BodyKind body = i % 3 == 0 ? BodyKind::Static : i % 3 == 1 ? BodyKind::Kinematic : BodyKind::Dynamic;
        if (body == BodyKind::Dynamic && kind == 0) continue;
        const BodyId id = Body(world, body, inField(), turn(), shape);
        if (body == BodyKind::Dynamic) world.SetVelocity(id, {unit(random) * 3, unit(random) * 3, unit(random) * 3});
    }
    world.Step();
    world.Step();
    // The game places its kinematic bodies between steps.
    for (int i = 0; i < 20; ++i) {
        const BodyId placed = Body(world, BodyKind::Kinematic, inField(), turn(), ShapeDesc::Capsule(0.15f, 0.8f));
        world.SetPose(placed, {inField(), turn()});
    }

    int hits = 0;
    for (int i = 0; i < 600; ++i) {
        // From outside the field, through it.
        const Vec3 from = glm::normalize(Vec3{unit(random), unit(random), unit(random)}) * 16.0f;
        const Vec3 direction = glm::normalize(inField() * 0.5f - from);
        const float radius = i % 2 ? 0.25f : 0.0f;
        const auto expected = EveryCollider(world, from, direction, 40, radius);
        const auto found =
            radius > 0 ? world.SphereCast(from, radius, direction, 40) : world.Raycast(from, direction, 40);
        ASSERT_EQ(found.has_value(), expected.has_value()) << "cast " << i;
        if (!found) continue;
        ++hits;
        EXPECT_EQ(ObjectOf(world, found->body), expected->object) << "cast " << i;
        // Bullet finds where a cast meets a rounded shape to within a millimetre or so, and a cast whose ends differ
        // in their last bits lands elsewhere within that.
        EXPECT_NEAR(found->distance, expected->distance, 5e-3f) << "cast " << i;
    }
    EXPECT_GT(hits, 200) << "too few casts met anything to show what they pass over";
}

}  // namespace
