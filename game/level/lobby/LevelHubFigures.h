#pragma once
// The lobby's bottle figure, which shakes, swells and at last bursts when poked, and the point its eyes follow,
// which glances about in short jumps.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
}
class CharacterFaceSimple;
class CharacterEyeSimple;

class LevelHubBottleMan : public engine::Component {
public:
    static constexpr float TapGain = 0.05f;
    // The build-up at which the figure bursts, as a share of a full one.
    static constexpr float BurstAt = 1.5f;
    static constexpr float MaxSwell = 0.4f;
    static constexpr float ShardSpeed = 40, ShardSpin = 120, ShardSeconds = 2;
    static constexpr const char* TapSound = "bottleman_impact_bullet_1";
    static constexpr const char* BurstSound = "bottleman_death_normal";
    static void Describe(engine::Fields<LevelHubBottleMan>& f);

    // Build-up of the taps; 1 is full.
    float ShakePercent = 0;

    void Start() override;
    void Update() override;
    void OnClick();
    void Shake();
    void UpdateShake() {
        if (ShakePercent >= 1) Shake();
    }
    bool IsShaking() const { return _shakeTweener.Get() != nullptr; }

private:
    void Burst();

    engine::Ref<engine::Object> _root;
    engine::Ref<engine::Object> _bottle;
    engine::Ref<engine::AudioSource> _audioSource;
    float _shakeClickPower = 0.2f;
    float _shakeClickTime = 0.3f;
    float _shakeMin = 0.2f, _shakeMax = 0.6f;
    int _shakeVibrato = 10;
    float _shakeStrMin = 0.02f, _shakeStrMax = 0.12f;
    engine::Ref<CharacterFaceSimple> _face;
    std::vector<engine::Ref<CharacterEyeSimple>> _eye;
    engine::Ref<engine::Object> _glass;
    engine::Ref<engine::Object> _explodePartcles;
    engine::Ref<engine::Tween> _shakeTweener;
    float _originalScale = 1;
};

class LevelHubEyeTarget : public engine::Component {
public:
    static void Describe(engine::Fields<LevelHubEyeTarget>& f);
    void Start() override;
    // One glance out and back, then the next.
    void Move();

private:
    float Pause();
    std::vector<float> _distance;
    engine::Vec3 _direction{1, 0, 0};
    float _lookTimeMin = 0.3f;
    float _lookTimeMax = 2;
    engine::Vec3 _startPlace{0};
};
