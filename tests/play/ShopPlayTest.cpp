// The ticket shop, the rewarded ads behind its tiles, the interstitial schedule and the reward windows, played on
// the real game and content, on the simulated clock.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <typeinfo>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "framework/level/LevelMaster.h"
#include "framework/time/TimeController.h"
#include "framework/windows/WindowController.h"
#include "game/level/flow/WindowLoading.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/ads/AdsControllerMediation.h"
#include "game/meta/ads/LocalAdNetwork.h"
#include "game/meta/rewards/WindowGrantPurchase.h"
#include "game/meta/windows/AdWindows.h"
#include "game/meta/windows/ShopWindows.h"
#include "game/meta/windows/WindowGift.h"
#include "game/meta/windows/WindowGunOffer.h"
#include "game/meta/windows/WindowLevelChest.h"
#include "game/meta/windows/WindowRateUs.h"
#include "tests/play/PlayFixture.h"

namespace {

using engine::Json;
namespace fs = std::filesystem;

// A gun with offer terms, for the offer window: the game's guns carry their own.
class OfferGun final : public LevelItemEquip, public IRentableGun {
public:
    // The gun is both the item and its own rent terms, so one component serves wherever the offer
    // asks for either.
    LevelItemEquip& Item() override { return *this; }
    int WeaponKind() const override { return 0; }
    float OfferRentTime() const override { return 300; }
    int OfferRentCost() const override { return 2; }
    int RewardShotsTotalQuantity() const override { return 30; }
    // Only records the seconds, so a test can read back what a rental granted.
    void SetRentTime(float seconds) override { RentTime = seconds; }
    void RestoreTotalAmmunition(int) override {}
    void RestoreMagazineCount() override {}
    float RentTime = 0;
};

class ShopPlayTest : public playtest::PlayTest {
protected:
    // Hides the base Launch to fix the scene to Yard and give it a second to settle. A second call
    // within a test starts the game again on the same saved profile.
    void Launch(engine::PlatformKind platform = engine::PlatformKind::Desktop) {
        PlayTest::Launch("Yard", platform);
        Wait(1);
    }
    // Presses a control of an open window, by its path in the window.
    template <class W>
    bool Press(const std::string& path) {
        // The window is looked up at each press, and a closed window or a wrong path is reported
        // as a failure without ending the test. Later steps still run, so the first failure in the
        // log is the one to read.
        W* window = Windows().Get<W>();
        engine::Object* control = window ? window->GetObject().Find(path) : nullptr;
        if (!control) {
            ADD_FAILURE() << "no " << path << " in an open " << typeid(W).name();
            return false;
        }
        Ask({{"do", "click"}, {"id", playtest::PlayDriver::IdOf(*control)}});
        return true;
    }
    // Where the screenshots go, when a folder is given; the windows are drawn either way.
    void Shot(const std::string& name) {
        const char* dir = std::getenv("TERVANSK_SHOTS");
        std::string file = dir ? std::string(dir) + "/" + name + ".png" : (dataDir / (name + ".png")).string();
        Ask({{"do", "shot"}, {"file", file}});
    }
    // These accessors go through the driver's current world on each call, so they stay right after
    // a relaunch. References kept from before one do not. They dereference unchecked and need
    // Launch first.
    Vexmor::GameManager& Manager() { return *Vexmor::GameManager::Of(driver->World()); }
    Vexmor::WindowController& Windows() { return *Manager().GetController<Vexmor::WindowController>(); }
    ProfileControllerWrapper& Profile() { return *Manager().GetController<ProfileControllerWrapper>(); }
    LocalAdNetwork& Network() {
        // The cast is unchecked: it holds only while the mediation runs on the local network.
        return static_cast<LocalAdNetwork&>(Manager().GetController<AdsControllerMediation>()->Network());
    }
    int Tickets() { return Profile().GetAdsCurrency(); }
    // The analytics events whose names start so, oldest first.
    std::vector<std::string> Events(const std::string& prefix) {
        std::vector<std::string> out;
        // The whole log is read again on each call, so the results add up over the test and are
        // not just what is new since the last call. With no log file the list is empty.
        std::ifstream in(dataDir / "Analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            std::string name = Json::parse(line).value("event", "");
            // Searching backwards from position 0 can match only at the start: "Ad" takes
            // AdInvoked, AdShown and AdFailed, but not IAP.
            if (name.rfind(prefix, 0) == 0) out.push_back(name);
        }
        return out;
    }
    // Watches the card for its whole countdown, or closes it early, with its close button.
    void EndCard(bool watch) {
        // 3.5 s outlasts the card's countdown and 1 s falls inside it, so the same button ends the
        // ad as shown or as failed.
        Wait(watch ? 3.5 : 1);
        Press<WindowAdCard>("Panel/Close");
        Wait(0.5);
    }
};

TEST_F(ShopPlayTest, ATileOfTheTicketsWindowPaysForAWatchedAdOnly) {
    Launch();
    Windows().Show<WindowMoney>();
    Wait(0.5);
    Shot("window-money");

    // Watched: the card runs its countdown, then the tickets, the grant window and the purchase event.
    Press<WindowMoney>("Panel/Tickets/Tiles/Small");
    Wait(1);
    Shot("window-ad-card");
    EndCard(true);
    EXPECT_EQ(Tickets(), 5);
    EXPECT_TRUE(Windows().IsOpen<WindowGrantPurchase>());
    Shot("window-grant-purchase");
    EXPECT_EQ(Events("Ad"), (std::vector<std::string>{"AdInvoked", "AdShown"}));
    EXPECT_EQ(Events("IAP").size(), 1u);
    // The grant window has to be taken away here, or the last check of this test would find it
    // still open.
    Press<WindowGrantPurchase>("Panel/Take");
    Wait(0.5);

    // Declined: closed early, nothing is paid.
    Press<WindowMoney>("Panel/Tickets/Tiles/Small");
    EndCard(false);
    EXPECT_EQ(Tickets(), 5);
    EXPECT_EQ(Events("Ad").back(), "AdFailed");

    // Failed: the network cannot show one.
    Network().SetBehaviour(LocalAdNetwork::Behaviour::FailsToShow);
    Press<WindowMoney>("Panel/Tickets/Tiles/Small");
    // No card opens when the network fails, so there is nothing for EndCard to close.
    Wait(0.5);
    EXPECT_EQ(Tickets(), 5);
    // The log holds all three attempts, each AdInvoked followed by its outcome: watched, declined,
    // failed.
    EXPECT_EQ(Events("Ad"),
              (std::vector<std::string>{"AdInvoked", "AdShown", "AdInvoked", "AdFailed", "AdInvoked", "AdFailed"}));
    EXPECT_EQ(Events("IAP").size(), 1u);
    EXPECT_FALSE(Windows().IsOpen<WindowGrantPurchase>());
}

TEST_F(ShopPlayTest, TheHudTicketCounterOpensTheTicketsWindowAndCountsTheGain) {
    Launch();
    Json counters = Ask({{"do", "find"}, {"type", "LevelAdsCurrencyPanel"}})["objects"];
    // Fatal, because the steps below index the first counter.
    ASSERT_EQ(counters.size(), 1u);
    // Shift frees the cursor for the HUD; let go over the window, the window keeps it free.
    FreeCursor(true);
    Ask({{"do", "click"}, {"id", counters[0]["id"]}});
    FreeCursor(false);
    ASSERT_TRUE(Windows().IsOpen<WindowMoney>());
    Press<WindowMoney>("Panel/Tickets/Tiles/Small");
    EndCard(true);
    Press<WindowGrantPurchase>("Panel/Take");
    Press<WindowMoney>("Panel/Close");
    Wait(0.5);
    Shot("hud-ticket-counter");
    // Found again by its id, now that the windows over it have closed.
    engine::Object* hud = driver->ObjectOf(counters[0]["id"].get<uint64_t>());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->Find("Count")->GetComponent<engine::Text>()->GetText(), "5");
}

TEST_F(ShopPlayTest, TheLimitedTileGivesThreeTimesThenWaitsTwelveHoursAlsoAcrossARestart) {
    Launch();
    Windows().Show<WindowMoney>();
    Wait(0.5);
    for (int i = 0; i < 3; ++i) {
        Press<WindowMoney>("Panel/Tickets/Tiles/Big/Tile");
        EndCard(true);
        Press<WindowGrantPurchase>("Panel/Take");
        Wait(0.5);
    }
    // Three watched ads at 20 tickets each.
    EXPECT_EQ(Tickets(), 60);
    Shot("window-money-limited");
    Press<WindowMoney>("Panel/Tickets/Tiles/Big/Tile");  // a fourth ad is not asked for
    Wait(1);
    EXPECT_FALSE(Network().CurrentCard().Open);

    Launch();
    Windows().Show<WindowMoney>();
    Wait(0.5);
    // Fetched after the relaunch, since the earlier window went with the earlier world. The
    // pointer serves to the end because this window stays open.
    auto* big = Windows().Get<WindowMoney>()->GetObject().Find("Panel/Tickets/Tiles/Big");
    ASSERT_NE(big, nullptr);
    ASSERT_NE(big->Find("Timer"), nullptr);
    EXPECT_TRUE(big->Find("Timer")->ActiveSelf());
    // Moves the clock 2 s past the twelve hours instead of playing them through; the wait after it
    // lets the tile notice.
    Manager().GetController<Vexmor::TimeController>()->AddExtraNowUnixSecondsTime(12 * 3600 + 2);
    Wait(2);
    // Find has to return inactive objects too, or this would dereference null once the timer is
    // hidden.
    EXPECT_FALSE(big->Find("Timer")->ActiveSelf());
    Press<WindowMoney>("Panel/Tickets/Tiles/Big/Tile");
    EndCard(true);
    // The 60 tickets from before the restart plus 20 for the new ad.
    EXPECT_EQ(Tickets(), 80);
}

TEST_F(ShopPlayTest, OnThePhoneAnInterstitialComesAfterFiveMinutesOfPlayAndAGiftFollowsIt) {
    Launch(engine::PlatformKind::Phone);
    auto& ads = *Manager().GetController<AdsControllerMediation>();
    auto& clock = driver->World().Time();
    EXPECT_NEAR(ads.NoInterTimer(), 300, 0.5);  // the first launch of a profile waits 300 s of game time
    // The timer asks every 2 s, and the countdown lasts 3 s.
    Wait(ads.NoInterTimer() - clock.Time() - 1);
    EXPECT_FALSE(Windows().IsOpen<WindowAds>());
    // Ends 2.5 s past the due moment. The 2 s timer has asked by then, at the latest 0.5 s ago,
    // and a countdown begun at the due moment itself still has 0.5 s to run.
    Wait(3.5);
    ASSERT_TRUE(Windows().IsOpen<WindowAds>());
    EXPECT_EQ(Ask({{"do", "status"}})["timeScale"].get<double>(), 0);  // the countdown holds the game
    Shot("window-ads");
    Wait(3);
    EXPECT_FALSE(Windows().IsOpen<WindowAds>());
    Shot("window-ad-card-interstitial");
    EndCard(true);
    ASSERT_TRUE(Windows().IsOpen<WindowGift>());
    Shot("window-gift");
    Press<WindowGift>("Panel/Take");
    Wait(1.5);
    EXPECT_EQ(Tickets(), 1);
    // The next one comes 120 s of game time after the close.
    EXPECT_NEAR(ads.NoInterTimer() - clock.Time(), 120 - 1.5, 0.5);
    Wait(ads.NoInterTimer() - clock.Time() - 1);
    EXPECT_FALSE(Windows().IsOpen<WindowAds>());
    Wait(3.5);
    EXPECT_TRUE(Windows().IsOpen<WindowAds>());
    Wait(3);
    // The second card is still open, so its AdInvoked has no outcome after it yet.
    EXPECT_EQ(Events("Ad"), (std::vector<std::string>{"AdInvoked", "AdShown", "AdInvoked"}));
}

TEST_F(ShopPlayTest, TheDesktopPlayerShowsNoTimerInterstitials) {
    Launch();
    // Well past the 300 s after which the phone shows its first interstitial.
    Wait(420);
    EXPECT_FALSE(Windows().IsOpen<WindowAds>());
    EXPECT_TRUE(Events("Ad").empty());
}

TEST_F(ShopPlayTest, TheRewardWindowsDrawAndClose) {
    Launch();
    Windows().Show<WindowShop>();
    Wait(0.5);
    Shot("window-shop");
    Press<WindowShop>("Panel/Close");
    Windows().Show<WindowTickets>();
    Wait(0.5);
    Shot("window-tickets");
    Press<WindowTickets>("Panel/Close");

    // The gun's object is created under the first level master, so there must be one.
    ASSERT_FALSE(Manager().LevelMasters().empty());
    engine::Object& gunObject =
        driver->World().CreateObject("OfferGun", &Manager().LevelMasters().front()->GetObject());
    auto& gun = gunObject.AddComponent<OfferGun>();
    auto settings = std::make_shared<WindowGunOffer::WindowGunOfferSettings>();
    settings->Placement = WindowGunOffer::WindowGunOfferSettings::PlacementType::RentOffer;
    settings->LevelItem = &gun;
    bool dropped = false;
    settings->CloseAction = [&] { dropped = true; };
    Windows().Show<WindowGunOffer>(settings);
    Wait(0.5);
    Shot("window-gun-offer");
    Press<WindowGunOffer>("Panel/Close");  // the rental ran out: closing lets the gun go
    EXPECT_TRUE(dropped);
    // Exactly the gun's rent cost, so renting succeeds and leaves 0 tickets.
    Profile().AddAdsCurrency(2);
    Windows().Show<WindowGunOffer>(settings);
    Wait(0.5);
    Press<WindowGunOffer>("Panel/Rent");
    // The 300 is OfferRentTime, handed back through SetRentTime.
    EXPECT_EQ(gun.RentTime, 300);
    EXPECT_EQ(Tickets(), 0);

    WindowLevelChest::Chest chest;
    chest.Name = "Airdrop";
    chest.ItemsToDropReward = {{"", Data::ItemType::Tickets, 10, "", "Tickets"},
                               {"Crate", Data::ItemType::LevelItem, 1, "", ""},
                               {"", Data::ItemType::Tickets, 3, "", "Tickets"}};
    chest.ItemsToDropNoReward = {{"", Data::ItemType::Tickets, 2, "", "Tickets"}};
    int given = 0;
    // Counting the drops tells the two lists apart: the plain one has 1, the reward one 3, and 0
    // would mean that nothing was given.
    chest.GetDrop = [&](const std::vector<LevelDropItem>& drops) { given = static_cast<int>(drops.size()); };
    Windows().Show<WindowLevelChest>().Init(chest, nullptr, nullptr);
    Wait(0.5);
    Shot("window-level-chest");
    Press<WindowLevelChest>("Panel/Plain/NoAds");
    EXPECT_EQ(given, 1);

    Windows().Show<WindowRateUs>();
    Wait(0.5);
    Press<WindowRateUs>("Panel/Star4");
    Wait(2.5);
    Shot("window-rate-us");
    Press<WindowRateUs>("Panel/Later");
    EXPECT_FALSE(Windows().IsOpen<WindowRateUs>());
}

}  // namespace
