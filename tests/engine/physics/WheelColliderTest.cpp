// Wheel colliders: a four-wheeled body that rests on its springs, drives, corners and stops, at the normal step
// and in slow motion, without jitter.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using enginetest::PhysicsTest;

namespace {

// A saloon's sizes: 1300 kg, mounts 0.39 m above the ground at rest, wheels of 0.33 m.
constexpr float Mass = 1300;
constexpr float Radius = 0.33f;
constexpr float Travel = 0.125f;
constexpr float Target = 0.5f;
// Where the mounts sit above the ground when every spring is at its rest point.
constexpr float RestHeight = Radius + Travel * (1 - Target);

// Plain non-owning pointers into the fixture's world, so a Car is usable only while that world and
// its objects live. The wheel order matters: Set treats indices 0 and 1 as the front axle.
struct Car {
    Object* root = nullptr;
    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right
};

// What one run measured.
struct Measure {
    // Kept over the whole run, while the bounce and rock figures below come from the quiet windows
    // alone and stay 0 when no window is given.
    float topSpeed = 0;
    // Largest vertical speed and pitch/roll rate seen in the quiet windows.
    float worstBounce = 0, worstRock = 0;
    // The y part of the body's up vector: 1 is level, 0 lies on its side, and 0.95 is a lean of
    // about 18 degrees.
    float lowestUp = 1;
};

class WheelColliderTest : public PhysicsTest {
protected:
    // Builds ground and car, with the root at the height of the wheel mounts. It starts 0.05 m
    // above its rest height, at 0.3925 + 0.05 = 0.4425 m, so each run has to settle first. At full
    // travel the tyres would reach 0.4425 - 0.125 - 0.33 = -0.0125 m, so the springs touch the
    // ground from the start.
    Car MakeCar(Vec3 at) {
        Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
        Car car;
        Object& o = world->CreateObject("Car");
        o.SetPosition(at + Vec3(0, RestHeight + 0.05f, 0));
        car.root = &o;
        car.body = &o.AddComponent<Rigidbody>();
        car.body->SetMass(Mass);
        car.body->SetAngularDrag(20);
        car.body->SetDrag(0.2f);
        Object& shell = world->CreateObject("Shell");
        shell.SetParent(&o, false);
        // Half of the 0.9 m height, which puts the bottom of the shell level with the mounts. At
        // rest it clears the ground by RestHeight, and with no wheels the root comes down to about
        // 0.
        shell.SetLocalPosition({0, 0.45f, 0});
        shell.AddComponent<BoxCollider>().SetSize({1.76f, 0.9f, 4.4f});
        car.body->SetCenterOfMass({0, -0.3f, 0});
        // Forward is +z and right is +x; the order must match the one Set relies on.
        const std::array<Vec3, 4> mounts{Vec3(-0.78f, 0, 1.35f), Vec3(0.78f, 0, 1.35f), Vec3(-0.78f, 0, -1.35f),
                                         Vec3(0.78f, 0, -1.35f)};
        for (int i = 0; i < 4; ++i) {
            Object& w = world->CreateObject("Wheel");
            w.SetParent(&o, false);
            w.SetLocalPosition(mounts[i]);
            auto& c = w.AddComponent<WheelCollider>();
            c.radius = Radius;
            c.suspensionDistance = Travel;
            c.suspensionSpring = {30000, 3000, Target};
            // The same curve WheelFrictionCurveTest checks, with a peak of 1 * 3 at slip 0.4 and
            // 0.5 * 3 from slip 0.8 on.
            c.forwardFriction = {0.4f, 1, 0.8f, 0.5f, 3};
            c.sidewaysFriction = {0.2f, 1, 0.5f, 0.75f, 3};
            car.wheels[i] = &c;
        }
        return car;
    }

    // Runs seconds of game time in frames of 1/60 s; control sets the wheels before each frame.
    // Quiet windows (quiet returns true) count towards the bounce and rock figures.
    Measure Drive(Car& car, float seconds, const std::function<void(float t)>& control,
                  const std::function<bool(float t)>& quiet = {}) {
        Measure run;
        // A frame shrinks with the time scale, so the same game time takes more frames: 3 s is 180
        // frames at scale 1 and 1800 at 0.1. The scale is read once here, so SlowMotion has to
        // come before Drive.
        const float frame = 1.0f / 60 * world->Time().TimeScale();
        // Rounded, not cut, because the float division can land just below a whole number and lose
        // a frame.
        const int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) {
            // Game time since this call began, not since the car was made, so each Drive starts
            // its quiet window afresh.
            const float t = static_cast<float>(i) * frame;
            control(t);
            Frames(1);
            const Vec3 v = car.body->Velocity();
            run.topSpeed = std::max(run.topSpeed, glm::length(v));
            run.lowestUp = std::min(run.lowestUp, car.root->Up().y);
            if (quiet && quiet(t)) {
                // Turned into the car's own axes, x is pitch and z is roll whatever the heading.
                // Yaw is left out, so a steady turn does not count as rocking.
                const Vec3 local = glm::inverse(car.root->Rotation()) * car.body->AngularVelocity();
                run.worstBounce = std::max(run.worstBounce, std::abs(v.y));
                run.worstRock = std::max({run.worstRock, std::abs(local.x), std::abs(local.z)});
            }
        }
        return run;
    }

    // Drives and steers the front pair and brakes all four. Every call writes all three inputs on
    // each wheel, so nothing lingers from an earlier phase.
    static void Set(Car& car, float motor, float brake, float steer) {
        for (int i = 0; i < 4; ++i) {
            car.wheels[i]->motorTorque = i < 2 ? motor : 0;
            car.wheels[i]->brakeTorque = brake;
            car.wheels[i]->steerAngle = i < 2 ? steer : 0;
        }
    }

    // Scales the fixed step along with time, so the number of physics steps per frame stays the
    // same: at 0.1 a frame is 1/600 s and a step 0.002 s, still 5 steps in 6 frames.
    void SlowMotion(float scale) {
        world->Time().SetTimeScale(scale);
        world->Time().SetFixedDeltaTime(0.02f * scale);
    }
};

TEST(WheelFrictionCurveTest, RisesToItsPeakThenSettlesOnTheAsymptoteScaledByStiffness) {
    const WheelFrictionCurve curve{0.4f, 1, 0.8f, 0.5f, 3};
    struct Row {
        float slip, value;
    };
    // Slip counts by its size alone, so -0.4 gives the same 3 as 0.4, and beyond slip 0.8 the
    // value stays flat at 1.5.
    for (const Row& r : {Row{0, 0}, Row{0.4f, 3}, Row{-0.4f, 3}, Row{0.8f, 1.5f}, Row{5, 1.5f}})
        EXPECT_NEAR(curve.Evaluate(r.slip), r.value, 1e-4f) << "slip " << r.slip;
    float last = 0;
    for (float s = 0.02f; s <= 0.4f; s += 0.02f) {
        EXPECT_GT(curve.Evaluate(s), last) << "rises up to the extremum, at " << s;
        last = curve.Evaluate(s);
    }
    // Carries on with the last value of the rising half, so the first comparison spans the peak.
    for (float s = 0.42f; s <= 0.8f; s += 0.02f) {
        EXPECT_LT(curve.Evaluate(s), last) << "falls towards the asymptote, at " << s;
        last = curve.Evaluate(s);
    }
}

// The same car at the normal step and in slow motion: it must behave alike in game time.
class WheelCarTest : public WheelColliderTest, public ::testing::WithParamInterface<float> {};

TEST_P(WheelCarTest, SettlesOnItsSpringsAtTheRestPointAndStaysStill) {
    SlowMotion(GetParam());
    Car car = MakeCar({0, 0, 0});
    // The first 1.5 s are left for the small drop to die out; only what still moves after that
    // counts as jitter.
    const Measure run = Drive(
        car, 3, [&](float) { Set(car, 0, 0, 0); }, [](float t) { return t > 1.5f; });
    EXPECT_NEAR(car.root->Position().y, RestHeight, 0.02f);
    EXPECT_LT(run.worstBounce, 0.01f);
    EXPECT_LT(run.worstRock, 0.5f);
    for (WheelCollider* w : car.wheels) {
        ASSERT_TRUE(w->IsGrounded());
        WheelContact hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        // 1300 * 9.81 / 4 is about 3188 N, allowed to be off by a tenth.
        EXPECT_NEAR(hit.force, Mass * 9.81f / 4, Mass * 9.81f / 4 * 0.1f) << "each wheel carries a quarter";
        Vec3 p;
        Quat q;
        w->GetWorldPose(p, q);
        EXPECT_NEAR(p.y, Radius, 0.02f) << "the wheel stands on the ground";
    }
}

TEST_P(WheelCarTest, DrivesStraightThenBrakesToAStandstillWithoutCreepOrRock) {
    SlowMotion(GetParam());
    Car car = MakeCar({0, 0, 0});
    // Lets the car settle, so that the start position is not taken in mid-drop.
    Drive(car, 1, [&](float) { Set(car, 0, 0, 0); });
    const Vec3 start = car.root->Position();
    const Measure accelerate = Drive(
        car, 4, [&](float) { Set(car, 3000, 0, 0); }, [](float t) { return t > 2; });
    // Signed speed along the nose: a car that rolled backwards would give a negative number and
    // fail.
    const float speed = glm::dot(car.body->Velocity(), car.root->Forward());
    EXPECT_GT(speed, 8) << "the front wheels pull the car forward";
    EXPECT_NEAR(car.root->Position().x, start.x, 0.1f) << "and straight";
    // Within about 2.6 degrees of the heading it started with.
    EXPECT_GT(car.root->Forward().z, 0.999f);
    EXPECT_LT(accelerate.worstRock, 2.0f) << "degrees per second of pitch or roll while cruising";

    const Vec3 brakeStart = car.root->Position();
    const Measure stop = Drive(
        car, 4, [&](float) { Set(car, 0, 3000, 0); }, [](float t) { return t > 2.5f; });
    const float stopping = glm::dot(car.root->Position() - brakeStart, car.root->Forward());
    // A lower bound too, so a car that stops dead on the spot does not pass.
    EXPECT_GT(stopping, 1);
    // Stopping distance is v² / 2a with a = 3: from 8 m/s that allows 64 / 6, about 10.7 m.
    EXPECT_LT(stopping, speed * speed / 2 / 3) << "the brakes take at least 3 m/s² off";
    EXPECT_LT(glm::length(car.body->Velocity()), 0.02f) << "it stands still";
    EXPECT_LT(stop.worstBounce, 0.02f);
    EXPECT_LT(stop.worstRock, 1.0f);
    // Measured from the start of the whole run, so drift from speeding up and from braking adds
    // up.
    EXPECT_NEAR(car.root->Position().x, start.x, 0.15f);
}

TEST_P(WheelCarTest, CornersUprightAndComesOutOfTheTurn) {
    SlowMotion(GetParam());
    Car car = MakeCar({0, 0, 0});
    Drive(car, 1, [&](float) { Set(car, 0, 0, 0); });
    Drive(car, 2, [&](float) { Set(car, 2500, 0, 0); });
    const float speed = glm::length(car.body->Velocity());
    // Without real speed the turn below would prove nothing, so the test ends here.
    ASSERT_GT(speed, 5);
    // Half lock to the right for long enough to turn well past a right angle.
    const Measure turn = Drive(
        car, 5, [&](float) { Set(car, 1200, 0, 10); }, [](float t) { return t > 2; });
    const Vec3 f = car.root->Forward();
    // Degrees from +z, positive towards +x, in the range -180 to 180. A car that has turned 200
    // degrees reads -160, which is why the check takes the absolute value.
    const float heading = glm::degrees(std::atan2(f.x, f.z));
    EXPECT_GT(std::abs(heading), 60) << "a right turn: heading " << heading;
    EXPECT_GT(turn.lowestUp, 0.95f) << "it stays upright";
    EXPECT_LT(turn.worstRock, 3.0f) << "a steady turn leans steadily";
    EXPECT_GT(glm::length(car.body->Velocity()), 3) << "and keeps going";

    Drive(car, 3, [&](float) { Set(car, 1200, 0, 0); });
    EXPECT_LT(std::abs(glm::degrees(car.body->AngularVelocity().y)), 2) << "straight again once the wheels are";
}

// The name comes from which side of 1 the scale lies on. Test names must be unique, so another
// value on the same side needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Steps, WheelCarTest, ::testing::Values(1.0f, 0.1f),
                         [](const auto& info) { return info.param < 1 ? "SlowMotion" : "NormalStep"; });

TEST_F(WheelColliderTest, AWheelSwitchedOffOrInTheAirPushesNothing) {
    Car car = MakeCar({0, 0, 0});
    Drive(car, 1, [&](float) { Set(car, 0, 0, 0); });
    // Lifted off the ground: the wheels hang at full travel and do not hold the body up.
    car.root->SetPosition({0, 3, 0});
    car.body->SetVelocity({0, 0, 0});
    // One step is enough for the wheels to notice that the ground is gone, and the body has hardly
    // begun to fall.
    Steps(1);
    for (WheelCollider* w : car.wheels) {
        EXPECT_FALSE(w->IsGrounded());
        Vec3 p;
        Quat q;
        w->GetWorldPose(p, q);
        // The mount lies above the wheel's centre by the whole travel when nothing presses the
        // spring.
        EXPECT_NEAR(w->GetObject().Position().y - p.y, Travel, 1e-3f);
    }
    // The fall of about 2.6 m takes some 0.7 s, which leaves over a second to settle.
    Drive(car, 2, [&](float) { Set(car, 0, 0, 0); });
    EXPECT_NEAR(car.root->Position().y, RestHeight, 0.03f) << "and take it again when it lands";

    // With the wheels' objects off the body sinks onto its shell.
    for (WheelCollider* w : car.wheels) w->GetObject().SetActive(false);
    // The control does nothing, since the wheels take no part any more.
    Drive(car, 2, [&](float) {});
    // The shell's underside is level with the root, so resting on it puts the root at ground
    // height.
    EXPECT_LT(car.root->Position().y, 0.05f);
    EXPECT_FALSE(car.wheels[0]->IsGrounded());
}

// Names only some of the fields, to show that nested groups are filled in value by value over the
// defaults.
TEST_F(WheelColliderTest, DeclaredInATemplate) {
    Write("Props/Wheel.json", R"({"name": "Wheel", "components": {"WheelCollider": {
        "radius": 0.4, "suspensionDistance": 0.2, "suspensionSpring": {"spring": 1000, "damper": 10, "targetPosition": 0.3},
        "sidewaysFriction": {"stiffness": 2}, "motorTorque": 5, "steerAngle": -4}}})");
    Object* o = world->Instantiate("Props/Wheel");
    ASSERT_NE(o, nullptr);
    auto* w = o->GetComponent<WheelCollider>();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->radius, 0.4f);
    EXPECT_FLOAT_EQ(w->suspensionSpring.targetPosition, 0.3f);
    EXPECT_FLOAT_EQ(w->sidewaysFriction.stiffness, 2);
    EXPECT_FLOAT_EQ(w->sidewaysFriction.extremumSlip, 0.2f) << "unnamed curve values keep their defaults";
    EXPECT_FLOAT_EQ(w->steerAngle, -4);
}

}  // namespace
