// The car's facade: steering eases out and faster back, small inputs snap to none, the speed comes from the AI motor
// while the AI drives, and the testing keys seat and empty every car on the editor platform only.
#include <gtest/gtest.h>

#include "game/vehicles/ai/AiCarEngine.h"
#include "tests/game/vehicles/CarFixture.h"

using cartest::CarTest;

TEST_F(CarTest, SteeringEasesTowardTheWheelAndComesBackFaster) {
    engine::Object& car = MakeCar();
    CarExternalControl& c = Control(car);
    Frames(1, 0.02f);
    struct Case {
        float from, steer, expected;
    };
    // One 0.02 s frame: 0.3 of the way out, 0.5 of the way back; what is left below 0.01 is none.
    for (const Case& k : {Case{0, 1, 0.3f}, Case{0.3f, 0, 0.15f}, Case{0.5f, -1, 0.05f}, Case{0.018f, 0, 0},
                          Case{0, 0.02f, 0}, Case{2, 2, 2}}) {
        c.SteerInput = k.from;
        c.SetInput(k.steer, 0.5f, true);
        EXPECT_NEAR(c.SteerInput, k.expected, 1e-5f) << k.from << " toward " << k.steer;
    }
    EXPECT_EQ(c.AccelerationInput, 0.5f);
    EXPECT_EQ(c.HandbrakeInput, 1);
    c.SetInput(0, -1, false);
    EXPECT_EQ(c.HandbrakeInput, 0);

    c.SetFlyRotation(0.005f, -0.5f, -0.009f);
    EXPECT_EQ(c.FlyRotationInput, engine::Vec3(0, -0.5f, 0));
}

TEST_F(CarTest, TheSpeedIsTheAiMotorsWhileTheAiDrivesAndTheTopGearsThresholdIsTheLimit) {
    Write("Game/Prefabs/Test/AiCar.json", R"({"base": "Game/Prefabs/Test/Car", "components": {"AiCarEngine": {}}})");
    engine::Object& car =
        *world->Instantiate("Game/Prefabs/Test/AiCar", {0, 0.85f, 0}, {1, 0, 0, 0}, &Master().GetObject());
    CarExternalControl& c = Control(car);
    engine::Rigidbody& body = Body(car);
    body.SetDrag(0.5f);
    body.SetVelocity({0, 0, 10});
    car.GetComponent<LevelItemCar>()->AiIsEnable = true;
    // 10 m/s less half of it for the drag, in km/h.
    EXPECT_EQ(c.Speed(), 18);
    car.GetComponent<LevelItemCar>()->AiIsEnable = false;
    Gears(car).VehicleSpeed = 33;
    EXPECT_EQ(c.Speed(), 33);
    EXPECT_EQ(c.MaxSpeed(), 220);
}

namespace {
class EditorCarTest : public CarTest {
protected:
    engine::PlatformKind Platform() const override { return engine::PlatformKind::Editor; }
};
}  // namespace

TEST_F(EditorCarTest, KEmptiesEveryCarsSeatAndLSeatsEachCarWhoseAiIsOff) {
    engine::Object& a = MakeCar({0, 0.85f, 0});
    engine::Object& b = MakeCar({10, 0.85f, 0});
    engine::Object& ai = MakeCar({20, 0.85f, 0});
    Steps(2);
    // Driven by AI once started: a car starts with its AI off.
    ai.GetComponent<LevelItemCar>()->AiIsEnable = true;
    world->Input().Push(engine::InputEvent::Key("L", true));
    Steps(1);
    world->Input().Push(engine::InputEvent::Key("L", false));
    Steps(1);
    EXPECT_TRUE(Physics(a).IsRunning());
    EXPECT_TRUE(Physics(b).IsRunning());
    EXPECT_FALSE(Physics(ai).IsRunning());
    world->Input().Push(engine::InputEvent::Key("K", true));
    Steps(1);
    EXPECT_FALSE(Physics(a).IsRunning());
    EXPECT_FALSE(Physics(b).IsRunning());
}

TEST_F(CarTest, TheSeatKeysDoNothingOutsideTheEditor) {
    engine::Object& car = MakeCar();
    Steps(2);
    world->Input().Push(engine::InputEvent::Key("L", true));
    Steps(2);
    EXPECT_FALSE(Physics(car).IsRunning());
    Seat(car);
    world->Input().Push(engine::InputEvent::Key("K", true));
    Steps(2);
    EXPECT_TRUE(Physics(car).IsRunning());
}
