#pragma once
// Feedback on a hit that leaves the health alone: an impact effect and sound for one hit type, the same on one
// body part with one effect at a time, a short bend of a bone away from the hit, and a growing jitter of a part's
// scale that then eases back.

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/characters/BoneType.h"
#include "game/characters/damage/HitInformation.h"

class LevelItemCharacter;
class LevelCharacterPart;
class LevelCharacterPartSelfHealth;
class LevelEffect;

// One frame of a jitter that grows from a tenth of intensity to all of it over duration seconds.
engine::Vec3 GrowingJitter(engine::Vec3 original, float intensity, float elapsed, float duration,
                           engine::Random& random);

class CharacterHitImpact : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterHitImpact>& f);
    void Start() override;
    void OnDestroy() override;
    // How loud a hit from the owner sounds: 50 / distance, at most 1. Below 0 when nothing is shown: a hit from
    // within 50 m by anyone but the player.
    static float Volume(const HitInformation& hit);

protected:
    void PlaySound(float volume);
    std::vector<std::string> _audio;
    std::string _effect;
    engine::Ref<LevelItemCharacter> _character;

private:
    void OnHitEvent(HitInformation& hit);
    engine::Vec3 _scale{1};
    float _extraOffset = 0.3f;
    HitInformation::HitType _hit = HitInformation::HitType::Gun;
};

class CharacterHitImpactKachokSpecial : public CharacterHitImpact {
public:
    static void Describe(engine::Fields<CharacterHitImpactKachokSpecial>& f);
    void Start() override;
    void OnDestroy() override;

private:
    void OnPartHit(HitInformation& hit);
    engine::Ref<LevelCharacterPart> _part;
    engine::Ref<LevelEffect> _lastEffect;
};

class CharacterHitPushEffect : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterHitPushEffect>& f);
    void Start() override;
    void Push(const HitInformation& hit);

private:
    void OnPartTakeDamageEvent(LevelCharacterPart& part, HitInformation& hit);
    void BendBack();
    std::vector<BoneType> _bonesAllowed{BoneType::Chest};
    engine::Ref<LevelItemCharacter> _character;
    engine::Ref<engine::Object> _targetPart;
    engine::Vec3 _pushVector{1};
    float _bendPower = 5;
    float _bendCooldown = 0.15f;
    float _bendTimeTo = 0.1f;
    float _bendTimeBack = 0.15f;
    double _pushVisualCoolDown = 0;
    engine::Vec3 _initialRotation{0};
};

class CharacterHitPushScaleEffect : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterHitPushScaleEffect>& f);
    void Start() override;

private:
    void OnHitEvent(HitInformation& hit);
    engine::Routine Jitter();
    engine::Ref<LevelItemCharacter> _character;
    engine::Ref<LevelCharacterPartSelfHealth> _targetPart;
    engine::Ref<engine::Object> _changeTransform;
    float shakeIntensity = 0.3f;
    float shakeDuration = 5;
    float decreaseFactor = 30;
    engine::Vec3 _originalScale{1};
    engine::RoutineHandle _jitter;
};
