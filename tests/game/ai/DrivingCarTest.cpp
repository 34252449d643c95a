// A character in a car: getting in when it reaches an empty one, steering it at random through the car's input,
// backing off obstacles and out of a standstill, getting out at the end, and what a blown-up or vanished car does
// to its driver.
#include <memory>

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/ai/states/DrivingCar.h"
#include "game/ai/states/SearchingItemsAndWalking.h"
#include "game/vehicles/ai/AiRandomInput.h"
#include "tests/game/ai/StatesFixture.h"
#include "tests/game/vehicles/CarFixture.h"
#include "tests/game/vehicles/ai/AiCarTemplate.h"

using aitest::StatesTest;
using CharacterAiDefaultStates::DrivingCar;
using CharacterAiDefaultStates::SearchingItemsAndWalking;
using engine::Vec3;

namespace {
class DrivingCarTest : public StatesTest {
protected:
    void SetUp() override {
        StatesTest::SetUp();
        Write("Game/Prefabs/Test/Car.json", cartest::CarTemplate);
        Write("Game/Prefabs/Test/AiCar.json", cartest::AiCarTemplate);
        Write("CarElements/FlamethrowerCartoonyBlue.json", R"({"components": {"ParticleSystem": {}}})");
    }
    // A parked car where looking around finds it, its wheels just above the court.
    LevelItemCar& Car(Vec3 at, const char* path = "Game/Prefabs/Test/Car") {
        Court();
        engine::Object* o =
            world->Instantiate(path, at + Vec3(0, 0.85f, 0), engine::Quat(1, 0, 0, 0), &Master().GetObject());
        o->SetLayer(11);
        o->AddComponent<engine::BoxCollider>().SetSize({1.4f, 0.4f, 3.6f});
        auto& car = *o->GetComponent<LevelItemCar>();
        car.SetSpawnedFromUi();
        Frames(2);
        return car;
    }
    std::shared_ptr<DrivingCar> Drive(LevelItemCharacter& c, LevelItemCar& car, float maxTime) {
        car.InjectDriver(&c);
        auto state = std::make_shared<DrivingCar>(&Ai(c), &car);
        state->MaxTime = maxTime;
        Probes(c).StartState(state);
        return state;
    }
    static Vec3 At(LevelItemCar& car) { return car.GetObject().Position(); }
};
}  // namespace

TEST_F(DrivingCarTest, AnIdleCharacterGetsIntoAnEmptyCarItReachesButLeavesOneTheAiDrives) {
    Court();
    // The car's AI engine drives only in Play.
    Master().StartMode(GameModeE::Play);
    for (bool aiDrives : {false, true}) {
        SCOPED_TRACE(aiDrives);
        const Vec3 at = aiDrives ? Vec3(10, 0, 10) : Vec3(-10, 0, -10);
        LevelItemCar& car = Car(at + Vec3(0, 0, 4), "Game/Prefabs/Test/AiCar");
        car.AiIsEnable = aiDrives;
        LevelItemCharacter& c = Walker(at);
        auto search = std::make_shared<SearchingItemsAndWalking>(&Ai(c));
        Probes(c).StartState(search);
        Seconds(5);
        EXPECT_TRUE(search->IsEnded);
        if (aiDrives) {
            EXPECT_FALSE(car.HasDriver());
            EXPECT_EQ(Current<DrivingCar>(c), nullptr);
            continue;
        }
        ASSERT_NE(Current<DrivingCar>(c), nullptr);
        EXPECT_EQ(car.Driver(), &c);
        EXPECT_EQ(c.Vehicle.Get(), &car);
        EXPECT_TRUE(car.AiIsEnable) << "the car's own AI drives it";
        EXPECT_NE(car.GetObject().GetComponent<AiCar::AiRandomInput>(), nullptr);
        const Vec3 parked = At(car);
        Seconds(3);
        EXPECT_GT(glm::distance(At(car), parked), 1) << "driven off by its random input";
        // Put at the car's bottom once a tick: behind it by at most a tick's travel.
        const float tickTravel = glm::length(car.GetObject().GetComponent<engine::Rigidbody>()->Velocity()) *
                                 CharacterAiBehaviour::TickSeconds;
        EXPECT_LT(glm::distance(c.GetObject().Position(), car.BottomPosition()), tickTravel + 0.5f) << "carried along";
    }
}

TEST_F(DrivingCarTest, TheDriverGetsOutBesideTheCarAtTheEndOfItsTimeAndTheSeatEmpties) {
    LevelItemCar& car = Car({-10, 0, -10});
    LevelItemCharacter& c = Walker({-14, 0, -10});
    auto drive = Drive(c, car, 3);
    Seconds(2.9f);
    EXPECT_FALSE(drive->IsEnded);
    for (int i = 0; i < 6 && !drive->IsEnded; ++i) Frames(1, 0.05f);
    ASSERT_TRUE(drive->IsEnded);
    engine::Object& body = car.GetObject();
    // Put out 3 m to the car's right; the walking mesh takes the 2 m of height.
    const Vec3 out = c.GetObject().Position() - body.Position();
    EXPECT_NEAR(glm::dot(out, body.Right()), 3, 0.5f);
    EXPECT_NEAR(glm::dot(out, body.Forward()), 0, 0.5f);
    EXPECT_FALSE(car.HasDriver());
    EXPECT_EQ(c.Vehicle.Get(), nullptr);
}

TEST_F(DrivingCarTest, ACarThatStandsStillForTwoSecondsOfFrameTimeReversesAndOneFacingAnObstacleBacksOff) {
    LevelItemCar& stuck = Car({-10, 0, -10});
    stuck.GetObject().GetComponent<engine::Rigidbody>()->SetKinematic(true);
    LevelItemCharacter& c = Walker({-14, 0, -10});
    auto drive = Drive(c, stuck, 60);
    Seconds(0.1f);
    EXPECT_EQ(drive->Direction().z, DrivingCar::Throttle);
    // Each tick after the first, which notes where the car stands, adds one 0.05 s frame: past 2 after 42 ticks.
    Seconds(4.1f);
    EXPECT_EQ(drive->Direction().z, DrivingCar::Throttle) << "not yet at the 42nd tick";
    Seconds(0.2f);
    EXPECT_EQ(drive->Direction().z, -DrivingCar::Throttle);

    LevelItemCar& blocked = Car({10, 0, 10});
    engine::Object& wall = world->CreateObject("Obstacle");
    wall.SetLayer(7);
    wall.SetPosition({10, 1, 16});
    wall.AddComponent<engine::BoxCollider>().SetSize({6, 2, 1});
    LevelItemCharacter& other = Walker({14, 0, 10});
    auto backOff = Drive(other, blocked, 60);
    Seconds(0.1f);
    EXPECT_EQ(backOff->Direction().z, -DrivingCar::Throttle) << "something on the obstacle layer within 10 m ahead";
}

TEST_F(DrivingCarTest, ABlownUpCarKillsItsDriverAndAVanishedOneLetsItOutWhereItIs) {
    LevelItemCar& car = Car({-10, 0, -10});
    LevelItemCharacter& c = Walker({-14, 0, -10});
    auto drive = Drive(c, car, 60);
    Seconds(0.5f);
    car.Detonated = true;
    Seconds(0.2f);
    EXPECT_TRUE(drive->IsEnded);
    EXPECT_TRUE(c.IsDead);

    LevelItemCar& doomed = Car({10, 0, 10});
    LevelItemCharacter& other = Walker({14, 0, 10});
    auto gone = Drive(other, doomed, 60);
    Seconds(0.5f);
    const Vec3 seat = other.GetObject().Position();
    world->Destroy(doomed.GetObject());
    Seconds(0.2f);
    EXPECT_TRUE(gone->IsEnded);
    EXPECT_EQ(other.Vehicle.Get(), nullptr);
    EXPECT_LT(glm::distance(other.GetObject().Position(), seat), 0.5f);
    EXPECT_FALSE(other.IsDead);
}
