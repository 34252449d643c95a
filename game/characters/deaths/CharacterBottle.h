#pragma once
// The bottle man's body: a shake level that critical hits raise, which stretches the bottle and, once full, sets
// up the explosive deaths; and the liquid left, which sinks as the bottle part loses health.

#include "engine/scene/Component.h"
#include "game/characters/HitInformation.h"

class LevelItemCharacter;
class LevelCharacterPartSelfHealth;
class CharacterDeath;

class CharacterBottle : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterBottle>& f);

    // 0 at start, only ever raised; 1 or more is a full shake.
    float ShakePercent = 0;
    // 1 at start, only ever lowered.
    float LiquidAmount = 1;

    void Awake() override;
    void Update() override;
    void AddShake(float f) { ShakePercent += f; }
    void SetLiquidAmount(float amount) { LiquidAmount = amount; }

private:
    void OnBottleHit(HitInformation& hit);

    engine::Ref<LevelItemCharacter> _character;
    engine::Ref<LevelCharacterPartSelfHealth> _partBodyBottle;
    engine::Ref<CharacterDeath> _death;
    engine::Ref<engine::Object> _bottle;
    float _criticalShakeAdd = 0.2f;
    float _originalScale = 1;
};
