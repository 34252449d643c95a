/*
 * Stands in for an ad with a card whose countdown runs on the real time given to Tick. Later
 * queues each outcome with the current frame number and Tick delivers it, so no notice is sent
 * from inside the call that causes it. Without Tick, initialisation never completes and IsLoaded
 * stays false.
 */
#include "game/meta/ads/LocalAdNetwork.h"

#include <algorithm>
#include <utility>

void LocalAdNetwork::Initialize(const std::string& /*appKey*/, int /*kinds*/, Notices notices) {
    _notices = std::move(notices);
    Later([this] {
        _initialized = true;
        if (_notices.Initialized) _notices.Initialized();
    });
}

bool LocalAdNetwork::IsLoaded(int /*kind*/) const {
    return _initialized && _reachable && _behaviour != Behaviour::StaysUnloaded;
}

void LocalAdNetwork::Show(int kind) {
    bool rewarded = kind == Rewarded;
    // A refused show leaves a card that is already open untouched.
    if (!IsLoaded(kind) || _behaviour == Behaviour::FailsToShow || _card.Open) {
        Later([this, rewarded] {
            auto& notice = rewarded ? _notices.RewardedShowFailed : _notices.InterstitialShowFailed;
            if (notice) notice();
        });
        return;
    }
    _card = Card{true, kind, CardSeconds};
    if (OnCardOpened) OnCardOpened(_card);
}

void LocalAdNetwork::CloseCard() {
    if (!_card.Open) return;
    // Read before the card is cleared: an empty card has no time left and would count as finished.
    bool finished = _card.TimeLeft <= 0;
    int kind = _card.Kind;
    _card = Card{};
    Later([this, kind, finished] {
        if (kind == Rewarded) {
            if (_notices.RewardedClosed) _notices.RewardedClosed(finished);
        } else if (_notices.InterstitialClosed) {
            _notices.InterstitialClosed();
        }
    });
}

void LocalAdNetwork::Tick(float realDelta) {
    if (_card.Open && _card.TimeLeft > 0) _card.TimeLeft = std::max(0.0f, _card.TimeLeft - realDelta);
    ++_frame;
    // A notice queued in frame 4 goes out once the number is 5; one queued by a handler in this
    // loop carries 5 and waits for the next Tick.
    while (!_queued.empty() && _queued.front().Frame < _frame) {
        auto notice = std::move(_queued.front().Notice);
        _queued.pop_front();
        notice();
    }
}

void LocalAdNetwork::Later(std::function<void()> notice) { _queued.push_back({_frame, std::move(notice)}); }
