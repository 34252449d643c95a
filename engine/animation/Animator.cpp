/*
 * Plays a controller on an object and its bones. SetController takes the shared compiled
 * controller from AnimationSystem, binds the bones and resets the state machine, which holds this
 * animator's own parameters and layers. Scripts then change parameters or ask for states, and each
 * Tick advances the machine, evaluates the pose from it and fires the events met on the way.
 * Ready, StateIndex and Parameter check what a script names and warn about a mistake, after which
 * the call does nothing or returns a neutral value.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/detail/Pose.h"
#include "engine/animation/detail/StateMachine.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr int AnyNumber = -1;
}

// Both parts exist from the start, so _compiled alone tells whether there is something to play.
Animator::Animator() : _machine(std::make_unique<detail::StateMachine>()), _pose(std::make_unique<detail::Pose>()) {}

Animator::~Animator() = default;

void Animator::Describe(Fields<Animator>& f) {
    f.Add("_controller", &Animator::_controller);
    f.Add("_speed", &Animator::_speed);
    f.Add("_realTime", &Animator::_realTime);
    f.Add("_logWarnings", &Animator::_logWarnings);
    f.Action("Rebind", &Animator::Rebind);
}

void Animator::Awake() {
    // A controller set before Awake is already compiled, and loading it again would reset what it
    // plays.
    if (!_controller.empty() && !_compiled) SetController(_controller);
}

void Animator::OnEnable() { AnimationSystem::Of(GetWorld()).Add(*this); }

void Animator::OnDisable() {
    // Uses GetSystem and not Of, which would add a system to the world just to leave it.
    if (auto* s = GetWorld().GetSystem<AnimationSystem>()) s->Remove(*this);
}

// May run after OnDisable has already done the work: removing a handle that is not listed does
// nothing.
void Animator::OnDestroy() { OnDisable(); }

bool Animator::SetController(std::string path) {
    _controller = std::move(path);
    _compiled = AnimationSystem::Of(GetWorld()).LoadController(_controller);
    // The previous controller is gone by now, so after a failed load Tick does nothing until a
    // later call succeeds.
    if (!_compiled) return false;
    Bind();
    _machine->Reset(*_compiled);
    return true;
}

void Animator::Bind() {
    _pose->Bind(*_compiled, GetObject());
    for (size_t b = 0; b < _humanBones.size(); ++b) {
        // The index b serves both arrays, so humanBoneNames must follow the order of HumanBone,
        // which GetBoneTransform uses as its index.
        const std::string& name = _compiled->humanBoneNames[b];
        Object* bone = detail::FindBone(GetObject(), name);
        // A bone that is not found leaves an empty handle, and GetBoneTransform then returns null.
        _humanBones[b] = bone ? bone->GetHandle() : Handle{};
    }
}

void Animator::Rebind() {
    if (!_compiled) return;
    // Comes before Bind, while the pose is still bound to the bones it has moved.
    _pose->RestoreDefaults();
    Bind();
    _machine->Reset(*_compiled);
    _events.clear();
}

Object* Animator::GetBoneTransform(HumanBone bone) const {
    // A negative value turns into a huge index here, so the one comparison below covers both ends
    // of the range.
    auto i = static_cast<size_t>(bone);
    return i < _humanBones.size() ? static_cast<Object*>(Tracked::Resolve(_humanBones[i])) : nullptr;
}

void Animator::SetSpeed(float speed) {
    // NaN or infinity would spread into the playing time through Tick. Zero and negative speeds
    // are accepted.
    if (!std::isfinite(speed)) {
        Warn(fmt::format("speed {} refused", speed));
        return;
    }
    _speed = speed;
}

void Animator::Warn(const std::string& message) const {
    if (_logWarnings) Log::Warning("Animator on '{}': {}", GetObject().Path(), message);
}

// Callers index the layers without a further check once this returns true. The call argument is
// the public method's name, used only in the warning.
bool Animator::Ready(int layer, const char* call) const {
    if (!_compiled) {
        Warn(fmt::format("{} without a controller", call));
        return false;
    }
    if (layer < 0 || layer >= static_cast<int>(_compiled->layers.size())) {
        Warn(fmt::format("{}: there is no layer {}", call, layer));
        return false;
    }
    return true;
}

// Gives -1 after a warning, whether the controller, the layer or the state is missing, so callers
// test only the sign.
int Animator::StateIndex(int layer, std::string_view state, const char* call) const {
    if (!Ready(layer, call)) return -1;
    int s = _compiled->State(layer, state);
    if (s < 0) Warn(fmt::format("{}: there is no state '{}' on layer {}", call, state, layer));
    return s;
}

bool Animator::HasState(int layer, std::string_view state) const {
    // Asking is no mistake, so unlike StateIndex this does not warn about a missing controller or
    // state.
    return _compiled && _compiled->State(layer, state) >= 0;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int s = StateIndex(layer, state, "Play");
    if (s >= 0) _machine->Play(layer, s, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedOffset) {
    int s = StateIndex(layer, state, "CrossFade");
    if (s < 0) return;
    const auto& l = _machine->layers[static_cast<size_t>(layer)];
    // The duration is a share of the state playing now, not of the target: 0.25 during a state of
    // 2 seconds fades for 0.5 seconds. CrossFadeInFixedTime takes the seconds directly.
    float seconds = normalizedDuration * _machine->Length(_machine->StateOf(layer, l.current));
    _machine->CrossFade(layer, s, seconds, normalizedOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float normalizedOffset) {
    int s = StateIndex(layer, state, "CrossFadeInFixedTime");
    if (s >= 0) _machine->CrossFade(layer, s, seconds, normalizedOffset);
}

// The index returned fits both the compiled parameters, which hold the type, and the machine's
// parameters, which hold the value. It is -1 after a warning.
int Animator::Parameter(std::string_view name, int type, const char* call) const {
    if (!_compiled) {
        Warn(fmt::format("{} without a controller", call));
        return -1;
    }
    int p = _compiled->Parameter(name);
    if (p < 0) {
        Warn(fmt::format("{}: there is no parameter '{}'", call, name));
        return -1;
    }
    // Values are not converted between types, since each kind is kept in its own field: SetFloat
    // on an Int parameter is refused and does not write a number that GetInteger would not see.
    if (type != AnyNumber && static_cast<int>(_compiled->parameters[static_cast<size_t>(p)].type) != type) {
        Warn(fmt::format("{}: the parameter '{}' is of another type", call, name));
        return -1;
    }
    return p;
}

void Animator::SetFloat(std::string_view name, float value) {
    int p = Parameter(name, static_cast<int>(AnimatorParameterType::Float), "SetFloat");
    if (p < 0) return;
    if (!std::isfinite(value)) {
        Warn(fmt::format("SetFloat: {} refused for '{}'", value, name));
        return;
    }
    _machine->parameters[static_cast<size_t>(p)].number = value;
}

float Animator::GetFloat(std::string_view name) const {
    int p = Parameter(name, static_cast<int>(AnimatorParameterType::Float), "GetFloat");
    // A result of 0 can also mean a wrong name or type; only the warning tells them apart.
    return p < 0 ? 0.0f : _machine->parameters[static_cast<size_t>(p)].number;
}

void Animator::SetInteger(std::string_view name, int value) {
    int p = Parameter(name, static_cast<int>(AnimatorParameterType::Int), "SetInteger");
    if (p >= 0) _machine->parameters[static_cast<size_t>(p)].integer = value;
}

int Animator::GetInteger(std::string_view name) const {
    int p = Parameter(name, static_cast<int>(AnimatorParameterType::Int), "GetInteger");
    return p < 0 ? 0 : _machine->parameters[static_cast<size_t>(p)].integer;
}

void Animator::SetBool(std::string_view name, bool value) {
    int p = Parameter(name, static_cast<int>(AnimatorParameterType::Bool), "SetBool");
    if (p >= 0) _machine->parameters[static_cast<size_t>(p)].flag = value;
}

bool Animator::GetBool(std::string_view name) const {
    int p = Parameter(name, static_cast<int>(AnimatorParameterType::Bool), "GetBool");
    return p >= 0 && _machine->parameters[static_cast<size_t>(p)].flag;
}

void Animator::SetTrigger(std::string_view name) {
    int p = Parameter(name, static_cast<int>(AnimatorParameterType::Trigger), "SetTrigger");
    // Triggers share the flag field with bools and differ only in their declared type, so SetBool
    // on a trigger is refused.
    if (p >= 0) _machine->parameters[static_cast<size_t>(p)].flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int p = Parameter(name, static_cast<int>(AnimatorParameterType::Trigger), "ResetTrigger");
    if (p >= 0) _machine->parameters[static_cast<size_t>(p)].flag = false;
}

int Animator::LayerCount() const { return _compiled ? static_cast<int>(_compiled->layers.size()) : 0; }

int Animator::GetLayerIndex(std::string_view name) const {
    if (!_compiled) return -1;
    // When two layers share a name, the first one is found.
    for (size_t l = 0; l < _compiled->layers.size(); ++l)
        if (_compiled->layers[l].name == name) return static_cast<int>(l);
    return -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!Ready(layer, "SetLayerWeight")) return;
    // Only NaN is refused, as clamping handles the rest: 1.5 and infinity both become 1.
    if (std::isnan(weight)) {
        Warn("SetLayerWeight: a weight that is not a number refused");
        return;
    }
    // Layer 0 keeps its weight, and a call for it is ignored without a warning.
    if (layer > 0) _machine->layers[static_cast<size_t>(layer)].weight = math::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
    if (!Ready(layer, "GetLayerWeight")) return 0;
    return _machine->layers[static_cast<size_t>(layer)].weight;
}

// Expects a layer that Ready has accepted. Asking for the next state outside a fade gives a
// default info.
AnimatorStateInfo Animator::InfoOf(int layer, bool next) const {
    const auto& l = _machine->layers[static_cast<size_t>(layer)];
    if (next && !l.fading) return {};
    const detail::PlayingState& p = next ? l.next : l.current;
    const detail::CompiledState& state = _machine->StateOf(layer, p);
    int dominant = _machine->Dominant(state);
    AnimatorStateInfo info;
    info.name = state.name;
    info.length = _machine->Length(state);
    info.normalizedTime = p.normalized;
    info.speed = _machine->Speed(state);
    // A state that blends several clips reports the loop flag of its dominant one. A negative
    // index means there is none, and loop is then false.
    info.loop = dominant >= 0 && state.motions[static_cast<size_t>(dominant)].clip->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    return Ready(layer, "GetCurrentStateInfo") ? InfoOf(layer, false) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    return Ready(layer, "GetNextStateInfo") ? InfoOf(layer, true) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return Ready(layer, "IsInTransition") && _machine->layers[static_cast<size_t>(layer)].fading;
}

namespace {
// Gives the dominant clip's own duration, whereas InfoOf reports the length the machine works out
// for the whole state.
float DominantClipLength(const detail::StateMachine& machine, int layer, const detail::PlayingState& p) {
    const detail::CompiledState& state = machine.StateOf(layer, p);
    int dominant = machine.Dominant(state);
    return dominant < 0 ? 0.0f : state.motions[static_cast<size_t>(dominant)].clip->Duration();
}
}  // namespace

float Animator::CurrentClipLength(int layer) const {
    if (!Ready(layer, "CurrentClipLength")) return 0;
    return DominantClipLength(*_machine, layer, _machine->layers[static_cast<size_t>(layer)].current);
}

float Animator::NextClipLength(int layer) const {
    if (!Ready(layer, "NextClipLength")) return 0;
    const auto& l = _machine->layers[static_cast<size_t>(layer)];
    // The next state means something only during a fade, so outside one the length is 0.
    return l.fading ? DominantClipLength(*_machine, layer, l.next) : 0.0f;
}

// Searches all layers and states by motion name and takes the first match. An unknown name gives 0
// without a warning.
float Animator::ClipLength(std::string_view clip) const {
    if (!_compiled) return 0;
    for (const detail::CompiledLayer& layer : _compiled->layers)
        for (const detail::CompiledState& state : layer.states)
            for (const detail::CompiledMotion& motion : state.motions)
                if (motion.name == clip) return motion.clip->Duration();
    return 0;
}

void Animator::Tick(float seconds) {
    if (!_compiled || !std::isfinite(seconds)) return;
    // Fire hands the list back with the last tick's events still in it, so it must be emptied
    // before Advance collects new ones.
    _events.clear();
    // Speed scales the step: 0.02 seconds at speed 2 advance the machine by 0.04.
    _machine->Advance(seconds * _speed, _events);
    // The pose comes before the events, so handlers find the bones where this tick puts them.
    _pose->Evaluate(*_machine);
    if (!_events.empty()) Fire();
}

void Animator::Fire() {
    // Handlers may destroy this animator or change what plays: work from a copy and stop when it is gone.
    std::vector<const AnimationEvent*> events;
    // Swapping copies no events and leaves the member empty, so a handler that calls Rebind, which
    // clears it, does not disturb the loop.
    events.swap(_events);
    // Both are watched, because the component can be destroyed while its object lives on.
    Ref<Animator> self(*this);
    Ref<Object> object(GetObject());
    for (const AnimationEvent* e : events) {
        if (!self || !object) return;
        OnAnimationEvent(*this, *e);
        // Only the object is needed from here on. If the handler destroyed just the animator, this
        // event's message still goes out and the loop stops at the next event.
        if (!object) return;
        if (e->argument.empty()) {
            // An empty argument sends the message with no argument at all, not with an empty
            // string.
            object->SendMessage(e->name);
        } else {
            Json argument = e->argument;
            object->SendMessage(e->name, &argument);
        }
    }
    // Gives the storage back, so later ticks need not allocate it again. Once the animator is gone
    // there is no member left to swap with.
    if (self) _events.swap(events);
}

}  // namespace engine
