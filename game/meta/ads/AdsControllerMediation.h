#pragma once
// The ad service over an ad network: the interstitial schedule on game time, one request at a time, the
// countdown before an interstitial, the fake window of test mode, and an analytics event for every step.

#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "game/meta/ads/AdNetwork.h"
#include "game/meta/ads/AdsController.h"

namespace engine {
class Object;
}
class AnalyticsManager;
class LocalAdNetwork;

class AdsControllerMediation : public AdsController {
public:
    struct Settings {
        // Issued by the ad network for the app; empty by default and never logged.
        std::string AppKey;
        int NoInterTimeFirstEnter = 300;
        int NoInterTimeSecondEnter = 180;
        int NoInterTimeTick = 120;
        static void Describe(engine::Fields<Settings>& f) {
            f.Add("AppKey", &Settings::AppKey);
            f.Add("NoInterTimeFirstEnter", &Settings::NoInterTimeFirstEnter);
            f.Add("NoInterTimeSecondEnter", &Settings::NoInterTimeSecondEnter);
            f.Add("NoInterTimeTick", &Settings::NoInterTimeTick);
        }
    };
    static void Describe(engine::Fields<AdsControllerMediation>& f);

    // The network; by default the local one of this build.
    AdsControllerMediation();
    ~AdsControllerMediation() override;
    void SetNetwork(std::unique_ptr<IAdNetwork> network);
    IAdNetwork& Network() { return *_network; }
    void SetSettings(const Settings& s) { _settings = s; }
    const Settings& GetSettings() const { return _settings; }

    bool TestAds() const override { return _testAds; }
    void SetFreeAds(bool value) override { _testAds = value; }
    bool IsCanShowInter() override;
    bool IsInterReadyToShowAsReward() override;
    bool IsInterReady() const;
    bool IsRewardReady() const;
    bool IsCanShowReward() const { return IsInitializedSDK && IsRewardReady(); }
    bool IsInternetReachAbility() const;
    float GetTimeToInter() const;
    void ResetInterTimer();
    void ShowInter(Callback callback, const AdEventData& data, int counter) override;
    void ShowReward(Callback callback, const AdEventData& data) override;

    bool IsInitialized = false;
    bool IsInitializedSDK = false;
    double NoInterTimer() const { return _noInterTimer; }

    void Update() override;

protected:
    void OnInitialize() override;
    void OnLateInitialize() override;
    void OnOnDestroy() override;

private:
    double Now() const;
    void Begin(Callback callback);
    // Takes the request's callback before calling it, so that a repeated notice pays nothing more, and drops it
    // when the scene that asked is gone.
    void End(bool watched);
    void Report(const char* name);
    void ShowFake();
    void ShowCard(LocalAdNetwork& network);
    void OnInitializeSdk();
    void OnInterstitialClosed();
    void OnInterstitialShowFailed();
    void OnRewardedVideoClosed(bool finished);
    void OnRewardedVideoShowFailed();

    Settings _settings;
    std::unique_ptr<IAdNetwork> _network;
    double _noInterTimer = 0;
    Callback _onEnd;
    // An object of the scene that asked: the request's answer is dropped when it is gone.
    engine::Handle _requestScene;
    bool _firstInter = false;
    AnalyticsManager* _analyticsManager = nullptr;
    bool _testAds = false;
    AdEventData _adEventData;
};
