// The vehicle model on a flat ground and a side slope: it rests on its idle collider until a driver comes, stands
// still on its springs, drives, steers, brakes, drifts, and stops when the driver leaves.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/render/scene/ParticleSystem.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/game/vehicles/CarFixture.h"

using cartest::CarTest;

namespace {
float Yaw(engine::Object& o) { return engine::math::SignedAngle(engine::math::Forward, o.Forward(), engine::math::Up); }
}  // namespace

TEST_F(CarTest, AParkedCarRestsOnItsIdleColliderWithNoWheelCasts) {
    engine::Object& car = MakeCar();
    Steps(100);
    Dravik::PlayerCarController& p = Physics(car);
    EXPECT_FALSE(p.IsRunning());
    EXPECT_TRUE(p.IdleCollider()->Enabled());
    for (float c : p.offset_Prev) EXPECT_EQ(c, 0);
    // It lies on the idle collider's bottom, 0.8 m below its origin.
    EXPECT_NEAR(car.Position().y, 0.8f, 0.02f);
    EXPECT_EQ(Gears(car).VehicleSpeed, 0);
}

TEST_F(CarTest, ASeatedCarStandsStillOnItsSpringsWithoutCreepOrJitter) {
    engine::Object& car = SettledCar();
    Dravik::PlayerCarController& p = Physics(car);
    ASSERT_TRUE(p.IsRunning());
    EXPECT_FALSE(p.IdleCollider()->Enabled());
    EXPECT_TRUE(p.GroundedProperty());
    // The four springs carry the weight between them.
    EXPECT_NEAR(p.suspensionForce[0] * 4, Body(car).Mass() * 9.81f, Body(car).Mass() * 9.81f * 0.02f);
    // The spring's force grows with the square of its compression.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(p.offset_Prev[i], std::sqrt(Body(car).Mass() * 9.81f / (4 * p.springForce)), 0.01f) << i;
    const engine::Vec3 start = car.Position();
    float low = start.y, high = start.y;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        low = std::min(low, car.Position().y);
        high = std::max(high, car.Position().y);
    }
    EXPECT_LT(high - low, 0.002f);
    EXPECT_LT(glm::length(engine::Vec2(car.Position().x - start.x, car.Position().z - start.z)), 0.005f);
    // Each wheel stands on the ground under its mount.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(p.Wheels[i]->Position().y - p.wheelRadius, 0, 0.01f) << i;
}

TEST_F(CarTest, ThrottleDrivesForwardAndReverseBackward) {
    engine::Object& car = SettledCar();
    const float z = car.Position().z;
    Drive(car, 100, 0, 1);
    // 10 m/s² against the drive drag of 0.18 a second, for two seconds.
    const float expected = 10 / 0.18f * (1 - std::exp(-0.18f * 2));
    EXPECT_NEAR(ForwardSpeed(car), expected, expected * 0.05f);
    EXPECT_GT(car.Position().z, z + 10);
    EXPECT_NEAR(car.Position().x, 0, 0.05f);
    EXPECT_NEAR(Yaw(car), 0, 0.5f);

    engine::Object& back = SettledCar({10, 0.85f, 0});
    Drive(back, 50, 0, -1);
    EXPECT_LT(ForwardSpeed(back), -3);
    EXPECT_LT(back.Position().z, -2);
}

TEST_F(CarTest, PositiveSteeringTurnsRightAndTheInnerWheelTurnsMore) {
    engine::Object& car = SettledCar();
    Dravik::PlayerCarController& p = Physics(car);
    Drive(car, 60, 1, 0);
    // At a standstill the speed factor is 1: R 30 m, base 2.5 m, track 1.5 m.
    EXPECT_NEAR(p.ackermennLeftAngle, 4.65f, 0.01f);
    EXPECT_NEAR(p.ackermennRightAngle, 4.89f, 0.01f);
    EXPECT_NEAR(p.Wheels[0]->LocalEulerAngles().y, 4.65f, 0.01f);
    EXPECT_NEAR(p.Wheels[1]->LocalEulerAngles().y, 4.89f, 0.01f);
    Drive(car, 150, 1, 0.6f);
    EXPECT_GT(Yaw(car), 20);
    EXPECT_GT(car.Position().x, 1);

    engine::Object& left = SettledCar({10, 0.85f, 0});
    Drive(left, 210, -1, 0.6f);
    EXPECT_LT(Yaw(left), -20);
    EXPECT_LT(left.Position().x, 9);
}

TEST_F(CarTest, ReverseInputBrakesHarderThanRollingAndRollingTakesTwoMetresASecond) {
    engine::Object& coast = SettledCar();
    engine::Object& brake = SettledCar({10, 0.85f, 0});
    // Without the drive drag, only the model's own forces slow the cars.
    for (engine::Object* car : {&coast, &brake}) {
        Body(*car).SetDrag(0);
        Body(*car).SetVelocity({0, 0, 10});
    }
    // Braking does not go through the throttle curve.
    Physics(brake).AccelerationCurve = engine::Curve::Constant(0, 1, 0.5f);
    Steps(1);
    for (int i = 0; i < 25; ++i) {
        Control(coast).SetInput(0, 0, false);
        Control(brake).SetInput(0, -1, false);
        Steps(1);
    }
    // Half a second: 2 m/s² of rolling resistance, and (speed / top + 1) × 10 m/s² of braking, after the first
    // step's rolling: dv/dt = -10 - k v with k = 10 × 3.6 / 200.
    EXPECT_NEAR(ForwardSpeed(coast), 10 - 2 * 0.52f, 0.1f);
    const float k = 10 * 3.6f / 200;
    EXPECT_NEAR(ForwardSpeed(brake), (9.96f + 10 / k) * std::exp(-k * 0.5f) - 10 / k, 0.2f);
}

TEST_F(CarTest, TheHandbrakeLowersTheGripAndTheRearSlidesOut) {
    engine::Object& grip = SettledCar();
    engine::Object& drift = SettledCar({20, 0.85f, 0});
    Dravik::PlayerCarController& p = Physics(drift);
    for (int i = 0; i < 150; ++i) {
        Control(grip).SetInput(0, 1, false);
        Control(drift).SetInput(0, 1, false);
        Steps(1);
    }
    EXPECT_NEAR(p.frictionCoefficient, 1, 1e-4f);
    // Half a second on the handbrake at full lock: the rear swings out, short of spinning round.
    for (int i = 0; i < 25; ++i) {
        Control(grip).SetInput(1, 0, false);
        Control(drift).SetInput(1, 0, true);
        Steps(1);
    }
    EXPECT_GT(p.driftAngle, Physics(grip).driftAngle + 5);
    EXPECT_GT(p.driftAngle, 8);
    const float speed01 = std::clamp(Gears(drift).VehicleSpeed / p.MaxSpeed, 0.0f, 1.0f);
    ASSERT_LT(p.driftAngle, p.maxDriftAngle);
    EXPECT_NEAR(p.frictionCoefficient, 0.4f + 3.6f * speed01, 0.05f);
    // Released, the grip blends back to normal over a second.
    Drive(drift, 25, 0, 0);
    const float driftGrip = 0.4f + 3.6f * std::clamp(Gears(drift).VehicleSpeed / p.MaxSpeed, 0.0f, 1.0f);
    EXPECT_NEAR(p.frictionCoefficient, driftGrip + (1 - driftGrip) * 0.48f, 0.05f);
    Drive(drift, 30, 0, 0);
    EXPECT_NEAR(p.frictionCoefficient, 1, 1e-4f);
}

TEST_F(CarTest, OnASideSlopeTheCarDoesNotSlideDown) {
    engine::Object& ramp = world->CreateObject("Ramp");
    ramp.SetPosition({50, 0, 0});
    ramp.SetRotation(engine::math::Euler(0, 0, 12));
    ramp.AddComponent<engine::BoxCollider>().SetSize({20, 1, 20});
    // Its springs' rest height above the ramp's top, along the ramp's up.
    const engine::Vec3 up = engine::math::Euler(0, 0, 12) * engine::math::Up;
    engine::Object& car = SettledCar(engine::Vec3(50, 0, 0) + up * 1.35f, engine::math::Euler(0, 0, 12));
    ASSERT_TRUE(Physics(car).GroundedProperty());
    const engine::Vec3 start = car.Position();
    Steps(100);
    EXPECT_LT(glm::length(car.Position() - start), 0.01f);
}

TEST_F(CarTest, LeavingStopsAtOnceAndOnceMoreTenRealSecondsLaterUnlessSomeoneDrives) {
    engine::Object& car = SettledCar();
    Dravik::PlayerCarController& p = Physics(car);
    engine::Collider& idle = *p.IdleCollider();
    Leave(car);
    EXPECT_FALSE(p.IsRunning());
    EXPECT_TRUE(idle.Enabled());
    // The later stop counts real time: it comes in pause too.
    world->Time().SetTimeScale(0);
    idle.SetEnabled(false);
    Frames(9 * 50, 0.02f);
    EXPECT_FALSE(idle.Enabled());
    Frames(2 * 50, 0.02f);
    EXPECT_TRUE(idle.Enabled());
    world->Time().SetTimeScale(1);

    // Left twice before a new driver: neither stop pending lands on the drive.
    Leave(car);
    Steps(100);
    Leave(car);
    Steps(100);
    Seat(car);
    Frames(11 * 50, 0.02f);
    EXPECT_TRUE(p.IsRunning());
    EXPECT_FALSE(idle.Enabled());

    // The AI taking the car over cancels it as well.
    Leave(car);
    car.GetComponent<LevelItemCar>()->OnAiEnableChanged.Invoke(true, nullptr, 0);
    idle.SetEnabled(false);
    Frames(11 * 50, 0.02f);
    EXPECT_FALSE(idle.Enabled());
}

TEST_F(CarTest, AQuickStopCarStopsOnceMoreAtOnceAndSchedulesNothing) {
    engine::Object& car = SettledCar();
    Dravik::PlayerCarController& p = Physics(car);
    p.QuickStop = true;
    Leave(car);
    EXPECT_FALSE(p.IsRunning());
    p.IdleCollider()->SetEnabled(false);
    Frames(11 * 50, 0.02f);
    EXPECT_FALSE(p.IdleCollider()->Enabled());
}

TEST_F(CarTest, AnAiDriverOfAnAiCarLeavesThePhysicsStoppedAndSwitchingTheAiOffPreparesIt) {
    engine::Object& car = MakeCar();
    Steps(2);
    auto& item = *car.GetComponent<LevelItemCar>();
    item.AiIsEnable = true;
    Seat(car);
    EXPECT_FALSE(Physics(car).IsRunning());
    item.AiIsEnable = false;
    Body(car).SetDrag(0);
    item.OnAiEnableChanged.Invoke(false, nullptr, 0);
    EXPECT_NEAR(Body(car).Drag(), 0.18f, 1e-6f);
    EXPECT_NEAR(Body(car).AngularDrag(), 0.01f, 1e-6f);
}

TEST_F(CarTest, InTheAirTheThrottleDoesNothingAndTakeOffAndLandingAreReportedOnce) {
    engine::Object& car = SettledCar();
    Dravik::PlayerCarController& p = Physics(car);
    std::string events;
    p.VehicleEvents.OnTakeOff.AddListener([&] { events += 'T'; });
    p.VehicleEvents.OnGrounded.AddListener([&] { events += 'G'; });
    car.SetPositionAndRotation({0, 3, 0}, engine::math::Euler(0, 0, 0));
    Body(car).SetVelocity({0, 0, 0});
    Steps(2);
    EXPECT_FALSE(p.vehicleIsGrounded);
    EXPECT_EQ(events, "T");
    EXPECT_NEAR(Body(car).AngularDrag(), p.airAngularDrag, 1e-6f);
    EXPECT_EQ(Body(car).CenterOfMass(), p.CenterOfMass_air->LocalPosition());
    Drive(car, 15, 0, 1);
    EXPECT_NEAR(ForwardSpeed(car), 0, 0.01f);
    Drive(car, 200, 0, 0);
    ASSERT_TRUE(p.vehicleIsGrounded);
    // One event for each change, taking off and landing in turn, however it bounced.
    ASSERT_GE(events.size(), 2u);
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i], i % 2 ? 'G' : 'T') << events;
    EXPECT_EQ(events.back(), 'G');
    EXPECT_EQ(Body(car).CenterOfMass(), p.CentreOfMass_ground);
}

TEST_F(CarTest, ACarWithoutAllItsWheelsSaysSoAndStaysParked) {
    Write("Game/Prefabs/Test/ThreeWheels.json",
          R"({"base": "Game/Prefabs/Test/Car", "components": {"PlayerCarController": {
              "Wheels": ["@Wheels/wheel FL", "@Wheels/wheel FR", "@Wheels/wheel RL"]}}})");
    LogCapture log;
    engine::Object& car =
        *world->Instantiate("Game/Prefabs/Test/ThreeWheels", {0, 0.85f, 0}, {1, 0, 0, 0}, &Master().GetObject());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "four wheels"));
    Steps(2);
    Seat(car);
    Drive(car, 50, 1, 1);
    EXPECT_FALSE(Physics(car).IsRunning());
    EXPECT_TRUE(Physics(car).IdleCollider()->Enabled());
    EXPECT_NEAR(car.Position().z, 0, 0.01f);
}

TEST_F(CarTest, OneWheelOnTheGroundIsStillAirborneAndTheGripStartsAsTheDriftGrip) {
    // Posts under some wheels of a car high above the ground.
    struct Case {
        int posts;
        bool grounded;
    };
    float x = 0;
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
        engine::Object& car = MakeCar({x, 10, 0});
        Dravik::PlayerCarController& p = Physics(car);
        Steps(1);
        Seat(car);
        for (int i = 0; i < c.posts; ++i) {
            engine::Object& post = world->CreateObject("Post");
            const engine::Vec3 mount = p.HardPoints[i]->Position();
            post.SetPosition({mount.x, mount.y - 0.9f, mount.z});
            post.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.8f, 0.4f});
        }
        Drive(car, 1, 0, 1);
        EXPECT_EQ(p.vehicleIsGrounded, c.grounded) << c.posts;
        EXPECT_EQ(p.GroundedProperty(), c.grounded) << c.posts;
        // Just started, the grip blends from the drift grip at a standstill, as right after the handbrake.
        EXPECT_NEAR(p.frictionCoefficient, p.DriftFrictionCoefficient, 0.03f) << c.posts;
        if (!c.grounded) {
            EXPECT_NEAR(ForwardSpeed(car), 0, 1e-3f) << c.posts;
        }
        x += 10;
    }
}

TEST_F(CarTest, TheHandbrakeAndTheSpeedLimitHoldTheThrottleBack) {
    struct Case {
        const char* what;
        float speed, maxSpeed, steer;
        bool handbrake;
        // m/s² along the heading with full throttle, Acceleration 10 and handbrakeAcceleration 0.5.
        float gain;
    };
    float x = 0;
    for (const Case& c :
         {Case{"below the limit", 5, 200, 0, false, 10}, Case{"at the limit", 10, 20, 0, false, 0},
          Case{"at the limit on the handbrake", 10, 20, 0, true, 5}, Case{"on the handbrake", 5, 200, 0, true, 5},
          Case{"crawling on the handbrake", 0, 200, 0, true, 0},
          Case{"crawling on the handbrake, steering half", 0, 200, 0.5f, true, 2.5f}}) {
        engine::Object& car = SettledCar({x, 0.85f, 0});
        Dravik::PlayerCarController& p = Physics(car);
        p.MaxSpeed = c.maxSpeed;
        p.handbrakeAcceleration = 0.5f;
        Body(car).SetDrag(0);
        Body(car).SetVelocity(car.Forward() * c.speed);
        Control(car).SteerInput = c.steer;
        Drive(car, 2, c.steer, 1, c.handbrake);
        const float before = ForwardSpeed(car);
        Drive(car, 10, c.steer, 1, c.handbrake);
        EXPECT_NEAR((ForwardSpeed(car) - before) / 0.2f, c.gain, 0.3f) << c.what;
        x += 10;
    }
}

TEST_F(CarTest, CounterSteerHelpTurnsTheFrontWheelsIntoTheSlideUpToSeventyDegrees) {
    struct Case {
        engine::Vec3 velocity;
        bool help;
        float angle;
    };
    const float slide = std::atan(3.0f / 11) * engine::math::Rad2Deg;
    float x = 0;
    for (const Case& c : {Case{{3, 0, 10}, true, slide}, Case{{-3, 0, 10}, true, -slide}, Case{{50, 0, 0.5f}, true, 70},
                          Case{{3, 0, -10}, true, 0}, Case{{0.5f, 0, 10}, true, 0}, Case{{3, 0, 10}, false, 0}}) {
        engine::Object& car = SettledCar({x, 0.85f, 0});
        Dravik::PlayerCarController& p = Physics(car);
        p.AutoCounterSteer = c.help;
        Body(car).SetVelocity(c.velocity);
        Drive(car, 1, 0, 0);
        EXPECT_NEAR(p.ackermennLeftAngle, c.angle, 0.5f) << c.velocity.x << ", " << c.velocity.z;
        EXPECT_NEAR(p.ackermennRightAngle, c.angle, 0.5f) << c.velocity.x << ", " << c.velocity.z;
        x += 10;
    }
}

TEST_F(CarTest, TheSteeringFactorReadsTheSpeedInKilometresAnHour) {
    engine::Object& car = SettledCar();
    Dravik::PlayerCarController& p = Physics(car);
    p.turnCurve = engine::Curve::Linear(0, 1, 1, 0);
    Body(car).SetDrag(0);
    Body(car).SetVelocity({0, 0, 12});
    Control(car).SteerInput = 1;
    Drive(car, 5, 1, 0);
    // 4.65° at the left wheel, less the share of the top speed: about 43 of 200 km/h.
    const float kmh = Gears(car).VehicleSpeed;
    ASSERT_GT(kmh, 35);
    EXPECT_NEAR(p.Wheels[0]->LocalEulerAngles().y, 4.648f * (1 - kmh / p.MaxSpeed), 0.05f);
}
