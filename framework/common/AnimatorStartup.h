#pragma once
// Start-up tweaks of an animator: each acts once at its first frame and then removes itself.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Types.h"
#include "engine/scene/Component.h"

namespace Vexmor {

// Plays a state from a normalised time.
class AnimatorPlayPercent : public engine::Component {
public:
    static void Describe(engine::Fields<AnimatorPlayPercent>& f);
    engine::Ref<engine::Animator> _animator;
    std::string _name;
    float _time = 0;
    void Start() override;
};

// Plays a state from a random normalised time up to _time, so that copies of one object run out of step.
class AnimatorPlayRandomPercent : public engine::Component {
public:
    static void Describe(engine::Fields<AnimatorPlayRandomPercent>& f);
    engine::Ref<engine::Animator> _animator;
    std::string _name;
    float _time = 0;
    void Start() override;
};

class AnimatorPlaySpeed : public engine::Component {
public:
    static void Describe(engine::Fields<AnimatorPlaySpeed>& f);
    engine::Ref<engine::Animator> _animator;
    float _speed = 1;
    void Start() override;
};

}  // namespace Vexmor
