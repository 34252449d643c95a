// A fast body's predictive contact found from its pairs is the one Bullet's walk of the tree finds.

#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/detail/PredictiveSweeps.h"

namespace {

using engine::detail::LayeredBroadphase;
using engine::detail::PredictiveSweeps;

// Bullet's world with its own predictive pass in reach.
class Walked final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // Bullet's pass is protected, so the subclass opens it. It predicts each body's motion itself,
    // so the step must match the one used for the poses given to Run.
    void Walk(std::vector<btRigidBody*>& bodies, btScalar step) {
        createPredictiveContactsInternal(bodies.data(), static_cast<int>(bodies.size()), step);
    }
    // The world still owns these manifolds: read them before Release, which hands them back to the
    // dispatcher and empties the list.
    btAlignedObjectArray<btPersistentManifold*>& Made() { return m_predictiveManifolds; }
    void Release() { releasePredictiveContacts(); }
};

// One predictive contact: the sweeping body, what it hit, and where.
using Contact = std::tuple<const btCollisionObject*, const btCollisionObject*, btScalar, btVector3>;

// Copies distance and normal by value, so the result outlives the manifolds. Each manifold must
// hold at least one point, since point 0 is read unchecked.
std::vector<Contact> Read(const btAlignedObjectArray<btPersistentManifold*>& made) {
    std::vector<Contact> out;
    for (int i = 0; i < made.size(); ++i) {
        const btManifoldPoint& p = made[i]->getContactPoint(0);
        out.emplace_back(made[i]->getBody0(), made[i]->getBody1(), p.getDistance(), p.m_normalWorldOnB);
    }
    return out;
}

// Member order matters: the world points at the members above it, and bodies point at shapes, so
// reverse destruction frees users before what they use.
struct Scene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    LayeredBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    Walked world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    ~Scene() {
        // Runs before any member is destroyed, so the world never holds a freed body.
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    btRigidBody& Add(std::unique_ptr<btCollisionShape> shape, const btVector3& at, btScalar mass) {
        btVector3 inertia(0, 0, 0);
        // Zero mass makes a body static in Bullet, and its inertia stays zero.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        // The raw shape pointer stays good after the move below, because only ownership changes
        // hands.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setOrigin(at);
        shapes.push_back(std::move(shape));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }
};

TEST(PredictiveSweeps, FindWhatTheTreeWalkFinds) {
    constexpr btScalar Step = 0.02f;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int hits = 0;
    for (int round = 0; round < 4; ++round) {
        Scene s;
        // Centre -0.5 plus half height 0.5 puts the top at height 0, where the walls stand.
        s.Add(std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20)), {0, -0.5f, 0}, 0);
        for (int i = 0; i < 12; ++i)
            s.Add(std::make_unique<btBoxShape>(btVector3(0.05f, 1, 1)), {4 * unit(random), 1, 4 * unit(random)}, 0);
        std::vector<btRigidBody*> fast;
        for (int i = 0; i < 60; ++i) {
            std::unique_ptr<btCollisionShape> shape;
            switch (i % 3) {
                case 0:
                    shape = std::make_unique<btSphereShape>(0.1f);
                    break;
                case 1:
                    shape = std::make_unique<btCapsuleShape>(0.08f, 0.3f);
                    break;
                default:
                    shape = std::make_unique<btBoxShape>(btVector3(0.1f, 0.15f, 0.2f));
                    break;
            }
            // Heights run from -0.5 to 1.5, so some bodies start sunk in the slab and give
            // contacts at distance 0.
            btRigidBody& b = s.Add(std::move(shape), {3 * unit(random), 0.5f + unit(random), 3 * unit(random)}, 1);
            // Up to 60 along an axis is 1.2 per step of 0.02, far more than a wall's thickness of
            // 0.1.
            b.setLinearVelocity(btVector3(unit(random), unit(random), unit(random)) * 60);
            b.setAngularVelocity(btVector3(unit(random), unit(random), unit(random)) * 10);
            b.setCcdMotionThreshold(0.04f);
            // Smaller than the least half extent of any shape here, 0.08, so the swept sphere
            // stays within the body's bounds.
            b.setCcdSweptSphereRadius(0.07f);
            fast.push_back(&b);
        }
        // The step's predicted poses, bounds and pairs, as the world has them when its predictive pass runs.
        std::vector<PredictiveSweeps::Sweep> sweeps;
        for (btRigidBody* b : fast) {
            // A reference, so the prediction lands in the body itself, where updateAabbs reads it
            // to stretch the bounds over both ends of the motion.
            btTransform& to = b->getInterpolationWorldTransform();
            b->predictIntegratedTransform(Step, to);
            // Keeps the order of the fast list, which Walk also receives; the comparison by index
            // below relies on it.
            if (PredictiveSweeps::Sweeps(*b, Step, to)) sweeps.push_back({b, to});
        }
        // Bounds come first, since the pairs are found from them.
        s.world.updateAabbs();
        s.world.computeOverlappingPairs();

        s.world.Walk(fast, Step);
        const std::vector<Contact> walked = Read(s.world.Made());
        s.world.Release();
        PredictiveSweeps sweepsFromPairs;
        btAlignedObjectArray<btPersistentManifold*> made;
        sweepsFromPairs.Run(s.world, s.broadphase, sweeps, made);
        const std::vector<Contact> paired = Read(made);
        // These manifolds sit in the local list, not the world's, so Release would not return
        // them.
        for (int i = 0; i < made.size(); ++i) s.dispatcher.releaseManifold(made[i]);

        // Must stop the test on a mismatch, or the loop could index past the end of the shorter
        // list.
        ASSERT_EQ(paired.size(), walked.size()) << "round " << round;
        for (size_t i = 0; i < walked.size(); ++i) {
            const auto& [body, hit, distance, normal] = walked[i];
            EXPECT_EQ(std::get<0>(paired[i]), body);
            // A sphere that starts inside two things at once may be stopped by either.
            if (distance == 0 && std::get<2>(paired[i]) == 0) continue;
            EXPECT_EQ(std::get<1>(paired[i]), hit) << "round " << round << " contact " << i;
            // Compared exactly, without tolerance: both ways must arrive at the same float.
            EXPECT_EQ(std::get<2>(paired[i]), distance);
            EXPECT_EQ(std::get<3>(paired[i]), normal);
        }
        hits += static_cast<int>(walked.size());
    }
    // The scenes are busy enough to say something.
    EXPECT_GT(hits, 40);
}

// A sphere wider than its body leaves the body's bounds, where the pairs know nothing: its path is walked.
TEST(PredictiveSweeps, APathOutsideItsBoundsIsWalked) {
    Scene s;
    // Spans z from 0.45 to 0.55, beyond the ball's own reach of 0.1 but within its swept sphere's
    // 0.5.
    const btRigidBody& wall = s.Add(std::make_unique<btBoxShape>(btVector3(0.05f, 1, 0.05f)), {0.55f, 0, 0.5f}, 0);
    btRigidBody& ball = s.Add(std::make_unique<btSphereShape>(0.1f), {0, 0, 0}, 1);
    ball.setCcdMotionThreshold(0.01f);
    ball.setCcdSweptSphereRadius(0.5f);
    ball.setLinearVelocity({30, 0, 0});
    btTransform& to = ball.getInterpolationWorldTransform();
    // Moves the ball from x 0 to 0.6 (30 * 0.02). The swept sphere meets the wall's near edge at
    // about x 0.28.
    ball.predictIntegratedTransform(0.02f, to);
    s.world.updateAabbs();
    s.world.computeOverlappingPairs();
    // Proves the setup: with no pairs at all, a contact found below cannot have come from one.
    ASSERT_EQ(s.world.getPairCache()->getNumOverlappingPairs(), 0);

    PredictiveSweeps sweeps;
    btAlignedObjectArray<btPersistentManifold*> made;
    sweeps.Run(s.world, s.broadphase, {{&ball, to}}, made);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0]->getBody1(), &wall);
    s.dispatcher.releaseManifold(made[0]);
}

}  // namespace
