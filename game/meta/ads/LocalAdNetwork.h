#pragma once
// The ad network of this build: no network is connected, so an "ad" is a card of the game's own with a 3 s
// countdown and a close button. Tests set it to fail, to stay unloaded or to be offline.

#include <deque>
#include <functional>
#include <string>

#include "game/meta/ads/AdNetwork.h"

class LocalAdNetwork final : public IAdNetwork {
public:
    enum class Behaviour { Works, FailsToShow, StaysUnloaded };
    static constexpr float CardSeconds = 3;

    // The card on screen: what the card window draws and what its close button calls.
    struct Card {
        bool Open = false;
        int Kind = 0;
        float TimeLeft = 0;
    };

    void Initialize(const std::string& appKey, int kinds, Notices notices) override;
    bool IsLoaded(int kind) const override;
    void Show(int kind) override;
    bool IsReachable() const override { return _reachable; }
    void Tick(float realDelta) override;

    void SetBehaviour(Behaviour b) { _behaviour = b; }
    void SetReachable(bool reachable) { _reachable = reachable; }
    const Card& CurrentCard() const { return _card; }
    // The close button: a rewarded card closed before its countdown ends is not finished.
    void CloseCard();
    // Told when a card opens, so that a window can show it; none keeps the card headless.
    std::function<void(const Card&)> OnCardOpened;

private:
    void Later(std::function<void()> notice);

    Notices _notices;
    bool _initialized = false;
    bool _reachable = true;
    Behaviour _behaviour = Behaviour::Works;
    Card _card;
    // Notices wait for a later frame than the one they were made in, as a real network's would.
    struct Queued {
        long Frame;
        std::function<void()> Notice;
    };
    std::deque<Queued> _queued;
    long _frame = 0;
};
