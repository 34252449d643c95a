#include "game/meta/MetaTypes.h"

#include "engine/core/Types.h"
#include "game/meta/ads/AdsControllerMediation.h"
#include "game/meta/analytics/AnalyticsPlayerActivity.h"
#include "game/meta/rewards/TicketItemLimiter.h"
#include "game/meta/windows/AdWindows.h"
#include "game/meta/windows/ConsentWindows.h"
#include "game/meta/windows/WindowDiscord.h"
#include "game/meta/windows/WindowGift.h"

void RegisterMetaTypes() {
    auto& types = engine::Types::Global();
    types.RegisterComponent<AdsControllerMediation>("AdsControllerMediation");
    types.RegisterComponent<AnalyticsPlayerActivity>("AnalyticsPlayerActivity");
    types.RegisterComponent<WindowAds, Vexmor::WindowControllerWindow>("WindowAds");
    types.RegisterComponent<WindowRewInterFake, Vexmor::WindowControllerWindow>("WindowRewInterFake");
    types.RegisterComponent<WindowAdCard, Vexmor::WindowControllerWindow>("WindowAdCard");
    types.RegisterComponent<WindowConsent, Vexmor::WindowControllerWindow>("WindowConsent");
    types.RegisterComponent<TicketItemLimiter>("TicketItemLimiter");
    types.RegisterComponent<WindowGift, Vexmor::WindowControllerWindow>("WindowGift");
    types.RegisterComponent<WindowDiscord, Vexmor::WindowControllerWindow>("WindowDiscord");
    types.RegisterComponent<LevelUiDiscordButton>("LevelUiDiscordButton");
}
