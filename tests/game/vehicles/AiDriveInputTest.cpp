// The AI cars' drive inputs on a flat ground: where a path car drives, how the chase input steers, when a path car
// gives up its path, how it reacts to another car pushing against it, and the random input's goals.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/scene/World.h"
#include "game/ai/AiDraw.h"
#include "game/ai/paths/WaypointPath.h"
#include "game/vehicles/ai/AiCarEngine.h"
#include "game/vehicles/ai/AiPathInput.h"
#include "game/vehicles/ai/AiPathInputFallowTarget.h"
#include "game/vehicles/ai/AiRandomInput.h"
#include "tests/engine/navigation/NavFixture.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/game/vehicles/CarFixture.h"
#include "tests/game/vehicles/ai/AiCarTemplate.h"

namespace {

using AiCar::AiPathInput;
using engine::Vec3;

class AiDriveInputTest : public cartest::CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        Write("Game/Prefabs/Test/AiCar.json", cartest::AiCarTemplate);
        Master().StartMode(GameModeE::Play);
    }
    engine::Object& AiCar(Vec3 at = {0, 0.85f, 0}) {
        engine::Object& car = MakeCar(at, {1, 0, 0, 0}, "Game/Prefabs/Test/AiCar");
        Steps(2);
        return car;
    }
    WaypointPath& Path(const std::vector<Vec3>& points) {
        engine::Object& path = world->CreateObject("Path");
        auto& key = path.AddComponent<WaypointPath>();
        for (size_t i = 0; i < points.size(); ++i) world->CreateObject(std::to_string(i), &path).SetPosition(points[i]);
        return key;
    }
    // A car that will not budge, right in front of one made at the origin.
    engine::Object& Blocker() {
        engine::Object& parked = MakeCar({0, 0.85f, 4.4f});
        Body(parked).SetKinematic(true);
        return parked;
    }
    // As the traffic hands a car out: the AI first, then its driver, whose seating starts the AI's wheels.
    void Drive(engine::Object& car, AiCar::IAiInput& input) {
        auto& item = *car.GetComponent<LevelItemCar>();
        item.EnableAi(&input, 1);
        item.InjectDriver(&world->CreateObject("Driver", &Master().GetObject()).AddComponent<LevelItem>());
    }
    template <class Input = AiPathInput>
    Input& DriveAlong(engine::Object& car, WaypointPath& path, int index, int side) {
        auto& input = car.AddComponent<Input>();
        input.Init(&path, index, side);
        Drive(car, input);
        return input;
    }
};

TEST_F(AiDriveInputTest, APathCarMovesOnWithinReachAndWrapsRoundEitherEnd) {
    struct Case {
        int index, side, expected;
    };
    // The car stands on waypoint 0 and the last waypoint sits beside it; the others lie far ahead.
    const std::vector<Vec3> points{{0, 0, 0}, {0, 0, 200}, {0, 0, 400}, {2, 0, 0}};
    for (const Case c : {Case{0, 1, 1}, Case{0, -1, 3}, Case{3, 1, 0}, Case{2, 1, 2}, Case{7, 1, 0}}) {
        engine::Object& car = AiCar();
        AiPathInput& input = DriveAlong(car, Path(points), c.index, c.side);
        float h = 0, v = 0;
        bool brake = true;
        input.GetInput(h, v, brake);
        EXPECT_EQ(input.PathIndex(), c.expected) << c.index << " " << c.side;
        world->Destroy(car);
        Steps(1);
    }
}

TEST_F(AiDriveInputTest, APathCarSteersTowardsItsWaypointAndBacksTowardsOneBehind) {
    struct Case {
        Vec3 target;
        float steerSign, throttle;
    };
    // Backing towards a waypoint behind and to the right, the wheels turn left: the nose swings right, round to it.
    for (const Case c : {Case{{40, 0, 40}, 1, 1}, Case{{-40, 0, 40}, -1, 1}, Case{{0, 0, 100}, 0, 1},
                         Case{{5, 0, -100}, -1, -1}, Case{{-5, 0, -100}, 1, -1}}) {
        engine::Object& car = AiCar();
        AiPathInput& input = DriveAlong(car, Path({c.target, c.target + Vec3(0, 0, 300)}), 0, 1);
        float h = 0, v = 0;
        bool brake = true;
        input.GetInput(h, v, brake);
        if (c.steerSign == 0)
            EXPECT_NEAR(h, 0, 0.01f);
        else
            EXPECT_GT(h * c.steerSign, 0.5f) << c.target.x;
        EXPECT_EQ(v, c.throttle);
        EXPECT_FALSE(brake) << "a car at rest never brakes";
        world->Destroy(car);
        Steps(1);
    }
}

TEST_F(AiDriveInputTest, TheChaseInputGoesStraightTurnsAheadAndReversesAwayFromATargetBehind) {
    struct Case {
        Vec3 local;
        float steer, throttle;
    };
    for (const Case c : {Case{{0.5f, 0, 10}, 0, 1}, Case{{4, 0, 10}, 1, 1}, Case{{-4, 0, 10}, -1, 1},
                         Case{{10, 0, 0}, -1, -1}, Case{{-10, 0, -2}, 1, -1}, Case{{0.1f, 0, -10}, -1, -1}}) {
        float h = 9, v = 9;
        AiCar::AiPathInputFallowTarget::InputToLocalTarget(c.local, h, v);
        EXPECT_EQ(h, c.steer) << c.local.x << "," << c.local.z;
        EXPECT_EQ(v, c.throttle) << c.local.x << "," << c.local.z;
    }
    // A bend of the way round, to one side: forwards while the turning circle reaches it, backing while it lies
    // within it or behind.
    for (const Case c : {Case{{-20, 0, 8}, -1, 1}, Case{{20, 0, 8}, 1, 1}, Case{{-5, 0, 2}, 1, -1},
                         Case{{10, 0, -2}, -1, -1}, Case{{0.5f, 0, 10}, 0, 1}}) {
        float h = 9, v = 9;
        AiCar::AiPathInputFallowTarget::InputToLocalBend(c.local, h, v);
        EXPECT_EQ(h, c.steer) << "bend " << c.local.x << "," << c.local.z;
        EXPECT_EQ(v, c.throttle) << "bend " << c.local.x << "," << c.local.z;
    }
    // And on a car: the target straight behind it.
    engine::Object& car = AiCar();
    engine::Object& target = world->CreateObject("Target");
    target.SetPosition({0.5f, 0, -20});
    auto& chase = car.AddComponent<AiCar::AiPathInputFallowTarget>();
    chase.Init(&target);
    Drive(car, chase);
    float h = 0, v = 0;
    bool brake = true;
    chase.GetInput(h, v, brake);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(h, -1) << "wheels turned away from the target's side while backing";
    EXPECT_FALSE(brake);
}

// A wall between the chase car and its target, as a block stands between a police car and the player: the car goes
// round its end and comes up to the target instead of pressing against the wall.
TEST_F(AiDriveInputTest, TheChaseInputGoesRoundAWallBetweenItAndTheTarget) {
    const Vec3 lo(-12, 0, 14), hi(12, 3, 16);
    engine::NavMeshSource source;
    enginetest::AddSlab(source, {-60, -0.5f, -30}, {60, 0, 80});
    enginetest::AddSlab(source, lo, hi);
    world->GetOrAddSystem<engine::NavigationSystem>().SetNavMesh(engine::NavMesh::Build(source));
    engine::Object& wall = world->CreateObject("Wall");
    wall.SetPosition((lo + hi) * 0.5f);
    wall.AddComponent<engine::BoxCollider>().SetSize(hi - lo);
    engine::Object& car = AiCar();
    engine::Object& target = world->CreateObject("Target");
    target.SetPosition({0, 0, 32});
    auto& chase = car.AddComponent<AiCar::AiPathInputFallowTarget>();
    chase.Init(&target);
    Drive(car, chase);
    float nearest = 1e9f;
    for (int i = 0; i < 30 * 10 && nearest >= 6; ++i) {
        Steps(static_cast<int>(0.1 / world->Time().FixedDeltaTime()));
        nearest = std::min(nearest, glm::distance(car.Position(), target.Position()));
    }
    EXPECT_LT(nearest, 6) << "it never came round the wall; it stands at " << car.Position().x << ","
                          << car.Position().z;
}

// A car facing away from its loop, as a detour or a shove can leave it, turns round and drives the loop forwards
// rather than backing round it.
TEST_F(AiDriveInputTest, APathCarFacingAwayFromItsLoopTurnsRoundAndDrivesItForwards) {
    engine::Object& car = AiCar();
    AiPathInput& input = DriveAlong(car, Path({{3, 0, -40}, {3, 0, -140}, {3, 0, -240}, {3, 0, -340}}), 0, 1);
    Steps(static_cast<int>(12 / world->Time().FixedDeltaTime()));
    EXPECT_GT(glm::dot(car.Forward(), Vec3(0, 0, -1)), 0.9f) << "it faces along its loop";
    EXPECT_GT(ForwardSpeed(car), 2.0f) << "and drives it forwards";
    EXPECT_GE(input.PathIndex(), 1);
}

TEST_F(AiDriveInputTest, APathCarTimesOutOnlyAfterReachingAWaypointAndBecomesARandomCar) {
    // The first waypoint is out of reach for good: no clock runs.
    engine::Object& lost = AiCar({-50, 0.85f, 0});
    AiPathInput& waiting = DriveAlong(lost, Path({{-50, 0, 5000}, {-50, 0, 6000}}), 0, 1);
    // The second car reaches its first waypoint at once; its next one is out of reach.
    engine::Object& car = AiCar({50, 0.85f, 0});
    AiPathInput& input = DriveAlong(car, Path({{50, 0, 1}, {50, 0, 5000}}), 0, 1);
    Steps(5);
    EXPECT_LT(waiting.LastWaypointChange(), 0);
    EXPECT_GE(input.LastWaypointChange(), 0);
    EXPECT_EQ(input.PathIndex(), 1);

    LogCapture log;
    Steps(static_cast<int>(31 / world->Time().FixedDeltaTime()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Change Ai AiPathInput -> AiRandomInput"));
    EXPECT_EQ(car.GetComponent<AiPathInput>(), nullptr);
    auto* random = car.GetComponent<AiCar::AiRandomInput>();
    ASSERT_NE(random, nullptr);
    EXPECT_TRUE(car.GetComponent<LevelItemCar>()->AiIsEnable);
    EXPECT_GT(glm::distance(car.Position(), Vec3(50, 0.85f, 0)), 100.0f) << "the path car drove on meanwhile";
    // The lost car is still on its path.
    EXPECT_NE(lost.GetComponent<AiPathInput>(), nullptr);
    EXPECT_LT(waiting.LastWaypointChange(), 0);
}

TEST_F(AiDriveInputTest, APathCarHeldByAnotherCarDetoursAfterTwoSecondsAndIsNotCountedStuckMeanwhile) {
    Blocker();
    engine::Object& car = AiCar();
    AiPathInput& input = DriveAlong(car, Path({{0, 0, 300}, {0, 0, 600}}), 0, 1);
    Steps(static_cast<int>(1.5f / world->Time().FixedDeltaTime()));
    EXPECT_FALSE(input.IsDetouring());
    // The cars touch after about 0.4 s.
    Steps(static_cast<int>(1.7f / world->Time().FixedDeltaTime()));
    EXPECT_TRUE(input.IsDetouring());
    EXPECT_LT(input.LastWaypointChange(), 0) << "a detour does not start the time-out clock";
    EXPECT_EQ(input.StuckTime(), 0);
    // While it backs away, GetInput hands back the detour's reverse.
    float h = 0, v = 0;
    bool brake = true;
    input.GetInput(h, v, brake);
    EXPECT_EQ(v, -1);
    EXPECT_FALSE(brake);
}

// The car pushed against goes (the traffic pools it, or it is wrecked) while it is touched, and the contact's end
// names nothing: the push ends with it, and the car that pushed drives on.
TEST_F(AiDriveInputTest, APathCarPushingAgainstACarThatGoesDrivesOn) {
    engine::Ref<engine::Object> blocker(Blocker());
    engine::Object& car = AiCar();
    AiPathInput& input = DriveAlong(car, Path({{0, 0, 300}, {0, 0, 600}}), 0, 1);
    Steps(static_cast<int>(1.2f / world->Time().FixedDeltaTime()));
    ASSERT_TRUE(input.HasCarCollision());
    world->Destroy(*blocker);
    Steps(static_cast<int>(2 / world->Time().FixedDeltaTime()));
    EXPECT_FALSE(input.HasCarCollision());
    EXPECT_GT(car.Position().z, 5.0f) << "it drove on";
}

TEST_F(AiDriveInputTest, ACrazyPathCarAgainstAnotherCarBoostsOnceAtATime) {
    Blocker();
    engine::Object& car = AiCar();
    auto& input = DriveAlong<AiCar::AiPathCrazyBoostInput>(car, Path({{0, 0, 300}, {0, 0, 600}}), 0, 1);
    Steps(static_cast<int>(0.6f / world->Time().FixedDeltaTime()));
    EXPECT_FALSE(input.IsRecovering());
    Steps(static_cast<int>(1.2f / world->Time().FixedDeltaTime()));
    ASSERT_TRUE(input.IsRecovering()) << "one second against a car starts the boost";
    // Still pressed against the car, it starts no second boost while the first lasts, and another once it ends.
    for (int i = 0; i < 3; ++i) {
        Steps(static_cast<int>(1.0f / world->Time().FixedDeltaTime()));
        EXPECT_TRUE(input.IsRecovering()) << i;
    }
    Steps(static_cast<int>(1.2f / world->Time().FixedDeltaTime()));
    EXPECT_TRUE(input.IsRecovering()) << "the next boost";
    EXPECT_LT(input.LastWaypointChange(), 0);
}

TEST_F(AiDriveInputTest, ARandomCarDrawsItsGoalsTwiceThenDrivesStraightAndBlowsUpAtItsNextContact) {
    // A car without the AI's motor: the input is asked each step here, as the motor would, and no stuck watch runs.
    engine::Object& car = MakeCar();
    Steps(2);
    // Right and forward at the start, then left and forward, then right and backward.
    AiDraw::Force(*world, {90, 90, 10, 90, 90, 0});
    auto& input = car.AddComponent<AiCar::AiRandomInput>();
    car.GetComponent<LevelItemCar>()->EnableAi(&input, 1);
    engine::Ref<AiCar::AiRandomInput> held(input);
    Steps(1);
    EXPECT_EQ(input.TargetHorizontal(), 1);
    EXPECT_EQ(input.TargetVertical(), 1);
    EXPECT_GE(input.ChangeDirectionTimer(), 14.9f);
    EXPECT_LE(input.ChangeDirectionTimer(), 30);
    // The steer eases towards the goal rather than jumping.
    float h = 0, v = 0;
    bool brake = true;
    input.GetInput(h, v, brake);
    EXPECT_GT(h, 0);
    EXPECT_LT(h, 0.1f);
    EXPECT_FALSE(brake);

    std::vector<float> goals;
    for (int i = 0; i < static_cast<int>(95 / world->Time().FixedDeltaTime()); ++i) {
        input.GetInput(h, v, brake);
        if (goals.empty() || goals.back() != input.TargetVertical() * 10 + input.TargetHorizontal())
            goals.push_back(input.TargetVertical() * 10 + input.TargetHorizontal());
        Steps(1);
    }
    EXPECT_EQ(goals, (std::vector<float>{11, 9, -9, 10})) << "two changes drawn, then straight on for good";
    EXPECT_EQ(input.ChangeDirectionCounter(), 2);
    LevelItemCar& item = *car.GetComponent<LevelItemCar>();
    EXPECT_FALSE(item.Detonated);
    // Anything that touches it now ends it.
    engine::Object& box = world->CreateObject("Box");
    box.SetPosition(car.Position() + Vec3(0, 2.5f, 0));
    box.AddComponent<engine::Rigidbody>();
    box.AddComponent<engine::BoxCollider>().SetSize({1, 1, 1});
    Steps(static_cast<int>(2 / world->Time().FixedDeltaTime()));
    EXPECT_TRUE(item.Detonated);
    EXPECT_FALSE(item.AiIsEnable);
    EXPECT_EQ(held.Get(), nullptr) << "giving the car up destroyed the input";
}

}  // namespace
