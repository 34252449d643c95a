/*
 * Advances game time from real frame lengths and works out how many physics steps it owes.
 * BeginFrame moves the frame clock, StepsDue measures how far the fixed clock lags behind it, and
 * BeginStep moves the fixed clock on by one step. Until EndStep, the header's time getters report
 * the step's time instead of the frame's.
 */
#include "engine/core/Clock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void Clock::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        Log::Error("Time scale {} refused: it must be finite and not negative", scale);
        return;
    }
    _timeScale = scale;
}

void Clock::Hold(const void* holder) {
    if (std::find(_holders.begin(), _holders.end(), holder) == _holders.end()) _holders.push_back(holder);
}

void Clock::Release(const void* holder) { std::erase(_holders, holder); }

void Clock::SetFixedDeltaTime(float step) {
    if (!std::isfinite(step) || step <= 0) {
        Log::Error("Physics step {} refused: it must be positive", step);
        return;
    }
    _fixedDeltaTime = std::max(step, 0.0001f);
}

void Clock::SetMaximumDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0) _maximumDeltaTime = seconds;
}

void Clock::BeginFrame(float realDelta) {
    if (!std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
    ++_frameCount;
    _unscaledDeltaTime = realDelta;
    _unscaledTime += realDelta;
    // The limit applies before the scale: a 1 s stall at scale 0.5 and a maximum of 1/3 s adds 1/6
    // s of game time, while unscaled time takes the full second.
    _deltaTime = std::min(realDelta, _maximumDeltaTime) * TimeScale();
    _time += _deltaTime;
}

int Clock::StepsDue(int cap) {
    // Steps follow game time: the fixed clock catches up with the frame clock.
    double behind = _time - _fixedTime;
    // The small allowance keeps rounding from losing a step when the lag is a hair under a whole
    // number of them.
    int due = static_cast<int>(std::floor(behind / _fixedDeltaTime + 1e-6));
    if (due > cap) {
        // Past the cap the lost steps are dropped, not owed.
        _fixedTime = _time - cap * static_cast<double>(_fixedDeltaTime);
        due = cap;
    }
    return std::max(due, 0);
}

void Clock::BeginStep() {
    _inStep = true;
    _fixedTime += _fixedDeltaTime;
}

void Clock::EndStep() { _inStep = false; }

}  // namespace engine
