#pragma once
// The model of a modular character: its clips by key, each key with alternatives, played on the model's animator.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class Animator;
}

class CharacterModularModel : public engine::Component {
public:
    struct AnimationModularClip {
        static void Describe(engine::Fields<AnimationModularClip>& f);
        std::string Key;
        // Kept with the clip; the pick is uniform.
        float Chance = 1;
        // The animator state that plays it.
        std::string Clip;
    };
    struct CharacterModulerAnimation {
        static void Describe(engine::Fields<CharacterModulerAnimation>& f);
        std::string Key;
        std::vector<AnimationModularClip> Clips;
    };

    static void Describe(engine::Fields<CharacterModularModel>& f);

    // A random clip of the first entry with that key; null (logged) when there is none.
    const AnimationModularClip* GetAnimation(const std::string& key);
    // Fades to the clip; onComplete runs when it has played once, unless another clip started meanwhile.
    void Play(const AnimationModularClip& clip, float fadeSeconds, std::function<void()> onComplete);
    bool IsPlaying(const AnimationModularClip& clip) const { return _playing == &clip; }

private:
    engine::Routine WaitForEnd(int play, std::function<void()> onComplete);

    std::vector<CharacterModulerAnimation> _animations;
    engine::Ref<engine::Animator> _animator;
    const AnimationModularClip* _playing = nullptr;
    int _plays = 0;
};
