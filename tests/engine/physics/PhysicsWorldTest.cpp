// The world on its own: which pairs of bodies meet.

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

BodyId Ball(PhysicsWorld& world, Vec3 at) {
    BodyDesc d;
    d.pose.position = at;
    d.useGravity = false;
    const BodyId b = world.CreateBody(d);
    ColliderDesc c;
    c.shape = ShapeDesc::Sphere(0.5f);
    world.AddCollider(b, c);
    return b;
}

bool Met(const PhysicsWorld& world, BodyId a, BodyId b) {
    for (const ContactEvent& e : world.Contacts())
        if (e.phase != EventPhase::End && ((e.a == a && e.b == b) || (e.a == b && e.b == a))) return true;
    return false;
}

// A pair asked not to meet stays apart until asked again, and the ignoring goes with a body: one made later in
// its slot meets what the old one ignored, even once it ignores something of its own.
TEST(PhysicsWorld, IgnoredPairsStayApartAndGoWithTheirBody) {
    PhysicsWorld world;
    const BodyId a = Ball(world, {0, 0, 0});
    BodyId b = Ball(world, {0.8f, 0, 0});
    const BodyId c = Ball(world, {-0.8f, 0, 0});
    world.IgnorePair(a, b, true);
    world.IgnorePair(b, c, true);
    EXPECT_TRUE(world.IsPairIgnored(b, a));
    EXPECT_FALSE(world.IsPairIgnored(a, c));
    world.Step();
    EXPECT_FALSE(Met(world, a, b));
    EXPECT_TRUE(Met(world, a, c));

    world.IgnorePair(a, b, false);
    world.Step();
    EXPECT_TRUE(Met(world, a, b));
    EXPECT_TRUE(world.IsPairIgnored(b, c));

    world.IgnorePair(a, b, true);
    world.DestroyBody(b);
    EXPECT_FALSE(world.IsPairIgnored(a, b));
    b = Ball(world, {0.8f, 0, 0});
    EXPECT_FALSE(world.IsPairIgnored(a, b));
    EXPECT_FALSE(world.IsPairIgnored(b, c));
    world.IgnorePair(b, c, true);
    EXPECT_FALSE(world.IsPairIgnored(a, b));
    world.Step();
    EXPECT_TRUE(Met(world, a, b));
}

}  // namespace
