#pragma once
// A tween: a value driven from its start to an end over a duration, on the game or the real clock,
// with easing, a start delay, loops and callbacks. Tweens live in the world's TweenSystem; a Ref<Tween>
// to one reads as none once it has completed or been killed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Handle.h"
#include "engine/math/Curve.h"
#include "engine/math/Easing.h"

namespace engine {

class Sequence;
class TweenSystem;

// Where in the frame a tween advances: with the frame (after frame hooks), late (after the animators),
// or with each physics step.
enum class TweenPhase { Frame, Late, Step };

// Restart jumps back to the start; Yoyo runs every other loop backwards; Incremental carries on from
// where the last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };

class Tween : public Tracked {
public:
    ~Tween() override;

    Tween& SetEase(Ease ease);
    // A curve over 0 to 1 in place of an easing function.
    Tween& SetEase(Curve curve);
    Tween& SetDelay(float seconds);
    // loops < 0 repeats for ever. Inside a sequence a tween plays its loops once each, and for-ever counts as one.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // On the real clock a tween ignores the time scale and runs during pause.
    Tween& SetUpdate(bool realTime);
    Tween& SetUpdate(TweenPhase phase, bool realTime = false);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);

    // Stops it where it is, or at its end (running the completion callback) when complete is set.
    void Kill(bool complete = false);
    // Jumps to the end, runs the completion callback and ends.
    void Complete() { Kill(true); }

    // True until it has completed or been killed.
    bool IsActive() const { return !_killed; }
    bool IsPlaying() const { return !_killed && _begun; }
    float Duration() const { return _duration; }
    float Delay() const { return _delay; }
    int Loops() const { return _loops; }
    // Seconds played after the delay, over all loops.
    double Elapsed() const { return _position; }
    int CompletedLoops() const;
    Handle Target() const { return _target; }
    bool RealTime() const { return _realTime; }
    TweenPhase Phase() const { return _phase; }

protected:
    Tween(TweenSystem& system, Handle target, float duration);

    // Once, when the tween first plays after its delay: read start values.
    virtual void Begin() {}
    // Shows progress p (eased, 0 to 1 within a loop, beyond for overshooting eases) of loop number loop.
    virtual void Apply(float p, int loop) = 0;

    // When it is killed or completes: sequences let go of their children.
    virtual void Ended() {}

    // For subclasses whose length is known only when built (sequences).
    void SetDuration(float seconds) { _duration = seconds; }
    // Plays again from the start of the first loop over a new duration, without the delay.
    void Replay(float duration);
    bool Begun() const { return _begun; }
    bool Relative() const { return _relative; }
    TweenSystem& Tweens() const { return _system; }
    LoopType Looping() const { return _loopType; }
    // Runs a callback with the engine's net: a failure is logged and the tween goes on.
    void Call(const std::function<void()>& callback, const char* what) const;

private:
    friend class TweenSystem;
    friend class Sequence;

    // Seconds of all loops; infinite for for-ever loops.
    double TotalDuration() const;
    // Delay and loops as a sequence plays them.
    double TotalInSequence() const;
    // Advances the clock of a top-level tween by dt seconds.
    void Advance(double dt);
    // Moves to position seconds after the delay, showing every loop end crossed on the way; begins first.
    void MoveTo(double position);
    void Show(int loop, double local);
    // As a sequence plays it: local is seconds since its place on the sequence's timeline.
    void Seek(double local);
    int LoopCount() const;
    // Completes: ends, then runs the completion callback.
    void Finish();
    // Stops without callbacks and releases its handle.
    void End();
    float Eased(float linear) const;

    TweenSystem& _system;
    Handle _target;
    float _duration;
    float _delay = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    Ease _ease = Ease::OutQuad;
    std::optional<Curve> _curve;
    bool _realTime = false;
    TweenPhase _phase = TweenPhase::Frame;
    bool _relative = false;
    std::function<void()> _onComplete, _onUpdate;

    double _delayLeft = 0;
    double _position = 0;
    int64_t _createdFrame = 0;
    bool _begun = false;
    bool _killed = false;
    bool _completedOnce = false;
    bool _inSequence = false;
};

}  // namespace engine
