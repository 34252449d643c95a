/*
 * Picks clips by key and plays them on the animator, reporting when one has run its length.
 * GetAnimation hands out a pointer into _animations, and Play keeps that address in _playing, so
 * the lists must not change once clips are in use. _plays numbers the starts and lets WaitForEnd
 * tell whether its own is still the latest.
 */
#include "game/characters/modular/CharacterModularModel.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/characters/modular/CharacterModular.h"

namespace {
// When the animator cannot tell a clip's length.
constexpr float UnknownClipSeconds = 0.5f;
}  // namespace

void CharacterModularModel::AnimationModularClip::Describe(engine::Fields<AnimationModularClip>& f) {
    f.Add("Key", &AnimationModularClip::Key)
        .Add("Chance", &AnimationModularClip::Chance)
        .Add("Clip", &AnimationModularClip::Clip);
}

void CharacterModularModel::CharacterModulerAnimation::Describe(engine::Fields<CharacterModulerAnimation>& f) {
    f.Add("Key", &CharacterModulerAnimation::Key).Add("Clips", &CharacterModulerAnimation::Clips);
}

void CharacterModularModel::Describe(engine::Fields<CharacterModularModel>& f) {
    f.Add("_animations", &CharacterModularModel::_animations).Add("_animator", &CharacterModularModel::_animator);
}

const CharacterModularModel::AnimationModularClip* CharacterModularModel::GetAnimation(const std::string& key) {
    for (const CharacterModulerAnimation& a : _animations) {
        if (a.Key != key) continue;
        // An entry without clips has nothing to play.
        if (a.Clips.empty()) return nullptr;
        // The only clip is taken without a draw, as the animation layers take theirs.
        if (a.Clips.size() == 1) return &a.Clips[0];
        // Three clips give an index of 0, 1 or 2, each from the modular characters' own stream.
        return &a.Clips[static_cast<size_t>(
            GetWorld().Random(CharacterModular::RandomStream).Range(0, static_cast<int>(a.Clips.size())))];
    }
    engine::Log::Error("Animation not found: {}", key);
    return nullptr;
}

void CharacterModularModel::Play(const AnimationModularClip& clip, float fadeSeconds,
                                 std::function<void()> onComplete) {
    _playing = &clip;
    const int play = ++_plays;
    if (engine::Animator* a = _animator.Get()) a->CrossFadeInFixedTime(clip.Clip, fadeSeconds);
    if (onComplete) StartRoutine(WaitForEnd(play, std::move(onComplete)));
}

// Both arguments are taken by value, since the routine outlives the call that started it. If play
// 4 is waiting when play 5 starts, _plays is 5 and the callback of 4 is dropped.
engine::Routine CharacterModularModel::WaitForEnd(int play, std::function<void()> onComplete) {
    co_await engine::WaitFrame();
    float seconds = 0;
    if (engine::Animator* a = _animator.Get()) {
        // During a fade the new clip is still the next one; a length of 0 here means it must be
        // looked for as the current one.
        seconds = a->NextClipLength(0);
        if (seconds == 0) seconds = a->CurrentClipLength(0);
    }
    co_await engine::WaitSeconds(seconds > 0 ? seconds : UnknownClipSeconds);
    if (play == _plays) onComplete();
}
