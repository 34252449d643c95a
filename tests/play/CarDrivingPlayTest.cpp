// Driving in the town by the real keys: a closed loop of the streets round the main square, a bystander run over
// (he goes limp and is hurt), and a car rolled onto its roof that hops on a steering key and is set right in the
// air. Pictures go to the folder that TERVANSK_SHOTS names.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TownFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/CharacterHealthSystem.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/CarFlyRotation.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "tools/playtest/QuietTown.h"

namespace {

using engine::Vec3;

float Flat(Vec3 a, Vec3 b) { return glm::length(engine::Vec2{a.x - b.x, a.z - b.z}); }

// The right-hand lanes round the main square, driven anticlockwise: east along Factory Street, north up Station
// Avenue, west along Lenin Street and south down Park Avenue; each corner is where two lanes cross.
const std::vector<Vec3> Loop = {{72.5f, 0, -72.5f}, {72.5f, 0, 72.5f}, {-72.5f, 0, 72.5f}, {-72.5f, 0, -72.5f}};
constexpr float LoopStartX = -40;

class CarDrivingPlayTest : public playtest::TownPlayTest {
protected:
    void SetUp() override {
        TownPlayTest::SetUp();
        StoreFpsTested();
        playtest::QuietTown(driver->World());
    }
    void Frames(int n) { Ask({{"do", "wait"}, {"frames", n}}); }
    void Down(const char* key) { Ask({{"do", "key"}, {"key", key}, {"state", "down"}}); }
    void Up(const char* key) { Ask({{"do", "key"}, {"key", key}, {"state", "up"}}); }
    // A hatchback from the catalogue set down at the point facing along forward, and taken as a player takes one:
    // from beside it, aiming at its body, by the interact key.
    LevelItemCar& TakeCar(Vec3 at, Vec3 forward, engine::Quat turn = {1, 0, 0, 0}) {
        const Json answer = Ask({{"do", "spawn"}, {"item", "Hatchback"}, {"at", {at.x, at.y, at.z}}});
        engine::Object* o = driver->ObjectOf(answer["id"].get<std::uint64_t>());
        EXPECT_NE(o, nullptr);
        o->SetForward(forward);
        o->SetRotation(turn * o->Rotation());
        car = engine::Ref<LevelItemCar>(o->GetComponent<LevelItemCar>());
        Wait(1.5);
        const Vec3 side = o->Position() + glm::normalize(glm::cross(Vec3(0, 1, 0), forward)) * 3.0f;
        Ask({{"do", "place"}, {"id", playtest::PlayDriver::IdOf(Player().GetObject())}, {"at", {side.x, 1, side.z}}});
        Frames(2);
        Ask({{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(*o->Find("Body Collider"))}});
        Frames(2);
        Key("F");
        Wait(0.5);
        EXPECT_EQ(car->Driver(), &Player()) << "the player sits in the car";
        return *car;
    }
    float Kmh() { return car->ExternalControl()->Speed(); }
    Vec3 CarAt() { return car->GetObject().Position(); }
    // One step of a driver who keeps to a speed and steers for the point by the keys: A and D by the
    // side the point lies on, W below the speed, S above it.
    void DriveTowards(Vec3 point, float kmh) {
        const Vec3 f = car->GetObject().Forward();
        const Vec3 to = point - CarAt();
        const float side = f.z * to.x - f.x * to.z;  // > 0: the point lies to the right
        const float ahead = glm::dot(engine::Vec2(f.x, f.z), glm::normalize(engine::Vec2(to.x, to.z)));
        const bool right = side > 0 && (ahead < 0.995f), left = side < 0 && (ahead < 0.995f);
        right ? Down("D") : Up("D");
        left ? Down("A") : Up("A");
        const float speed = Kmh();
        speed < kmh ? Down("W") : Up("W");
        speed > kmh + 8 ? Down("S") : Up("S");
        Frames(3);
    }
    void LetGo() {
        for (const char* k : {"W", "A", "S", "D"}) Up(k);
    }

    engine::Ref<LevelItemCar> car;
};

TEST_F(CarDrivingPlayTest, TheKeysDriveAClosedLoopOfTheStreetsRoundTheSquare) {
    TakeCar({LoopStartX, 1.5f, -72.5f}, {1, 0, 0});
    const Vec3 start = CarAt();
    size_t next = 0;
    float fastest = 0;
    bool shot = false;
    for (int step = 0; step < 60 * 150 / 3 && next <= Loop.size(); ++step) {
        const Vec3 from = next == 0 ? start : Loop[next - 1];
        const Vec3 goal = next < Loop.size() ? Loop[next] : start;
        // Keeps to the lane: steers for a point 12 m on along it from where the car is, slower into each corner.
        const Vec3 along = glm::normalize(Vec3(goal.x - from.x, 0, goal.z - from.z));
        const float done = glm::dot(Vec3(CarAt().x - from.x, 0, CarAt().z - from.z), along);
        const float left = Flat(CarAt(), goal);
        const Vec3 aim = left < 12 ? goal : from + along * (done + 12);
        DriveTowards(aim, left < 30 && next < Loop.size() ? 18.0f : 45.0f);
        fastest = std::max(fastest, Kmh());
        if (!shot && next == 1 && Flat(CarAt(), Loop[0]) > 40) {
            Shot("car-loop-station-avenue");
            shot = true;
        }
        if (left < (next < Loop.size() ? 7.0f : 10.0f)) ++next;
        ASSERT_GT(car->GetObject().Up().y, 0.5f) << "on its wheels, step " << step;
        ASSERT_EQ(car->Driver(), &Player());
    }
    LetGo();
    EXPECT_EQ(next, Loop.size() + 1) << "every corner passed in order and back at the start";
    EXPECT_LT(Flat(CarAt(), start), 12);
    EXPECT_GT(fastest, 40) << "up to speed on the straights";
    EXPECT_GT(car->Health(), LevelItemCar::LowHealth) << "no hard crash on the way";
}

TEST_F(CarDrivingPlayTest, ABystanderRunOverGoesLimpAndIsHurt) {
    LevelItemCharacter* walker = Named("BystanderA");
    ASSERT_NE(walker, nullptr);
    TakeCar({-60, 1.5f, -72.5f}, {1, 0, 0});
    // On the lane ahead, facing across it.
    Ask({{"do", "place"}, {"id", playtest::PlayDriver::IdOf(walker->GetObject())}, {"at", {-20, 0.3f, -72.5f}}});
    Frames(5);
    const int health = walker->HealthSystem()->Health;
    engine::Ref<LevelItemCharacter> victim(*walker);
    bool limp = false;
    // The driver steers at him as he walks.
    for (int i = 0; i < 60 * 8 / 3 && !limp; ++i) {
        DriveTowards(victim->GetObject().Position(), 50);
        limp = victim->IsRagDoll() || victim->IsDead;
    }
    LetGo();
    ASSERT_TRUE(limp) << "the car reached him at " << Kmh() << " km/h";
    Frames(3);
    Shot("car-run-over");
    EXPECT_TRUE(victim->IsDead || victim->HealthSystem()->Health < health) << "hurt by the car";
}

TEST_F(CarDrivingPlayTest, ACarOnItsRoofHopsOnASteeringKeyAndIsSetRightInTheAirByTheKeys) {
    // Rolled over on Factory Street, the player in the seat.
    TakeCar({-20, 2, -72.5f}, {1, 0, 0}, engine::math::Euler(Vec3(0, 0, 180)));
    Wait(1);
    ASSERT_LT(car->GetObject().Up().y, -0.8f) << "on its roof";
    auto* fly = car->GetObject().GetComponent<CarFlyRotation>();
    ASSERT_NE(fly, nullptr);
    auto* body = car->GetObject().GetComponent<engine::Rigidbody>();
    float hop = 0;
    Down("A");
    for (int i = 0; i < 90 && hop < 5; ++i) {
        Frames(1);
        hop = body->Velocity().y;
    }
    Up("A");
    EXPECT_GT(hop, 5) << "a steering key makes it hop";
    Shot("car-roll-hop");
    // Up in the air it cannot be turned for the first two seconds; then W levels it and it lands on its wheels.
    Wait(2.1);
    EXPECT_TRUE(fly->CanFlyRotation);
    Down("W");
    Wait(1.5);
    Up("W");
    Wait(2.5);
    EXPECT_GT(car->GetObject().Up().y, 0.8f) << "back on its wheels";
    EXPECT_LT(car->GetObject().Position().y, 2);
    Shot("car-roll-righted");
}

}  // namespace
