/*
 * Moves a hanging follower by hand between simulated frames and reads back its local z angle, then
 * checks line smoothing and the name tables without a world. The fixture supplies two root objects
 * tied by the component's reference, so the follower's motion comes from position changes and not
 * from parenting.
 */
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "framework/common/Names.h"
#include "framework/common/NoPhysicJoint.h"
#include "framework/common/SceneHelpers.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Vexmor;

class HelpersTest : public fwtest::FrameworkTest {
protected:
    NoPhysicJoint& Hanging() {
        engine::Object& anchor = world->CreateObject("Anchor");
        engine::Object& lamp = world->CreateObject("Lamp");
        auto& j = lamp.AddComponent<NoPhysicJoint>();
        j.Connected = engine::Ref<engine::Object>(anchor);
        return j;
    }
};

TEST_F(HelpersTest, AFollowerAtRestSettlesUprightAndLeansAgainstMovement) {
    auto& j = Hanging();
    Frames(120, 0.02f);
    // The remainder folds an angle into -180..180, so a tilt stored as 359.8 reads as -0.2 and
    // passes.
    EXPECT_NEAR(std::remainder(j.GetObject().LocalEulerAngles().z, 360.0f), 0, 0.5f);
    for (int i = 0; i < 10; ++i) {
        // A step of 0.2 per 0.02 s frame amounts to 10 units per second along x.
        j.GetObject().SetPosition(j.GetObject().Position() + engine::Vec3(0.2f, 0, 0));
        Frames(1, 0.02f);
    }
    EXPECT_GT(std::abs(std::remainder(j.GetObject().LocalEulerAngles().z, 360.0f)), 5.0f);
}

TEST_F(HelpersTest, AFollowerKeepsItsValuesInPauseAndHonoursItsLimit) {
    auto& j = Hanging();
    j.IsLimitRotation = true;
    j.LimitAngle = 30;
    Frames(5, 0.02f);
    // Scaled time now stands still while the target turns and the follower jumps, so a velocity
    // divided by the frame's step would come out infinite or NaN.
    world->Time().SetTimeScale(0);
    j.Connected->SetEulerAngles(engine::Vec3(0, 0, 90));
    j.GetObject().SetPosition(engine::Vec3(5, 0, 0));
    Frames(3, 0.02f);
    EXPECT_TRUE(std::isfinite(j.MaxRotateVelocity));
    EXPECT_TRUE(std::isfinite(j.MaxVelocity.x));
    world->Time().SetTimeScale(1);
    for (int i = 0; i < 30; ++i) {
        j.GetObject().SetPosition(engine::Vec3(5 + i, 0, 0));
        Frames(1, 0.02f);
        float z = std::remainder(j.GetObject().LocalEulerAngles().z, 360.0f);
        // The extra 0.01 leaves room for float rounding at the 30 degree limit.
        EXPECT_LE(std::abs(z), 30.01f);
    }
}

TEST(LineSmoother, ThreePointsAtResolutionFourGiveTenAndZeroResolutionStaysFinite) {
    std::vector<engine::Vec3> points = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    auto smooth = LineSmoother::SmoothList(points, 4);
    ASSERT_EQ(smooth.size(), 10u);
    EXPECT_EQ(smooth.front(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(smooth.back(), engine::Vec3(2, 0, 0));
    std::vector<engine::Vec3> again = {{0, 0, 0}, {1, 1, 0}};
    for (const auto& p : LineSmoother::SmoothList(again, 0)) EXPECT_TRUE(std::isfinite(p.x));
}

TEST(Names, SoundIdsAreTheTableOfNinetySixClips) {
    std::set<std::string> ids(SoundNames::All.begin(), SoundNames::All.end());
    // One text occurs twice in the list, so 97 entries shrink to 96 in the set.
    EXPECT_EQ(SoundNames::All.size(), 97u);
    EXPECT_EQ(ids.size(), 96u);
    EXPECT_STREQ(SoundNames::UI_editor_zoom_up, SoundNames::UI_editor_zoom_down);
    EXPECT_STREQ(AnalyticsNames::ftue, "FTUE");
}
