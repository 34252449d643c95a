/*
 * Covers the ways tickets are earned and spent: shop packs, the grant window, the flying currency
 * counter, the gun offer, the chest and the rating window. The fixture writes packs, items and
 * windows as JSON and starts a manager that also has the item catalogue and the shop. Clicks are
 * called as methods, and the local ad network shows a card that the test closes early or late to
 * play a declined or a watched ad. Results are read from the profile, the open windows and the
 * analytics events.
 */
#include <memory>

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/Messages.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/managers/GameControllers.h"
#include "game/meta/rewards/LevelAdsCurrencyPanel.h"
#include "game/meta/rewards/ShopPackController.h"
#include "game/meta/rewards/TicketItem.h"
#include "game/meta/rewards/TicketItemLimiter.h"
#include "game/meta/rewards/WindowGrantPurchase.h"
#include "game/meta/windows/WindowGunOffer.h"
#include "game/meta/windows/WindowLevelChest.h"
#include "game/meta/windows/WindowRateUs.h"
#include "tests/game/meta/MetaFixture.h"

namespace metatest {
namespace {

using Key = ProfileControllerWrapper::Key;

// A gun whose offer terms are set by the test, and which records its rent.
class TestGun final : public LevelItemEquip, public IRentableGun {
public:
    // The gun is its own item, so the offer can hold it as a level item and still reach its rent
    // terms.
    LevelItemEquip& Item() override { return *this; }
    int WeaponKind() const override { return 1; }
    float OfferRentTime() const override { return 300; }
    int OfferRentCost() const override { return Cost; }
    int RewardShotsTotalQuantity() const override { return 40; }
    void SetRentTime(float seconds) override { RentTime = seconds; }
    void RestoreTotalAmmunition(int total) override { Total = total; }
    void RestoreMagazineCount() override { MagazineFull = true; }
    // The price in tickets; the gun offer test relies on 5 lying just above what one ad brings it
    // to.
    int Cost = 5;
    // This and the next three fields start at values a rent changes, so an untouched gun is easy
    // to tell from a rented one.
    float RentTime = 0;
    int Total = 0;
    bool MagazineFull = false;
};

// Puts the catalogue and the shop in front of the usual controllers, so both exist when those are
// installed.
class ShopGameManager : public MetaGameManager {
protected:
    void InstallControllers() override {
        AddController<DataBaseControllerWrapper>().Install();
        AddController<ShopPackController>().Install();
        MetaGameManager::InstallControllers();
    }
};

class ShopTest : public MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        // Three packs for three outcomes: tickets alone, nothing at all, and below, items together
        // with tickets.
        Write("Game/Data/ShopPacks/Tickets5.json", R"({"_tickets": 5})");
        Write("Game/Data/ShopPacks/Empty.json", R"({})");
        Write("Game/Data/ShopPacks/Crates.json",
              R"({"_tickets": 10, "_items": ["Crate", "Crate", "Crate", "Crate", "Crate"]})");
        // The one item in the catalogue; the packs and drops refer to it by its file name.
        Write("Game/Data/Items/Crate.json", R"({"_name": "Crate"})");
        // "@" names an object inside the same file. "Entry" is the inactive pattern for the rows,
        // and "Items" is the grid they go into.
        Write("Game/Windows/WindowGrantPurchase.json", R"({"components": {
            "WindowGrantPurchase": {"_itemView": "@Entry", "_itemContainer": "@Items"}},
            "children": [{"name": "Items", "components": {"GridLayoutGroup": {}}},
                         {"name": "Entry", "active": false, "components": {"GrantItemView": {}}}]})");
        Write("Game/Windows/WindowGunOffer.json", R"({"components": {"WindowGunOffer": {}}})");
        Write("Game/Windows/WindowLevelChest.json",
              R"({"components": {"WindowLevelChest": {"_rewardContainer": "@Better", "_dropView": "Drop"}},
                  "children": [{"name": "Better"}]})");
        Write("Drop.json", R"({"components": {"LevelDropItemView": {}}})");
        Write("Game/Windows/WindowRateUs.json", R"({"components": {"WindowRateUs": {"_laterButton": "@Later"}},
            "children": [{"name": "Later", "components": {"CanvasGroup": {}}}]})");
        Write("Tile.json",
              R"({"components": {"CanvasGroup": {}, "TicketItem": {"_pack": "Tickets5", "_placement": "Shop"},
            "TicketItemLimiter": {"_ticketItemCanv": "@", "_ticket": "@"}}})");
    }
    // Unlike StartGame this doesn't remove an earlier manager, so call it once per set-up.
    void StartShop() {
        world->Platform() = engine::Platform(engine::PlatformKind::Phone);
        world->CreateObject("Manager").AddComponent<ShopGameManager>();
        Frames(2);
    }
    // The pack, the placement and the limiter come from Tile.json; the frame lets them start
    // before the first click.
    WindowShopElememts::TicketItem& MakeTile() {
        auto& tile = *world->Instantiate("Tile")->GetComponent<WindowShopElememts::TicketItem>();
        Frames(1);
        return tile;
    }
    ShopPackController& Shop() { return *Manager().GetController<ShopPackController>(); }
    std::shared_ptr<const ShopPack> Pack(const std::string& id) { return Shop().GetShopPackById(id); }
};

TEST_F(ShopTest, ATicketTilePaysOnlyForAWatchedAdAndOnlyThenCountsTowardTheLimit) {
    enum class End { Watched, Declined, Failed };
    struct Case {
        End end;
        int tickets;
        int counted;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {End::Watched, 5, 1, {"AdInvoked", "AdShown"}},
        {End::Declined, 0, 0, {"AdInvoked", "AdFailed"}},
        {End::Failed, 0, 0, {"AdInvoked", "AdFailed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.end));
        // Each case gets a fresh world, as tickets, counter and event file would otherwise carry
        // over. The test framework's own set-up and tear-down pair up with these calls at the two
        // ends.
        TearDown();
        SetUp();
        StartShop();
        auto& tile = MakeTile();
        Network().SetBehaviour(c.end == End::Failed ? LocalAdNetwork::Behaviour::FailsToShow
                                                    : LocalAdNetwork::Behaviour::Works);
        tile.OnClick();
        // The wait decides the outcome: a card closed after 1 s counts as declined, one closed
        // after 3.5 s as watched.
        Seconds(c.end == End::Declined ? 1 : 3.5f);
        Network().CloseCard();
        Frames(3);
        EXPECT_EQ(Tickets(), c.tickets);
        EXPECT_EQ(Profile().GetValue(Key::TicketCounter, 0), c.counted);
        EXPECT_EQ(EventNames(), c.events);
        // The purchase event follows the grant, so it comes once for a watched ad and not at all
        // otherwise.
        EXPECT_EQ(EventNames("IAP").size(), c.end == End::Watched ? 1u : 0u);
        EXPECT_EQ(Windows().IsOpen<WindowGrantPurchase>(), c.end == End::Watched);
    }
}

TEST_F(ShopTest, TheThirdGrantDisablesTheTileForTwelveHours) {
    StartShop();
    auto& tile = MakeTile();
    auto* group = tile.GetObject().GetComponent<engine::CanvasGroup>();
    // Buys directly and so shows no ad, which lets the check below expect no "Ad" event at all.
    for (int i = 0; i < 3; ++i) Shop().Buy(tile.Pack(), "Shop");
    EXPECT_TRUE(tile.IsDisabled());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.1f);
    tile.OnClick();  // a disabled tile asks for no ad
    Frames(2);
    EXPECT_TRUE(EventNames().empty());
    // Two seconds past the pause, since the tile is still blocked at its exact end. The frames
    // after it let the clock be read and the tile refresh.
    Manager().GetController<Vexmor::TimeController>()->AddExtraNowUnixSecondsTime(TicketItemLimiter::PauseSeconds + 2);
    Frames(70);
    EXPECT_FALSE(tile.IsDisabled());
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    // Three grants of 5 tickets; the refused click added nothing.
    EXPECT_EQ(Tickets(), 15);
}

TEST_F(ShopTest, TheGrantWindowShowsAnEntryPerItemAndTicketsAndClosesWhenThereIsNone) {
    StartShop();
    Shop().OnPurchaseShopPack(Pack("Crates").get());
    auto* window = Windows().Get<WindowGrantPurchase>();
    ASSERT_NE(window, nullptr);
    // Five crates and one entry for the tickets. Equal items aren't merged into a single entry.
    EXPECT_EQ(window->Entries(), 6u);
    // The cells shrink as the entries grow in number: 200 for 3, 125 for these 6, 100 for 13.
    EXPECT_EQ(window->GetObject().Find("Items")->GetComponent<engine::GridLayoutGroup>()->CellSize(),
              engine::Vec2(125, 125));
    EXPECT_EQ(Tickets(), 10);
    window->Spawn();
    // A pack with nothing in it must not leave an empty window standing.
    Shop().OnPurchaseShopPack(Pack("Empty").get());
    EXPECT_FALSE(Windows().IsOpen<WindowGrantPurchase>());
    EXPECT_EQ(WindowGrantPurchase::CellSize(3), engine::Vec2(200, 200));
    EXPECT_EQ(WindowGrantPurchase::CellSize(13), engine::Vec2(100, 100));
    // A grant that no Buy awaited sends no purchase event.
    EXPECT_TRUE(EventNames("IAP").empty());
}

TEST_F(ShopTest, AGainAnnouncedInAPauseFliesAndTheCounterShowsItOnArrival) {
    // The fly item and the counter are cut down to the parts the panel refers to; "@Title" serves
    // both as label and as the place to fly to.
    Write("Fly.json", R"({"components": {"RectTransform": {}, "CurrencyFlyItem": {}}})");
    Write("Counter.json", R"({"components": {"RectTransform": {}, "Canvas": {}}, "children": [
        {"name": "Panel", "components": {"RectTransform": {},
         "LevelAdsCurrencyPanel": {"_flyItem": "Fly", "_title": "@Title", "_center": "@Title"}},
         "children": [{"name": "Title", "components": {"RectTransform": {}, "Text": {}}}]}]})");
    StartShop();
    engine::Object* counter = world->Instantiate("Counter");
    Frames(1);
    auto* panel = counter->Find("Panel")->GetComponent<LevelAdsCurrencyPanel>();
    auto* title = counter->Find("Panel/Title")->GetComponent<engine::Text>();
    // With game time stopped, the flight can only finish if it runs on real time.
    world->Time().SetTimeScale(0);
    Vexmor::GameEventCurrencyAppear appear;
    appear.ViewPortPosition = {0.5f, 0.5f, 3};
    appear.Value = 5;
    // The event comes before the tickets are added, so the panel is already holding when the total
    // changes and doesn't show the 5 too early.
    Manager().GameEvents().Publish(appear);
    Profile().AddAdsCurrency(5);
    EXPECT_TRUE(panel->Holding());
    Seconds(0.5f);
    // The profile already has 5 tickets at this point; only the label waits.
    EXPECT_EQ(title->GetText(), "0");
    // 1.2 s in all, by which time the item has arrived and the panel shows the true total again.
    Seconds(0.7f);
    EXPECT_FALSE(panel->Holding());
    EXPECT_EQ(title->GetText(), "5");
}

TEST_F(ShopTest, TheGunOfferRentsForTicketsOrForTheTicketsOfAWatchedAd) {
    StartShop();
    engine::Object& level = world->CreateObject("Level");
    level.AddComponent<LevelMasterWrapper>();
    // The gun hangs under the level object, as an item of that level would.
    auto& gun = world->CreateObject("Gun", &level).AddComponent<TestGun>();
    bool closedWithoutRent = false;
    // The settings refer to the local gun and flag, so an offer must not be used after this test
    // ends.
    auto offer = [&] {
        auto s = std::make_shared<WindowGunOffer::WindowGunOfferSettings>();
        s->Placement = WindowGunOffer::WindowGunOfferSettings::PlacementType::RentOffer;
        s->LevelItem = &gun;
        s->CloseAction = [&] { closedWithoutRent = true; };
        return &Windows().Show<WindowGunOffer>(s);
    };
    // One ticket, a cost of five: a watched ad gives three, too few, and the window stays.
    Profile().AddAdsCurrency(1);
    offer()->Rent();
    Seconds(3.5f);
    Network().CloseCard();
    Frames(3);
    EXPECT_EQ(Tickets(), 4);
    EXPECT_EQ(gun.RentTime, 0);
    EXPECT_TRUE(Windows().IsOpen<WindowGunOffer>());
    EXPECT_EQ(world->Time().TimeScale(), 0);  // the level is paused
    // With enough, the rent needs no ad and costs exactly its price.
    Profile().AddAdsCurrency(2);
    Windows().Get<WindowGunOffer>()->Rent();
    EXPECT_EQ(Tickets(), 1);
    EXPECT_EQ(gun.RentTime, 300);
    EXPECT_EQ(gun.Total, 40);
    EXPECT_TRUE(gun.MagazineFull);
    EXPECT_FALSE(Windows().IsOpen<WindowGunOffer>());
    // The close action belongs to leaving without a rent, so a paid rent must not run it.
    EXPECT_FALSE(closedWithoutRent);
    EXPECT_EQ(world->Time().TimeScale(), 1);
    // The close button lets the offer go and runs its close action.
    offer()->ClickClose();
    EXPECT_TRUE(closedWithoutRent);
    // 125 s are 2 minutes and 5 seconds, each padded to two digits.
    EXPECT_EQ(WindowGunOffer::RentTimeLabel(125), "02:05");
}

TEST_F(ShopTest, TheChestSpendsThreeTicketsOnTheBetterLootOrAsksForAnAd) {
    StartShop();
    int given = 0;
    // Opens a chest with two better drops: tickets, and an item that isn't in the catalogue. The
    // callback counts the drops handed over.
    auto open = [&] {
        WindowLevelChest::Chest chest;
        chest.Name = "Airdrop";
        chest.ItemsToDropReward = {{"", Data::ItemType::Tickets, 5, "", "Tickets"},
                                   {"Missing", Data::ItemType::LevelItem, 1, "", ""}};
        chest.GetDrop = [&](const std::vector<LevelDropItem>& drops) { given += static_cast<int>(drops.size()); };
        auto& w = Windows().Show<WindowLevelChest>();
        w.Init(chest, nullptr, nullptr);
        return &w;
    };
    // One ticket short of the price of three, so the first click goes to an ad.
    Profile().AddAdsCurrency(2);
    WindowLevelChest* w = open();
    // A catalogue drop that the catalogue lacks is not shown.
    EXPECT_FALSE(w->GetObject().Find("Better")->Child(1).ActiveSelf());
    w->OnClickAds();
    Frames(2);
    // Only the request is logged while the card is open; nothing has been given yet.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"AdInvoked"});
    EXPECT_EQ(given, 0);
    Network().CloseCard();  // declined: the window stays
    Frames(3);
    EXPECT_TRUE(Windows().IsOpen<WindowLevelChest>());
    // Now 2 + 1 = 3, so the same button pays with tickets, without an ad, and leaves 0.
    Profile().AddAdsCurrency(1);
    w->OnClickAds();
    EXPECT_EQ(Tickets(), 0);
    // Both drops are handed over, including the one that was hidden in the window.
    EXPECT_EQ(given, 2);
    EXPECT_FALSE(Windows().IsOpen<WindowLevelChest>());
}

TEST_F(ShopTest, TheRatingWindowOpensTheStoreOnlyForFourOrFiveStars) {
    StartShop();
    std::vector<std::string> opened;
    // Set after the start, which replaces the platform. It records the links in place of opening
    // them.
    world->Platform().SetLinkLauncher([&](const std::string& link) {
        opened.push_back(link);
        return true;
    });
    Write("Game/Data/ServiceSettings.json",
          R"({"$type": "ServiceSettings", "StoreLink": "https://store.example/tervansk"})");
    // Looks the button up anew each time, so it works for the second show as well as the first.
    auto later = [&] {
        return Windows().Get<WindowRateUs>()->GetObject().Find("Later")->GetComponent<engine::CanvasGroup>();
    };
    // Three stars: the window must close without opening the store.
    Windows().Show<WindowRateUs>().SelectRateButtonClick(3);
    EXPECT_FALSE(later()->Interactable());  // the first show waits 2 s for it
    Seconds(2.5f);
    EXPECT_TRUE(later()->Interactable());
    Frames(1);
    Windows().Get<WindowRateUs>()->RateUsButtonClick();
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(Windows().IsOpen<WindowRateUs>());

    Windows().Show<WindowRateUs>();
    EXPECT_TRUE(later()->Interactable());  // at once the second time
    // Five stars lead to the store link from the settings written above.
    Windows().Get<WindowRateUs>()->SelectRateButtonClick(5);
    Frames(1);
    Windows().Get<WindowRateUs>()->RateUsButtonClick();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/tervansk"});
    // The fallback is 0, so -1 can only be a stored value.
    EXPECT_EQ(Profile().GetValue(Key::NextRateUsShowTime, 0.0f), -1.0f);
}

}  // namespace
}  // namespace metatest
