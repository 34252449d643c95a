/*
 * Carries an ad request from the game to the network and brings one answer back. ShowInter and
 * ShowReward open the request with Begin; a network notice, the test window or an early refusal
 * then closes it through End, which hands the result to the stored callback. Update ticks the
 * network, and the notices wired in OnInitialize arrive through that tick, so a request can span
 * many frames. Both kinds of ad push back _noInterTimer, the game time up to which IsCanShowInter
 * refuses.
 */
#include "game/meta/ads/AdsControllerMediation.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "framework/windows/WindowController.h"
#include "game/level/flow/WindowLoading.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/ads/LocalAdNetwork.h"
#include "game/meta/analytics/AnalyticsManager.h"
#include "game/meta/windows/AdWindows.h"

void AdsControllerMediation::Describe(engine::Fields<AdsControllerMediation>& f) {
    f.Add("_settings", &AdsControllerMediation::_settings);
}

AdsControllerMediation::AdsControllerMediation() : _network(std::make_unique<LocalAdNetwork>()) {}
AdsControllerMediation::~AdsControllerMediation() = default;

// The network must not be null, since it is used unchecked in every tick. Set it before
// OnInitialize, which is where the notices are wired and the network is started; a later
// replacement would get neither.
void AdsControllerMediation::SetNetwork(std::unique_ptr<IAdNetwork> network) { _network = std::move(network); }

double AdsControllerMediation::Now() const { return GetWorld().Time().Time(); }

void AdsControllerMediation::OnInitialize() {
    if (IsInitialized) return;
    IsInitialized = true;
    _analyticsManager = Manager() ? Manager()->GetController<AnalyticsManager>() : nullptr;
    engine::Log::Info("Ads: initialisation asked for");
    // A provisional delay: the profile is not consulted until OnLateInitialize, which sets the
    // timer again.
    _noInterTimer = Now() + _settings.NoInterTimeFirstEnter;
    IAdNetwork::Notices notices;
    notices.Initialized = [this] { OnInitializeSdk(); };
    notices.InterstitialClosed = [this] { OnInterstitialClosed(); };
    notices.InterstitialShowFailed = [this] { OnInterstitialShowFailed(); };
    notices.RewardedClosed = [this](bool finished) { OnRewardedVideoClosed(finished); };
    notices.RewardedShowFailed = [this] { OnRewardedVideoShowFailed(); };
    // Only the local network has a card to open as a window; for another network the cast gives
    // null and nothing is wired.
    if (auto* local = dynamic_cast<LocalAdNetwork*>(_network.get()))
        local->OnCardOpened = [this, local](const LocalAdNetwork::Card&) { ShowCard(*local); };
    _network->Initialize(_settings.AppKey, IAdNetwork::AllKinds, std::move(notices));
}

void AdsControllerMediation::ShowCard(LocalAdNetwork& network) {
    auto* windows = Manager() ? Manager()->GetController<Vexmor::WindowController>() : nullptr;
    try {
        if (!windows) throw std::runtime_error("no window controller");
        windows->Show<WindowAdCard>().Init(network);
    } catch (const std::exception& e) {
        // The card still runs without its window and is closed by its owner.
        engine::Log::Error("Ads: the card cannot be shown: {}", e.what());
    }
}

// Picks the first delay by whether the player has been here before. With the default settings and
// a clock at 10, a second entry allows interstitials after 190 and a first one after 310. Without
// a profile it counts as a first entry.
void AdsControllerMediation::OnLateInitialize() {
    auto* profile = Manager() ? Manager()->GetController<ProfileControllerWrapper>() : nullptr;
    bool second = profile && profile->IsSecondEnter();
    _noInterTimer = Now() + (second ? _settings.NoInterTimeSecondEnter : _settings.NoInterTimeFirstEnter);
}

void AdsControllerMediation::OnOnDestroy() {
    if (auto* marker = engine::Tracked::Resolve(_requestScene))
        GetWorld().Destroy(*static_cast<engine::Object*>(marker));
}

// Unscaled time keeps the network running while the game's time scale is zero. Notices are
// delivered inside this call, so request callbacks can run from here too.
void AdsControllerMediation::Update() { _network->Tick(GetWorld().Time().UnscaledDeltaTime()); }

void AdsControllerMediation::OnInitializeSdk() {
    engine::Log::Info("Ads: the network is initialised");
    IsInitializedSDK = true;
}

bool AdsControllerMediation::IsInternetReachAbility() const {
    return GetWorld().Platform().IsNetworkReachable() && _network->IsReachable();
}

bool AdsControllerMediation::IsCanShowInter() {
    // Linux is the desktop player, which shows no timer interstitials; neither does the editor.
    if (!GetWorld().Platform().IsPhone()) return false;
    return _noInterTimer < Now();
}

bool AdsControllerMediation::IsInterReadyToShowAsReward() {
    if (!IsInternetReachAbility() || !IsInterReady()) {
        if (auto* windows = Manager() ? Manager()->GetController<Vexmor::WindowController>() : nullptr) {
            try {
                windows->Show<WindowNetworkNotReachable>();
            } catch (const std::exception& e) {
                engine::Log::Error("Ads: {}", e.what());
            }
        }
    }
    return true;
}

bool AdsControllerMediation::IsInterReady() const { return _network->IsLoaded(IAdNetwork::Interstitial); }
bool AdsControllerMediation::IsRewardReady() const { return _network->IsLoaded(IAdNetwork::Rewarded); }

// Whole seconds left, cut toward zero: 29.6 gives 29. The result goes negative once the timer has
// passed by a second or more.
float AdsControllerMediation::GetTimeToInter() const { return std::trunc(static_cast<float>(_noInterTimer - Now())); }

void AdsControllerMediation::ResetInterTimer() {
    // Once an interstitial has been started in this session, the second-entry delay applies, by
    // default 180 instead of 300.
    _noInterTimer = Now() + (_firstInter ? _settings.NoInterTimeSecondEnter : _settings.NoInterTimeFirstEnter);
}

// Opens a request and puts a marker object in the scene, by which End can tell whether the asker's
// scene still exists. A request still open is replaced: its marker is destroyed and its callback
// is dropped without an answer.
void AdsControllerMediation::Begin(Callback callback) {
    _onEnd = std::move(callback);
    if (auto* old = engine::Tracked::Resolve(_requestScene)) GetWorld().Destroy(*static_cast<engine::Object*>(old));
    _requestScene = GetWorld().CreateObject("AdRequest").GetHandle();
}

void AdsControllerMediation::End(bool watched) {
    // The callback and the marker are both cleared before the callback runs, so a callback that
    // asks for another ad at once does not have its new request wiped here.
    Callback callback = std::exchange(_onEnd, nullptr);
    engine::Tracked* marker = engine::Tracked::Resolve(_requestScene);
    _requestScene = {};
    if (!marker) return;
    GetWorld().Destroy(*static_cast<engine::Object*>(marker));
    if (!callback) return;
    try {
        callback(watched);
    } catch (const std::exception& e) {
        engine::Log::Error("Ads: the answer to an ad request failed: {}", e.what());
    }
}

void AdsControllerMediation::Report(const char* name) {
    // Without an analytics manager the events are dropped and the ads go on working.
    if (!_analyticsManager) return;
    _analyticsManager->ReportEvent(name, _adEventData.ToDictionary());
}

void AdsControllerMediation::ShowFake() {
    auto* windows = Manager() ? Manager()->GetController<Vexmor::WindowController>() : nullptr;
    try {
        if (!windows) throw std::runtime_error("no window controller");
        windows->Show<WindowRewInterFake>().Init([this](bool ok) { End(ok); });
    } catch (const std::exception& e) {
        engine::Log::Error("Ads: the test window cannot be shown: {}", e.what());
        // The request must still be answered when no window can do it, or the caller would wait
        // forever.
        End(false);
    }
}

void AdsControllerMediation::ShowInter(Callback callback, const AdEventData& data, int /*counter*/) {
    engine::Log::Info("ADS {}", _testAds ? "True" : "False");
    Begin(std::move(callback));
    if (_testAds) {
        _firstInter = true;
        // The timer moves before the window opens, so the schedule cannot ask again while it is
        // up. At 400 with the default tick of 120, the next one is allowed after 520.
        _noInterTimer = Now() + _settings.NoInterTimeTick;
        ShowFake();
        return;
    }
    // Refused before the timer is touched, so being offline does not cost a full delay. The
    // refusals further down come after the timer has moved.
    if (!IsInternetReachAbility()) return End(false);
    _firstInter = true;
    _noInterTimer = Now() + _settings.NoInterTimeTick;
    _adEventData = data;
    if (GetWorld().Platform().IsEditor()) return End(true);
    // A request the network cannot answer yet is refused now rather than left waiting.
    if (!IsInitializedSDK) return End(false);
    engine::Log::Info("ADS WAIT");
    auto* windows = Manager() ? Manager()->GetController<Vexmor::WindowController>() : nullptr;
    try {
        if (!windows) throw std::runtime_error("no window controller");
        // The event and the network call wait for the window's countdown. The request stays open
        // after that until a closed or failed notice reaches End.
        windows->Show<WindowAds>().Init([this] {
            Report("AdInvoked");
            _network->Show(IAdNetwork::Interstitial);
        });
    } catch (const std::exception& e) {
        engine::Log::Error("Ads: the countdown cannot be shown: {}", e.what());
        End(false);
    }
}

void AdsControllerMediation::ShowReward(Callback callback, const AdEventData& data) {
    Begin(std::move(callback));
    // A rewarded ad also holds back the next interstitial, whatever the outcome of the request.
    _noInterTimer = Now() + _settings.NoInterTimeTick;
    if (_testAds) return ShowFake();
    // Set after the test branch, because the fake window reports no events.
    _adEventData = data;
    Report("AdInvoked");
    if (GetWorld().Platform().IsEditor()) return End(true);
    if (!IsInitializedSDK) {
        Report("AdFailed");
        return End(false);
    }
    _network->Show(IAdNetwork::Rewarded);
}

void AdsControllerMediation::OnInterstitialClosed() {
    if (!IsInitializedSDK) return;
    Report("AdShown");
    // Counts again from the closing, so the time spent in the ad is not taken off the pause: shown
    // at 400 and closed at 430, the next is allowed after 550 rather than 520.
    _noInterTimer = Now() + _settings.NoInterTimeTick;
    End(true);
}

void AdsControllerMediation::OnInterstitialShowFailed() {
    if (!IsInitializedSDK) return;
    Report("AdFailed");
    End(false);
}

void AdsControllerMediation::OnRewardedVideoClosed(bool finished) {
    if (!IsInitializedSDK) return;
    // A rewarded ad closed before its end is reported as failed and answered with false, so no
    // reward is due.
    Report(finished ? "AdShown" : "AdFailed");
    End(finished);
}

void AdsControllerMediation::OnRewardedVideoShowFailed() {
    if (!IsInitializedSDK) return;
    Report("AdFailed");
    End(false);
}
