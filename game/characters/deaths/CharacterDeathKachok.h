#pragma once
// The kachok's death: from 60 % health it catches fire, falls, is stunned, loses its eyes, jitters and burns 1 % a
// second; at death it explodes once: hidden, debris, a blast that hurts and pushes all within 10 m, shaken cameras.

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/characters/deaths/CharacterDeath.h"

class CharacterEye;
class LevelEffect;

class CharacterDeathKachok : public CharacterDeath {
public:
    static void Describe(engine::Fields<CharacterDeathKachok>& f);

    void Start() override;
    void Update() override;
    void OnPartTakeDamageEvent(LevelCharacterPart& /*part*/, HitInformation& /*hit*/) override {}
    void OnTryDestroyPart(LevelCharacterPart& /*part*/) override {}
    void OnDestroyPart(LevelCharacterPart& /*part*/) override {}
    void OnHitEvent(HitInformation& hit) override;
    void OnDeadEvent() override;
    void Explosion();
    bool InFire() const { return _inFire; }

private:
    engine::Routine ShakeCor();

    engine::Ref<engine::Object> _body;
    engine::Ref<engine::Object> _pices;
    std::vector<engine::Ref<CharacterEye>> _eye;
    std::string _fireEffect;
    std::string _explosionEffect;
    float shakeIntensity = 0.3f;
    float shakeDuration = 5;
    float decreaseFactor = 30;

    engine::Vec3 _originalScaleBody{1};
    engine::Ref<LevelEffect> _fire;
    bool _inFire = false;
    bool _executed = false;
    double _damageTimeCounter = 0;
};
