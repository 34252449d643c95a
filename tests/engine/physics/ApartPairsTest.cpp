// A pair left untested because its bounds lie apart is one that Bullet's own test would have left as it was: no
// point found, and none kept that the test would have dropped.

#include <memory>
#include <random>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/detail/TriggerPairs.h"

namespace {

using engine::detail::NothingToFind;

// Bullet's collision world alone, with its own near callback, and two objects in it.
struct TwoObjects {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::unique_ptr<btCollisionShape> shapeA, shapeB;
    btCollisionObject a, b;

    TwoObjects(std::unique_ptr<btCollisionShape> sa, std::unique_ptr<btCollisionShape> sb)
        : shapeA(std::move(sa)), shapeB(std::move(sb)) {
        world.setForceUpdateAllAabbs(false);
        // Moving objects, not static ones.
        a.setCollisionFlags(0);
        b.setCollisionFlags(0);
        a.setCollisionShape(shapeA.get());
        b.setCollisionShape(shapeB.get());
        world.addCollisionObject(&a);
        world.addCollisionObject(&b);
    }
    ~TwoObjects() {
        world.removeCollisionObject(&b);
        world.removeCollisionObject(&a);
    }

    // Bounds and pairs brought up to date, as a step does before it tests the pairs.
    btBroadphasePair* Pair() {
        world.updateAabbs();
        world.computeOverlappingPairs();
        btOverlappingPairCache& pairs = *broadphase.getOverlappingPairCache();
        return pairs.getNumOverlappingPairs() == 1 ? &pairs.getOverlappingPairArray()[0] : nullptr;
    }
    int Points() {
        int points = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
            points += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
        return points;
    }
    void Test() {
        dispatcher.dispatchAllCollisionPairs(broadphase.getOverlappingPairCache(), world.getDispatchInfo(),
                                             &dispatcher);
    }
};

std::unique_ptr<btCollisionShape> Shape(int kind, std::mt19937& random) {
    std::uniform_real_distribution<float> size(0.05f, 0.4f);
    switch (kind % 4) {
        case 0:
            return std::make_unique<btCapsuleShape>(size(random), 2 * size(random));
        case 1:
            return std::make_unique<btCapsuleShapeX>(size(random), 2 * size(random));
        case 2:
            return std::make_unique<btBoxShape>(btVector3(size(random), size(random), size(random)));
        default:
            return std::make_unique<btSphereShape>(size(random));
    }
}

btQuaternion Turn(std::mt19937& random) {
    std::uniform_real_distribution<float> turn(-1.0f, 1.0f);
    btQuaternion q(turn(random), turn(random), turn(random), turn(random));
    return q.length2() < 1e-4f ? btQuaternion::getIdentity() : q.normalized();
}

// Puts b beside a along x, its bounds `gap` metres from a's (less where negative), turned at random or not.
void PlaceBeside(TwoObjects& s, float gap, std::mt19937& random, bool turned = true) {
    s.b.setWorldTransform(btTransform(turned ? Turn(random) : btQuaternion::getIdentity(), btVector3(0, 0, 0)));
    btVector3 lowA, highA, lowB, highB;
    s.shapeA->getAabb(s.a.getWorldTransform(), lowA, highA);
    s.shapeB->getAabb(s.b.getWorldTransform(), lowB, highB);
    std::uniform_real_distribution<float> slide(-0.1f, 0.1f);
    const float y = turned ? slide(random) : 0.0f, z = turned ? slide(random) : 0.0f;
    s.b.getWorldTransform().setOrigin(btVector3(highA.x() - lowB.x() + gap, y, z));
}

}  // namespace

TEST(ApartPairs, APairSkippedIsOneWhoseTestFindsNothingAndNearerOnesAreTested) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> gaps(-0.15f, 0.12f);
    int skipped = 0, testedAndTouching = 0, testedApartAndEmpty = 0;
    for (int round = 0; round < 400; ++round) {
        TwoObjects s(Shape(round, random), Shape(round / 4, random));
        s.a.setWorldTransform(btTransform(Turn(random), btVector3(0, 0, 0)));
        // First well apart, with the pair and its empty manifold made, as a pair is kept while the leaves meet.
        PlaceBeside(s, 0.07f, random);
        btBroadphasePair* pair = s.Pair();
        ASSERT_NE(pair, nullptr);
        s.Test();
        ASSERT_EQ(s.Points(), 0);
        // Then moved to a gap about the breaking distance: where the pair would be skipped, Bullet finds nothing.
        PlaceBeside(s, gaps(random), random);
        pair = s.Pair();
        if (!pair) continue;
        const bool skip = NothingToFind(*pair);
        s.Test();
        if (skip) {
            ++skipped;
            EXPECT_EQ(s.Points(), 0) << "round " << round;
        } else if (s.Points() > 0) {
            ++testedAndTouching;
        } else {
            ++testedApartAndEmpty;
        }
    }
    // The rounds hold all three outcomes, so the rule is neither always nor never taken.
    EXPECT_GT(skipped, 60);
    EXPECT_GT(testedAndTouching, 40);
    EXPECT_GT(testedApartAndEmpty, 100);
}

TEST(ApartPairs, KeptPointsAndBoundsLeftBySleepAreNeverSkipped) {
    std::mt19937 random(5);
    TwoObjects s(std::make_unique<btCapsuleShape>(0.2f, 0.6f),
                 std::make_unique<btBoxShape>(btVector3(0.3f, 0.3f, 0.3f)));
    // Touching: the manifold holds a point.
    PlaceBeside(s, -0.01f, random, false);
    ASSERT_NE(s.Pair(), nullptr);
    s.Test();
    ASSERT_GT(s.Points(), 0);
    // Moved apart, its bounds with it: the kept point is Bullet's to drop, so the pair is tested.
    PlaceBeside(s, 0.06f, random, false);
    btBroadphasePair* pair = s.Pair();
    ASSERT_NE(pair, nullptr);
    EXPECT_FALSE(NothingToFind(*pair));
    s.Test();
    EXPECT_EQ(s.Points(), 0);
    ASSERT_TRUE(NothingToFind(*s.Pair()));
    // A sleeping body's bounds are not brought up to date: moved against the box while asleep, it is tested.
    s.b.setActivationState(ISLAND_SLEEPING);
    PlaceBeside(s, -0.01f, random, false);
    pair = s.Pair();
    ASSERT_NE(pair, nullptr);
    EXPECT_FALSE(NothingToFind(*pair));
    s.Test();
    EXPECT_GT(s.Points(), 0);
}
