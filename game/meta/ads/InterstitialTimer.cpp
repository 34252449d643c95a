/*
 * Runs the loop that offers timed interstitials in the lobby and on maps. Run looks every
 * CheckSeconds whether the ad controller allows one, and a watched ad is followed by a gun offer
 * or a gift window. The count of watched ads is shared between the loop and the ad callbacks,
 * which run later.
 */
#include "game/meta/ads/InterstitialTimer.h"

#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/windows/WindowController.h"
#include "game/meta/ads/AdsController.h"
#include "game/meta/windows/WindowGift.h"
#include "game/meta/windows/WindowRateUs.h"

namespace {

void OpenGift(engine::World& world) {
    if (!WindowGift::CanShow()) return;
    auto* windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(world);
    if (!windows) return;
    try {
        auto settings = std::make_shared<WindowGift::WindowRewardSettings>();
        settings->Action = [] {};
        windows->Show<WindowGift>(settings);
    } catch (const std::exception& e) {
        engine::Log::Error("Ads: the gift cannot be shown: {}", e.what());
    }
}
}  // namespace

engine::Routine InterstitialTimer::Run(engine::Component& owner, Place place) {
    engine::World& world = owner.GetWorld();
    // Watched interstitials of this run of the timer; after odd-numbered ones the map tries the gun offer first.
    auto watched = std::make_shared<int>(0);
    double postponed = 0;
    co_await engine::WaitSeconds(CheckSeconds);
    while (true) {
        // Looked up again on each pass, so a controller that is missing now is simply tried again
        // later.
        auto* ads = Vexmor::GameManager::FindController<AdsController>(world);
        auto* windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(world);
        bool skip = place == Place::Lobby && postponed > world.Time().Time();
        if (!skip && place == Place::Lobby && windows && windows->IsOpen<WindowGift>()) {
            // An open gift window in the lobby puts ads off until LobbyGiftPause after it was last
            // seen open, not after it first appeared.
            postponed = world.Time().Time() + LobbyGiftPause;
            skip = true;
        }
        if (skip) co_await engine::WaitSeconds(CheckSeconds);
        if (!skip && ads && ads->IsCanShowInter()) {
            AdsController::AdEventData data;
            data.Type = "Inter";
            data.Map = world.ActiveScene().Name();
            ads->ShowInter(
                [watched, place, &world](bool shown) {
                    if (!shown) return;
                    ++*watched;
                    // On a map the first and third watched ads try the gun offer, and the second
                    // goes straight to the gift. If the offer does not open, the gift is tried
                    // instead.
                    if (place == Place::Map && *watched % 2 == 1 && WindowLoader::TryShowWindowGunOffer()) return;
                    OpenGift(world);
                },
                data, 0);
        }
        co_await engine::WaitSeconds(CheckSeconds);
    }
}
