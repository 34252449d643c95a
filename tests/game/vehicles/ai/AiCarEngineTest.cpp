// The AI car engine on the test car: its motor, brakes and steering on four wheels of its own, the fast mode, the
// level's mode, the hand-over between the AI's wheels and the player-car parts, and its routines and subscriptions.
#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/vehicles/CustomBodyFriction.h"
#include "game/vehicles/ai/AiCarEngine.h"
#include "tests/game/vehicles/CarFixture.h"
#include "tests/game/vehicles/ai/AiCarTemplate.h"
#include "tests/game/vehicles/ai/ScriptedAiInput.h"

namespace {

using cartest::ScriptedAiInput;
using engine::Vec3;

class AiCarEngineTest : public cartest::CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        engine::Types::Global().RegisterComponent<ScriptedAiInput>("ScriptedAiInput");
        Write("Game/Prefabs/Test/AiCar.json", cartest::AiCarTemplate);
        Master().StartMode(GameModeE::Play);
    }
    // A car that an AI driver sits in, driven by a scripted input at that fast-mode share.
    engine::Object& AiCar(float fastMode = 1, Vec3 at = {0, 0.85f, 0}) {
        engine::Object& o = MakeCar(at, {1, 0, 0, 0}, "Game/Prefabs/Test/AiCar");
        Steps(2);
        auto& car = *o.GetComponent<LevelItemCar>();
        // As the traffic hands a car out: the AI first, then its driver.
        car.EnableAi(&o.AddComponent<ScriptedAiInput>(), fastMode);
        car.InjectDriver(&Person());
        return o;
    }
    LevelItem& Person() { return world->CreateObject("Driver", &Master().GetObject()).AddComponent<LevelItem>(); }
    static AiCar::AiCarEngine& Engine(engine::Object& car) { return *car.GetComponent<AiCar::AiCarEngine>(); }
    static ScriptedAiInput& Input(engine::Object& car) { return *car.GetComponent<ScriptedAiInput>(); }
    static std::array<engine::WheelCollider*, 4> AiWheels(engine::Object& car) {
        const AiCar::AiCarEngine& e = Engine(car);
        return {e.FrontLeftWheelCollider.Get(), e.FrontRightWheelCollider.Get(), e.RearLeftWheelCollider.Get(),
                e.RearRightWheelCollider.Get()};
    }
    static bool AiWheelsActive(engine::Object& car) {
        int active = 0;
        for (engine::WheelCollider* w : AiWheels(car)) active += w->GetObject().ActiveInHierarchy();
        EXPECT_TRUE(active == 0 || active == 4) << active;
        return active == 4;
    }
    static bool PlayerPartsOn(engine::Object& car) {
        return Gears(car).Enabled() && car.GetComponent<Dravik::CustomBodyFriction>()->Enabled();
    }
};

TEST_F(AiCarEngineTest, TheFastModeSetsTheTorqueShareAndTheGroundDrag) {
    engine::Object& car = AiCar(0);
    AiCar::AiCarEngine& e = Engine(car);
    struct Row {
        float fast, share, drag;
    };
    for (const Row& r : {Row{0, 0, 2}, Row{1, 1, 0.2f}, Row{0.5f, 0.5f, 1.1f}, Row{3, 1, 0.2f}, Row{-1, 0, 2}}) {
        e.SetFastMode01(r.fast);
        EXPECT_FLOAT_EQ(e.AccelerationMultiplier(), r.share) << r.fast;
        EXPECT_NEAR(Body(car).Drag(), r.drag, 1e-5f) << "on the ground at once, " << r.fast;
    }
    // With no share the throttle gives no torque at all.
    e.SetFastMode01(0);
    Input(car).throttle = 1;
    Steps(5);
    EXPECT_EQ(e.MotorTorque(), 0);
}

TEST_F(AiCarEngineTest, TheMotorTorqueFallsWithSteeringAndSpeedAndOnlyTheFrontWheelsGetIt) {
    engine::Object& car = AiCar(1);
    Steps(60);
    AiCar::AiCarEngine& e = Engine(car);
    const auto wheels = AiWheels(car);
    struct Row {
        float speed, drag, steer, throttle, torque;
    };
    // Torque = 30000 x (1 - |steer| / 2) x throttle x falloff; falloff 1 - min(km/h / 100, 1) / 2, or 1 when the
    // drag makes the speed negative.
    for (const Row& r : {Row{0, 0.2f, 0, 1, 30000}, Row{0, 0.2f, 1, 1, 15000}, Row{0, 0.2f, -0.5f, -1, -22500},
                         Row{40, 0.2f, 0, 1, 15000}, Row{60, 0.2f, 1, 1, 7500}, Row{10, 2, 0, 1, 30000}}) {
        Body(car).SetDrag(r.drag);
        // The routine reads the speed after the step: the body is held at the speed through it.
        Body(car).SetVelocity(car.Forward() * r.speed);
        Input(car).steer = r.steer;
        Input(car).throttle = r.throttle;
        Steps(1);
        const float kmh = static_cast<float>(e.GetSpeedInKmh());
        const float falloff = kmh < 0 ? 1 : 1 - std::min(kmh / 100, 1.0f) * 0.5f;
        EXPECT_NEAR(e.MotorTorque(), 30000 * (1 - std::abs(r.steer) * 0.5f) * r.throttle * falloff, 1)
            << "at " << r.speed << " m/s";
        EXPECT_NEAR(e.MotorTorque(), r.torque, std::abs(r.torque) * 0.08f) << "at " << r.speed << " m/s";
        EXPECT_EQ(wheels[0]->motorTorque, e.MotorTorque());
        EXPECT_EQ(wheels[1]->motorTorque, e.MotorTorque());
        EXPECT_EQ(wheels[2]->motorTorque, 0);
        EXPECT_EQ(wheels[3]->motorTorque, 0);
        EXPECT_FLOAT_EQ(wheels[0]->steerAngle, 20 * r.steer);
        EXPECT_EQ(wheels[2]->steerAngle, 0);
    }
    Input(car).brake = true;
    Steps(1);
    for (engine::WheelCollider* w : wheels) EXPECT_EQ(w->brakeTorque, 3000);
}

TEST_F(AiCarEngineTest, AnAiCarDrivesOnItsOwnWheelsTurnsAndStopsWithoutJitter) {
    engine::Object& car = AiCar(1);
    AiCar::AiCarEngine& e = Engine(car);
    EXPECT_TRUE(AiWheelsActive(car));
    EXPECT_FALSE(PlayerPartsOn(car));
    EXPECT_FALSE(Physics(car).IdleCollider()->Enabled()) << "the car stands on the AI's wheels";
    EXPECT_FLOAT_EQ(Body(car).AngularDrag(), 20);
    EXPECT_TRUE(e.CanMove);
    const auto wheels = AiWheels(car);
    for (engine::WheelCollider* w : wheels) {
        EXPECT_FLOAT_EQ(w->radius, 0.35f) << "the player-car physics' wheel radius";
        EXPECT_FLOAT_EQ(w->suspensionSpring.spring, 30000);
        EXPECT_FLOAT_EQ(w->sidewaysFriction.stiffness, 3);
    }
    Steps(100);
    for (engine::WheelCollider* w : wheels) EXPECT_TRUE(w->IsGrounded());
    const Vec3 start = car.Position();

    Input(car).throttle = 0.5f;
    Steps(150);
    EXPECT_GT(glm::dot(car.Position() - start, car.Forward()), 10);
    EXPECT_NEAR(car.Position().x, start.x, 0.2f) << "straight";
    EXPECT_GT(e.GetSpeedInKmh(), 20);
    // The visible wheels follow the AI's: on the ground under the mounts.
    EXPECT_NEAR(e.RearLeftWheelTransform->Position().y, 0.35f, 0.03f);

    // A town corner: well into the lock at a town speed, with little throttle to hold it.
    const Vec3 heading = car.Forward();
    Input(car).steer = 0.6f;
    Input(car).throttle = 0.15f;
    // Jitter is the pitch and roll rate changing sharply from one step to the next.
    float worstJolt = 0;
    Vec3 last{0.0f};
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        const Vec3 local = glm::inverse(car.Rotation()) * Body(car).AngularVelocity();
        if (i > 40) worstJolt = std::max({worstJolt, std::abs(local.x - last.x), std::abs(local.z - last.z)});
        last = local;
        ASSERT_GT(car.Up().y, 0.95f) << "upright in the turn, step " << i;
    }
    EXPECT_LT(glm::dot(car.Forward(), heading), 0.5f) << "turned by more than 60 degrees";
    EXPECT_GT(glm::cross(heading, car.Forward()).y, 0) << "to the right: positive steer turns right";
    EXPECT_LT(worstJolt, 1.5f) << "degrees per second from one step to the next";

    Input(car).steer = 0;
    Input(car).throttle = 0;
    Input(car).brake = true;
    Steps(200);
    EXPECT_LT(glm::length(Body(car).Velocity()), 0.05f) << "stopped";
    const Vec3 stopped = car.Position();
    Steps(50);
    EXPECT_LT(glm::length(car.Position() - stopped), 0.01f) << "and stays";
}

// Backing at full throttle, as the drive inputs do to get away from what holds them up: the car stays level on all
// four wheels and tops out at about 20 km/h, well below what the same throttle gives forwards, as a car in reverse
// does; and reverse held against rolling forwards brakes it with the whole torque.
TEST_F(AiCarEngineTest, FullReverseBacksTheCarLevelAndFarSlowerThanForwards) {
    engine::Object& car = AiCar(0.8f);
    AiCar::AiCarEngine& e = Engine(car);
    const auto wheels = AiWheels(car);
    Steps(100);
    const Vec3 start = car.Position();
    Input(car).throttle = -1;
    float fastestBack = 0;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        fastestBack = std::max(fastestBack, -glm::dot(Body(car).Velocity(), car.Forward()));
        ASSERT_LT(std::abs(car.Forward().y), 0.03f) << "no nose-dive, step " << i;
        for (engine::WheelCollider* w : wheels) ASSERT_TRUE(w->IsGrounded()) << "step " << i;
    }
    const float backed = glm::dot(start - car.Position(), car.Forward());
    EXPECT_GT(fastestBack, 2) << "it backs off briskly";
    EXPECT_LT(fastestBack, 6.2f) << "but at a reverse top speed";
    EXPECT_GT(backed, 5);
    EXPECT_LT(backed, 18) << "three seconds back";
    EXPECT_NEAR(car.Position().x, start.x, 0.2f) << "straight";

    Input(car).throttle = 0;
    Input(car).brake = true;
    Steps(100);
    Input(car).brake = false;
    Input(car).throttle = 1;
    Steps(150);
    const float forwards = glm::dot(Body(car).Velocity(), car.Forward());
    EXPECT_GT(forwards, fastestBack * 1.8f) << "forwards the same three seconds from a standstill go far faster";
    Input(car).throttle = -1;
    Steps(1);
    EXPECT_NEAR(e.MotorTorque(), -30000 * 0.8f * (1 - std::min(e.GetSpeedInKmh() / 100.0f, 1.0f) * 0.5f), 1)
        << "reverse against rolling forwards brakes with all of it";
}

TEST_F(AiCarEngineTest, EditModeFreezesTheCarAndPlayModeLetsItDriveOn) {
    engine::Object& car = AiCar(1);
    Steps(50);
    Input(car).throttle = 0.5f;
    Steps(50);
    Master().StartMode(GameModeE::Edit);
    EXPECT_FALSE(Engine(car).CanMove);
    EXPECT_TRUE(Body(car).IsKinematic());
    const int polls = Input(car).polls;
    const Vec3 frozen = car.Position();
    Steps(50);
    EXPECT_EQ(Input(car).polls, polls) << "no input is read";
    EXPECT_LT(glm::length(car.Position() - frozen), 0.01f);
    Master().StartMode(GameModeE::Play);
    EXPECT_FALSE(Body(car).IsKinematic());
    Steps(100);
    EXPECT_GT(Input(car).polls, polls);
    EXPECT_GT(glm::length(car.Position() - frozen), 3) << "drives on";
}

TEST_F(AiCarEngineTest, ThePlayerTakesTheWheelFromTheAiWheelsAndLeavesThemAsTheyWere) {
    engine::Object& car = AiCar(1);
    Steps(50);
    auto& item = *car.GetComponent<LevelItemCar>();
    auto& player = world->CreateObject("Player", &Master().GetObject()).AddComponent<LevelItemPlayer>();
    item.InjectDriver(&player);
    item.DisableAi();
    EXPECT_FALSE(AiWheelsActive(car));
    EXPECT_TRUE(PlayerPartsOn(car));
    EXPECT_TRUE(Physics(car).IsRunning()) << "the player-car physics drives";
    Drive(car, 100, 0, 1);
    EXPECT_GT(Gears(car).VehicleSpeed, 10);

    // Leaving: the parts go off, the AI wheels stay off, and the switched-off gearbox keeps no stale speed for the
    // parked car to ram with.
    item.BringOutDriver();
    EXPECT_FALSE(PlayerPartsOn(car));
    EXPECT_FALSE(AiWheelsActive(car));
    EXPECT_EQ(Control(car).Speed(), 0);

    // A driver seated while the AI is off is the player-car physics' to drive, as the editor's seat key does.
    Seat(car);
    EXPECT_FALSE(AiWheelsActive(car));
    EXPECT_TRUE(PlayerPartsOn(car));
    EXPECT_TRUE(Physics(car).IsRunning());
    Leave(car);

    // An AI driver brings the AI wheels back.
    item.EnableAi(&car.AddComponent<ScriptedAiInput>(), 1);
    item.InjectDriver(&Person());
    EXPECT_TRUE(AiWheelsActive(car));
    EXPECT_FALSE(PlayerPartsOn(car));

    // Whichever comes first, the driver or the AI: the AI switched on under a seated driver takes its wheels, and
    // switched off hands the driver to the player-car physics.
    item.DisableAi();
    EXPECT_FALSE(AiWheelsActive(car));
    EXPECT_TRUE(PlayerPartsOn(car));
    item.EnableAi(&car.AddComponent<ScriptedAiInput>(), 1);
    EXPECT_TRUE(AiWheelsActive(car));
    EXPECT_FALSE(PlayerPartsOn(car));
}

// A car with no one in it that the AI takes, as a car left standing is sent off at random, drives on the AI's wheels.
TEST_F(AiCarEngineTest, AnEmptyCarThatTheAiTakesDrivesOnItsWheels) {
    engine::Object& car = MakeCar({0, 0.85f, 0}, {1, 0, 0, 0}, "Game/Prefabs/Test/AiCar");
    Steps(2);
    EXPECT_FALSE(AiWheelsActive(car));
    auto& input = car.AddComponent<ScriptedAiInput>();
    car.GetComponent<LevelItemCar>()->EnableAi(&input, 1);
    EXPECT_TRUE(AiWheelsActive(car));
    Steps(50);
    input.throttle = 1;
    Steps(100);
    EXPECT_GT(glm::dot(car.Position(), car.Forward()), 3.0f);
}

TEST_F(AiCarEngineTest, RoutinesStartOnlyOnAnActiveCarAndNoSoundChangeReachesADestroyedOne) {
    engine::Object& car = MakeCar({0, 0.85f, 0}, {1, 0, 0, 0}, "Game/Prefabs/Test/AiCar");
    Steps(2);
    car.SetActive(false);
    auto& item = *car.GetComponent<LevelItemCar>();
    auto& input = car.AddComponent<ScriptedAiInput>();
    input.throttle = 1;
    item.EnableAi(&input, 1);
    Steps(20);
    EXPECT_EQ(input.polls, 0);
    car.SetActive(true);
    Steps(20);
    EXPECT_GT(input.polls, 10) << "the routines start with the object";

    // Switched off: the input goes with the AI, and the routines that read it stop (a poll of the gone input would
    // be a read of freed memory, which the sanitizers catch).
    const engine::Ref<ScriptedAiInput> held(input);
    item.DisableAi();
    Steps(20);
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_TRUE(Physics(car).IdleCollider()->Enabled());

    world->Destroy(car);
    Steps(2);
    Vexmor::GameManager::Of(*world)->GameEvents().Publish(Vexmor::ChangeSoundSettingsEvent{});
    Steps(1);
}

}  // namespace
