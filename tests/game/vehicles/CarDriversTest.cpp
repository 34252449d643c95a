// The car's seat: seating, ejecting, the refusing gate, a driver destroyed in the seat, what may be taken, and
// where leaving puts the player.
#include <gtest/gtest.h>

#include "game/vehicles/LevelInputCarController.h"
#include "tests/game/vehicles/CarFixture.h"

namespace {

using engine::Vec3;

class Refusing : public LevelItemCar::CanInjectDriverChecker {
public:
    bool Check() override { return false; }
};

class CarDriversTest : public cartest::CarTest {
protected:
    LevelItem& Person() {
        engine::Object& o = world->CreateObject("Person", &Master().GetObject());
        return o.AddComponent<LevelItem>();
    }
    // Counts the seat's events and the facade's driver changes.
    void Listen(LevelItemCar& car) {
        car.OnDriverSat.AddCallback(car, [this] { ++sat; });
        car.OnDriverLeft.AddCallback(car, [this] { ++left; });
        Control(car.GetObject()).OnDriverChanged.AddCallback(car, [this](LevelEntity* d) { changes.push_back(d); });
    }
    int sat = 0, left = 0;
    std::vector<LevelEntity*> changes;
};

TEST_F(CarDriversTest, ADriverIsSeatedEjectedAndRemembered) {
    engine::Object& o = MakeCar();
    auto& car = *o.GetComponent<LevelItemCar>();
    Listen(car);
    LevelItem& a = Person();
    LevelItem& b = Person();
    car.InjectDriver(&a);
    EXPECT_EQ(car.Driver(), &a);
    // A second driver ejects the first.
    car.InjectDriver(&b);
    EXPECT_EQ(car.Driver(), &b);
    EXPECT_EQ(changes, (std::vector<LevelEntity*>{&a, nullptr, &b}));
    car.BringOutDriver();
    EXPECT_FALSE(car.HasDriver());
    EXPECT_EQ(car.LastDriver(), &b);
    EXPECT_EQ(Control(o).HandbrakeInput, 1) << "an empty car holds its handbrake";
    EXPECT_EQ(sat, 2);
    EXPECT_EQ(left, 2);
}

TEST_F(CarDriversTest, ARefusingGateSeatsNobodyYetReportsTheSeating) {
    auto& car = *MakeCar().GetComponent<LevelItemCar>();
    Listen(car);
    car.InjectDriverChecker = std::make_shared<Refusing>();
    car.InjectDriver(&Person());
    EXPECT_FALSE(car.HasDriver());
    EXPECT_EQ(sat, 1);
    EXPECT_TRUE(changes.empty());
}

TEST_F(CarDriversTest, ADriverDestroyedInTheSeatLeavesItEmpty) {
    auto& car = *MakeCar().GetComponent<LevelItemCar>();
    Listen(car);
    LevelItem& a = Person();
    car.InjectDriver(&a);
    world->Destroy(a.GetObject());
    Steps(2);
    EXPECT_FALSE(car.HasDriver());
    EXPECT_EQ(left, 1);
    EXPECT_EQ(changes.back(), nullptr);
}

TEST_F(CarDriversTest, AWreckOrACarDrivenAwayOffersNoInteraction) {
    auto& car = *MakeCar().GetComponent<LevelItemCar>();
    EXPECT_TRUE(car.IsCanInteract());
    car.InjectDriver(&Person());
    EXPECT_TRUE(car.IsCanInteract()) << "standing, its driver can be pulled out";
    car.BringOutDriver();
    car.Detonated = true;
    EXPECT_FALSE(car.IsCanInteract());
}

TEST(CarExitTest, ThePlayerIsPutOutAboveAStandingCarAndBehindAndThrownAlongAFastOne) {
    const Vec3 at{10, 0, 0}, ahead{0, 0, 1};
    const engine::Quat none{1, 0, 0, 0};
    struct Row {
        Vec3 v, exit, push;
    };
    const Row rows[] = {
        {{0, 0, 0}, {10, 3, 0}, {0, 0, 0}},
        {{0, 0, 16.7f}, {10, 3, -4}, {0, 0, 16.7f}},
        {{0, 0, 33.3f}, {10, 3, -4}, {0, 0, 25}},
    };
    for (const Row& r : rows) {
        const Vec3 exit = LevelInputCarController::ExitPoint(at, ahead, r.v, none);
        const Vec3 push = LevelInputCarController::ExitPush(r.v);
        EXPECT_NEAR(glm::distance(exit, r.exit), 0, 1e-4f) << r.v.z;
        EXPECT_NEAR(glm::distance(push, r.push), 0, 1e-3f) << r.v.z;
    }
}

}  // namespace
