// The AI cars' stand-alone helpers: a per-wheel spring that holds a body up, and a speed and gear read-out.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/vehicles/ai/AiCarSuspension.h"
#include "game/vehicles/ai/GetReference.h"
#include "tests/game/vehicles/CarFixture.h"

namespace {

using engine::Vec3;

class AiCarHelpersTest : public cartest::CarTest {};

TEST_F(AiCarHelpersTest, FourSpringsHoldTheCarUpAndSetItsWheelsOnTheGround) {
    engine::Object& car = MakeCar({0, 1.2f, 0});
    // The car's own spring off: only the four points push, from the wheel mounts' height.
    auto& physics = Physics(car);
    physics.SetEnabled(false);
    physics.IdleCollider()->SetEnabled(false);
    for (int i = 0; i < 4; ++i) {
        engine::Object& point = world->CreateObject("Point", &car);
        point.SetLocalPosition({0, 0.3f, 0});
        auto& s = point.AddComponent<AiCar::AiCarSuspension>();
        s.VehicleController = physics;
        s.CarRigidBody = Body(car);
        s.Wheel = physics.Wheels[i];
        s.Awake();
        EXPECT_NEAR(point.LocalPosition().y, 0, 1e-5f) << "at the wheel, on the car's own level";
    }
    Steps(250);
    std::vector<AiCar::AiCarSuspension*> springs;
    car.GetComponentsInChildren(springs);
    ASSERT_EQ(springs.size(), 4u);
    for (const AiCar::AiCarSuspension* s : springs) EXPECT_TRUE(s->Hit());
    // 1500 kg on four 100 kN/m springs of 0.45 m: each gives way about 3.7 cm.
    EXPECT_NEAR(car.Position().y, 0.35f + 0.45f - 0.037f, 0.02f);
    EXPECT_LT(std::abs(Body(car).Velocity().y), 0.02f);
    EXPECT_NEAR(physics.Wheels[0]->Position().y, 0.35f, 0.02f) << "the wheel where the sphere stopped";
}

TEST_F(AiCarHelpersTest, TheReadOutGivesKmhAndTheGearOfTheShiftTable) {
    engine::Object& car = MakeCar();
    auto& r = car.AddComponent<AiCar::GetReference>();
    r.rb = Body(car);
    r.gearShifts = {{1, 0.05f}, {2, 0.1f}, {3, 0.2f}};
    struct Row {
        float mps;
        int gear;
    };
    // Thresholds at 5, 10 and 20 m/s.
    for (const Row& row : {Row{2, 1}, Row{5, 2}, Row{7, 2}, Row{12, 3}, Row{25, 4}}) {
        r.CurrentSpeedMps = row.mps;
        r.Update();
        EXPECT_EQ(r.currentGear, row.gear) << row.mps;
        EXPECT_FLOAT_EQ(r.CurrentSpeedKmph, row.mps * 3.6f);
    }
    Body(car).SetVelocity({0, 0, 3});
    r.FixedUpdate();
    EXPECT_NEAR(r.CurrentSpeedMps, 3, 1e-4f);
}

}  // namespace
