/*
 * Two components turn damage on a bottle character into what its body shows. A hit on the watched
 * part lowers LiquidAmount to that part's health share, and Update passes the level on to the
 * liquid. In CharacterBottle a critical hit also raises ShakePercent, from which Update derives
 * the bottle's stretch and bubble count, and which keeps a scale shake going once it reaches 1.
 * Hits that come after the character is dead or its death is showed change neither value.
 */
#include "game/characters/deaths/CharacterBottle.h"

#include <algorithm>

#include "engine/math/Math.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/characters/deaths/CharacterDeath.h"
#include "game/characters/effects/CharacterLiquid.h"

namespace {
// Added to the scale at full shake: an original scale of 1 grows to 1.4.
constexpr float MaxStretch = 0.4f;
constexpr float DenseBubblesFrom = 0.9f;
}  // namespace

void CharacterBottle::Describe(engine::Fields<CharacterBottle>& f) {
    f.Add("_character", &CharacterBottle::_character)
        .Add("_partBodyBottle", &CharacterBottle::_partBodyBottle)
        .Add("_death", &CharacterBottle::_death)
        .Add("_liquid", &CharacterBottle::_liquid)
        .Add("_bottle", &CharacterBottle::_bottle)
        .Add("_bubbles", &CharacterBottle::_bubbles)
        .Add("_minBubbles", &CharacterBottle::_minBubbles)
        .Add("_maxBubbles", &CharacterBottle::_maxBubbles)
        .Add("_shakeMin", &CharacterBottle::_shakeMin)
        .Add("_shakeMax", &CharacterBottle::_shakeMax)
        .Add("_shakeVibrato", &CharacterBottle::_shakeVibrato)
        .Add("_shakeStrMin", &CharacterBottle::_shakeStrMin)
        .Add("_shakeStrMax", &CharacterBottle::_shakeStrMax)
        .Add("_shakeExtraStr", &CharacterBottle::_shakeExtraStr)
        .Add("_criticalShakeAdd", &CharacterBottle::_criticalShakeAdd)
        .Add("ShakePercent", &CharacterBottle::ShakePercent)
        .Add("LiquidAmount", &CharacterBottle::LiquidAmount);
}

void CharacterBottle::Awake() {
    if (LevelCharacterPartSelfHealth* p = _partBodyBottle.Get())
        p->OnTakeDamageEvent.Add(*this, &CharacterBottle::OnBottleHit);
    LiquidAmount = 1;
    if (LevelItemCharacter* c = _character.Get()) c->OnSeeEvent.Add(*this, &CharacterBottle::OnSee);
    // Only x is kept, and Update builds all three axes from it, so the bottle needs a uniform
    // scale to begin with.
    if (engine::Object* b = _bottle.Get()) _originalScale = b->LocalScale().x;
}

// The liquid fills the bottle once every component is made, whatever order they came in.
void CharacterBottle::Start() {
    if (CharacterLiquid* l = _liquid.Get()) l->SetFillPercent(1, true);
}

void CharacterBottle::OnSee(bool seen) {
    if (CharacterLiquid* l = _liquid.Get()) l->SetEnable(seen);
}

void CharacterBottle::UpdateShake() {
    if (ShakePercent >= 1) Shake();
}

void CharacterBottle::Shake() {
    engine::Object* b = _bottle.Get();
    if (!b || IsShaking()) return;
    // Maps a shake of 0.3 to 1 onto 0 to 1: 0.65 gives 0.5, and anything under 0.3 gives 0. At a
    // full shake the default settings give a strength of 0.12 for 0.6 s.
    float t = engine::math::Clamp01((ShakePercent - 0.3f) / 0.7f);
    engine::ShakeTween::Settings settings;
    settings.strength = engine::Vec3(_shakeStrMin + t * (_shakeStrMax + _shakeExtraStr - _shakeStrMin));
    settings.vibrato = _shakeVibrato;
    settings.randomness = 90;
    settings.fadeOut = false;
    engine::Tween& tween =
        engine::tween::Shake(*b, engine::tween::Channel::Scale, _shakeMin + t * (_shakeMax - _shakeMin), settings);
    // Emptying the reference makes IsShaking false, which lets the next UpdateShake start another
    // shake.
    tween.OnComplete([this] { _shake = {}; });
    _shake = engine::Ref<engine::Tween>(tween);
}

void CharacterBottle::OnBottleHit(HitInformation& /*hit*/) {
    LevelItemCharacter* c = _character.Get();
    CharacterDeath* death = _death.Get();
    if (!c || c->IsDead || (death && death->IsShowed)) return;
    // The sum is not capped, so readers clamp it where they need a share. From 0, five critical
    // hits of 0.2 make a full shake.
    if (death && death->IsCritical()) ShakePercent += _criticalShakeAdd;
    // The minimum keeps the liquid from rising again: at 0.6 left, a part health of 0.8 leaves it
    // at 0.6.
    if (LevelCharacterPartSelfHealth* p = _partBodyBottle.Get())
        LiquidAmount = std::min(LiquidAmount, p->HealthPercent());
}

void CharacterBottle::Update() {
    UpdateShake();
    LevelItemCharacter* c = _character.Get();
    CharacterDeath* death = _death.Get();
    if (!c || c->CurrentVisualState() != LevelItemCharacter::VisualState::Heavy || c->IsDead || !c->IsReady ||
        (death && death->IsShowed) || !_partBodyBottle.Get() || !c->IsSeen)
        return;
    if (engine::Object* b = _bottle.Get()) {
        float s = _originalScale + MaxStretch * engine::math::Clamp01(ShakePercent);
        // x keeps the original scale, so the bottle swells on y and z alone.
        b->SetLocalScale({_originalScale, s, s});
    }
    UpdateShake();
    double now = GetWorld().Time().Time();
    if (now < _updatePeriod) return;
    // Bubbles and liquid are refreshed at random steps of 0.2 to 1 s, so the shown level can trail
    // a hit by up to about a second.
    _updatePeriod = now + GetWorld().Random().Range(0.2f, 1.0f);
    if (engine::ParticleSystem* bubbles = _bubbles.Get()) {
        float shake = engine::math::Clamp01(ShakePercent);
        // With the default 4 and 20, a shake of 0.5 allows 12 bubbles; from 0.9 on the count jumps
        // to 40.
        bool calm = ShakePercent >= 0 && ShakePercent < DenseBubblesFrom;
        bubbles->SetMaxParticles(calm ? static_cast<int>(_minBubbles + shake * (_maxBubbles - _minBubbles))
                                      : static_cast<int>(_maxBubbles) * 2);
    }
    if (CharacterLiquid* l = _liquid.Get(); l && c->IsSeen) l->SetFillPercent(LiquidAmount, false);
}

void CharacterBottleMelon::Describe(engine::Fields<CharacterBottleMelon>& f) {
    f.Add("_death", &CharacterBottleMelon::_death)
        .Add("_character", &CharacterBottleMelon::_character)
        .Add("_neckPart", &CharacterBottleMelon::_neckPart)
        .Add("_liquid", &CharacterBottleMelon::_liquid)
        .Add("LiquidAmount", &CharacterBottleMelon::LiquidAmount);
}

void CharacterBottleMelon::Start() {
    LiquidAmount = 1;
    if (CharacterLiquid* l = _liquid.Get()) l->SetFillPercent(1, true);
    if (LevelItemCharacter* c = _character.Get()) c->OnSeeEvent.Add(*this, &CharacterBottleMelon::OnSee);
    if (LevelCharacterPartSelfHealth* p = _neckPart.Get())
        p->OnTakeDamageEvent.Add(*this, &CharacterBottleMelon::OnNeckHit);
}

void CharacterBottleMelon::OnNeckHit(HitInformation& /*hit*/) {
    LevelItemCharacter* c = _character.Get();
    CharacterDeath* death = _death.Get();
    if (!c || c->IsDead || (death && death->IsShowed)) return;
    if (LevelCharacterPartSelfHealth* p = _neckPart.Get()) LiquidAmount = std::min(LiquidAmount, p->HealthPercent());
}

void CharacterBottleMelon::OnSee(bool seen) {
    if (CharacterLiquid* l = _liquid.Get()) l->SetEnable(seen);
}

void CharacterBottleMelon::Update() {
    // Handed over every frame with no check for death or sight, so a level set through
    // SetLiquidAmount after death still reaches the liquid.
    if (CharacterLiquid* l = _liquid.Get()) l->SetFillPercent(LiquidAmount, false);
}
