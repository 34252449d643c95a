// The nitro boost's modes, timers and force, the smoothed driving input, the car switcher and the reset key.
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/input/InputEvent.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/Game.h"
#include "game/vehicles/helpers/CarSwitcher.h"
#include "game/vehicles/helpers/InputManager_Kavlo.h"
#include "game/vehicles/helpers/NitroBoost.h"
#include "game/vehicles/helpers/UiButton_Kavlo.h"
#include "tests/framework/FrameworkFixture.h"

using Pellor::Utility::NitroBoost;

namespace {
// The body weighs 1000 kg and has neither gravity nor drag, so its speed changes only by the
// boost: 1000 N adds 1 m/s each second. The four counters record the boost's events, which lets a
// test tell one long boost from several short ones.
class HelpersTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        game::RegisterGameTypes();
        engine::PhysicsSystem::Of(*world);
        step = world->Time().FixedDeltaTime();
        car = &world->CreateObject("Car");
        body = &car->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetDrag(0);
        body->SetMass(1000);
        nitro = &car->AddComponent<NitroBoost>();
        nitro->vehicleRigidbody = body;
        nitro->OnBoostStart.AddCallback(*car, [this] { ++starts; });
        nitro->OnBoostEnd.AddCallback(*car, [this] { ++ends; });
        nitro->OnBoostCooldownStart.AddCallback(*car, [this] { ++cooldownStarts; });
        nitro->OnBoostCooldownEnd.AddCallback(*car, [this] { ++cooldownEnds; });
    }
    // One physics step per frame.
    void Steps(int n) { Frames(n, step); }
    // Rounds to the nearest whole step. With a step of 0.02 s, 0.4 s is 20 steps; without the
    // added half, a quotient just under 20 would be cut to 19.
    void Seconds(float s) { Steps(static_cast<int>(s / step + 0.5f)); }
    // A pushed key counts as held until its release is pushed, so a test holds a key simply by
    // running more steps.
    void Key(const char* name, bool down) { world->Input().Push(engine::InputEvent::Key(name, down)); }

    float step = 0;
    engine::Object* car = nullptr;
    engine::Rigidbody* body = nullptr;
    NitroBoost* nitro = nullptr;
    int starts = 0, ends = 0, cooldownStarts = 0, cooldownEnds = 0;
};
}  // namespace

TEST_F(HelpersTest, HoldBoostsFiveSecondsThenWaitsFifteen) {
    Key("Left Shift", true);
    Steps(1);
    EXPECT_TRUE(nitro->IsBoosting());
    EXPECT_FALSE(nitro->CanBoost());
    // The step after the timer runs out ends it.
    Seconds(5);
    // Two spare steps cover the end of the boost, which comes one step late.
    Steps(2);
    EXPECT_FALSE(nitro->IsBoosting());
    EXPECT_EQ(ends, 1);
    EXPECT_GT(body->Velocity().z, 4.5f);  // 1000 N on 1000 kg for 5 s
    // Still held: the cooldown counts 15 s from the end before the next boost.
    Seconds(14.8f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(cooldownStarts, 1);
    EXPECT_TRUE(nitro->IsCooldownActive());
    // This brings the wait to about 15.2 s, just past the cooldown. The key was never released, so
    // hold mode starts the second boost without a new press.
    Seconds(0.4f);
    EXPECT_EQ(cooldownEnds, 1);
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(nitro->IsBoosting());

    // Letting go ends a boost at once.
    Key("Left Shift", false);
    Steps(1);
    EXPECT_FALSE(nitro->IsBoosting());
    EXPECT_EQ(ends, 2);
    EXPECT_FLOAT_EQ(nitro->GetRemainingBoostTime(), 0);
}

// In toggle mode a held button acts anew in each step: the first step starts the boost and the
// second ends it. Over the next 20 steps the button is still down, and only the cooldown keeps the
// boost from switching on and off again.
TEST_F(HelpersTest, ToggleWithTheButtonHeldStartsThenEndsAndTheCooldownHolds) {
    auto& button = world->CreateObject("Button").AddComponent<Dravik::UiButton_Kavlo>();
    nitro->activationMode = NitroBoost::ActivationMode::Toggle;
    nitro->useMobileInput = true;
    nitro->activationButton = &button;
    engine::PointerEvent e;
    button.OnPointerDown(e);
    Steps(1);
    EXPECT_TRUE(nitro->IsBoosting());
    Steps(1);
    EXPECT_FALSE(nitro->IsBoosting());
    Steps(20);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(nitro->IsCooldownActive());
    button.OnPointerUp(e);
    EXPECT_FALSE(button.isPressed);
}

TEST_F(HelpersTest, ExponentialForceGrowsWithTheElapsedTime) {
    nitro->boostType = NitroBoost::BoostType::Exponential;
    // A single use runs its full time after one press, so the key can be released after the first
    // step and the loop below still sees the whole boost.
    nitro->activationMode = NitroBoost::ActivationMode::SingleUse;
    // Zero means no limit here: the body gains speed throughout and is still pushed.
    nitro->maxSpeed = 0;
    Key("Left Shift", true);
    // The step that starts the boost already pushes with power x one step.
    float last = 0;
    Steps(1);
    // The force is worked back from the speed gained, as mass x change / step. The body starts at
    // rest, so its speed is the whole change.
    float first = body->Velocity().z * body->Mass() / step;
    EXPECT_NEAR(first, 1000 * step, 1);
    Key("Left Shift", false);
    while (nitro->IsBoosting()) {
        const float before = body->Velocity().z;
        Steps(1);
        // Recorded only while the boost is still on, because the step that ends it may not carry a
        // full push. The force grows to about 1000 x 5 s = 5000 N.
        if (nitro->IsBoosting()) last = (body->Velocity().z - before) * body->Mass() / step;
    }
    EXPECT_NEAR(last, 5000, 50);
}

TEST_F(HelpersTest, ABodyAboveTheSpeedLimitIsNotPushedButTheBoostRunsItsTime) {
    nitro->maxSpeed = 10;
    body->SetVelocity({0, 0, 12});
    Key("Left Shift", true);
    Seconds(2);
    EXPECT_TRUE(nitro->IsBoosting());
    EXPECT_NEAR(body->Velocity().z, 12, 1e-3);
    // Two of the five seconds are used up, which leaves about 3 s even though nothing was pushed.
    EXPECT_LT(nitro->GetRemainingBoostTime(), 3.1f);
    // Backward pushes along the car's back once it is slow enough.
    Key("Left Shift", false);
    // Longer than the 15 s cooldown that follows the release, so the next press can start a boost.
    Seconds(16);
    nitro->boostDirection = NitroBoost::BoostDirection::Backward;
    body->SetVelocity({0, 0, 0});
    Key("Left Shift", true);
    Seconds(1);
    // One second at 1000 N gives about -1 m/s, so the bound leaves room for the step on which the
    // boost starts.
    EXPECT_LT(body->Velocity().z, -0.5f);
}

TEST_F(HelpersTest, DrivingInputDropsTheThrottleAtOnceAndCentresTheSteeringGradually) {
    auto& input = car->AddComponent<Dravik::InputManager_Kavlo>();
    Key("W", true);
    Key("D", true);
    Frames(1, 0.02f);
    // 0.02 s x 15 of the way toward the key's value.
    EXPECT_NEAR(input.AccelerationInput, 0.3f, 1e-4);
    EXPECT_NEAR(input.SteerInput, 0.3f, 1e-4);
    Frames(1, 0.02f);
    // The second frame covers 0.3 of what remains: 0.3 + 0.7 x 0.3 = 0.51.
    EXPECT_NEAR(input.SteerInput, 0.51f, 1e-4);
    Key("W", false);
    Key("D", false);
    Key("Space", true);
    Frames(1, 0.02f);
    EXPECT_EQ(input.AccelerationInput, 0);
    EXPECT_EQ(input.HandbrakeInput, 1);
    // Back toward the centre at 25 a second: half way in 0.02 s.
    EXPECT_NEAR(input.SteerInput, 0.255f, 1e-4);
    EXPECT_GT(input.SteerInput, 0);

    // The on-screen buttons in place of the keys.
    auto& left = world->CreateObject("Left").AddComponent<Dravik::UiButton_Kavlo>();
    input.useMobileInput = true;
    input.mobileInput.steerLeft = &left;
    left.isPressed = true;
    // A one-second frame would give a share of 15, yet the steering stops exactly at -1, so the
    // share is capped at the whole way.
    Frames(1, 1);
    EXPECT_EQ(input.SteerInput, -1);
    // Space is still down from before, so a zero here shows that the keys are ignored in mobile
    // mode.
    EXPECT_EQ(input.HandbrakeInput, 0);
}

TEST_F(HelpersTest, TheSwitcherShowsOneCarAndTheResetKeyStandsTheCarUp) {
    auto& switcher = world->CreateObject("Switcher").AddComponent<Dravik::CarSwitcher>();
    engine::Object* cars[] = {&world->CreateObject("A"), &world->CreateObject("B"), &world->CreateObject("C")};
    // The list is filled before the first frame, in which the switcher shows the car at index 0
    // and hides the others.
    for (engine::Object* c : cars) switcher.cars.emplace_back(c);
    Frames(1);
    EXPECT_TRUE(cars[0]->ActiveSelf());
    EXPECT_FALSE(cars[1]->ActiveSelf());
    EXPECT_FALSE(cars[2]->ActiveSelf());
    switcher.SwitchToCar(2);
    EXPECT_FALSE(cars[0]->ActiveSelf());
    EXPECT_TRUE(cars[2]->ActiveSelf());
    // An index outside the list leaves the shown car as it is.
    switcher.SwitchToCar(3);
    switcher.SwitchToCar(-1);
    EXPECT_TRUE(cars[2]->ActiveSelf());
    EXPECT_EQ(switcher.currentCarIndex, 2);

    car->AddComponent<Dravik::ResetVehicle>();
    car->SetPosition({3, 2, 1});
    // Turned 90 degrees and upside down. The reset lifts the car by 1, from 2 to 3, and clears the
    // heading along with the roll, so forward is the world's z axis again.
    car->SetEulerAngles({0, 90, 180});
    Key("R", true);
    Frames(1);
    EXPECT_NEAR(car->Position().y, 3, 1e-4);
    EXPECT_NEAR(glm::length(car->Up() - engine::Vec3(0, 1, 0)), 0, 1e-4);
    EXPECT_NEAR(glm::length(car->Forward() - engine::Vec3(0, 0, 1)), 0, 1e-4);
}
