/*
 * Keeps a tween's clock and turns positions on it into calls of Apply. Advance drives a top-level
 * tween: it counts down the delay and finishes at the end. Seek drives a child of a sequence: it
 * can go backwards and leaves the tween active at its end, so that it can play again. Both go
 * through MoveTo, which begins the tween once and shows the values.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

Tween::Tween(TweenSystem& system, Handle target, float duration)
    : _system(system), _target(target), _duration(std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f) {
    _createdFrame = system.FrameCount();
}

Tween::~Tween() { ReleaseHandle(); }

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    // Eased prefers a curve, so an earlier one has to go.
    _curve.reset();
    return *this;
}

Tween& Tween::SetEase(Curve curve) {
    _curve = std::move(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    _delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    // Before the start this restarts the countdown, however much of the old delay has passed.
    if (!_begun) _delayLeft = _delay;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    _loops = loops == 0 ? 1 : loops;
    _loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    _realTime = realTime;
    return *this;
}

Tween& Tween::SetUpdate(TweenPhase phase, bool realTime) {
    _phase = phase;
    _realTime = realTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    _relative = relative;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    _onUpdate = std::move(callback);
    return *this;
}

int Tween::LoopCount() const { return _inSequence && _loops < 0 ? 1 : _loops; }

double Tween::TotalDuration() const {
    if (_duration <= 0) return 0;
    int loops = LoopCount();
    return loops < 0 ? INFINITY : static_cast<double>(loops) * _duration;
}

double Tween::TotalInSequence() const { return _delay + TotalDuration(); }

int Tween::CompletedLoops() const {
    if (_duration <= 0) return _completedOnce ? 1 : 0;
    // The small term lets a quotient rounded to just under a whole number, such as 2.9999999999,
    // count as 3.
    return static_cast<int>(std::floor(_position / _duration + 1e-9));
}

float Tween::Eased(float linear) const { return _curve ? _curve->Evaluate(linear) : math::Evaluate(_ease, linear); }

void Tween::Show(int loop, double local) {
    float linear = _duration > 0 ? static_cast<float>(local / _duration) : 1.0f;
    // Flipped before easing, so the way back retraces the same values: a quarter into loop 1 eases
    // 0.75.
    if (_loopType == LoopType::Yoyo && loop % 2 == 1) linear = 1 - linear;
    Apply(Eased(linear), loop);
    if (_onUpdate) Call(_onUpdate, "update callback");
}

void Tween::MoveTo(double position) {
    if (!_begun) {
        _begun = true;
        Begin();
    }
    double total = TotalDuration();
    position = std::clamp(position, 0.0, total);
    if (_duration <= 0) {
        _position = position;
        Show(0, 0);
        return;
    }
    // Each loop end crossed is shown, so that incremental loops and sequence callbacks see it.
    auto loopOf = [&](double at) {
        int loop = static_cast<int>(std::floor(at / _duration));
        int loops = LoopCount();
        return loops > 0 ? std::min(loop, loops - 1) : loop;
    };
    // A move from 0.8 to 2.3 over three 1-second loops shows the ends of loops 0 and 1, then loop
    // 2 at 0.3, with an update callback for each. At position 3 loopOf stays at 2, so the last
    // loop is shown at its end.
    if (position > _position)
        for (int k = loopOf(_position); k < loopOf(position); ++k) Show(k, _duration);
    _position = position;
    int loop = loopOf(position);
    Show(loop, position - static_cast<double>(loop) * _duration);
}

void Tween::Advance(double dt) {
    if (_killed) return;
    if (_delayLeft > 0) {
        _delayLeft -= dt;
        if (_delayLeft > 0) return;
        // Time past the delay is played: 0.1 left and a step of 0.25 play 0.15.
        dt = -_delayLeft;
        _delayLeft = 0;
    }
    MoveTo(_position + dt);
    if (_killed || _position < TotalDuration()) return;
    // A callback on the way may have destroyed the target: then the tween ends without completing.
    if (_system.TargetGone(*this)) {
        End();
        return;
    }
    Finish();
}

void Tween::Seek(double local) {
    double position = local - _delay;
    if (position < 0) {
        // A child not yet reached stays unbegun, so it reads its start values only when the
        // timeline gets there.
        if (_begun) MoveTo(0);
        return;
    }
    MoveTo(position);
    // The flag keeps a looping sequence from running the child's completion callback again.
    if (!_completedOnce && _position >= TotalDuration() && !_system.TargetGone(*this)) {
        _completedOnce = true;
        if (_onComplete) Call(_onComplete, "completion callback");
    }
}

// Leaves _begun as it is, so a tween that has begun does not read its start values again.
void Tween::Replay(float duration) {
    _duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    _position = 0;
}

void Tween::Finish() {
    _completedOnce = true;
    // Ending first means the callback finds the tween inactive, and a Kill from it does nothing.
    End();
    if (_onComplete) Call(_onComplete, "completion callback");
}

void Tween::End() {
    if (_killed) return;
    _killed = true;
    ReleaseHandle();
    Ended();
}

void Tween::Kill(bool complete) {
    if (_killed) return;
    if (!complete) {
        End();
        return;
    }
    _delayLeft = 0;
    double total = TotalDuration();
    // A tween that loops for ever completes at the end of the loop it is in.
    double end = std::isinf(total) ? (std::floor(_position / _duration) + 1) * _duration : total;
    // For endless 2-second loops at 5 seconds, end is 6. The move may run a callback that kills
    // the tween, hence the check after it.
    MoveTo(end);
    if (!_killed) Finish();
}

// An exception let through here would leave Sequence::Apply before it stores _shown.
void Tween::Call(const std::function<void()>& callback, const char* what) const {
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error("Tween {} on '{}' failed: {}", what, TweenSystem::Describe(_target), e.what());
    } catch (...) {
        Log::Error("Tween {} on '{}' failed: unknown exception", what, TweenSystem::Describe(_target));
    }
}

}  // namespace engine
