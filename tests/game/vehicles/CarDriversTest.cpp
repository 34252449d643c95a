// The car's seat: seating, ejecting, the refusing gate, a driver destroyed in the seat, what may be taken, and
// where leaving puts the player.
#include <fstream>

#include <gtest/gtest.h>

#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/activation/LevelPlayerInterestItem.h"
#include "game/meta/ads/AdsController.h"
#include "game/vehicles/LevelInputCarController.h"
#include "tests/game/vehicles/CarFixture.h"

namespace {

using engine::Vec3;

// Drives a car's seat from outside, with stub collaborators in place of the real gate and ad
// service, and reads the outcome from event counters, the facade's inputs, the ticket balance and
// the analytics file. The first fixture seats plain level items and records what the seat and the
// facade report. The second builds on it with a priced AI car whose ad request stays open, so a
// test can change the car between asking and answering. Those tests must therefore interact first,
// alter the world next and call the stored answer last. Where a leaving player is put is checked
// without a world.
class Refusing : public LevelItemCar::CanInjectDriverChecker {
public:
    bool Check() override { return false; }
};

// An ad service that holds its answer until the test gives it.
class HeldAds : public AdsController {
public:
    // Returns without calling back, so the purchase stays open until a test invokes the stored
    // callback. There is one slot: a second request overwrites the first.
    void ShowReward(Callback callback, const AdEventData& data) override {
        pending = std::move(callback);
        asked = data;
    }
    // Empty until an ad is asked for, which is how a test tells paying at once from asking.
    // Calling it does not clear it.
    Callback pending;
    AdEventData asked;
};

// Adds the held ad service after the base class has installed its own controllers, so the rest of
// the game manager works as in the other tests.
class AdsManager : public leveltest::TestGameManagerOn<> {
protected:
    void InstallControllers() override {
        TestGameManagerOn::InstallControllers();
        AddController<HeldAds>().Install();
    }
};

class CarDriversTest : public cartest::CarTest {
protected:
    // A plain level item, not a player: enough to fill a seat without the player-only effects such
    // as the Vehicle link or the first-time reports.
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
    // Replacing a driver passes through an empty seat: a in, nobody, b in. With the final ejection
    // that makes two sittings and two leavings.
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
    // The sat event fires though the seat stayed empty, so a listener can't take it as proof of a
    // driver; the facade's driver change is the one that stays silent.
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
    // The changes are a, then null. Only the last entry is compared, because a no longer exists
    // here.
    EXPECT_EQ(changes.back(), nullptr);
}

TEST_F(CarDriversTest, AWreckOrACarDrivenAwayOffersNoInteraction) {
    auto& car = *MakeCar().GetComponent<LevelItemCar>();
    EXPECT_TRUE(car.IsCanInteract());
    car.InjectDriver(&Person());
    EXPECT_TRUE(car.IsCanInteract()) << "standing, its driver can be pulled out";
    car.BringOutDriver();
    // The same empty car was open to interaction at the start, so the refusal below comes from the
    // wreck flag alone.
    car.Detonated = true;
    EXPECT_FALSE(car.IsCanInteract());
}

// An AI car priced at 5 tickets, with its AI driver seated.
class PricedCarTest : public CarDriversTest {
protected:
    // The order matters. The item data and prefab are written before the car is instantiated, and
    // the fixture's own game manager is destroyed at once so that the one with the held ads takes
    // its place before the map is opened. The AI is switched on last, with its driver already
    // seated.
    void SetUp() override {
        CarDriversTest::SetUp();
        Write("Game/Data/Items/Taxi.json", R"({"_category": "Vehicles", "_ticketsCost": 5})");
        Write("Game/Prefabs/Test/Taxi.json",
              R"({"base": "Game/Prefabs/Test/Car", "components": {"LevelItemCar": {"_data": "Taxi"}}})");
        if (auto* m = Vexmor::GameManager::Of(*world)) world->DestroyImmediate(m->GetObject());
        world->CreateObject("Manager").AddComponent<AdsManager>();
        OpenMap();
        engine::Object* o =
            world->Instantiate("Game/Prefabs/Test/Taxi", {0, 0.85f, 0}, {1, 0, 0, 0}, &Master().GetObject());
        taxi = engine::Ref<LevelItemCar>(o->GetComponent<LevelItemCar>());
        taxi->InjectDriver(&Person());
        taxi->EnableAi(nullptr, 0);
    }
    HeldAds& Ads() { return *Manager().GetController<HeldAds>(); }
    // The one who asks, waiting outside.
    LevelItemPlayer* Asker() {
        if (!asker) asker = &world->CreateObject("Player", &Master().GetObject()).AddComponent<LevelItemPlayer>();
        return asker;
    }
    engine::Ref<LevelItemCar> taxi;
    LevelItemPlayer* asker = nullptr;
};

TEST_F(PricedCarTest, AWatchedAdThatMakesUpThePriceTakesTheCar) {
    Profile().AddAdsCurrency(3);
    taxi->Interact(Asker());
    ASSERT_TRUE(Ads().pending) << "too few tickets ask for an ad";
    EXPECT_EQ(Ads().asked.Placement, "AiCars");
    EXPECT_TRUE(taxi->AiIsEnable) << "nothing is taken before the answer";
    // True reports the ad as watched. It adds 3 tickets, and the price of 5 is then taken from the
    // 6.
    Ads().pending(true);
    EXPECT_EQ(Profile().GetAdsCurrency(), 1) << "3 + 3 - 5";
    EXPECT_FALSE(taxi->AiIsEnable);
}

TEST_F(PricedCarTest, AnAdWatchedWhileTheCarDroveOnTakesItUnlessItIsAWreckNow) {
    Profile().AddAdsCurrency(3);
    taxi->Interact(Asker());
    ASSERT_TRUE(Ads().pending);
    Gears(taxi->GetObject()).VehicleSpeed = 40;
    ASSERT_FALSE(taxi->IsCanInteract()) << "too fast to open now";
    // Emptying the slot while calling it lets the later assertion prove that a second ad was asked
    // for, instead of finding the old callback.
    std::exchange(Ads().pending, nullptr)(true);
    EXPECT_FALSE(taxi->AiIsEnable) << "the ad paid for it";
    EXPECT_EQ(Profile().GetAdsCurrency(), 1);

    // Back to an AI car for a second round: 1 ticket left plus 2 makes 3, again short of 5. The ad
    // brings 6, and all 6 remain because the wreck is not sold.
    taxi->EnableAi(nullptr, 0);
    Profile().AddAdsCurrency(2);
    taxi->Interact(Asker());
    ASSERT_TRUE(Ads().pending);
    taxi->Detonated = true;
    Ads().pending(true);
    EXPECT_TRUE(taxi->AiIsEnable) << "a wreck is not taken";
    EXPECT_EQ(Profile().GetAdsCurrency(), 6);
}

TEST_F(PricedCarTest, AWatchedAdThatFallsShortOnlyAddsItsTickets) {
    Profile().AddAdsCurrency(1);
    taxi->Interact(Asker());
    ASSERT_TRUE(Ads().pending);
    // 1 + 3 = 4 is still below 5, so nothing is spent and the AI driver keeps the seat.
    Ads().pending(true);
    EXPECT_EQ(Profile().GetAdsCurrency(), 4);
    EXPECT_TRUE(taxi->AiIsEnable);
    EXPECT_TRUE(taxi->HasDriver());
}

TEST_F(PricedCarTest, EnoughTicketsPayAtOnceAndAnAnswerForACarGoneMeanwhileSpendsNothing) {
    Profile().AddAdsCurrency(6);
    taxi->Interact(Asker());
    EXPECT_FALSE(Ads().pending);
    EXPECT_EQ(Profile().GetAdsCurrency(), 1);
    EXPECT_FALSE(taxi->AiIsEnable);

    taxi->EnableAi(nullptr, 0);
    taxi->Interact(Asker());
    ASSERT_TRUE(Ads().pending);
    world->Destroy(taxi->GetObject());
    // Lets the destruction take effect, so that the answer arrives with the car already gone. The
    // balance was 1 after the first purchase, and the ad makes it 4.
    Frames(1);
    Ads().pending(true);
    EXPECT_EQ(Profile().GetAdsCurrency(), 4) << "the ad's tickets are kept, and no car is paid for";
}

TEST_F(CarDriversTest, AThrusterDrivesAnEmptyCarAtFullThrottleForOneStep) {
    engine::Object& o = MakeCar();
    auto& car = *o.GetComponent<LevelItemCar>();
    car.AddAcceleratorImpulse();
    EXPECT_EQ(Control(o).AccelerationInput, 1);
    EXPECT_EQ(Control(o).SteerInput, 0);
    // An ordinary input with no throttle replaces the impulse's 1, which shows that the impulse is
    // not held over.
    car.SetInput(0, 0, false);
    EXPECT_EQ(Control(o).AccelerationInput, 0) << "only for that step";
}

TEST_F(CarDriversTest, ThePlayersFirstCarAndFirstDriftAreReportedOnce) {
    auto& car = *MakeCar().GetComponent<LevelItemCar>();
    auto& player = world->CreateObject("Player", &Master().GetObject()).AddComponent<LevelItemPlayer>();
    car.InjectDriver(&player);
    EXPECT_EQ(player.Vehicle.Get(), &car);
    EXPECT_FALSE(Ftue("FirstCar").is_null());
    EXPECT_TRUE(Ftue("FirstDrift").is_null());
    // Handbrake held for three calls, released, then pressed again: neither the holding nor the
    // second press may add another report.
    for (int i = 0; i < 3; ++i) car.SetInput(0, 0, true);
    car.SetInput(0, 0, false);
    car.SetInput(0, 0, true);
    EXPECT_FALSE(Ftue("FirstDrift").is_null());
    int drifts = 0;
    std::ifstream in(root / "data" / LocalAnalyticsFile::FileName);
    for (std::string line; std::getline(in, line);) {
        const auto e = nlohmann::json::parse(line);
        // The analytics file holds one JSON object a line. The event name is tested first because
        // params is read with the const operator[], which needs the key to exist; other events
        // need not have it. A file that fails to open leaves the count at 0 and fails the check
        // below.
        drifts += e.value("event", "") == "FTUE" && e["params"].value("StepName", "") == "FirstDrift";
    }
    EXPECT_EQ(drifts, 1);
    car.BringOutDriver();
    EXPECT_FALSE(player.Vehicle);
}

TEST_F(CarDriversTest, OutOfThePlayersRangeAnAiCarDrivesOnAndAnyOtherCarStopsAndSwitchesOff) {
    engine::Object& ai = SettledCar({0, 0.85f, 0});
    engine::Object& other = SettledCar({10, 0.85f, 0});
    ai.GetComponent<LevelItemCar>()->EnableAi(nullptr, 0);
    // The other car must be running under throttle first, or the stop checked at the end would
    // prove nothing.
    Drive(other, 50, 0, 1);
    ASSERT_TRUE(Physics(other).IsRunning());
    for (engine::Object* car : {&ai, &other}) {
        auto& zone = world->CreateObject("Interest", &Master().GetObject()).AddComponent<LevelPlayerInterestItem>();
        zone.Init(*car, false);
        // Reports the player as out of range directly, so no player has to be placed or moved.
        zone.Activate(false);
    }
    EXPECT_TRUE(ai.ActiveSelf());
    EXPECT_FALSE(other.ActiveSelf());
    EXPECT_TRUE(Physics(other).IdleCollider()->Enabled()) << "stopped, back on its idle collider, before it went off";
}

TEST(CarExitTest, ThePlayerIsPutOutAboveAStandingCarAndBehindAndThrownAlongAFastOne) {
    const Vec3 at{10, 0, 0}, ahead{0, 0, 1};
    const engine::Quat none{1, 0, 0, 0};
    struct Row {
        Vec3 v, exit, push;
    };
    // Each row holds velocity, exit point and push. Standing, the player comes out 3 m above the
    // car with no push. At 16.7 m/s the exit also moves 4 m back against the heading, from z 0 to
    // -4, and the push equals the velocity. At 33.3 m/s the exit is the same but the push stops at
    // 25.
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
