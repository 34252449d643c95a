// The speed in km/h and the gear from the thresholds; a shift under throttle on the ground raises the event and
// cuts the throttle for 0.08 s, at most once in 0.85 s.
#include <gtest/gtest.h>

#include "tests/game/vehicles/CarFixture.h"

using cartest::CarTest;

namespace {
class GearTest : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        car = &MakeCar();
        Steps(2);
        // The model stands stopped: the test writes what its physics step would.
        model = &Physics(*car);
        model->vehicleIsGrounded = true;
        model->accelerationInput = 1;
        model->VehicleEvents.OnGearChange.AddListener([this] { ++shifts; });
    }
    // One frame at a forward speed in m/s.
    void At(float metresPerSecond, float dt = 1.0f / 60) {
        model->localVehicleVelocity = {0, 0, metresPerSecond};
        Frames(1, dt);
    }
    engine::Object* car = nullptr;
    Dravik::PlayerCarController* model = nullptr;
    int shifts = 0;
};
}  // namespace

TEST_F(GearTest, TheSpeedIsWholeKilometresAnHourWithHalvesToEven) {
    struct Case {
        float ms, kmh;
    };
    for (const Case& c : {Case{12.5f, 45}, Case{0.125f, 0}, Case{0.7f, 3}}) {
        At(c.ms);
        EXPECT_EQ(Gears(*car).VehicleSpeed, c.kmh) << c.ms;
    }
    // In the air the climb does not count.
    model->vehicleIsGrounded = false;
    model->localVehicleVelocity = {0, 10, 12.5f};
    Frames(1);
    EXPECT_EQ(Gears(*car).VehicleSpeed, 45);
}

TEST_F(GearTest, AcceleratingShiftsUpAtEachThresholdWithAThrottleCut) {
    Dravik::GearSystem& g = Gears(*car);
    struct Case {
        float kmh;
        int gear, shifts;
    };
    // The first threshold only sets gear 1 again; each later one is a shift, a second apart.
    for (const Case& c : {Case{30, 1, 0}, Case{41, 1, 0}, Case{80, 1, 0}, Case{81, 2, 1}, Case{121, 3, 2},
                          Case{161, 4, 3}, Case{221, 5, 4}}) {
        At(c.kmh / 3.6f);
        EXPECT_EQ(g.currentGear, c.gear) << c.kmh;
        EXPECT_EQ(shifts, c.shifts) << c.kmh;
        if (c.shifts > 0) {
            EXPECT_FALSE(model->CanAccelerate) << c.kmh;
            At(c.kmh / 3.6f, 0.05f);
            EXPECT_FALSE(model->CanAccelerate) << c.kmh;
            At(c.kmh / 3.6f, 0.05f);
            EXPECT_TRUE(model->CanAccelerate) << c.kmh;
        }
        Frames(60);
    }
}

TEST_F(GearTest, ASecondShiftWithinAPauseOrWithoutThrottleIsSilentButTheGearFollows) {
    Dravik::GearSystem& g = Gears(*car);
    Frames(60);
    At(85 / 3.6f);
    EXPECT_EQ(shifts, 1);
    Frames(30);
    At(125 / 3.6f);
    EXPECT_EQ(g.currentGear, 3);
    EXPECT_EQ(shifts, 1);
    Frames(60);
    struct Case {
        const char* what;
        float throttle, forward;
        bool grounded;
    };
    for (const Case& c : {Case{"coasting", 0, 1, true}, Case{"braking", -1, 1, true}, Case{"reversing", 1, -1, true},
                          Case{"airborne", 1, 1, false}}) {
        model->accelerationInput = c.throttle;
        model->vehicleIsGrounded = c.grounded;
        At(c.forward * 165 / 3.6f);
        EXPECT_EQ(g.currentGear, 4) << c.what;
        EXPECT_EQ(shifts, 1) << c.what;
        EXPECT_TRUE(model->CanAccelerate) << c.what;
        Frames(60);
        At(c.forward * 125 / 3.6f);
        EXPECT_EQ(g.currentGear, 3) << c.what;
        Frames(60);
    }
}

TEST_F(GearTest, SlowingDownPassesTheGearsButAJumpBelowFortyKeepsTheOldOne) {
    Dravik::GearSystem& g = Gears(*car);
    model->accelerationInput = 0;
    At(100 / 3.6f);
    EXPECT_EQ(g.currentGear, 2);
    for (float kmh = 100; kmh >= 30; kmh -= 5) At(kmh / 3.6f);
    EXPECT_EQ(g.currentGear, 1);
    At(100 / 3.6f);
    At(30 / 3.6f);
    EXPECT_EQ(g.currentGear, 2);
}

TEST_F(CarTest, DrivenFlatOutTheCarChangesUpThroughTheGears) {
    engine::Object& car = SettledCar();
    Physics(car).MaxSpeed = 260;
    Physics(car).Acceleration = 15;
    std::vector<float> at;
    Physics(car).VehicleEvents.OnGearChange.AddListener([&] { at.push_back(Gears(car).VehicleSpeed); });
    bool cut = false;
    for (int i = 0; i < 800 && Gears(car).currentGear < 5; ++i) {
        Drive(car, 1, 0, 1);
        // During the cut the model takes no throttle.
        if (!Physics(car).CanAccelerate) cut = cut || Physics(car).accelerationInput == 0;
    }
    EXPECT_TRUE(cut);
    ASSERT_EQ(at.size(), 4u);
    const int thresholds[] = {80, 120, 160, 220};
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(at[i], thresholds[i]) << i;
        EXPECT_LT(at[i], thresholds[i] + 6) << i;
    }
}
