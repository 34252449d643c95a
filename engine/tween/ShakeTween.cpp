/*
 * Moves a vector about the value read in Begin and brings it back there. The punch computes a
 * decaying sine on each Apply, while the shake draws its offsets once in Begin and Apply
 * interpolates along them. Both start with a linear ease, which spaces swings and jumps evenly in
 * time.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

PunchTween::PunchTween(TweenSystem& system, Handle target, Getter get, Setter set, Vec3 punch, float duration,
                       int vibrato, float elasticity)
    : Tween(system, target, duration),
      _get(std::move(get)),
      _set(std::move(set)),
      _punch(punch),
      _vibrato(std::max(1, vibrato)),
      _elasticity(math::Clamp01(elasticity)) {
    SetEase(Ease::Linear);
}

void PunchTween::Begin() { _start = _get(); }

void PunchTween::Apply(float p, int) {
    // An overshooting ease would make 1 - p negative and flip the swing.
    p = math::Clamp01(p);
    // With vibrato 2 and elasticity 0.5, p = 0.25 gives 0.75, and p = 0.75 gives -0.25, softened
    // to -0.125.
    float swing = std::sin(p * static_cast<float>(_vibrato) * math::Pi) * (1 - p);
    if (swing < 0) swing *= _elasticity;
    _set(_start + _punch * swing);
}

ShakeTween::ShakeTween(TweenSystem& system, Handle target, Getter get, Setter set, float duration, Settings settings)
    : Tween(system, target, duration), _get(std::move(get)), _set(std::move(set)), _settings(settings) {
    _settings.vibrato = std::max(1, _settings.vibrato);
    _settings.randomness = std::clamp(_settings.randomness, 0.0f, 180.0f);
    SetEase(Ease::Linear);
}

void ShakeTween::Begin() {
    _start = _get();
    // The offsets are drawn from the world's seeded source, so that a shake repeats with the run.
    engine::Random& random = Tweens().Random();
    // At least 2, so that there is an offset to show and the fade's count - 1 is not zero. Vibrato
    // 10 over 0.5 seconds gives 5 jumps, with four offsets scaled by 1, 0.75, 0.5 and 0.25.
    int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(_settings.vibrato) * Duration())));
    _points.assign(1, Vec3{0});
    Vec3 direction = random.OnUnitSphere();
    for (int i = 1; i < count; ++i) {
        float strength = _settings.fadeOut ? 1 - static_cast<float>(i - 1) / static_cast<float>(count - 1) : 1.0f;
        _points.push_back(direction * _settings.strength * strength);
        // The next jump goes roughly the other way, turned by up to randomness degrees.
        float turn = random.Range(-_settings.randomness, _settings.randomness);
        direction = math::AngleAxis(turn, random.OnUnitSphere()) * -direction;
    }
    _points.push_back(Vec3{0});
}

void ShakeTween::Apply(float p, int) {
    if (_points.size() < 2) return;
    float at = math::Clamp01(p) * static_cast<float>(_points.size() - 1);
    // At p = 1 the index is held to the last pair, whose end is the zero offset.
    size_t i = std::min(static_cast<size_t>(at), _points.size() - 2);
    Vec3 offset = math::Lerp(_points[i], _points[i + 1], at - static_cast<float>(i));
    if (_settings.snapping) offset = {math::Round(offset.x), math::Round(offset.y), math::Round(offset.z)};
    _set(_start + offset);
}

}  // namespace engine
