// What the sandbox stands on: stacks and ragdolls come to rest, fast things do not tunnel, ropes hold;
// at the normal step and in slow motion.

#include <array>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsThreads.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/RagdollOnWorld.h"

using namespace engine;
using enginetest::AddBody;
using enginetest::AddRagdoll;
using enginetest::WidestJointGap;

namespace {

struct Pace {
    const char* name;
    float step;
};

class Stability : public ::testing::TestWithParam<Pace> {
protected:
    Stability() {
        world.SetFixedStep(GetParam().step);
        enginetest::AddGround(world, 50);
    }
    // Runs for seconds of simulated time.
    void Run(float seconds) {
        const int steps = static_cast<int>(std::lround(seconds / GetParam().step));
        for (int i = 0; i < steps; ++i) world.Step();
    }
    BodyId Box(Vec3 at, Vec3 half, float mass) {
        BodyDesc d;
        d.pose.position = at;
        d.mass = mass;
        const BodyId b = world.CreateBody(d);
        ColliderDesc c;
        c.shape = ShapeDesc::Box(half);
        world.AddCollider(b, c);
        return b;
    }
    void Wall(Vec3 at, Vec3 half) {
        BodyDesc d;
        d.kind = BodyKind::Static;
        d.pose.position = at;
        ColliderDesc c;
        c.shape = ShapeDesc::Box(half);
        world.AddCollider(world.CreateBody(d), c);
    }
    PhysicsWorld world;
};

TEST_P(Stability, StackOfTenCratesStandsAndSleeps) {
    std::vector<BodyId> crates;
    for (int i = 0; i < 10; ++i) crates.push_back(Box({0, 0.25f + 0.5f * static_cast<float>(i), 0}, Vec3{0.25f}, 10));
    Run(60);
    const Vec3 top = world.GetPose(crates.back()).position;
    // Standing: a toppled stack would have its top crate metres away.
    EXPECT_NEAR(top.x, 0.0f, 0.1f);
    EXPECT_NEAR(top.z, 0.0f, 0.1f);
    EXPECT_NEAR(top.y, 4.75f, 0.05f);
    for (BodyId c : crates) EXPECT_TRUE(world.IsSleeping(c));
}

TEST_P(Stability, FastSmallBallDoesNotPassAThinWall) {
    Wall({5, 1, 0}, {0.1f, 2, 2});
    ColliderDesc c;
    BodyDesc d;
    d.pose.position = {0, 1, 0};
    d.continuous = true;
    d.useGravity = false;
    const BodyId ball = world.CreateBody(d);
    c.shape = ShapeDesc::Sphere(0.1f);
    world.AddCollider(ball, c);
    world.SetVelocity(ball, {100, 0, 0});
    Run(0.5f);
    EXPECT_LT(world.GetPose(ball).position.x, 4.9f);
}

// A forearm shot off at 500 m/s, end first and spinning across its path, stops at a wall thinner than itself.
TEST_P(Stability, LimbAtFiveHundredMetresASecondDoesNotPassAThinWall) {
    Wall({20, 1, 0}, {0.05f, 2, 2});
    ColliderDesc c;
    struct Case {
        int axis;
        Vec3 spin;
    };
    for (const Case& k : {Case{0, Vec3{0}}, Case{1, Vec3{0, 0, 3000}}}) {
        BodyDesc d;
        d.pose.position = {0, 1, 0};
        d.mass = 4;
        d.continuous = true;
        d.useGravity = false;
        const BodyId limb = world.CreateBody(d);
        c.shape = ShapeDesc::Capsule(0.045f, 0.30f, k.axis);
        world.AddCollider(limb, c);
        world.SetVelocity(limb, {500, 0, 0});
        world.SetAngularVelocity(limb, k.spin);
        Run(0.2f);
        EXPECT_LT(world.GetPose(limb).position.x, 19.95f) << "axis " << k.axis;
        world.DestroyBody(limb);
    }
}

TEST_P(Stability, RagdollDroppedFromTwoMetresSleepsWithinSixSeconds) {
    Pose start;
    start.position = {0, 2, 0};
    start.rotation = math::AngleAxis(30, math::Forward);
    const auto ragdoll = AddRagdoll(world, start);
    Run(6);
    for (BodyId limb : ragdoll.limbs) EXPECT_TRUE(world.IsSleeping(limb));
    EXPECT_LT(WidestJointGap(world, ragdoll), 0.02f);
}

TEST_P(Stability, RopeOfTwentyLinksHoldsEightyKilograms) {
    // Links 0.25 m apart hang from a point of the world; one length limit runs from the top to the load.
    constexpr int Links = 20;
    constexpr float Spacing = 0.25f;
    const Vec3 top{0, 8, 0};
    std::vector<BodyId> links;
    for (int i = 0; i < Links; ++i) {
        BodyDesc d;
        d.pose.position = top - Vec3{0, Spacing * (static_cast<float>(i) + 0.5f), 0};
        d.mass = 2.0f;
        links.push_back(world.CreateBody(d));
        ColliderDesc c;
        c.shape = ShapeDesc::Sphere(0.05f);
        world.AddCollider(links.back(), c);
        JointDesc j;
        j.kind = JointKind::Ball;
        j.body = links.back();
        j.anchor = {0, Spacing * 0.5f, 0};
        if (i > 0) j.connected = links[static_cast<size_t>(i - 1)];
        j.solverIterations = 40;
        world.CreateJoint(j);
    }
    const float length = Spacing * Links;
    const BodyId load = Box(top - Vec3{0, length + 0.25f, 0}, Vec3{0.25f}, 80);
    JointDesc hook;
    hook.kind = JointKind::Ball;
    hook.body = load;
    hook.anchor = {0, 0.25f, 0};
    hook.connected = links.back();
    hook.solverIterations = 40;
    world.CreateJoint(hook);
    JointDesc limit;
    limit.kind = JointKind::Distance;
    limit.body = load;
    limit.anchor = {0, 0.25f, 0};
    limit.autoConnectedAnchor = false;
    limit.connectedAnchor = top;
    limit.maxDistance = length;
    world.CreateJoint(limit);
    Run(5);
    const Vec3 hookAt = world.GetPose(load).position + Vec3{0, 0.25f, 0};
    const float stretch = glm::distance(hookAt, top) / length - 1.0f;
    EXPECT_LT(stretch, 0.10f);
    EXPECT_GT(hookAt.y, top.y - length * 1.1f);
}

INSTANTIATE_TEST_SUITE_P(Paces, Stability, ::testing::Values(Pace{"Normal", 0.02f}, Pace{"SlowMotion", 0.002f}),
                         [](const auto& info) { return std::string(info.param.name); });

class StabilityPile : public ::testing::TestWithParam<Pace> {};

TEST_P(StabilityPile, FiftyRagdollsAreStillWithinTenSeconds) {
#ifdef __SANITIZE_ADDRESS__
    // 5,000 steps of 50 ragdolls take minutes under the sanitizers; the release run holds the figure.
    if (GetParam().step < 0.02f) GTEST_SKIP() << "too slow under the sanitizers";
#endif
    PhysicsWorld world;
    world.SetFixedStep(GetParam().step);
    enginetest::AddGround(world, 50);
    std::vector<enginetest::WorldRagdoll> pile;
    for (const Pose& p : yardstick::PileStarts(50)) pile.push_back(AddRagdoll(world, p));
    const int steps = static_cast<int>(std::lround(10.0f / GetParam().step));
    for (int i = 0; i < steps; ++i) world.Step();
    int moving = 0, limbs = 0;
    float widest = 0.0f;
    for (const auto& r : pile) {
        for (BodyId limb : r.limbs) {
            ++limbs;
            moving += glm::length(world.Velocity(limb)) > 0.1f;
        }
        widest = std::max(widest, WidestJointGap(world, r));
    }
    EXPECT_LT(moving, limbs / 100 + 1) << moving << " of " << limbs << " limbs still move";
    EXPECT_LT(widest, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Paces, StabilityPile, ::testing::Values(Pace{"Normal", 0.02f}, Pace{"SlowMotion", 0.002f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Heaps of ragdolls apart from one another, two of them also on a kinematic bar that turns under them, two on a
// slab of triangles, one in a trigger zone and one under crates of two boxes each, stepped for four seconds on the
// given number of physics threads; every limb's and crate's pose at the end. Every kind of pair is there: those that
// only update their contacts, and those that make and free things as they are tested (new pairs, triangles, shapes of
// several parts).
std::vector<Pose> HeapsOnThreads(int threads) {
    PhysicsWorld world;
    SetPhysicsThreads(world, threads);
    EXPECT_EQ(PhysicsThreads(world), threads);
    enginetest::AddGround(world, 50);
    const std::array<Vec3, 4> corners{{{-3, 0.05f, -2}, {3, 0.05f, -2}, {3, 0.05f, 2}, {-3, 0.05f, 2}}};
    const std::array<uint32_t, 6> triangles{0, 2, 1, 0, 3, 2};
    AddBody(world, BodyKind::Static, {2, 0, 0}, {{ShapeDesc::Mesh(world.CreateMesh(corners, triangles)), {}}});
    AddBody(world, BodyKind::Static, {12, 1.5f, 0}, {{ShapeDesc::Box({1.5f, 1.5f, 1.5f}), {}}}, true);
    std::vector<BodyId> crates;
    for (int i = 0; i < 3; ++i) {
        const ShapeDesc half = ShapeDesc::Box({0.3f, 0.2f, 0.3f});
        crates.push_back(AddBody(world, BodyKind::Dynamic,
                                 {16.2f - 0.4f * static_cast<float>(i), 4.0f + static_cast<float>(i), 0},
                                 {{half, {}}, {half, {0, 0.4f, 0}}}));
    }
    BodyDesc bar;
    bar.kind = BodyKind::Kinematic;
    bar.pose.position = {-12, 0.3f, 0};
    const BodyId barBody = world.CreateBody(bar);
    ColliderDesc barShape;
    barShape.shape = ShapeDesc::Box({1.6f, 0.3f, 0.6f});
    world.AddCollider(barBody, barShape);
    std::vector<enginetest::WorldRagdoll> heaps;
    for (int heap = 0; heap < 8; ++heap) {
        for (int k = 0; k < 4; ++k) {
            const float x = heap < 2 ? -13.3f + 2.6f * static_cast<float>(heap) : static_cast<float>(heap) * 4.0f - 8;
            const Quat turn =
                glm::angleAxis(0.7f * static_cast<float>(heap * 3 + k), glm::normalize(Vec3{0.3f, 1, 0.2f}));
            heaps.push_back(AddRagdoll(world, {{x, 1.2f + 0.9f * static_cast<float>(k), 0.1f * static_cast<float>(k)},
                                               turn * glm::angleAxis(1.5708f, Vec3{1, 0, 0})}));
        }
    }
    for (int i = 0; i < 200; ++i) {
        world.SetPose(barBody, {bar.pose.position, glm::angleAxis(0.004f * static_cast<float>(i), Vec3{0, 1, 0})});
        world.Step(0.02f);
    }
    std::vector<Pose> poses;
    for (const auto& r : heaps)
        for (BodyId limb : r.limbs) poses.push_back(world.GetPose(limb));
    for (BodyId crate : crates) poses.push_back(world.GetPose(crate));
    return poses;
}

bool SamePoses(const std::vector<Pose>& a, const std::vector<Pose>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pose)) == 0;
}

// Play tests replay seeds, so a step must not depend on how many threads solved it, nor on which came first.
TEST(PhysicsThreads, AStepComesOutTheSameOnAnyNumberOfThreads) {
    const std::vector<Pose> one = HeapsOnThreads(1);
    for (int threads : {1, 2, 4}) EXPECT_TRUE(SamePoses(one, HeapsOnThreads(threads))) << threads << " threads";
}

}  // namespace
