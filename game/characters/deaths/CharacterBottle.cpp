#include "game/characters/deaths/CharacterBottle.h"

#include <algorithm>

#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "game/characters/CharacterDeath.h"
#include "game/characters/LevelCharacterPart.h"
#include "game/characters/LevelItemCharacter.h"

namespace {
constexpr float MaxStretch = 0.4f;
}

void CharacterBottle::Describe(engine::Fields<CharacterBottle>& f) {
    f.Add("_character", &CharacterBottle::_character)
        .Add("_partBodyBottle", &CharacterBottle::_partBodyBottle)
        .Add("_death", &CharacterBottle::_death)
        .Add("_bottle", &CharacterBottle::_bottle)
        .Add("_criticalShakeAdd", &CharacterBottle::_criticalShakeAdd)
        .Add("ShakePercent", &CharacterBottle::ShakePercent)
        .Add("LiquidAmount", &CharacterBottle::LiquidAmount);
}

void CharacterBottle::Awake() {
    if (LevelCharacterPartSelfHealth* p = _partBodyBottle.Get())
        p->OnTakeDamageEvent.Add(*this, &CharacterBottle::OnBottleHit);
    LiquidAmount = 1;
    if (engine::Object* b = _bottle.Get()) _originalScale = b->LocalScale().x;
}

void CharacterBottle::OnBottleHit(HitInformation& /*hit*/) {
    LevelItemCharacter* c = _character.Get();
    CharacterDeath* death = _death.Get();
    if (!c || c->IsDead || (death && death->IsShowed)) return;
    if (death && death->IsCritical()) ShakePercent += _criticalShakeAdd;
    if (LevelCharacterPartSelfHealth* p = _partBodyBottle.Get())
        LiquidAmount = std::min(LiquidAmount, p->HealthPercent());
}

void CharacterBottle::Update() {
    LevelItemCharacter* c = _character.Get();
    CharacterDeath* death = _death.Get();
    if (!c || c->CurrentVisualState() != LevelItemCharacter::VisualState::Heavy || c->IsDead || !c->IsReady ||
        (death && death->IsShowed) || !_partBodyBottle.Get() || !c->IsSeen)
        return;
    if (engine::Object* b = _bottle.Get()) {
        float s = _originalScale + MaxStretch * engine::math::Clamp01(ShakePercent);
        b->SetLocalScale({_originalScale, s, s});
    }
}
