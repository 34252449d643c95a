#pragma once
// The ad service the rest of the game calls. On its own it shows nothing and answers every request with false;
// the mediation below it drives an ad network.

#include <any>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/managers/GameManager.h"

class AdsController : public Vexmor::GameControllerMono {
public:
    // The analytics payload of one ad request.
    struct AdEventData {
        std::string Type;
        std::string Placement;
        std::string Reward;
        std::string Category;
        std::string Map;
        // The payload of a rewarded ad.
        static AdEventData Rewarded(std::string placement, std::string reward, std::string category, std::string map) {
            return {"Reward", std::move(placement), std::move(reward), std::move(category), std::move(map)};
        }
        // The five keys in order.
        std::vector<std::pair<std::string, std::string>> ToDictionary() const {
            return {{"Type", Type}, {"Placement", Placement}, {"Reward", Reward}, {"Category", Category}, {"Map", Map}};
        }
    };
    using Callback = std::function<void(bool watched)>;

    bool IsInternetReachability = true;

    virtual bool TestAds() const { return _testAdsProperty; }
    virtual void SetTestAds(bool value) { _testAdsProperty = value; }
    virtual bool IsCanShowInter() { return false; }
    virtual bool IsInterReadyToShowAsReward() { return false; }
    virtual void ShowInter(Callback callback, const AdEventData& /*data*/, int /*counter*/) {
        if (callback) callback(false);
    }
    virtual void ShowReward(Callback callback, const AdEventData& /*data*/) {
        if (callback) callback(false);
    }
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void SetFreeAds(bool value) { SetTestAds(value); }

private:
    bool _testAdsProperty = false;
};
