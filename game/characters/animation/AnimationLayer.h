#pragma once
// Plays animations by key on one layer of an animator: the key is looked up among the containers of the current
// group and state number, one of its clips is cross-faded to, the caller is called back once at the container's
// event time, and the play loops or ends. A controller holds a character's layers by name.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

class AnimationLayer : public engine::Component {
public:
    using EndCallback = std::function<void(bool)>;

    struct AnimationClip {
        static void Describe(engine::Fields<AnimationClip>& f);
        std::string Name;
        float Chance = 1;
        // Seconds; 0 is learned on the first play.
        float Time = 0;
    };
    struct AnimationContainer {
        static void Describe(engine::Fields<AnimationContainer>& f);
        std::string Key;
        std::vector<AnimationClip> Clips;
        bool Loop = false;
        // Seconds after the start at which the callback fires; 0 is the clip's end.
        float EventTime = 0;
        int State = 0;
        int Category = 0;
        float Speed = 1;
        float TransitionTime = 0.1f;
        int Number = 0;
        bool EventFired = false;
    };
    struct AnimationState {
        static void Describe(engine::Fields<AnimationState>& f);
        std::string Id;
        std::vector<AnimationContainer> Animations;
    };

    static void Describe(engine::Fields<AnimationLayer>& f);

    void Start() override;
    void OnDisable() override { Enable(false); }

    void Initialize();
    void Play(const std::string& key, EndCallback onEnd);
    void PlayIdle(bool first);
    void StopAnimation();
    void Enable(bool on);
    void SetState(int s);
    void SetState(const std::string& id);
    void SetEventTimeFor(const std::string& key, float t);
    void SetEventTimeForKey(const std::string& key, float t);
    void SetSpeedToKey(const std::string& key, float s);
    void SetLayerWeight(int layerIndex, float w);
    void Clear(bool stopRoutine);
    void StopAll();
    void SetAnimations(std::vector<AnimationState> groups);
    void SetAnimator(engine::Animator* animator);
    void SetAnimationNumbers();

    AnimationContainer* GetClip(const std::string& key);
    bool HasClip(const std::string& key) const;
    int GetAnimationNumberByKey(const std::string& key) const;
    bool IsCurrentAnimationNumber(int n) const { return _current && _current->Number == n; }
    bool IsCurrentAnimation(const std::string& key) const { return _current && _current->Key == key; }
    bool IsAnimationCategory(int c) const { return _current && _current->Category == c; }
    bool IsIdle() const { return !_current || _current->Key == "Idle"; }
    bool IsAnimationContains(const std::string& part) const;
    std::string GetCurrentStateKey() const { return _current ? _current->Key : std::string(); }
    bool IsEventFired() const { return _current && _current->EventFired; }

    const std::string& Name() const { return _name; }
    engine::Animator* Animator() const;
    int State() const { return _state; }
    // The animator layer it plays on.
    int LayerIndex() const { return _layer; }
    bool IsEnable() const { return _isEnable; }
    bool IsPlaying() const { return _isPlaying; }

private:
    engine::Routine PlayRoutine();
    AnimationState* CurrentGroup();
    const AnimationState* CurrentGroup() const;
    void StartRoutineOnce();

    std::string _name;
    bool _autoInitialize = true;
    int _layer = 0;
    engine::Ref<engine::Animator> _animator;
    bool _autoPlayIdle = true;
    bool _initialized = false;
    engine::RoutineHandle _routine;
    // Points into _animations, which no play changes in shape.
    AnimationContainer* _current = nullptr;
    int _currentGroup = -1;
    std::vector<AnimationState> _animations;
    int _state = 0;
    EndCallback _playEndEvent;
    bool _isEnable = false;
    bool _isPlaying = false;
    bool _playAnimation = false;
};

class AnimationController : public engine::Component {
public:
    static void Describe(engine::Fields<AnimationController>& f);
    AnimationLayer* GetByName(const std::string& name) const;
    void Enable(bool on);
    std::vector<engine::Ref<AnimationLayer>> Layers;
};
