#pragma once
// The bottle man's body: a shake level that critical hits raise, which stretches the bottle and, once full, sets
// up the explosive deaths; and the liquid left, which sinks as the bottle part loses health.

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/characters/damage/HitInformation.h"

class LevelItemCharacter;
class LevelCharacterPartSelfHealth;
class CharacterDeath;
class CharacterLiquid;
namespace engine {
class ParticleSystem;
}

class CharacterBottle : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterBottle>& f);

    // 0 at start, only ever raised; 1 or more is a full shake.
    float ShakePercent = 0;
    // 1 at start, only ever lowered.
    float LiquidAmount = 1;

    void Awake() override;
    void Start() override;
    void Update() override;
    void AddShake(float f) { ShakePercent += f; }
    void SetLiquidAmount(float amount) { LiquidAmount = amount; }
    void UpdateShake();
    // Shakes the bottle's scale once, unless a shake runs; a full bottle starts the next as each ends.
    void Shake();
    bool IsShaking() const { return _shake.Get() && _shake->IsActive(); }

private:
    void OnBottleHit(HitInformation& hit);
    void OnSee(bool seen);

    engine::Ref<LevelItemCharacter> _character;
    engine::Ref<LevelCharacterPartSelfHealth> _partBodyBottle;
    engine::Ref<CharacterDeath> _death;
    engine::Ref<CharacterLiquid> _liquid;
    engine::Ref<engine::Object> _bottle;
    engine::Ref<engine::ParticleSystem> _bubbles;
    float _minBubbles = 4;
    float _maxBubbles = 20;
    float _shakeMin = 0.3f;
    float _shakeMax = 0.6f;
    int _shakeVibrato = 20;
    float _shakeStrMin = 0.02f;
    float _shakeStrMax = 0.08f;
    float _shakeExtraStr = 0.04f;
    float _criticalShakeAdd = 0.2f;
    float _originalScale = 1;
    engine::Ref<engine::Tween> _shake;
    double _updatePeriod = 0;
};

// The bottle melon's body: the liquid left follows the neck part's health.
class CharacterBottleMelon : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterBottleMelon>& f);

    // 1 at start, only ever lowered.
    float LiquidAmount = 1;

    void Start() override;
    void Update() override;
    void SetLiquidAmount(float amount) { LiquidAmount = amount; }

private:
    void OnSee(bool seen);
    void OnNeckHit(HitInformation& hit);

    engine::Ref<CharacterDeath> _death;
    engine::Ref<LevelItemCharacter> _character;
    engine::Ref<LevelCharacterPartSelfHealth> _neckPart;
    engine::Ref<CharacterLiquid> _liquid;
};
