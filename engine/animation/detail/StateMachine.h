#pragma once
// The running side of a controller for one animator: parameter values, and per layer the state playing,
// the state being faded to, and the transitions that move between them.

#include <vector>

#include "engine/animation/detail/CompiledController.h"

namespace engine::detail {

struct PlayingState {
    int state = 0;
    // Cycles played: 1.5 is half way through the second.
    float normalized = 0;
};

struct LayerRuntime {
    float weight = 1;
    PlayingState current, next;
    bool fading = false;
    float fadeElapsed = 0, fadeDuration = 0;
};

struct ParameterValue {
    float number = 0;
    int integer = 0;
    bool flag = false;
};

class StateMachine {
public:
    void Reset(const CompiledController& controller);
    // Moves every layer on by seconds (already scaled by the animator's speed), takes the transitions due,
    // and lists the clip events passed.
    void Advance(float seconds, std::vector<const AnimationEvent*>& events);
    void Play(int layer, int state, float normalized);
    void CrossFade(int layer, int state, float seconds, float normalizedOffset);

    // Seconds of one cycle of a state with the current blend, at speed 1.
    float Length(const CompiledState& state) const;
    // The state's speed with its speed parameter.
    float Speed(const CompiledState& state) const;
    // The weight of each motion for the current parameters; they add up to 1.
    void Weights(const CompiledState& state, std::vector<float>& out) const;
    // The motion that weighs most, whose clip names the state's length and events.
    int Dominant(const CompiledState& state) const;
    const CompiledState& StateOf(int layer, const PlayingState& p) const;

    std::vector<LayerRuntime> layers;
    std::vector<ParameterValue> parameters;

private:
    void Move(int layer, PlayingState& p, float seconds, std::vector<const AnimationEvent*>* events);
    bool Ready(const CompiledTransition& t, const PlayingState& p) const;
    void Take(int layer, const CompiledTransition& t);
    void TryTransitions(int layer);
    float Value(int parameter) const;

    const CompiledController* _controller = nullptr;
    mutable std::vector<float> _scratch;
};

}  // namespace engine::detail
