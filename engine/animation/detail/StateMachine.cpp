/*
 * Keeps the playback clocks of an animator's layers and decides when they change state. Reset must
 * run first: it fills the parameters and layers and keeps a pointer to the controller, which has
 * to outlive its use here. Each Advance moves the clocks, collects passed events, closes finished
 * fades, and then lets a layer that is not fading start at most one transition, which ends in
 * CrossFade. Weights feeds both the pose blend and, through Length, the pace of the clocks, so
 * changing a parameter can alter both.
 */
#include "engine/animation/detail/StateMachine.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

void StateMachine::Reset(const CompiledController& controller) {
    _controller = &controller;
    parameters.assign(controller.parameters.size(), ParameterValue{});
    for (size_t i = 0; i < parameters.size(); ++i) {
        const AnimatorParameter& p = controller.parameters[i];
        parameters[i].number = p.value;
        // The value is stored in each form, so Value can read the one its type calls for. Rounding
        // is to the nearest integer, halves away from zero: 2.5 becomes 3.
        parameters[i].integer = static_cast<int>(std::lround(p.value));
        // A trigger starts unset even if the controller gives it a value.
        parameters[i].flag = p.type != AnimatorParameterType::Trigger && p.value != 0;
    }
    layers.assign(controller.layers.size(), LayerRuntime{});
    for (size_t l = 0; l < layers.size(); ++l) {
        layers[l].weight = l == 0 ? 1 : controller.layers[l].weight;
        layers[l].current = PlayingState{controller.layers[l].defaultState, 0};
    }
}

const CompiledState& StateMachine::StateOf(int layer, const PlayingState& p) const {
    return _controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
}

// Gives every parameter type as a float, flags as 1 or 0, so conditions, blends and speeds need
// not know the type.
float StateMachine::Value(int parameter) const {
    const ParameterValue& v = parameters[static_cast<size_t>(parameter)];
    switch (_controller->parameters[static_cast<size_t>(parameter)].type) {
        case AnimatorParameterType::Float:
            return v.number;
        case AnimatorParameterType::Int:
            return static_cast<float>(v.integer);
        default:
            return v.flag ? 1.0f : 0.0f;
    }
}

// A negative index means no speed parameter. The product may be negative, and the state's clock
// then runs backwards.
float StateMachine::Speed(const CompiledState& state) const {
    float speed = state.speed;
    if (state.speedParameter >= 0) speed *= Value(state.speedParameter);
    return speed;
}

void StateMachine::Weights(const CompiledState& state, std::vector<float>& out) const {
    size_t n = state.motions.size();
    out.assign(n, 0.0f);
    if (n == 0) return;
    if (state.blend == BlendKind::Single || n == 1) {
        out[0] = 1;
        return;
    }
    if (state.blend == BlendKind::OneD) {
        // Motions are sorted by threshold: the two around the value share it linearly.
        float x = Value(state.parameterX);
        // Outside the range of thresholds the nearest end motion plays alone; nothing is
        // extrapolated.
        if (x <= state.motions.front().threshold) {
            out.front() = 1;
            return;
        }
        if (x >= state.motions.back().threshold) {
            out.back() = 1;
            return;
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            float a = state.motions[i].threshold, b = state.motions[i + 1].threshold;
            if (x >= a && x <= b) {
                // With thresholds 0 and 2 and a value of 0.5, f is 0.25, so the motions weigh 0.75
                // and 0.25. Equal thresholds would divide by zero, so the first of the pair takes
                // all.
                float f = b > a ? (x - a) / (b - a) : 0.0f;
                out[i] = 1 - f;
                out[i + 1] = f;
                return;
            }
        }
        return;
    }
    // 2D: by inverse square distance, exact on a motion's own position.
    Vec2 at{Value(state.parameterX), Value(state.parameterY)};
    float total = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 d = state.motions[i].position - at;
        float d2 = glm::dot(d, d);
        // A distance this small would make the inverse huge or infinite, so the motion takes all
        // the weight and the shares already given to earlier ones are cleared.
        if (d2 < 1e-8f) {
            std::fill(out.begin(), out.end(), 0.0f);
            out[i] = 1;
            return;
        }
        out[i] = 1 / d2;
        total += out[i];
    }
    // Motions at distances 1 and 2 start with 1 and 0.25; divided by the total of 1.25 they weigh
    // 0.8 and 0.2.
    for (float& w : out) w /= total;
}

// Gives -1 for a state without motions, and the earliest motion on a tie. Like Length it
// overwrites _scratch, so two threads must not call these on one machine at once, const or not.
int StateMachine::Dominant(const CompiledState& state) const {
    if (state.motions.size() < 2) return state.motions.empty() ? -1 : 0;
    Weights(state, _scratch);
    return static_cast<int>(std::max_element(_scratch.begin(), _scratch.end()) - _scratch.begin());
}

float StateMachine::Length(const CompiledState& state) const {
    if (state.motions.empty()) return 0;
    Weights(state, _scratch);
    float length = 0;
    for (size_t i = 0; i < state.motions.size(); ++i) {
        const CompiledMotion& m = state.motions[i];
        // Only the size of the speed affects how long a cycle lasts, so the sign is dropped. A
        // speed near zero counts as 1 to keep the division finite.
        float speed = std::abs(m.speed) > 1e-6f ? std::abs(m.speed) : 1.0f;
        // The length is a weighted average: clips of 1 and 2 seconds at weights 0.75 and 0.25 give
        // a cycle of 1.25 seconds.
        length += _scratch[i] * m.clip->Duration() / speed;
    }
    return length;
}

void StateMachine::Move(int layer, PlayingState& p, float seconds, std::vector<const AnimationEvent*>* events) {
    const CompiledState& state = StateOf(layer, p);
    float length = Length(state);
    // The old position is kept because events are looked for between it and the new one.
    float before = p.normalized;
    // A state without length has played through as soon as it starts.
    p.normalized = length > 0 ? p.normalized + seconds * Speed(state) / length : std::max(p.normalized, 1.0f);
    if (!events || seconds <= 0) return;
    int dominant = Dominant(state);
    if (dominant < 0) return;
    // Only the heaviest motion's events are heard, so blended clips with matching events do not
    // each report them.
    const AnimationClip& clip = *state.motions[static_cast<size_t>(dominant)].clip;
    float duration = clip.Duration();
    for (const AnimationEvent& e : clip.events) {
        float at = duration > 0 ? e.time / duration : 0.0f;
        // Every cycle passes the event once; a clip that does not loop has one cycle.
        float lastCycle = clip.loop ? std::floor(p.normalized) : 0.0f;
        for (float cycle = clip.loop ? std::floor(before) : 0.0f; cycle <= lastCycle; ++cycle) {
            float t = cycle + at;
            // The start is excluded and the end included, so consecutive steps never report one
            // passing twice. If a looping clip goes from 0.9 to 2.1 with an event at 0.5, the
            // candidates are 0.5, 1.5 and 2.5, and only 1.5 is reported. A clock that ran
            // backwards reports none.
            if (t > before && t <= p.normalized) events->push_back(&e);
        }
    }
}

bool StateMachine::Ready(const CompiledTransition& t, const PlayingState& p) const {
    // Exit time is compared with the total cycles played, so once 0.75 is passed it stays passed
    // in later cycles. A negative value means no waiting.
    if (t.exitTime >= 0 && p.normalized < t.exitTime) return false;
    // All conditions must hold; with none listed, the exit time alone decides.
    for (const CompiledCondition& c : t.conditions) {
        float v = Value(c.parameter);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v != 0;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v == 0;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void StateMachine::Take(int layer, const CompiledTransition& t) {
    // A trigger is used up by the transition it fires.
    for (const CompiledCondition& c : t.conditions)
        if (_controller->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            parameters[static_cast<size_t>(c.parameter)].flag = false;
    LayerRuntime& l = layers[static_cast<size_t>(layer)];
    int target = t.target == ExitState ? _controller->layers[static_cast<size_t>(layer)].defaultState : t.target;
    // Without a fixed duration the number is a share of the current state's cycle: 0.25 of a 2
    // second cycle fades for 0.5 seconds.
    float seconds = t.fixedDuration ? t.duration : t.duration * Length(StateOf(layer, l.current));
    CrossFade(layer, target, seconds, t.offset);
}

// Transitions from any state come before the state's own, and in each list the first one ready
// wins. The any-state list skips the state already playing, which would otherwise restart while
// the conditions hold; a state's own list may lead back to itself.
void StateMachine::TryTransitions(int layer) {
    LayerRuntime& l = layers[static_cast<size_t>(layer)];
    const CompiledLayer& data = _controller->layers[static_cast<size_t>(layer)];
    for (const CompiledTransition& t : data.anyState)
        if (t.target != l.current.state && Ready(t, l.current)) {
            Take(layer, t);
            return;
        }
    for (const CompiledTransition& t : StateOf(layer, l.current).transitions)
        if (Ready(t, l.current)) {
            Take(layer, t);
            return;
        }
}

// Events are appended, not cleared first, and point into the controller's clips, so they are good
// only while those live.
void StateMachine::Advance(float seconds, std::vector<const AnimationEvent*>& events) {
    for (size_t i = 0; i < layers.size(); ++i) {
        int layer = static_cast<int>(i);
        LayerRuntime& l = layers[i];
        // Layers at zero weight keep time and change state but report no events. The first layer
        // is heard regardless of weight.
        bool heard = i == 0 || l.weight > 0;
        Move(layer, l.current, seconds, heard ? &events : nullptr);
        if (l.fading) {
            Move(layer, l.next, seconds, heard ? &events : nullptr);
            l.fadeElapsed += seconds;
            if (l.fadeElapsed >= l.fadeDuration) {
                // The next state carries on with the clock it built up during the fade, so the
                // handover does not jump.
                l.current = l.next;
                l.fading = false;
            }
        }
        // Tested after the fade may have ended, so a layer can leave its new state in the same
        // step.
        if (!l.fading) TryTransitions(layer);
    }
}

void StateMachine::Play(int layer, int state, float normalized) {
    LayerRuntime& l = layers[static_cast<size_t>(layer)];
    // A NaN or infinite start would stay in the clock through every later step, so it becomes 0.
    l.current = PlayingState{state, std::isfinite(normalized) ? normalized : 0.0f};
    l.fading = false;
}

void StateMachine::CrossFade(int layer, int state, float seconds, float normalizedOffset) {
    LayerRuntime& l = layers[static_cast<size_t>(layer)];
    PlayingState next{state, std::isfinite(normalizedOffset) ? normalizedOffset : 0.0f};
    // Written as a negation so that NaN also switches at once, as zero and negative times do.
    if (!(seconds > 0)) {
        l.current = next;
        l.fading = false;
        return;
    }
    // A fade that is cut short leaves from the state it was heading for.
    if (l.fading) l.current = l.next;
    l.next = next;
    l.fading = true;
    l.fadeElapsed = 0;
    l.fadeDuration = seconds;
}

}  // namespace engine::detail
