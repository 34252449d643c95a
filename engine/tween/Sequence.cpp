/*
 * Plays a list of items, sorted by start, from a single clock. Adding items stretches _end, which
 * also becomes the duration, so Apply can turn progress back into seconds. Apply then fires the
 * callbacks between the last shown time and the new one, and seeks the children to their own local
 * times.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

// Apply reads progress as time, so an ease here would warp the whole timeline.
Sequence::Sequence(TweenSystem& system, Handle owner) : Tween(system, owner, 0) { SetEase(Ease::Linear); }

bool Sequence::Accepts(Tween& tween) const {
    const char* problem = nullptr;
    if (&tween == this)
        problem = "itself";
    else if (Begun())
        problem = "a tween after it started";
    else if (!tween.IsActive())
        problem = "a tween that has ended";
    else if (tween._inSequence)
        problem = "a tween that is already in a sequence";
    else if (tween.Begun())
        problem = "a tween that has started";
    if (problem) Log::Error("A sequence on '{}' cannot take {}", TweenSystem::Describe(Target()), problem);
    return !problem;
}

// An item goes after those with an equal start, so ties play forwards in the order they were
// added.
void Sequence::Insert(Item item) {
    auto at =
        std::upper_bound(_items.begin(), _items.end(), item.start, [](double t, const Item& i) { return t < i.start; });
    _items.insert(at, std::move(item));
}

void Sequence::Place(Tween& tween, double start) {
    tween._inSequence = true;
    Insert(Item{tween.GetHandle(), start, {}});
    _lastStart = start;
    // The child's delay and loops are read now: with delay 0.5 and two 1-second loops, placing it
    // at 3 needs an _end of at least 5.5.
    _end = std::max(_end, start + tween.TotalInSequence());
    SetDuration(static_cast<float>(_end));
}

Sequence& Sequence::Append(Tween& tween) {
    if (Accepts(tween)) Place(tween, _end);
    return *this;
}

Sequence& Sequence::Join(Tween& tween) {
    // Callbacks and intervals leave _lastStart alone, so this lines up with the last tween placed,
    // also one placed by Insert.
    if (Accepts(tween)) Place(tween, _lastStart);
    return *this;
}

Sequence& Sequence::Insert(float time, Tween& tween) {
    if (Accepts(tween)) Place(tween, std::max(0.0f, time));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!Begun() && seconds > 0) {
        _end += seconds;
        SetDuration(static_cast<float>(_end));
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(static_cast<float>(_end), std::move(callback));
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (Begun()) {
        Log::Error("A sequence on '{}' cannot take a callback after it started", TweenSystem::Describe(Target()));
        return *this;
    }
    double at = std::max(0.0f, time);
    Insert(Item{{}, at, std::move(callback)});
    _end = std::max(_end, at);
    SetDuration(static_cast<float>(_end));
    return *this;
}

void Sequence::Apply(float p, int loop) {
    double time = static_cast<double>(p) * _end;
    // A new loop that starts over plays its callbacks again.
    if (loop != _shownLoop && Looping() != LoopType::Yoyo) _shown = -1;
    _shownLoop = loop;
    bool forward = time >= _shown;
    auto visit = [&](Item& item) {
        if (item.callback) {
            // The range leaves out the time already shown, so a step from 0.9 to 1.1 fires a
            // callback at 1.0 and a step from 1.0 does not fire it again.
            bool crossed =
                forward ? item.start > _shown && item.start <= time : item.start < _shown && item.start >= time;
            if (crossed) Call(item.callback, "sequence callback");
            return;
        }
        auto* child = static_cast<Tween*>(Tracked::Resolve(item.tween));
        if (!child) return;
        if (Tweens().TargetGone(*child)) {
            child->Kill();
            return;
        }
        child->Seek(time - item.start);
    };
    // Later items win where two drive one value, so they play in timeline order for the direction.
    size_t n = _items.size();
    // A callback may end the sequence, which stops the walk.
    for (size_t i = 0; i < n && IsActive(); ++i) visit(_items[forward ? i : n - 1 - i]);
    _shown = time;
}

// Runs from End, so on completion the children are killed before the sequence's own completion
// callback.
void Sequence::Ended() {
    for (Item& item : _items)
        if (auto* child = static_cast<Tween*>(Tracked::Resolve(item.tween))) child->Kill();
}

}  // namespace engine
