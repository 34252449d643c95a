// A trigger pair's quick answer for spheres and capsules, against each other and against a box, is the one Bullet's
// distance search gives, deep inside, far off and at the very edge.

#include <array>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "engine/physics/detail/TriggerPairs.h"

namespace {

using engine::detail::ConvexMeetBySearch;
using engine::detail::ConvexShapesMeet;

btTransform RandomPose(std::mt19937& random, float spread) {
    std::uniform_real_distribution<float> at(-spread, spread);
    std::uniform_real_distribution<float> turn(-1.0f, 1.0f);
    btQuaternion q(turn(random), turn(random), turn(random), turn(random));
    if (q.length2() < 1e-4f) q = btQuaternion::getIdentity();
    return btTransform(q.normalized(), btVector3(at(random), at(random), at(random)));
}

}  // namespace

TEST(TriggerMeet, QuickAnswersAgreeWithTheDistanceSearch) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> size(0.05f, 3.0f);
    const btVector3 zone(4.0f, 1.5f, 0.6f);
    struct Shapes {
        std::unique_ptr<btConvexShape> a, b;
    };
    // Kinds of pair the quick answers cover, and one they leave to the search.
    auto make = [&](int kind) {
        Shapes s;
        switch (kind) {
            case 0:
                s.a = std::make_unique<btSphereShape>(size(random));
                s.b = std::make_unique<btSphereShape>(size(random));
                break;
            case 1:
                s.a = std::make_unique<btBoxShape>(zone * size(random));
                s.b = std::make_unique<btCapsuleShape>(size(random) * 0.3f, size(random));
                break;
            case 2:
                s.a = std::make_unique<btSphereShape>(size(random));
                s.b = std::make_unique<btBoxShape>(zone * size(random));
                break;
            case 3:
                s.a = std::make_unique<btCapsuleShapeX>(size(random) * 0.3f, size(random));
                s.b = std::make_unique<btBoxShape>(zone * size(random));
                break;
            case 4:
                s.a = std::make_unique<btSphereShape>(size(random));
                s.b = std::make_unique<btCapsuleShapeZ>(size(random) * 0.3f, size(random));
                break;
            case 5:
                s.a = std::make_unique<btBoxShape>(zone * size(random));
                s.b = std::make_unique<btBoxShape>(zone * size(random));
                break;
            default:
                s.a = std::make_unique<btCapsuleShape>(size(random) * 0.3f, size(random));
                s.b = std::make_unique<btCapsuleShape>(size(random) * 0.3f, size(random));
                break;
        }
        return s;
    };
    std::array<int, 2> met{};
    for (int i = 0; i < 56000; ++i) {
        const int kind = i % 7;
        Shapes s = make(kind);
        // Spread from deep overlap to well apart, so that many pairs lie near the touching distance.
        const btTransform ta = RandomPose(random, 0.5f);
        const btTransform tb = RandomPose(random, 1.0f + 4.0f * static_cast<float>(i % 7) / 6.0f);
        // The search itself may answer a pair at its very edge differently taken the other way round.
        const bool search = ConvexMeetBySearch(*s.a, ta, *s.b, tb);
        ASSERT_EQ(ConvexShapesMeet(*s.a, ta, *s.b, tb), search) << "pair " << i << " of kind " << kind;
        ASSERT_EQ(ConvexShapesMeet(*s.b, tb, *s.a, ta), ConvexMeetBySearch(*s.b, tb, *s.a, ta))
            << "pair " << i << " of kind " << kind << ", swapped";
        ++met[search];
    }
    // Both answers were asked often.
    EXPECT_GT(met[0], 8000);
    EXPECT_GT(met[1], 8000);
}

TEST(TriggerMeet, ABoxMeetsWhatTouchesItsRoundedEdgeOnly) {
    // Bullet rounds a box's core by its margin: past a corner the rounded box ends short of the sharp one.
    btBoxShape box(btVector3(1, 1, 1));
    btSphereShape ball(0.1f);
    const btScalar m = box.getMargin();
    const btTransform at = btTransform::getIdentity();
    auto ballAt = [&](btVector3 p) {
        return ConvexShapesMeet(box, at, ball, btTransform(btQuaternion::getIdentity(), p));
    };
    EXPECT_TRUE(ballAt(btVector3(1.05f, 0, 0)));
    EXPECT_FALSE(ballAt(btVector3(1.15f, 0, 0)));
    // Along the diagonal the sharp corner reaches 1.1 + ball, the rounded one only the core's corner plus both margins.
    const btScalar core = 1 - m;
    const btVector3 diagonal = btVector3(1, 1, 1).normalized();
    EXPECT_TRUE(ballAt(btVector3(core, core, core) + diagonal * (m + 0.1f - 0.02f)));
    EXPECT_FALSE(ballAt(btVector3(core, core, core) + diagonal * (m + 0.1f + 0.02f)));
}
