#pragma once
// What the ad service asks of an ad network: start with a key and the ad kinds, say whether an ad is loaded, show
// one, and answer through notices that arrive on a later frame.

#include <functional>
#include <string>

class IAdNetwork {
public:
    // The network's numbering of ad kinds.
    static constexpr int Interstitial = 1;
    static constexpr int Rewarded = 32;
    static constexpr int AllKinds = 15;

    struct Notices {
        std::function<void()> Initialized;
        std::function<void()> InterstitialClosed;
        std::function<void()> InterstitialShowFailed;
        std::function<void(bool finished)> RewardedClosed;
        std::function<void()> RewardedShowFailed;
    };

    virtual ~IAdNetwork() = default;
    // The key is handed on and never written anywhere.
    virtual void Initialize(const std::string& appKey, int kinds, Notices notices) = 0;
    virtual bool IsLoaded(int kind) const = 0;
    virtual void Show(int kind) = 0;
    virtual bool IsReachable() const = 0;
    // Runs once a frame with the real time that passed; notices are delivered from here.
    virtual void Tick(float realDelta) = 0;
};
