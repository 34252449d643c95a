// In-air control: turning the car from the driver's input only with clear air below, the spin limit and its stop on
// release, the straightening on throttle, the roll-over hops with their timers, the flight height reported at the
// next contact, and subscriptions held once however often the car is switched on.
#include <gtest/gtest.h>

#include "game/vehicles/AngularUnits.h"
#include "game/vehicles/CarFlyRotation.h"
#include "tests/game/vehicles/CarFixture.h"

namespace {

class FlyTest : public cartest::CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        Write("Game/Prefabs/Test/FlyCar.json",
              R"({"base": "Game/Prefabs/Test/Car", "components": {"CarFlyRotation": {}}})");
    }
    // A car held still in the air (no gravity) with its in-air routine running.
    engine::Object& FloatingCar(engine::Vec3 at, engine::Quat rotation = {1, 0, 0, 0}) {
        engine::Object& car = MakeCar(at, rotation, "Game/Prefabs/Test/FlyCar");
        Body(car).SetUseGravity(false);
        Steps(1);
        Fly(car).TakeOff();
        return car;
    }
    static CarFlyRotation& Fly(engine::Object& car) { return *car.GetComponent<CarFlyRotation>(); }
    static engine::Vec3 Spin(engine::Object& car) { return vehicles::AngularVelocityRadians(Body(car)); }
};

TEST_F(FlyTest, InAirControlNeedsMoreThanTwoMetresOfAir) {
    for (const auto& [height, control] : {std::pair{1.5f, false}, std::pair{2.5f, true}}) {
        engine::Object& car = FloatingCar({height * 10, height, 0});
        Steps(1);
        EXPECT_EQ(Fly(car).CanFlyRotation, control) << height;
        world->Destroy(car);
    }
}

TEST_F(FlyTest, TheStickTurnsTheCarAboutItsOwnAxesUpToFourRadiansAndAReleaseStopsTheSpin) {
    engine::Object& car = FloatingCar({0, 10, 0}, engine::math::Euler(0, 90, 0));
    struct Case {
        engine::Vec3 input;  // x roll, y yaw, z pitch
        engine::Vec3 axis;   // the car's own axis it turns about
    };
    for (const Case& k : {Case{{0, 0, 1}, engine::math::Right}, Case{{0, -1, 0}, -engine::math::Up},
                          Case{{1, 0, 0}, engine::math::Forward}}) {
        vehicles::SetAngularVelocityRadians(Body(car), engine::Vec3{0.0f});
        car.SetRotation(engine::math::Euler(0, 90, 0));
        Control(car).FlyRotationInput = k.input;
        Steps(10);
        const engine::Vec3 axis = car.Rotation() * k.axis;
        EXPECT_GT(glm::dot(Spin(car), axis), 0.1f) << k.input.x << k.input.y << k.input.z;
        Steps(200);
        for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(Spin(car)[i]), 4.0f + 1e-3f);
    }
    // A spin of 3 rad/s is halved three times in the step the stick is let go.
    vehicles::SetAngularVelocityRadians(Body(car), {3, 0, 0});
    Control(car).FlyRotationInput = engine::Vec3{0.0f};
    Steps(1);
    EXPECT_NEAR(glm::length(Spin(car)), 0.375f, 0.01f);
}

TEST_F(FlyTest, ThrottleAfterAReleaseTurnsTheNoseIntoTheFlightAndLevelsIt) {
    engine::Object& car = FloatingCar({0, 20, 0}, engine::math::Euler(30, 0, 0));
    Body(car).SetVelocity({0, 0, 10});
    Control(car).AccelerationInput = 0;
    Steps(1);
    EXPECT_TRUE(Fly(car).AlignmentActivated);
    Control(car).AccelerationInput = 1;
    const float before = engine::math::Angle(car.Rotation(), engine::Quat{1, 0, 0, 0});
    Steps(1);
    // 1.5 times the 0.02 s step of the way each step, with the spin stopped.
    EXPECT_NEAR(engine::math::Angle(car.Rotation(), engine::Quat{1, 0, 0, 0}), before * (1 - 0.03f), 0.1f);
    EXPECT_NEAR(glm::length(Spin(car)), 0.0f, 1e-4f);
}

TEST_F(FlyTest, ACarOnItsRoofHopsBackOnSteeringOrFlipsOnThrottle) {
    struct Case {
        float steer, throttle;
        float hop;          // m/s gained upward in the step after the hop
        engine::Vec3 axis;  // the car's own axis of the spin
        float spin;         // rad/s about it
    };
    for (const Case& k : {Case{1, 0, 16, engine::math::Forward, 2.4f}, Case{-1, 0, 16, engine::math::Forward, -2.4f},
                          Case{0, 1, 32, engine::math::Right, -3}}) {
        engine::Object& car = FloatingCar({k.steer * 10 + k.throttle * 20, 0.8f, 0}, engine::math::Euler(0, 0, 180));
        Steps(1);
        EXPECT_TRUE(Fly(car).IsFlying());
        Control(car).SteerInput = k.steer;
        Control(car).AccelerationInput = k.throttle;
        Steps(2);
        EXPECT_NEAR(Body(car).Velocity().y, k.hop, 0.5f) << k.steer << " " << k.throttle;
        EXPECT_NEAR(glm::dot(Spin(car), car.Rotation() * k.axis), k.spin, 0.2f) << k.steer << " " << k.throttle;
        // High in the air within two seconds of the hop, the driver still cannot turn it.
        Control(car).SteerInput = Control(car).AccelerationInput = 0;
        Steps(50);
        EXPECT_GT(car.Position().y, 5);
        EXPECT_FALSE(Fly(car).CanFlyRotation);
        world->Destroy(car);
    }
}

TEST_F(FlyTest, ASlidingCarIsRightedAfterASecondAndOneOnItsNoseNever) {
    engine::Object& sliding = FloatingCar({0, 0.8f, 0}, engine::math::Euler(0, 0, 180));
    Control(sliding).SteerInput = 1;
    int hopStep = -1;
    for (int i = 0; i < 80 && hopStep < 0; ++i) {
        Body(sliding).SetVelocity({2, 0, 0});
        Steps(1);
        if (Body(sliding).Velocity().y > 5) hopStep = i;
    }
    // 50 steps of 0.02 s of sliding, and the hop shows in the step after.
    EXPECT_NEAR(hopStep, 50, 1);

    engine::Object& nose = FloatingCar({10, 0.8f, 0}, engine::math::Euler(80, 0, 0));
    Control(nose).SteerInput = 1;
    Control(nose).AccelerationInput = 1;
    Steps(100);
    EXPECT_LT(Body(nose).Velocity().y, 1);
}

TEST_F(FlyTest, TheFlightsHeightIsReportedAtTheNextContactOnce) {
    engine::Object& car = MakeCar({0, 6, 0}, {1, 0, 0, 0}, "Game/Prefabs/Test/FlyCar");
    std::vector<float> reports;
    Fly(car).OnGrounded.AddCallback(car, [&](float h) { reports.push_back(h); });
    Steps(1);
    Fly(car).TakeOff();
    Steps(150);
    ASSERT_FALSE(reports.empty());
    EXPECT_NEAR(reports.front(), 6, 0.3f);
    for (size_t i = 1; i < reports.size(); ++i) EXPECT_EQ(reports[i], -1);
}

TEST_F(FlyTest, SwitchingTheCarOnAgainHoldsEachSubscriptionOnce) {
    engine::Object& car = MakeCar();
    const auto counts = [&] {
        return std::array{Physics(car).VehicleEvents.OnTakeOff.ListenerCount(),
                          Physics(car).VehicleEvents.OnGrounded.ListenerCount(), Control(car).OnDriverChanged.Count()};
    };
    const auto before = counts();
    engine::Object& fly = MakeCar({5, 0.85f, 0}, {1, 0, 0, 0}, "Game/Prefabs/Test/FlyCar");
    const auto alone =
        std::array{Physics(fly).VehicleEvents.OnTakeOff.ListenerCount(),
                   Physics(fly).VehicleEvents.OnGrounded.ListenerCount(), Control(fly).OnDriverChanged.Count()};
    for (int i = 0; i < 3; ++i) {
        Fly(fly).SetEnabled(false);
        Fly(fly).SetEnabled(true);
    }
    const auto after =
        std::array{Physics(fly).VehicleEvents.OnTakeOff.ListenerCount(),
                   Physics(fly).VehicleEvents.OnGrounded.ListenerCount(), Control(fly).OnDriverChanged.Count()};
    EXPECT_EQ(after, alone);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(alone[i], before[i] + 1) << i;
    Fly(fly).SetEnabled(false);
    Physics(fly).VehicleEvents.OnTakeOff.Invoke();
    EXPECT_FALSE(Fly(fly).IsFlying());
}

}  // namespace
