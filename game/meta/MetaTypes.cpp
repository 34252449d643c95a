/*
 * Enters the types of the ads, analytics, reward and window code in the engine's global type
 * table, each under a text name. One call to RegisterMetaTypes does it all: it fetches the table
 * once and adds one record and then the components, keeping no state of its own. The includes
 * above the function are needed because a template registration must see the full class, so a new
 * entry needs its header here as well.
 */
#include "game/meta/MetaTypes.h"

#include "engine/core/Types.h"
#include "game/meta/ServiceSettings.h"
#include "game/meta/ads/AdsControllerMediation.h"
#include "game/meta/analytics/AnalyticsPlayerActivity.h"
#include "game/meta/dev/DevStartWeapon.h"
#include "game/meta/dev/DeveloperManagerWrapper.h"
#include "game/meta/rewards/LevelAdsCurrencyPanel.h"
#include "game/meta/rewards/ShopPackController.h"
#include "game/meta/rewards/TicketItem.h"
#include "game/meta/rewards/TicketItemLimiter.h"
#include "game/meta/rewards/WindowGrantPurchase.h"
#include "game/meta/windows/AdWindows.h"
#include "game/meta/windows/ConsentWindows.h"
#include "game/meta/windows/RewardPanels.h"
#include "game/meta/windows/ShopWindows.h"
#include "game/meta/windows/WindowDiscord.h"
#include "game/meta/windows/WindowGift.h"
#include "game/meta/windows/WindowGunOffer.h"
#include "game/meta/windows/WindowLevelChest.h"
#include "game/meta/windows/WindowRateUs.h"

void RegisterMetaTypes() {
    auto& types = engine::Types::Global();
    // The one record of the list: a plain struct of settings, not a component, which
    // ServiceSettings::Load reads from the content through LoadRecord.
    types.RegisterRecord<ServiceSettings>("ServiceSettings");
    types.RegisterComponent<AdsControllerMediation>("AdsControllerMediation");
    // Where a second template argument is given, it names the framework type that goes with the
    // class, here the developer manager and further down the common window type.
    types.RegisterComponent<DeveloperManagerWrapper, Vexmor::DeveloperManager>("DeveloperManagerWrapper");
    types.RegisterComponent<DevStartWeapon>("DevStartWeapon");
    types.RegisterComponent<AnalyticsPlayerActivity>("AnalyticsPlayerActivity");
    types.RegisterComponent<WindowAds, Vexmor::WindowControllerWindow>("WindowAds");
    types.RegisterComponent<WindowRewInterFake, Vexmor::WindowControllerWindow>("WindowRewInterFake");
    types.RegisterComponent<WindowAdCard, Vexmor::WindowControllerWindow>("WindowAdCard");
    types.RegisterComponent<WindowConsent, Vexmor::WindowControllerWindow>("WindowConsent");
    types.RegisterComponent<TicketItemLimiter>("TicketItemLimiter");
    types.RegisterComponent<WindowGift, Vexmor::WindowControllerWindow>("WindowGift");
    types.RegisterComponent<WindowDiscord, Vexmor::WindowControllerWindow>("WindowDiscord");
    types.RegisterComponent<LevelUiDiscordButton>("LevelUiDiscordButton");
    types.RegisterComponent<ShopPackController>("ShopPackController");
    // The text name is independent of the C++ name: this nested class is registered without its
    // enclosing scope, and the ItemView below goes in as GrantItemView. Renaming a class therefore
    // leaves its registered name as it was.
    types.RegisterComponent<WindowShopElememts::TicketItem>("TicketItem");
    types.RegisterComponent<WindowGrantPurchases::ItemView>("GrantItemView");
    types.RegisterComponent<WindowGrantPurchase, Vexmor::WindowControllerWindow>("WindowGrantPurchase");
    types.RegisterComponent<LevelAdsCurrencyPanel>("LevelAdsCurrencyPanel");
    types.RegisterComponent<CurrencyFlyItem>("CurrencyFlyItem");
    types.RegisterComponent<WindowShop, Vexmor::WindowControllerWindow>("WindowShop");
    types.RegisterComponent<WindowTickets, Vexmor::WindowControllerWindow>("WindowTickets");
    types.RegisterComponent<WindowGunOffer, Vexmor::WindowControllerWindow>("WindowGunOffer");
    types.RegisterComponent<WindowLevelChest, Vexmor::WindowControllerWindow>("WindowLevelChest");
    types.RegisterComponent<LevelDropItemView>("LevelDropItemView");
    // Registered without the framework's window type, as is WindowInterstitialWait below, although
    // both names begin with Window.
    types.RegisterComponent<WindowRewardBonus>("WindowRewardBonus");
    types.RegisterComponent<LevelRewardUi>("LevelRewardUi");
    types.RegisterComponent<WindowInterstitialWait>("WindowInterstitialWait");
    types.RegisterComponent<WindowRateUs, Vexmor::WindowControllerWindow>("WindowRateUs");
}
