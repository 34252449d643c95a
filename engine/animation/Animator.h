#pragma once
// Animator: plays a controller's states on the bones below its object. Layers stack by weight and mask,
// states cross-fade, parameters drive transitions and blends, and clip events reach the object as named
// messages. The animation system advances every enabled animator once a frame, on the game or real clock.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/HumanBone.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

namespace detail {
struct CompiledController;
class StateMachine;
class Pose;
}  // namespace detail

struct AnimatorStateInfo {
    std::string_view name;
    // Seconds of one cycle at speed 1.
    float length = 0;
    // Cycles played: 1.5 is half way through the second.
    float normalizedTime = 0;
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator final : public Component {
public:
    Animator();
    ~Animator() override;
    static void Describe(Fields<Animator>& f);

    // Loads a controller by resource path and starts its default states; false (logged) when it cannot be used.
    bool SetController(std::string path);
    bool HasController() const { return _compiled != nullptr; }

    // Unknown states and layers are ignored, with a warning unless warnings are off.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    // A fade over a fraction of the current state's length, or over seconds.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = 0, float normalizedOffset = 0);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = 0, float normalizedOffset = 0);
    bool HasState(int layer, std::string_view state) const;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Stays set until a transition uses it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    int LayerCount() const;
    // -1 when there is none of that name.
    int GetLayerIndex(std::string_view name) const;
    // Layer 0 always counts fully.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    // The state being faded to; empty when none.
    AnimatorStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Seconds of the clip that weighs most in the current (or next) state; 0 when none.
    float CurrentClipLength(int layer) const;
    float NextClipLength(int layer) const;
    // Seconds of the controller's clip of that name (the last part of its path), wherever it plays; 0 when none.
    float ClipLength(std::string_view clip) const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    // On the real clock an animator ignores the time scale and plays during pause.
    bool RealTime() const { return _realTime; }
    void SetRealTime(bool real) { _realTime = real; }
    void SetLogWarnings(bool on) { _logWarnings = on; }

    // Finds the bones again and returns to the default pose, the default states and the parameters' starting values.
    void Rebind();
    // The object that plays a humanoid bone; null when the skeleton has none.
    Object* GetBoneTransform(HumanBone bone) const;

    // Advances by seconds of its clock and poses the bones; the animation system calls it once a frame.
    void Tick(float seconds);

    // Raised for each clip event passed, before the object gets the event's named message.
    Event<Animator&, const AnimationEvent&> OnAnimationEvent;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Ready(int layer, const char* call) const;
    int StateIndex(int layer, std::string_view state, const char* call) const;
    int Parameter(std::string_view name, int type, const char* call) const;
    AnimatorStateInfo InfoOf(int layer, bool next) const;
    void Warn(const std::string& message) const;
    void Bind();
    void Fire();

    std::string _controller;
    float _speed = 1;
    bool _realTime = false;
    bool _logWarnings = true;

    std::shared_ptr<const detail::CompiledController> _compiled;
    std::unique_ptr<detail::StateMachine> _machine;
    std::unique_ptr<detail::Pose> _pose;
    std::array<Handle, HumanBoneCount> _humanBones{};
    std::vector<const AnimationEvent*> _events;
};

}  // namespace engine
