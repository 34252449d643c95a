// An AI-driven car in the town: on its own four wheels it drives straight, turns and stops, upright and without
// jitter; then the player walks up, takes it with F and drives on with the player's car physics. A passer-by who
// comes upon a parked car gets in and drives it off on the car's own AI.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/level/data/GameData.h"
#include "game/vehicles/LevelInputCarController.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/ai/AiCarEngine.h"
#include "game/vehicles/ai/AiRandomInput.h"
#include "tests/game/vehicles/ai/ScriptedAiInput.h"
#include "tests/play/TownFixture.h"
#include "tools/playtest/QuietTown.h"

namespace {

using engine::Vec3;

float Flat(Vec3 a, Vec3 b) { return glm::length(engine::Vec2{a.x - b.x, a.z - b.z}); }

class AiCarPlayTest : public playtest::TownPlayTest {
protected:
    void SetUp() override {
        engine::Types::Global().RegisterComponent<cartest::ScriptedAiInput>("ScriptedAiInput");
        TownPlayTest::SetUp();
        playtest::QuietTown(driver->World());
    }
    // The free parked car nearest the player's start: one the player takes without paying.
    LevelItemCar& NearestCar() {
        std::vector<LevelItemCar*> cars;
        driver->World().FindAll(cars, false);
        std::erase_if(cars, [](LevelItemCar* c) { return !c->Data() || c->Data()->TicketCost() > 0; });
        EXPECT_FALSE(cars.empty());
        const Vec3 start = Player().GetObject().Position();
        LevelItemCar* nearest = cars.front();
        for (LevelItemCar* c : cars)
            if (Flat(c->GetObject().Position(), start) < Flat(nearest->GetObject().Position(), start)) nearest = c;
        return *nearest;
    }
    // Turns the view onto the object; already on it, the view has nothing to turn, which is no failure.
    void AimAt(uint64_t id) { driver->HandleLine(Json({{"do", "aim"}, {"id", id}}).dump()); }
    // Runs the seconds frame by frame, noting the car's lowest up and its sharpest step in pitch or roll rate.
    void Watch(double seconds) {
        const auto& body = *car->GetObject().GetComponent<engine::Rigidbody>();
        const double end = driver->World().Time().Time() + seconds;
        while (driver->World().Time().Time() < end) {
            Ask({{"do", "wait"}, {"frames", 1}});
            const engine::Object& o = car->GetObject();
            const Vec3 local = glm::inverse(o.Rotation()) * body.AngularVelocity();
            // Jitter is the pitch or roll rate kicking one way and straight back from frame to frame; a single
            // lurch (a turn-in, the brakes) is not.
            const Vec3 step = local - last;
            if (watching)
                for (int axis : {0, 2})
                    if (std::abs(step[axis]) > 1 && std::abs(lastStep[axis]) > 1 && step[axis] * lastStep[axis] < 0)
                        ++reversals;
            lastStep = step;
            watching = true;
            last = local;
            lowestUp = std::min(lowestUp, o.Up().y);
        }
    }

    engine::Ref<LevelItemCar> car;
    Vec3 last{0.0f}, lastStep{0.0f};
    bool watching = false;
    int reversals = 0;
    float lowestUp = 1;
};

TEST_F(AiCarPlayTest, AnAiCarDrivesTurnsAndStopsAndThePlayerTakesItAndDrivesOn) {
    car = engine::Ref<LevelItemCar>(NearestCar());
    engine::Object& o = car->GetObject();
    auto& engine = *o.GetComponent<AiCar::AiCarEngine>();
    // A driver from the town's people, seated as the traffic seats one: the AI first, then the driver.
    const Vec3 parked = o.Position();
    const Json spawned = Ask({{"do", "spawn"}, {"item", "BystanderA"}, {"at", {parked.x, 0, parked.z + 6}}});
    LevelItemCharacter* person = nullptr;
    std::vector<LevelItemCharacter*> all;
    driver->World().FindAll(all, true);
    for (LevelItemCharacter* c : all)
        if (playtest::PlayDriver::IdOf(c->GetObject()) == spawned["id"].get<uint64_t>()) person = c;
    ASSERT_NE(person, nullptr);
    Wait(0.3);
    auto& input = o.AddComponent<cartest::ScriptedAiInput>();
    car->EnableAi(&input, 1);
    person->GetInCar(car.Get());
    car->InjectDriver(person);
    Wait(0.5);
    ASSERT_TRUE(engine.CanMove);
    for (const auto& w : {engine.FrontLeftWheelCollider, engine.RearRightWheelCollider}) {
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->GetObject().ActiveInHierarchy());
        EXPECT_TRUE(w->IsGrounded()) << "the car stands on the AI's wheels";
    }

    // The player looks at the car; it drives off along the street, takes a gentle turn, then brakes.
    Ask({{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(*o.Find("Body Collider"))}});
    input.throttle = 0.15f;
    Watch(1);
    Shot("aicar-driving");
    const Vec3 heading = o.Forward();
    input.steer = 0.5f;
    input.throttle = 0.03f;
    Watch(1.2);
    EXPECT_LT(glm::dot(heading, o.Forward()), std::cos(glm::radians(20.0f))) << "it turned";
    input.steer = 0;
    input.throttle = 0;
    input.brake = true;
    Watch(2);
    EXPECT_GT(Flat(parked, o.Position()), 6) << "it drove";
    EXPECT_GT(lowestUp, 0.9f) << "upright all the way";
    EXPECT_LE(reversals, 4) << "no jitter";
    EXPECT_LT(glm::length(o.GetComponent<engine::Rigidbody>()->Velocity()), 0.3f) << "stopped";
    AimAt(playtest::PlayDriver::IdOf(*o.Find("Body Collider")));
    Shot("aicar-stopped");

    // The player steps up beside the car and takes it with F.
    const uint64_t body = playtest::PlayDriver::IdOf(*o.Find("Body Collider"));
    Player().GetObject().SetPosition(o.Position() - o.Right() * 3.0f + Vec3(0, 0.2f, 0));
    Wait(0.3);
    AimAt(body);
    Wait(0.2);
    Key("F");
    Wait(0.3);
    ASSERT_TRUE(car);
    ASSERT_EQ(car->Driver(), &Player());
    EXPECT_FALSE(car->AiIsEnable);
    EXPECT_FALSE(engine.FrontLeftWheelCollider->GetObject().ActiveInHierarchy()) << "the AI's wheels are off";
    auto& physics = *o.GetComponent<Dravik::PlayerCarController>();
    EXPECT_TRUE(physics.IsRunning()) << "the player's car physics drives";
    const Vec3 taken = o.Position();
    Ask({{"do", "key"}, {"key", "W"}, {"state", "down"}});
    Wait(2);
    Shot("aicar-taken");
    Ask({{"do", "key"}, {"key", "W"}, {"state", "up"}});
    EXPECT_GT(Flat(taken, o.Position()), 6) << "and drives on";
    EXPECT_GT(o.Up().y, 0.9f);
}

TEST_F(AiCarPlayTest, APasserByGetsIntoAParkedCarAndDrivesItOffOnTheCarsOwnAi) {
    car = engine::Ref<LevelItemCar>(NearestCar());
    engine::Object& o = car->GetObject();
    const Vec3 parked = o.Position();
    const Json spawned = Ask({{"do", "spawn"}, {"item", "BystanderA"}, {"at", {parked.x, 0, parked.z + 6}}});
    std::vector<LevelItemCharacter*> all;
    driver->World().FindAll(all, true);
    engine::Ref<LevelItemCharacter> person;
    for (LevelItemCharacter* c : all)
        if (playtest::PlayDriver::IdOf(c->GetObject()) == spawned["id"].get<uint64_t>())
            person = engine::Ref<LevelItemCharacter>(c);
    ASSERT_TRUE(person);
    for (double t = 0; t < 30 && car->Driver() != person.Get(); t += 0.5) Wait(0.5);
    ASSERT_EQ(car->Driver(), person.Get()) << "the passer-by got in";
    EXPECT_TRUE(car->AiIsEnable);
    EXPECT_NE(o.GetComponent<AiCar::AiRandomInput>(), nullptr) << "a random drive input at the wheel";
    EXPECT_TRUE(o.GetComponent<AiCar::AiCarEngine>()->CanMove);
    Wait(4);
    AimAt(playtest::PlayDriver::IdOf(*o.Find("Body Collider")));
    Shot("passerby-drives-off");
    EXPECT_GT(Flat(parked, o.Position()), 5) << "and drove it off";
    EXPECT_EQ(car->Driver(), person.Get()) << "still at the wheel";
}

}  // namespace
