/*
 * One long-lived routine does the playing, and the other methods steer it through shared fields.
 * Play stores the container and callback and raises two flags: _isPlaying says that something
 * should play, _playAnimation that a request is waiting to be taken up. PlayRoutine lowers the
 * second when it begins a container and tests both after its waits, so a new play or a stop cuts
 * the old one short within a frame. Play does nothing until the layer is enabled, which Initialize
 * or Enable does. AnimationController finds layers by name and switches them together.
 */
#include "game/characters/animation/AnimationLayer.h"

#include <algorithm>
#include <cctype>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace {
// The length assumed when the animator reports none, so that such a play still reaches its
// callback and its end.
constexpr float UnknownClipSeconds = 0.5f;

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void AnimationLayer::AnimationClip::Describe(engine::Fields<AnimationClip>& f) {
    f.Add("Name", &AnimationClip::Name).Add("Chance", &AnimationClip::Chance).Add("Time", &AnimationClip::Time);
}

void AnimationLayer::AnimationContainer::Describe(engine::Fields<AnimationContainer>& f) {
    using C = AnimationContainer;
    f.Add("Key", &C::Key)
        .Add("Clips", &C::Clips)
        .Add("Loop", &C::Loop)
        .Add("EventTime", &C::EventTime)
        .Add("State", &C::State)
        .Add("Category", &C::Category)
        .Add("Speed", &C::Speed)
        .Add("TransitionTime", &C::TransitionTime)
        .Add("Number", &C::Number);
}

void AnimationLayer::AnimationState::Describe(engine::Fields<AnimationState>& f) {
    f.Add("Id", &AnimationState::Id).Add("Animations", &AnimationState::Animations);
}

void AnimationLayer::Describe(engine::Fields<AnimationLayer>& f) {
    f.Add("_name", &AnimationLayer::_name)
        .Add("_autoInitialize", &AnimationLayer::_autoInitialize)
        .Add("_layer", &AnimationLayer::_layer)
        .Add("_animator", &AnimationLayer::_animator)
        .Add("_autoPlayIdle", &AnimationLayer::_autoPlayIdle)
        .Add("_animations", &AnimationLayer::_animations);
}

engine::Animator* AnimationLayer::Animator() const { return _animator.Get(); }

void AnimationLayer::Start() {
    if (engine::Animator* a = _animator.Get()) a->SetLogWarnings(false);
    if (_autoInitialize) Initialize();
}

// Takes effect once; later calls return at the first line.
void AnimationLayer::Initialize() {
    if (_initialized) return;
    _initialized = true;
    _isPlaying = _playAnimation = false;
    _current = nullptr;
    if (engine::Animator* a = _animator.Get()) a->SetLogWarnings(false);
    if (_animations.empty()) _animations.emplace_back();
    _currentGroup = 0;
    PlayIdle(true);
    if (!_isEnable) _isEnable = true;
}

// A negative index, as before Initialize, falls back to the first group here, whereas HasClip
// treats it as having no group.
AnimationLayer::AnimationState* AnimationLayer::CurrentGroup() {
    if (_animations.empty()) return nullptr;
    return &_animations[static_cast<size_t>(std::max(0, _currentGroup))];
}

const AnimationLayer::AnimationState* AnimationLayer::CurrentGroup() const {
    if (_animations.empty()) return nullptr;
    return &_animations[static_cast<size_t>(std::max(0, _currentGroup))];
}

// The result points into _animations and is invalid once SetAnimations replaces them. A miss logs
// the whole group, so HasClip is the quiet way to ask.
AnimationLayer::AnimationContainer* AnimationLayer::GetClip(const std::string& key) {
    AnimationState* group = CurrentGroup();
    if (!group) return nullptr;
    for (AnimationContainer& c : group->Animations)
        if (c.Key == key && c.State == _state) return &c;
    engine::Log::Debug("{}:{}:{}", key, _state, group->Id);
    for (const AnimationContainer& c : group->Animations)
        engine::Log::Debug("{}:{}\n{}\n{}", c.Key, c.State, c.Key == key, c.State == _state);
    return nullptr;
}

bool AnimationLayer::HasClip(const std::string& key) const {
    const AnimationState* group = _currentGroup >= 0 ? CurrentGroup() : nullptr;
    if (!group) return false;
    return std::any_of(group->Animations.begin(), group->Animations.end(),
                       [&](const AnimationContainer& c) { return c.Key == key && c.State == _state; });
}

// The callback gets true at the event time, or false if StopAnimation cuts the play off before
// that. An unknown key is logged and leaves the current play running.
void AnimationLayer::Play(const std::string& key, EndCallback onEnd) {
    if (!_isEnable) return;
    AnimationContainer* c = GetClip(key);
    if (!c) {
        engine::Object* grand = GetObject().Parent() ? GetObject().Parent()->Parent() : nullptr;
        engine::Log::Error("Animation not exist {}:{}:{}:{}", grand ? grand->Name() : std::string("none"),
                           GetObject().Name(), key, _state);
        return;
    }
    // The old play is stopped before the new callback is stored, because StopAnimation calls and
    // clears whatever _playEndEvent holds.
    StopAnimation();
    StartRoutineOnce();
    _current = c;
    _playEndEvent = std::move(onEnd);
    _isPlaying = true;
    _playAnimation = true;
}

void AnimationLayer::StartRoutineOnce() {
    if (!IsRunning(_routine)) _routine = StartRoutine(PlayRoutine());
}

// A true argument overrides _autoPlayIdle. Testing HasClip first spares a layer without an idle
// the error that Play would log.
void AnimationLayer::PlayIdle(bool first) {
    if ((first || _autoPlayIdle) && HasClip("Idle")) Play("Idle", nullptr);
}

void AnimationLayer::StopAnimation() {
    if (!_current) return;
    // Once the event has fired, its callback has been used up and there is nobody left to tell.
    if (!_current->EventFired) {
        EndCallback cb = std::move(_playEndEvent);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
        _playEndEvent = nullptr;
        if (cb) cb(false);
    }
    _isPlaying = false;
    _current = nullptr;
}

// Switching off drops the play without calling its callback. Switching on starts nothing by
// itself; the next Play brings the routine back.
void AnimationLayer::Enable(bool on) {
    if (on == _isEnable) return;
    _isEnable = on;
    if (on) return;
    _current = nullptr;
    _isPlaying = _playAnimation = false;
    StopRoutine(_routine);
    _routine = {};
}

// The number takes part in the key lookup, so the same key can now mean another container. If the
// new state has no idle, the current play goes on.
void AnimationLayer::SetState(int s) {
    if (s == _state) return;
    _state = s;
    PlayIdle(true);
}

// Picks the first group with this id; an unknown id, or that of the current group, changes
// nothing.
void AnimationLayer::SetState(const std::string& id) {
    for (size_t i = 0; i < _animations.size(); ++i) {
        if (_animations[i].Id != id) continue;
        if (static_cast<int>(i) == _currentGroup) return;
        StopAnimation();
        _currentGroup = static_cast<int>(i);
        PlayIdle(true);
        return;
    }
}

// Touches just the first match in the current group, whatever its state number, and rearms its
// event; SetEventTimeForKey covers all groups and leaves EventFired alone.
void AnimationLayer::SetEventTimeFor(const std::string& key, float t) {
    if (AnimationState* group = CurrentGroup())
        for (AnimationContainer& c : group->Animations)
            if (c.Key == key) {
                c.EventFired = false;
                c.EventTime = t;
                return;
            }
}

void AnimationLayer::SetEventTimeForKey(const std::string& key, float t) {
    for (AnimationState& g : _animations)
        for (AnimationContainer& c : g.Animations)
            if (c.Key == key) c.EventTime = t;
}

void AnimationLayer::SetSpeedToKey(const std::string& key, float s) {
    for (AnimationState& g : _animations)
        for (AnimationContainer& c : g.Animations)
            if (c.Key == key) c.Speed = s;
}

void AnimationLayer::SetLayerWeight(int layerIndex, float w) {
    if (engine::Animator* a = _animator.Get()) a->SetLayerWeight(layerIndex, w);
}

int AnimationLayer::GetAnimationNumberByKey(const std::string& key) const {
    for (const AnimationState& g : _animations)
        for (const AnimationContainer& c : g.Animations)
            if (c.Key == key) return c.Number;
    return -1;
}

// With nothing playing the answer is true. Case is ignored, so "run" is found in "FastRun".
bool AnimationLayer::IsAnimationContains(const std::string& part) const {
    return !_current || Lower(_current->Key).find(Lower(part)) != std::string::npos;
}

// Unlike StopAnimation, this does not call the callback. A routine left running idles until the
// next Play.
void AnimationLayer::Clear(bool stopRoutine) {
    _current = nullptr;
    _isPlaying = _playAnimation = false;
    if (stopRoutine) StopAll();
}

void AnimationLayer::StopAll() {
    StopRoutine(_routine);
    _routine = {};
}

void AnimationLayer::SetAnimations(std::vector<AnimationState> groups) {
    // _current points into the vector replaced below, so it is dropped first.
    _current = nullptr;
    _isPlaying = _playAnimation = false;
    _animations = std::move(groups);
    _currentGroup = _animations.empty() ? -1 : 0;
}

// A play under way keeps the animator it began with; the new one is used from the next start or
// loop.
void AnimationLayer::SetAnimator(engine::Animator* animator) { _animator = engine::Ref<engine::Animator>(animator); }

// Containers that share a key within a group share a number, that of the last of them: keys A, B,
// A give A 2 and B 1. The counter runs on across groups, so the same key in another group gets a
// different number.
void AnimationLayer::SetAnimationNumbers() {
    int counter = 0;
    for (AnimationState& g : _animations) {
        for (size_t i = 0; i < g.Animations.size(); ++i) {
            const std::string key = g.Animations[i].Key;
            for (AnimationContainer& c : g.Animations)
                if (c.Key == key) c.Number = counter;
            ++counter;
        }
    }
}

engine::Routine AnimationLayer::PlayRoutine() {
    // Stands in for a container without clips. Having no name it fades to nothing, but the timing
    // and the callback still run.
    AnimationClip fallback;
    for (;;) {
        if (!_isPlaying || !_current) {
            co_await engine::WaitFrame();
            continue;
        }
        AnimationContainer* container = _current;
        container->EventFired = false;
        _playAnimation = false;
        AnimationClip* clip = &fallback;
        if (container->Clips.size() == 1) clip = &container->Clips[0];
        if (container->Clips.size() > 1)
            clip = &container->Clips[static_cast<size_t>(
                GetWorld().Random().Range(0, static_cast<int>(container->Clips.size())))];
        engine::Animator* animator = _animator.Get();
        if (animator && animator->IsActiveAndEnabled() && !clip->Name.empty())
            animator->CrossFadeInFixedTime(clip->Name, container->TransitionTime, _layer);
        co_await engine::WaitFrame();
        // This test must come before container or clip is used again, as SetAnimations may have
        // freed them during the wait. The later waits follow the same rule.
        if (_playAnimation || !_isPlaying) continue;

        // The measured length is stored in the clip, so later plays skip this. The clip being
        // faded to is asked first, then the current one in case no fade is in progress.
        if (clip->Time == 0 && animator) {
            clip->Time = animator->NextClipLength(_layer);
            if (clip->Time == 0) clip->Time = animator->CurrentClipLength(_layer);
        }
        if (clip->Time == 0) clip->Time = UnknownClipSeconds;
        if (container->EventTime == 0) container->EventTime = clip->Time;
        // EventTime may have been learned from a longer clip of the same container: 1.2 against a
        // clip of 0.8 seconds fires at 0.8.
        const float eventDelay = std::clamp(container->EventTime, 0.0f, clip->Time);

        bool restart = false;
        // A delay of 0.25 at 0.1 seconds a frame takes three waits; a delay of 0 takes none.
        for (float left = eventDelay; left > 0 && !restart;) {
            left -= GetWorld().Time().DeltaTime();
            co_await engine::WaitFrame();
            restart = _playAnimation || !_isPlaying;
        }
        if (restart) continue;

        // The callback is taken out before it runs, so that a play started from inside it neither calls it a
        // second time nor loses its own callback.
        EndCallback cb = std::move(_playEndEvent);
        _playEndEvent = nullptr;
        bool fired = true;
        if (cb) {
            // An exception leaving the callback would end the routine, so it is logged and the
            // play carries on with EventFired unset.
            try {
                cb(true);
            } catch (const std::exception& e) {
                engine::Log::Error("{}: an animation end callback failed: {}", GetObject().Path(), e.what());
                fired = false;
            }
        }
        // The callback may itself have started or stopped a play, in which case this container is
        // no longer the current one to mark.
        if (_playAnimation || !_isPlaying) continue;
        if (fired) container->EventFired = true;

        for (float left = std::max(0.0f, clip->Time - eventDelay); left > 0 && !restart;) {
            left -= GetWorld().Time().DeltaTime();
            co_await engine::WaitFrame();
            restart = _playAnimation || !_isPlaying;
        }
        if (restart) continue;
        // A looping container stays current, so the next pass draws a clip and fades again. Its
        // callback was already taken out, so it is not called on later passes.
        if (!container->Loop) {
            _isPlaying = false;
            _current = nullptr;
        }
        co_await engine::WaitFrame();
    }
}

void AnimationController::Describe(engine::Fields<AnimationController>& f) {
    f.Add("Layers", &AnimationController::Layers);
}

// Released layers are skipped, and the first one with the name wins.
AnimationLayer* AnimationController::GetByName(const std::string& name) const {
    for (const auto& l : Layers)
        if (AnimationLayer* layer = l.Get(); layer && layer->Name() == name) return layer;
    return nullptr;
}

void AnimationController::Enable(bool on) {
    for (size_t i = 0; i < Layers.size(); ++i)
        if (AnimationLayer* layer = Layers[i].Get()) layer->Enable(on);
}
