#pragma once
// The engine's clocks: game time (scaled, stops at scale 0) and real time, frames and physics steps.

#include <cstdint>
#include <vector>

namespace engine {

class Clock {
public:
    // Game time: scaled, and inside a physics step the step's length.
    float DeltaTime() const { return _inStep ? _fixedDeltaTime : _deltaTime; }
    double Time() const { return _inStep ? _fixedTime : _time; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    double UnscaledTime() const { return _unscaledTime; }
    // Real seconds since the world started, including the frame in progress.
    double RealtimeSinceStartup() const { return _unscaledTime; }
    int64_t FrameCount() const { return _frameCount; }

    // 0 while anything holds the clock, else the scale set last.
    float TimeScale() const { return _holders.empty() ? _timeScale : 0.0f; }
    void SetTimeScale(float scale);
    // What must stop the game while it shows (a window over it) holds the clock: game time stands still while
    // anything holds it, and a scale set meanwhile (a pause ending, slow motion) applies once the last hold is let
    // go, so that holds opened and closed in any order never leave the game stopped or running behind a window.
    // A holder holds once however often it asks; it is only compared, never read.
    void Hold(const void* holder);
    void Release(const void* holder);
    bool Held() const { return !_holders.empty(); }

    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float step);
    double FixedTime() const { return _fixedTime; }
    bool InStep() const { return _inStep; }

    // Game time follows the clock up to this much a frame: a slow device's frames count in full, while a stall (a
    // breakpoint, a window dragged) does not leap the game ahead. The physics keeps its own cap on steps a frame.
    float MaximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds);

    // Frames a second the loop aims for; -1 runs as fast as it can.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Called by the world: starts a frame of realDelta seconds.
    void BeginFrame(float realDelta);
    // Called by the world around each physics step.
    void BeginStep();
    void EndStep();
    // Physics steps due now, given the game time that has passed.
    int StepsDue(int cap);

private:
    float _deltaTime = 0, _unscaledDeltaTime = 0;
    double _time = 0, _unscaledTime = 0, _fixedTime = 0;
    int64_t _frameCount = 0;
    float _timeScale = 1;
    float _fixedDeltaTime = 0.02f;
    float _maximumDeltaTime = 1.0f / 3.0f;
    int _targetFrameRate = -1;
    bool _inStep = false;
    std::vector<const void*> _holders;
};

}  // namespace engine
