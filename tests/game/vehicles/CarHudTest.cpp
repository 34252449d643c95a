// The driving HUD's repair button (tickets or a rewarded ad, once per tap) and thruster panel (shown by Init,
// kept while the player drives, each held step firing every thruster it was given).
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/ui/TouchButtons.h"
#include "game/level/items/LevelItemAccelerator.h"
#include "game/meta/ads/AdsController.h"
#include "game/vehicles/LevelInputCarController.h"
#include "game/vehicles/hud/RestoreCarHealthButton.h"
#include "tests/game/vehicles/CarFixture.h"

namespace {

// An ad service that holds its answer until the test gives it, counting the requests.
class HeldAds : public AdsController {
public:
    // Never answers by itself: the callback is parked in `pending`, so a test can change the world
    // while the ad is still running and then call it with watched or not watched.
    void ShowReward(Callback callback, const AdEventData& data) override {
        pending = std::move(callback);
        asked = data;
        ++requests;
    }
    Callback pending;
    AdEventData asked;
    int requests = 0;
};

// Adds HeldAds after the base class has installed its own controllers, so
// `GetController<HeldAds>()` gives the tests the very service whose requests they count and
// answer.
class AdsManager : public leveltest::TestGameManagerOn<> {
protected:
    void InstallControllers() override {
        TestGameManagerOn::InstallControllers();
        AddController<HeldAds>().Install();
    }
};

class CarHudTest : public cartest::CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        // The manager made by the base set-up goes at once, not at the end of a frame, so that it
        // is gone before AdsManager is added. The map is then opened again, ahead of the first use
        // of `Master()` below.
        if (auto* m = Vexmor::GameManager::Of(*world)) world->DestroyImmediate(m->GetObject());
        world->CreateObject("Manager").AddComponent<AdsManager>();
        OpenMap();
        Write("Game/Prefabs/Test/Repair.json", R"({"components": {"RectTransform": {}, "UIButton": {},
            "RestoreCarHealthButton": {"_ticketCost": 5, "_ticketCostView": "@Price"}},
            "children": [{"name": "Price", "components": {"RectTransform": {}, "Text": {}}}]})");
        engine::Object* b = world->Instantiate("Game/Prefabs/Test/Repair", &Master().GetObject());
        buttonInput = b->GetComponent<FPC::UIButton>();
        priceText = b->Find("Price")->GetComponent<engine::Text>();
        button = b->GetComponent<RestoreCarHealthButton>();
        car = &MakeCar();
        item = car->GetComponent<LevelItemCar>();
        Steps(2);
    }
    HeldAds& Ads() { return *Manager().GetController<HeldAds>(); }
    ProfileControllerWrapper& Profile() { return *Manager().GetController<ProfileControllerWrapper>(); }
    // Press and release, as a finger does.
    void Tap() {
        engine::PointerEvent e;
        buttonInput->OnPointerDown(e);
        // The press itself may hide the button, and a hidden one gets no release. While the button
        // stays visible the release does arrive, which is how a second reaction to the same tap
        // would show.
        if (buttonInput->GetObject().ActiveInHierarchy()) buttonInput->OnPointerUp(e);
    }
    // Brings the car to exactly 100 health whatever it had before, then hands it to the button.
    // Without that last call the button has no car to repair.
    void Damage() {
        item->ApplyDamage(item->Health() - 100);
        ASSERT_TRUE(item->IsLowHealth());
        button->SetActive(true, item);
    }

    FPC::UIButton* buttonInput = nullptr;
    engine::Text* priceText = nullptr;
    RestoreCarHealthButton* button = nullptr;
    // Not owned. Both `car` and `item` dangle once a test destroys the car.
    engine::Object* car = nullptr;
    LevelItemCar* item = nullptr;
};

}  // namespace

TEST_F(CarHudTest, ATapWithEnoughTicketsRepairsOnceAndSpendsThePriceOnce) {
    EXPECT_EQ(priceText->GetText(), "5");
    Damage();
    int changes = 0;
    // Subscribed after `Damage()`, so the single change counted is the repair. With 12 tickets and
    // a price of 5, 7 remain; a release that paid again would leave 2.
    item->OnHealthChanged.AddCallback(*item, [&] { ++changes; });
    Profile().AddAdsCurrency(12);
    Tap();
    EXPECT_FALSE(item->IsLowHealth());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Profile().GetAdsCurrency(), 7);
    EXPECT_EQ(Ads().requests, 0);
}

TEST_F(CarHudTest, TooFewTicketsAskForOneAdPerTapAndItsAnswerDecides) {
    struct Case {
        const char* what;
        int tickets;
        bool watched;
        bool carGone;
        bool repaired;
        int ticketsAfter;
    };
    // The price is 5 and a watched ad adds 3 tickets: 2 + 3 = 5 pays for the repair and leaves 0,
    // while 1 + 3 = 4 is too few and stays in the purse. With the car gone the 3 are still
    // credited, but nothing is spent, so 5 remain.
    for (const Case& c :
         {Case{"made up by the ad", 2, true, false, true, 0},
          Case{"still short after the ad", 1, true, false, false, 4}, Case{"ad not watched", 2, false, false, false, 2},
          Case{"car gone meanwhile", 2, true, true, false, 5}}) {
        SCOPED_TRACE(c.what);
        // All rows share one car and one profile, so health and tickets are reset before each.
        item->RestoreHealth();
        Profile().RemoveAdsCurrency(Profile().GetAdsCurrency());
        Profile().AddAdsCurrency(c.tickets);
        Damage();
        Ads().requests = 0;
        Tap();
        ASSERT_EQ(Ads().requests, 1) << "the release asks for no second ad";
        EXPECT_EQ(Ads().asked.Placement, "RentButton");
        EXPECT_EQ(Ads().asked.Reward, "Rent");
        EXPECT_EQ(Ads().asked.Category, "Guns");
        EXPECT_EQ(Ads().asked.Map, world->ActiveScene().Name());
        // The car disappears between the request and its answer, so the callback has to cope with
        // a target that no longer exists.
        if (c.carGone) {
            world->DestroyImmediate(*car);
            Steps(1);
        }
        Ads().pending(c.watched);
        if (!c.carGone) {
            EXPECT_EQ(!item->IsLowHealth(), c.repaired);
        }
        EXPECT_EQ(Profile().GetAdsCurrency(), c.ticketsAfter);
        // `car` and `item` point at a destroyed object from here on, so the row that removes the
        // car has to be the last.
        if (c.carGone) break;
    }
}

// `Damage()` is not called, so the button was never given a car. The 10 tickets would cover the
// price, which leaves the missing car as the only reason for doing nothing.
TEST_F(CarHudTest, WithoutACarTheButtonDoesNothing) {
    Profile().AddAdsCurrency(10);
    Tap();
    EXPECT_EQ(Profile().GetAdsCurrency(), 10);
    EXPECT_EQ(Ads().requests, 0);
}

TEST_F(CarHudTest, TheButtonFollowsTheDrivenCarsHealthAndGoesWhenThePlayerLeaves) {
    Write("Game/Prefabs/Test/Driving.json", R"({"children": [
        {"name": "Car Input", "components": {"LevelInputCarController": {"_restoreCarHealthButton": "@../Repair"}}},
        {"name": "Repair", "active": false, "components": {"RectTransform": {}, "UIButton": {},
            "RestoreCarHealthButton": {"_ticketCost": 5}}}]})");
    engine::Object* driving = world->Instantiate("Game/Prefabs/Test/Driving", &Master().GetObject());
    auto* input = driving->Find("Car Input")->GetComponent<LevelInputCarController>();
    engine::Object* repair = driving->Find("Repair");
    auto& player = world->CreateObject("Player", &Master().GetObject()).AddComponent<LevelItemPlayer>();
    Steps(1);
    input->Activate(true, item, &player);
    EXPECT_FALSE(repair->ActiveSelf()) << "a sound car needs no repair";
    item->ApplyDamage(item->Health() - 150);
    EXPECT_TRUE(repair->ActiveSelf());
    item->RestoreHealth();
    EXPECT_FALSE(repair->ActiveSelf());
    item->ApplyDamage(item->Health() - 150);
    ASSERT_TRUE(repair->ActiveSelf());
    input->Leave();
    EXPECT_FALSE(repair->ActiveSelf()) << "the player is out: no repair button for the burning car left behind";
    // Health falls from 150 to 140, still low, so a controller that went on following this car
    // would show the button again.
    item->ApplyDamage(10);
    EXPECT_FALSE(repair->ActiveSelf()) << "nor for its later damage";
}
