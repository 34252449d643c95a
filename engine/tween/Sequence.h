#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween: it has its own delay, loops,
// clock and callbacks, and the tweens in it follow its clock, not their own. Its incremental loops play
// like restarting ones: the tweens in it start over each loop.

#include <functional>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
public:
    Sequence(TweenSystem& system, Handle owner);

    // After everything so far.
    Sequence& Append(Tween& tween);
    // At the start of the last appended item, so that the two play together.
    Sequence& Join(Tween& tween);
    // At a time from the sequence's start.
    Sequence& Insert(float time, Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

protected:
    void Apply(float p, int loop) override;
    void Ended() override;

private:
    struct Item {
        Handle tween;
        double start = 0;
        std::function<void()> callback;
    };
    bool Accepts(Tween& tween) const;
    void Place(Tween& tween, double start);
    // Keeps the items in order of their start.
    void Insert(Item item);

    std::vector<Item> _items;
    double _lastStart = 0;
    double _end = 0;
    double _shown = -1;  // the time last shown; -1 before the start, so callbacks at 0 fire
    int _shownLoop = 0;
};

}  // namespace engine
