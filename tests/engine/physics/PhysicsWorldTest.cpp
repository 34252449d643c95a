// The world on its own: which pairs of bodies meet.

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/LayersApart.h"
#include "tests/engine/physics/RagdollOnWorld.h"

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

BodyId Sphere(PhysicsWorld& world, BodyKind kind, int layer, Vec3 at, float radius, bool trigger) {
    BodyDesc d;
    d.kind = kind;
    d.layer = layer;
    d.pose.position = at;
    const BodyId b = world.CreateBody(d);
    ColliderDesc c;
    c.shape = ShapeDesc::Sphere(radius);
    c.trigger = trigger;
    world.AddCollider(b, c);
    return b;
}

// Whether a trigger event of this phase names both bodies.
bool Triggered(const PhysicsWorld& world, BodyId a, BodyId b, EventPhase phase) {
    for (const TriggerEvent& e : world.Triggers()) {
        if (e.phase != phase) continue;
        if ((e.triggerBody == a && e.otherBody == b) || (e.triggerBody == b && e.otherBody == a)) return true;
    }
    return false;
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

// Pairs asked in any order of the bodies' making are each known, and only they.
TEST(PhysicsWorld, ABodyIgnoringManyKnowsEachOfThem) {
    PhysicsWorld world;
    std::vector<BodyId> balls;
    for (int i = 0; i < 6; ++i) balls.push_back(Ball(world, {3.0f * static_cast<float>(i), 0, 0}));
    std::set<std::pair<int, int>> ignored = {{2, 4}, {2, 1}, {2, 5}, {2, 0}, {5, 0}, {5, 3}};
    const auto check = [&] {
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) {
                const bool asked = ignored.contains({i, j}) || ignored.contains({j, i});
                EXPECT_EQ(world.IsPairIgnored(balls[i], balls[j]), asked) << i << " and " << j;
            }
    };
    for (const auto& [i, j] : ignored) world.IgnorePair(balls[i], balls[j], true);
    check();
    world.IgnorePair(balls[1], balls[2], false);
    ignored.erase({2, 1});
    check();
}

// The layers that no chain of meeting layers links to layer 0.
TEST(PhysicsWorld, LayersApartAreThoseNoChainLinksToTheDefaultLayer) {
    std::array<uint32_t, LayerCount> masks;
    masks.fill(AllLayers);
    EXPECT_EQ(detail::LayersApart(masks), 0u);

    // 22 and 23 meet only each other; 5 meets only 6, which meets 0: a chain, so both stay linked. A pair needs both
    // masks, so 31 is cut off once its own mask is empty.
    for (int layer = 0; layer < LayerCount; ++layer) {
        const uint32_t bits = (1u << 22) | (1u << 23);
        masks[static_cast<size_t>(layer)] = layer == 22 || layer == 23 ? bits : AllLayers & ~bits;
    }
    masks[5] = 1u << 6;
    EXPECT_EQ(detail::LayersApart(masks), (1u << 22) | (1u << 23));
    masks[31] = 0;
    EXPECT_EQ(detail::LayersApart(masks), (1u << 22) | (1u << 23) | (1u << 31));
}

// Triggers on layers that meet only each other live apart from the solid world, yet meet each other, answer queries
// that ask for their layer, and rejoin the world when their layer is made to meet it again.
TEST(PhysicsWorld, LayersCutOffFromTheWorldStillMeetEachOtherAndAnswerQueries) {
    PhysicsWorld world;
    constexpr int Marker = 22, Zone = 23;
    for (int other = 0; other < LayerCount; ++other) {
        world.SetLayerCollision(Marker, other, other == Zone);
        world.SetLayerCollision(Zone, other, other == Marker);
    }
    const BodyId floor = enginetest::AddGround(world, 20);
    const BodyId marker = Sphere(world, BodyKind::Static, Marker, {0, 1, 0}, 5, true);
    const BodyId zone = Sphere(world, BodyKind::Kinematic, Zone, {40, 1, 0}, 1, true);
    const BodyId ball = Sphere(world, BodyKind::Dynamic, 0, {0, 2, 0}, 0.5f, false);

    bool landed = false, ballInMarker = false;
    for (int i = 0; i < 60; ++i) {
        world.Step();
        landed = landed || Met(world, ball, floor);
        ballInMarker = ballInMarker || Triggered(world, marker, ball, EventPhase::Begin);
    }
    EXPECT_TRUE(landed);
    EXPECT_FALSE(ballInMarker);
    EXPECT_LT(world.GetPose(ball).position.y, 0.6f);

    world.SetPose(zone, {{3, 1, 0}, Quat(1, 0, 0, 0)});
    world.Step();
    EXPECT_TRUE(Triggered(world, marker, zone, EventPhase::Begin));
    world.SetPose(zone, {{40, 1, 0}, Quat(1, 0, 0, 0)});
    world.Step();
    EXPECT_TRUE(Triggered(world, marker, zone, EventPhase::End));

    const auto markerHit = world.Raycast({0, 10, 0}, {0, -1, 0}, 20, {1u << Marker, TriggerRule::Hit});
    ASSERT_TRUE(markerHit);
    EXPECT_EQ(markerHit->body, marker);
    const auto groundHit = world.Raycast({2, 10, 0}, {0, -1, 0}, 20, {1u, TriggerRule::Hit});
    ASSERT_TRUE(groundHit);
    EXPECT_EQ(groundHit->body, floor);
    EXPECT_EQ(world.OverlapSphere({2, 1, 0}, 0.5f, {1u << Marker, TriggerRule::Hit}).size(), 1u);
    EXPECT_TRUE(world.OverlapSphere({2, 1, 0}, 0.5f, {1u, TriggerRule::Hit}).empty());

    // The zone's layer is linked now too, through the marker's: both must have moved, or they would lose each other.
    world.SetLayerCollision(Marker, 0, true);
    world.SetPose(zone, {{3, 1, 0}, Quat(1, 0, 0, 0)});
    world.Step();
    EXPECT_TRUE(Triggered(world, marker, ball, EventPhase::Begin));
    EXPECT_TRUE(Triggered(world, marker, zone, EventPhase::Begin));
}

// A trigger meets what it touches, its shapes rounded as a solid pair's are: deep inside it, just over its edge and
// not a little beyond, for a lone shape, a body of two shapes and a trigger on a triangle mesh; and a body that falls
// asleep inside a zone stays in it.
TEST(PhysicsWorld, TriggersMeetWhatTheyTouchDeepInsideAndAtTheirEdge) {
    PhysicsWorld world;
    const std::array<Vec3, 4> corners{{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}};
    const std::array<uint32_t, 6> triangles{0, 2, 1, 0, 3, 2};
    BodyDesc groundDesc;
    groundDesc.kind = BodyKind::Static;
    const BodyId ground = world.CreateBody(groundDesc);
    ColliderDesc groundShape;
    groundShape.shape = ShapeDesc::Mesh(world.CreateMesh(corners, triangles));
    world.AddCollider(ground, groundShape);
    const auto add = [&](BodyKind kind, Vec3 at, std::initializer_list<std::pair<ShapeDesc, Vec3>> shapes,
                         bool trigger) { return enginetest::AddBody(world, kind, at, shapes, trigger); };
    const BodyId zone = add(BodyKind::Static, {0, 5, 0}, {{ShapeDesc::Box({2, 1.5f, 2}), {}}}, true);
    struct Case {
        const char* what;
        BodyId body;
        BodyId meets;
        bool met;
    };
    const Case cases[] = {
        {"a capsule deep inside the zone",
         add(BodyKind::Kinematic, {0, 5, 0}, {{ShapeDesc::Capsule(0.3f, 1.8f, 1), {}}}, false), zone, true},
        {"a box just over its edge",
         add(BodyKind::Kinematic, {2.15f, 5, 1}, {{ShapeDesc::Box({0.2f, 0.2f, 0.2f}), {}}}, false), zone, true},
        {"a ball a little beyond it", add(BodyKind::Kinematic, {2.35f, 5, -1}, {{ShapeDesc::Sphere(0.3f), {}}}, false),
         zone, false},
        {"a body whose second shape is over its edge",
         add(BodyKind::Kinematic, {-3, 5, 0},
             {{ShapeDesc::Box({0.2f, 0.2f, 0.2f}), {}}, {ShapeDesc::Box({0.2f, 0.2f, 0.2f}), {0.9f, 0, 0}}}, false),
         zone, true},
        {"a trigger ball resting on the mesh",
         add(BodyKind::Kinematic, {5, 0.29f, 5}, {{ShapeDesc::Sphere(0.3f), {}}}, true), ground, true},
        {"a trigger ball a little above the mesh",
         add(BodyKind::Kinematic, {-5, 0.36f, 5}, {{ShapeDesc::Sphere(0.3f), {}}}, true), ground, false},
    };
    world.Step();
    for (const Case& c : cases) EXPECT_EQ(Triggered(world, c.body, c.meets, EventPhase::Begin), c.met) << c.what;
    world.Step();
    for (const Case& c : cases) EXPECT_EQ(Triggered(world, c.body, c.meets, EventPhase::Stay), c.met) << c.what;
    // Moved a little off the edge, still near enough to stay a pair, the box is tested again.
    world.SetPose(cases[1].body, {{2.23f, 5, 1}, Quat(1, 0, 0, 0)});
    world.Step();
    EXPECT_TRUE(Triggered(world, cases[1].body, zone, EventPhase::End));

    const BodyId yard = add(BodyKind::Static, {0, 1, -6}, {{ShapeDesc::Box({2, 1, 2}), {}}}, true);
    const BodyId ball = add(BodyKind::Dynamic, {0, 0.6f, -6}, {{ShapeDesc::Sphere(0.5f), {}}}, false);
    for (int i = 0; i < 300 && !world.IsSleeping(ball); ++i) world.Step();
    ASSERT_TRUE(world.IsSleeping(ball));
    world.Step();
    EXPECT_TRUE(Triggered(world, yard, ball, EventPhase::Stay)) << "a ball asleep in the yard left it";
}

// The first-hit sphere test answers as the full one does: for space, the ground, a moving body, a layer left out,
// and a trigger that is or is not asked for; and it finds a body moved or made since the last step.
TEST(PhysicsWorld, CheckSphereAgreesWithOverlapSphere) {
    PhysicsWorld world;
    const BodyId floor = enginetest::AddGround(world, 20);
    const BodyId ball = Sphere(world, BodyKind::Dynamic, 3, {6, 3, 0}, 0.5f, false);
    Sphere(world, BodyKind::Static, 4, {-6, 3, 0}, 1, true);
    world.Step();
    struct Case {
        Vec3 centre;
        float radius;
        QueryFilter filter;
        bool expected;
    };
    const Case cases[] = {
        {{0, 5, 0}, 1, {}, false},
        {{0, 0.5f, 0}, 1, {}, true},
        {{0, 0.5f, 0}, 1, {~1u, TriggerRule::Hit}, false},
        {{6, 3.2f, 0}, 0.2f, {}, true},
        {{6, 3.2f, 0}, 0.2f, {1u << 3, TriggerRule::Hit}, true},
        {{6, 3.2f, 0}, 0.2f, {1u, TriggerRule::Hit}, false},
        {{-6, 3, 0}, 0.5f, {}, true},
        {{-6, 3, 0}, 0.5f, {AllLayers, TriggerRule::Ignore}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre.x << " " << c.centre.y << " r " << c.radius);
        EXPECT_EQ(world.CheckSphere(c.centre, c.radius, c.filter), c.expected);
        EXPECT_EQ(!world.OverlapSphere(c.centre, c.radius, c.filter).empty(), c.expected);
    }
    // Moved or made since the last step: found where it is now, on its own layer too, and no longer where it was.
    const QueryFilter ballLayer{1u << 3, TriggerRule::Hit};
    world.SetPose(ball, {{12, 3, 0}, Quat(1, 0, 0, 0)});
    EXPECT_TRUE(world.CheckSphere({12, 3.2f, 0}, 0.2f, ballLayer));
    EXPECT_FALSE(world.CheckSphere({6, 3.2f, 0}, 0.2f, ballLayer));
    Sphere(world, BodyKind::Dynamic, 5, {-12, 3, 0}, 0.5f, false);
    EXPECT_TRUE(world.CheckSphere({-12, 3.2f, 0}, 0.2f, {1u << 5, TriggerRule::Hit}));
    (void)floor;
}

// A wide ball lists what lies wholly inside it as it lists what it only grazes: each collider of a body with
// several, triggers by the rule asked for, layers left out left out, and nothing beyond its reach.
TEST(PhysicsWorld, AWideOverlapSphereListsWhatLiesWhollyInsideIt) {
    PhysicsWorld world;
    BodyDesc d;
    d.useGravity = false;
    d.pose.position = {2, 0, 0};
    const BodyId pair = world.CreateBody(d);
    ColliderDesc part;
    part.shape = ShapeDesc::Sphere(0.5f);
    const ColliderId left = world.AddCollider(pair, part);
    part.local.position = {0, 1, 0};
    part.shape = ShapeDesc::Box({0.3f, 0.3f, 0.3f});
    const ColliderId right = world.AddCollider(pair, part);
    const BodyId inside = Sphere(world, BodyKind::Dynamic, 0, {-3, 1, 0}, 0.5f, false);
    const BodyId zone = Sphere(world, BodyKind::Static, 4, {0, -2, 2}, 1, true);
    const BodyId grazed = Sphere(world, BodyKind::Dynamic, 0, {0, 0, 9.8f}, 0.5f, false);
    const BodyId elsewhere = Sphere(world, BodyKind::Dynamic, 3, {1, 1, 0}, 0.5f, false);
    Sphere(world, BodyKind::Dynamic, 0, {0, 0, 11}, 0.5f, false);
    world.Step();
    const auto bodies = [&](const std::vector<ColliderId>& found) {
        std::vector<BodyId> out;
        for (ColliderId c : found) out.push_back(world.ColliderBody(c));
        return out;
    };
    const auto has = [](const auto& list, auto what) {
        return std::find(list.begin(), list.end(), what) != list.end();
    };
    const std::vector<ColliderId> all = world.OverlapSphere({0, 0, 0}, 10, {~(1u << 3), TriggerRule::Hit});
    EXPECT_EQ(all.size(), 5u);
    EXPECT_TRUE(has(all, left) && has(all, right)) << "both colliders of the pair";
    const std::vector<BodyId> found = bodies(all);
    EXPECT_TRUE(has(found, inside) && has(found, zone) && has(found, grazed));
    EXPECT_FALSE(has(found, elsewhere)) << "its layer was left out";
    const std::vector<BodyId> solid = bodies(world.OverlapSphere({0, 0, 0}, 10, {AllLayers, TriggerRule::Ignore}));
    EXPECT_FALSE(has(solid, zone));
    EXPECT_TRUE(has(solid, elsewhere));
    EXPECT_EQ(solid.size(), 5u);
}

// A query that finds many colliders, each by more than one contact point, lists each once: here small squares of
// two triangles inside the probe, each triangle touching it.
TEST(PhysicsWorld, AnOverlapFindingManyCollidersListsEachOnce) {
    PhysicsWorld world;
    const std::array<Vec3, 4> corners{{{-0.4f, 0, -0.4f}, {0.4f, 0, -0.4f}, {0.4f, 0, 0.4f}, {-0.4f, 0, 0.4f}}};
    const std::array<uint32_t, 6> triangles{0, 2, 1, 0, 3, 2};
    const MeshId square = world.CreateMesh(corners, triangles);
    for (int i = 0; i < 80; ++i) {
        BodyDesc d;
        d.kind = BodyKind::Static;
        d.pose.position = {static_cast<float>(i % 10) - 4.5f, i < 40 ? 2.0f : -2.0f,
                           static_cast<float>(i / 10 % 4) - 1.5f};
        ColliderDesc c;
        c.shape = ShapeDesc::Mesh(square);
        world.AddCollider(world.CreateBody(d), c);
    }
    world.Step();
    for (const std::vector<ColliderId>& found :
         {world.OverlapBox({0, 0, 0}, {6, 6, 6}, Quat(1, 0, 0, 0)), world.OverlapSphere({0, 0, 0}, 8)}) {
        std::vector<uint32_t> slots;
        for (ColliderId c : found) slots.push_back(c.index);
        std::sort(slots.begin(), slots.end());
        EXPECT_EQ(std::adjacent_find(slots.begin(), slots.end()), slots.end()) << "a collider listed twice";
        EXPECT_EQ(found.size(), 80u);
    }
}

// A kinematic body that the game sets down, turned anyhow, goes into the step with no velocity at all, as Bullet's
// working out of it from its last transform gives, without that working out.
TEST(PhysicsWorld, AKinematicBodySetDownByTheGameHasNoVelocity) {
    PhysicsWorld world;
    const BodyId limb = Sphere(world, BodyKind::Kinematic, 0, {0, 1, 0}, 0.2f, false);
    int turns = 0;
    for (int i = 0; i < 200; ++i) {
        const float a = 0.37f * static_cast<float>(i);
        const Quat turn = glm::normalize(Quat(std::cos(a), std::sin(a * 1.3f), std::sin(a * 0.7f), std::cos(a * 2.1f)));
        world.SetPose(limb, {{std::sin(a), 1, std::cos(a)}, turn});
        world.Step();
        turns += world.AngularVelocity(limb) != Vec3(0);
        EXPECT_EQ(world.Velocity(limb), Vec3(0)) << i;
    }
    EXPECT_EQ(turns, 0) << "steps in which the body was left turning";
}

// A step moves each slot's body as what it is now: one made kinematic stays put and dynamic again falls, a static
// body made in the slot of a falling one that went is not moved, and a slot left empty is passed over.
TEST(PhysicsWorld, EachSlotIsSteppedAsWhatItNowHolds) {
    PhysicsWorld world;
    const auto moved = [&world](BodyId body) {
        const auto list = world.MovedBodies();
        return std::find(list.begin(), list.end(), body) != list.end();
    };
    const BodyId turned = Sphere(world, BodyKind::Dynamic, 0, {0, 10, 0}, 0.5f, false);
    const BodyId gone = Sphere(world, BodyKind::Dynamic, 0, {5, 10, 0}, 0.5f, false);
    world.Step();
    EXPECT_TRUE(moved(turned));
    EXPECT_TRUE(moved(gone));

    world.SetKinematic(turned, true);
    world.DestroyBody(gone);
    const BodyId still = Sphere(world, BodyKind::Static, 0, {5, 10, 0}, 0.5f, false);
    ASSERT_EQ(still.index, gone.index) << "the static body takes the freed slot";
    const float held = world.GetPose(turned).position.y;
    for (int i = 0; i < 10; ++i) world.Step();
    EXPECT_FALSE(moved(turned));
    EXPECT_FALSE(moved(still));
    EXPECT_EQ(world.GetPose(turned).position.y, held);
    EXPECT_EQ(world.GetPose(still).position.y, 10.0f);

    world.SetKinematic(turned, false);
    world.Step();
    world.Step();
    EXPECT_TRUE(moved(turned));
    EXPECT_LT(world.GetPose(turned).position.y, held);

    const BodyId lone = Sphere(world, BodyKind::Dynamic, 0, {-5, 10, 0}, 0.5f, false);
    world.Step();
    world.DestroyBody(lone);
    world.Step();
    EXPECT_EQ(world.MovedBodies().size(), 1u);
}

// The last step's counts are of the work done: a jointed pair resting on the ground is two awake bodies, its
// joint and its contacts with the ground; once it sleeps the solver is handed nothing, and a refused step counts
// nothing.
TEST(PhysicsWorld, StepCountsAreWhatTheLastStepSolved) {
    PhysicsWorld world;
    enginetest::AddGround(world, 20);
    const BodyId a = Sphere(world, BodyKind::Dynamic, 0, {0, 0.5f, 0}, 0.5f, false);
    const BodyId b = Sphere(world, BodyKind::Dynamic, 0, {1.2f, 0.5f, 0}, 0.5f, false);
    EXPECT_EQ(world.LastStepCounts().awakeBodies, 0);
    JointDesc joint;
    joint.body = b;
    joint.connected = a;
    world.CreateJoint(joint);
    for (int i = 0; i < 5; ++i) world.Step();
    const StepCounts awake = world.LastStepCounts();
    EXPECT_EQ(awake.awakeBodies, 2);
    EXPECT_EQ(awake.jointsSolved, 1);
    EXPECT_EQ(awake.contactPairs, 2);
    world.Sleep(a);
    world.Sleep(b);
    world.Step();
    const StepCounts asleep = world.LastStepCounts();
    EXPECT_EQ(asleep.awakeBodies, 0);
    EXPECT_EQ(asleep.jointsSolved, 0);
    EXPECT_EQ(asleep.contactPairs, 0);
    world.WakeUp(a);
    world.Step();
    EXPECT_EQ(world.LastStepCounts().jointsSolved, 1);
    world.Step(-1);
    EXPECT_EQ(world.LastStepCounts().awakeBodies, 0);
    EXPECT_EQ(world.LastStepCounts().jointsSolved, 0);
}

// A body frozen on every axis stays where it was put to the last bit, whatever pushes it, and so is never among the
// bodies whose objects the step moves; one frozen on fewer axes still moves on the others.
TEST(PhysicsWorld, ABodyFrozenOnEveryAxisStaysExactlyWhereItWasPut) {
    PhysicsWorld world;
    enginetest::AddGround(world, 20);
    BodyDesc d;
    d.pose.position = {0, 2, 0};
    // A rotation that Bullet's matrix does not give back as it was.
    d.pose.rotation = glm::normalize(Quat(0.8127f, 0.0f, 0.5826f, 0.0f));
    d.freeze = FreezeAll;
    const BodyId frozen = world.CreateBody(d);
    ColliderDesc c;
    c.shape = ShapeDesc::Capsule(0.3f, 1.8f);
    world.AddCollider(frozen, c);
    d.freeze = FreezeRotation;
    d.pose.position = {3, 2, 0};
    const BodyId falling = world.CreateBody(d);
    world.AddCollider(falling, c);
    const Pose put = world.GetPose(frozen);
    world.SetVelocity(frozen, {1, 0, 0});
    for (int i = 0; i < 60; ++i) {
        world.Step();
        const auto moved = world.MovedBodies();
        ASSERT_EQ(std::count(moved.begin(), moved.end(), frozen), 0) << "step " << i;
    }
    const Pose now = world.GetPose(frozen);
    EXPECT_EQ(now.position, put.position);
    EXPECT_EQ(now.rotation, put.rotation);
    EXPECT_LT(world.GetPose(falling).position.y, 1.5f) << "the one frozen in rotation only falls";
}

// A kinematic body's bounds are set again at every step as they were last worked out, until it is placed or its
// kind changes: a body that moved while dynamic is found where it went once it is kinematic again.
TEST(PhysicsWorld, AKinematicBodyIsFoundWhereItWasLastPutOrWent) {
    PhysicsWorld world;
    const BodyId ball = Sphere(world, BodyKind::Kinematic, 0, {0, 1, 0}, 0.5f, false);
    world.SetUseGravity(ball, false);
    auto foundAt = [&](float x) {
        const auto hit = world.Raycast({x, 5, 0}, {0, -1, 0}, 10);
        return hit && hit->body == ball;
    };
    for (int i = 0; i < 3; ++i) world.Step();
    EXPECT_TRUE(foundAt(0));
    world.SetPose(ball, {{4, 1, 0}, Quat(1, 0, 0, 0)});
    for (int i = 0; i < 3; ++i) world.Step();
    EXPECT_TRUE(foundAt(4));
    EXPECT_FALSE(foundAt(0));
    world.SetKinematic(ball, false);
    world.SetVelocity(ball, {6, 0, 0});
    for (int i = 0; i < 60; ++i) world.Step();
    const float x = world.GetPose(ball).position.x;
    ASSERT_GT(x, 8.0f);
    world.SetKinematic(ball, true);
    for (int i = 0; i < 3; ++i) world.Step();
    EXPECT_TRUE(foundAt(x));
    EXPECT_FALSE(foundAt(4));
}

// A body the solver does not move keeps a wider leaf in the bounds tree, made again only once its bounds leave it:
// moved by small steps from rest, a placed ball and a placed trigger still meet a resting ball as they reach it and
// part from it as they leave, and a ray finds the placed ball where it is at every step.
TEST(PhysicsWorld, APlacedBodyMovedBySmallStepsMeetsAndLeavesWhatItReaches) {
    for (const bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "kinematic ball");
        PhysicsWorld world;
        const BodyId rest = Ball(world, {0, 1, 0});
        const BodyId placed =
            Sphere(world, trigger ? BodyKind::Static : BodyKind::Kinematic, 0, {-3, 1, 0}, 0.5f, trigger);
        for (int i = 0; i < 5; ++i) world.Step();
        auto met = [&] {
            return trigger ? Triggered(world, placed, rest, EventPhase::Begin) ||
                                 Triggered(world, placed, rest, EventPhase::Stay)
                           : Met(world, placed, rest);
        };
        float x = -3;
        int firstMet = 0;
        for (int i = 1; i <= 300 && x < 3; ++i) {
            x += 0.02f;
            world.SetPose(placed, {{x, 1, 0}, Quat(1, 0, 0, 0)});
            world.Step();
            const auto hit = world.Raycast({x, 5, 0}, {0, -1, 0}, 10);
            ASSERT_TRUE(hit && (hit->body == placed || (std::abs(x) < 0.5f && hit->body == rest))) << "at " << x;
            world.SetPose(rest, {{0, 1, 0}, Quat(1, 0, 0, 0)});
            if (met() && !firstMet) firstMet = i;
            if (std::abs(x) > 1.1f) {
                EXPECT_FALSE(met()) << "at " << x;
            }
        }
        EXPECT_GT(firstMet, 0) << "met the resting ball";
        EXPECT_NEAR(-3 + 0.02f * static_cast<float>(firstMet), -1.0f, 0.1f) << "as their spheres first touch";
    }
}

// Kinematic bodies with contacts keep a tree of their own, which they never search: whichever side has stood still
// long enough to rest in its tree's still set, the other one moving in meets it, and queries find both.
TEST(PhysicsWorld, WhatMovesIntoAStillBodyMeetsItWhicheverKindEachIs) {
    struct Case {
        const char* name;
        BodyKind moverKind;
        bool moverTrigger;
        BodyKind stillKind;
        bool stillTrigger;
    };
    const Case cases[] = {
        {"kinematic into a sleeping dynamic", BodyKind::Kinematic, false, BodyKind::Dynamic, false},
        {"dynamic into a still kinematic", BodyKind::Dynamic, false, BodyKind::Kinematic, false},
        {"kinematic into a static trigger", BodyKind::Kinematic, false, BodyKind::Static, true},
        {"kinematic trigger into a still kinematic", BodyKind::Kinematic, true, BodyKind::Kinematic, false},
        {"static trigger moved into a still kinematic", BodyKind::Static, true, BodyKind::Kinematic, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        const BodyId still = Sphere(world, c.stillKind, 0, {0, 1, 0}, 0.5f, c.stillTrigger);
        const BodyId mover = Sphere(world, c.moverKind, 0, {-3, 1, 0}, 0.5f, c.moverTrigger);
        for (const BodyId b : {still, mover})
            if (world.Kind(b) == BodyKind::Dynamic) world.SetUseGravity(b, false);
        if (c.stillKind == BodyKind::Dynamic) world.Sleep(still);
        for (int i = 0; i < 5; ++i) world.Step();
        const bool trigger = c.moverTrigger || c.stillTrigger;
        bool met = false;
        for (int i = 0; i < 150 && !met; ++i) {
            if (c.moverKind == BodyKind::Dynamic)
                world.SetVelocity(mover, {1, 0, 0});
            else
                world.SetPose(mover, {{-3 + 0.02f * static_cast<float>(i + 1), 1, 0}, Quat(1, 0, 0, 0)});
            world.Step();
            met = trigger ? Triggered(world, mover, still, EventPhase::Begin) : Met(world, mover, still);
        }
        EXPECT_TRUE(met);
        if (c.stillKind == BodyKind::Dynamic) {
            EXPECT_FALSE(world.IsSleeping(still)) << "woken by the push";
        }
        const auto hit = world.Raycast({0, 5, 0}, {0, -1, 0}, 10, QueryFilter{AllLayers, TriggerRule::Hit});
        ASSERT_TRUE(hit);
        EXPECT_TRUE(hit->body == still || hit->body == mover);
    }
}

}  // namespace

namespace {

// Rays read a box's faces exactly, a large floor's and a turned or compound one's alike: a wheel's suspension
// stands on what they read each step.
TEST(PhysicsWorld, RaysReadBoxFacesExactly) {
    PhysicsWorld world;
    BodyDesc floor;
    floor.kind = BodyKind::Static;
    floor.pose.position = {0, -0.5f, 0};
    const BodyId f = world.CreateBody(floor);
    ColliderDesc slab;
    slab.shape = ShapeDesc::Box({1000, 0.5f, 1000});
    world.AddCollider(f, slab);
    BodyDesc ramp;
    ramp.kind = BodyKind::Static;
    ramp.pose = {{50, 1, 0}, glm::angleAxis(glm::radians(20.0f), Vec3(0, 0, 1))};
    const BodyId r = world.CreateBody(ramp);
    ColliderDesc part;
    part.shape = ShapeDesc::Box({5, 0.5f, 5});
    world.AddCollider(r, part);
    part.local.position = {0, 0, 20};
    world.AddCollider(r, part);
    world.Step(0.02f);

    // Short rays from just above the floor, as a wheel's: every one finds it, at its true distance.
    for (float x = -90; x < 40; x += 1.3f) {
        const float height = 0.2f + std::fmod(x * x, 0.25f);
        const auto hit = world.Raycast({x, height, x * 0.7f}, {0, -1, 0}, 0.475f);
        ASSERT_TRUE(hit) << x;
        EXPECT_NEAR(hit->distance, height, 1e-4f) << x;
        EXPECT_NEAR(hit->normal.y, 1, 1e-4f);
    }
    // Straight down onto the turned boxes: the upper face at the hit's x.
    const Vec3 n = ramp.pose.rotation * Vec3(0, 1, 0);
    for (float z : {0.0f, 20.0f}) {
        const Vec3 from{51, 5, z};
        const auto hit = world.Raycast(from, {0, -1, 0}, 10);
        ASSERT_TRUE(hit) << z;
        const Vec3 top = ramp.pose.position + n * 0.5f;
        const float expected = glm::dot(from - top, n) / n.y;
        EXPECT_NEAR(hit->distance, expected, 1e-4f) << z;
        EXPECT_NEAR(glm::dot(hit->normal, n), 1, 1e-4f);
    }
    // Every hit along a ray too.
    const auto all = world.RaycastAll({50.5f, 5, 20}, {0, -1, 0}, 10);
    ASSERT_GE(all.size(), 2u);
    EXPECT_NEAR(all.back().distance, 5.0f, 1e-4f) << "the floor under the ramp";
}

}  // namespace
