/*
 * Holds the profile operations that need more than one read or write: the key table, the launch
 * flags, the ticket balance and the hidden item list. Each operation reads the stored value, works
 * on a local copy and writes the result back through Set. Balance changes are also reported to
 * AnalyticsCollector when a manager and that controller are present, and the report carries the
 * amount passed in, whatever the clamping did to the balance.
 */
#include "game/level/profile/ProfileControllerWrapper.h"

#include <algorithm>
#include <limits>

#include "game/meta/AnalyticsCollector.h"

namespace {
// A saturating sum, so that no grant can turn a large balance negative.
int SaturatingAdd(int a, int b) {
    // Both operands are widened before the addition, since int overflow would be undefined
    // behaviour. For example 2,147,483,000 + 1,000 makes 2,147,484,000 in 64 bits, which is cut to
    // 2,147,483,647. The lower bound does the same for large negative sums.
    auto sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    sum = std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return static_cast<int>(sum);
}
}  // namespace

void ProfileControllerWrapper::RegisterKeys() {
    using K = Key;
    // Every enumerator of Key has a pair here, spelled like the member itself, so a new key needs
    // a line in this table as well as in the enum. Pairs are tied by name and not by position, so
    // their order is free.
    engine::Types::Global().RegisterEnum<K>(
        "ProfilerControllerVariableType",
        {{"TotalGameTime", K::TotalGameTime},
         {"AdsItemCounter", K::AdsItemCounter},
         {"AdsCurrency", K::AdsCurrency},
         {"TutorialStep", K::TutorialStep},
         {"MusicVolume", K::MusicVolume},
         {"AudioVolume", K::AudioVolume},
         {"FirstEnter", K::FirstEnter},
         {"SecondEnter", K::SecondEnter},
         {"ViewDistance", K::ViewDistance},
         {"ResolutionScale", K::ResolutionScale},
         {"NextRateUsShowTime", K::NextRateUsShowTime},
         {"SlowMoTutor", K::SlowMoTutor},
         {"AnalyticsFtueFirstMapEventSent", K::AnalyticsFtueFirstMapEventSent},
         {"AnalyticsFtueFirst10ItemsEventSent", K::AnalyticsFtueFirst10ItemsEventSent},
         {"AnalyticsFtueFirstWeaponEventSent", K::AnalyticsFtueFirstWeaponEventSent},
         {"AnalyticsFtueFirstCarEventSent", K::AnalyticsFtueFirstCarEventSent},
         {"AnalyticsFtueFirstNpcKillingEventSent", K::AnalyticsFtueFirstNpcKillingEventSent},
         {"AnalyticsFtueFirstSlowMoEventSent", K::AnalyticsFtueFirstSlowMoEventSent},
         {"AnalyticsFtueFirstDriftModeEventSent", K::AnalyticsFtueFirstDriftModeEventSent},
         {"AnalyticsCollectorFirst10Items", K::AnalyticsCollectorFirst10Items},
         {"AnalyticsCollectorMapsTime", K::AnalyticsCollectorMapsTime},
         {"AnalyticsCollectorMapsCount", K::AnalyticsCollectorMapsCount},
         {"AnalyticsCollectorMapCurrent", K::AnalyticsCollectorMapCurrent},
         {"AnalyticsCollectorMapTimeStart", K::AnalyticsCollectorMapTimeStart},
         {"AnalyticsCollectorDriveCarStartTime", K::AnalyticsCollectorDriveCarStartTime},
         {"AnalyticsCollectorDriveCarTotalTime", K::AnalyticsCollectorDriveCarTotalTime},
         {"AnalyticsCollectorDriftModeStartTime", K::AnalyticsCollectorDriftModeStartTime},
         {"AnalyticsCollectorDriftModeTotalTime", K::AnalyticsCollectorDriftModeTotalTime},
         {"AnalyticsCollectorDriftModeCount", K::AnalyticsCollectorDriftModeCount},
         {"AnalyticsCollectorSlowMoCount", K::AnalyticsCollectorSlowMoCount},
         {"AnalyticsCollectorTicketsSpent", K::AnalyticsCollectorTicketsSpent},
         {"AnalyticsCollectorTicketsAdded", K::AnalyticsCollectorTicketsAdded},
         {"AnalyticsCollectorLastSentTime", K::AnalyticsCollectorLastSentTime},
         {"AnalyticsCollectorUsedItems", K::AnalyticsCollectorUsedItems},
         {"AnalyticsCollectorLevelChests", K::AnalyticsCollectorLevelChests},
         {"FpsTested", K::FpsTested},
         {"InventoryElements", K::InventoryElements},
         {"AnalyticsFtueFirstItemSpawnEventSent", K::AnalyticsFtueFirstItemSpawnEventSent},
         {"AnalyticsFtueFirstOpenShopEventSent", K::AnalyticsFtueFirstOpenShopEventSent},
         {"AnalyticsFtueFirstClickEditEventSent", K::AnalyticsFtueFirstClickEditEventSent},
         {"AnalyticsFtueFirstPlayerMovementEventSent", K::AnalyticsFtueFirstPlayerMovementEventSent},
         {"AnalyticsCollectorClickPlayButtonCounter", K::AnalyticsCollectorClickPlayButtonCounter},
         {"AnalyticsCollectorClickEditButtonCounter", K::AnalyticsCollectorClickEditButtonCounter},
         {"AnalyticsFtueFirstMapLoadedEventSent", K::AnalyticsFtueFirstMapLoadedEventSent},
         {"AnalyticsFtueFirstMapSelectionEventSent", K::AnalyticsFtueFirstMapSelectionEventSent},
         {"AnalyticsPlayerActivitySentNumber", K::AnalyticsPlayerActivitySentNumber},
         {"AnalyticsFtueFirstOpenMapsEventSent", K::AnalyticsFtueFirstOpenMapsEventSent},
         {"HiddenItems", K::HiddenItems},
         {"ShowFps", K::ShowFps},
         {"FirstRateUsShowed", K::FirstRateUsShowed},
         {"AnalyticsCollectorGunRentExtend", K::AnalyticsCollectorGunRentExtend},
         {"AnalyticsCollectorGunAmmoGet", K::AnalyticsCollectorGunAmmoGet},
         {"AnalyticsCollectorPickUpFreeGun", K::AnalyticsCollectorPickUpFreeGun},
         {"TicketTimer", K::TicketTimer},
         {"TicketCounter", K::TicketCounter},
         {"DiscordLink", K::DiscordLink}});
}

void ProfileControllerWrapper::OnInitialize() {
    // The base is initialised first, before any of the flags below are read or written.
    ProfileController::OnInitialize();
    // The two flags tell the first launch from later ones. On the first, FirstEnter is still false
    // and is only set; SecondEnter keeps its default. On the next, FirstEnter reads true, so
    // SecondEnter is set and stays set from then on. Setting FirstEnter before the test would make
    // the first launch count as the second.
    if (Get(Key::FirstEnter, false))
        Set(Key::SecondEnter, true);
    else
        Set(Key::FirstEnter, true);
}

void ProfileControllerWrapper::AddAdsCurrency(int value) {
    int balance = GetAdsCurrency();
    Set(Key::AdsCurrency, SaturatingAdd(balance, value));
    // The balance is already written when the analytics are told, and a missing manager or
    // collector skips only the report.
    if (Manager())
        if (auto* analytics = Manager()->GetController<AnalyticsCollector>()) analytics->TicketsAdded(value);
}

void ProfileControllerWrapper::RemoveAdsCurrency(int value) {
    int balance = GetAdsCurrency();
    // The subtraction runs in 64 bits, so even a negative value cannot overflow it; the upper
    // clamp covers that case. With a balance of 30 and a value of 50 the result is -20, stored as
    // 0, while TicketsSpent receives 50. Nothing here refuses a purchase, so a caller that must
    // not oversell compares the price with GetAdsCurrency first.
    auto left = static_cast<int64_t>(balance) - static_cast<int64_t>(value);
    Set(Key::AdsCurrency, static_cast<int>(std::clamp<int64_t>(left, 0, std::numeric_limits<int>::max())));
    if (Manager())
        if (auto* analytics = Manager()->GetController<AnalyticsCollector>()) analytics->TicketsSpent(value);
}

void ProfileControllerWrapper::SaveHiddenItems(const std::string& id) {
    std::vector<std::string> list = GetHiddenItems();
    // An id already listed returns before any write, so the list stays free of duplicates and
    // keeps the order in which ids were added. The search is linear.
    if (std::find(list.begin(), list.end(), id) != list.end()) return;
    list.push_back(id);
    // The push changed only the local copy; this write is what puts the longer list into the
    // profile.
    Set(Key::HiddenItems, list);
}
