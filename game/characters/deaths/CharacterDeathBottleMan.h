#pragma once
// The bottle man's death, chosen hit by hit: the glass bursts into shards, the cap is fired off like a cork, or
// the headless bottle flies about as a rocket. The choice follows where the hit landed and the bottle's shake.

#include <string>
#include <vector>

#include "engine/math/Curve.h"
#include "game/characters/deaths/BottleDeath.h"

namespace engine {
class AudioSource;
class Rigidbody;
}  // namespace engine
class CharacterBottle;
class CharacterEye;
class CharacterRagDoll;
class LevelCharacterPartSelfHealth;

class CharacterDeathBottleMan : public CharacterDeathBottle {
public:
    static void Describe(engine::Fields<CharacterDeathBottleMan>& f);

    // The rocket flight's tuning.
    float PowerReactiveCap = 0.05f;
    float TorqueReactiveCap = 0.025f;
    float MaxTorqueOffset = 0.5f;

    void Start() override;
    void OnPartTakeDamageEvent(LevelCharacterPart& part, HitInformation& hit) override;
    void OnDestroyPart(LevelCharacterPart& part) override;
    void OnDeadEvent() override;

    void Execute(bool isDeath, bool fireCap, bool explode, bool reactiveCap, bool ragDoll, bool reactiveBody) override;
    void MakeExplodeGlass();
    void MakeFireCup(bool reactiveCap);
    void MakeReactiveCap();
    void MakeReactiveBody();
    void LateDestroyExplosion();
    void PlayHeadshotSound();
    // The cap's decision on a lethal cap hit; public for the kinds that share it.
    void OnTakeDamageHeadEvent(HitInformation& hit);
    void OnTakeDamageMainEvent(HitInformation& hit);

protected:
    void BurstChest() override { MakeExplodeGlass(); }

private:
    float Shake() const;
    float CapPower() const;
    bool DropFailed();
    void HipsAsTrigger();
    void ExplodeEyes();
    engine::Routine LatePush(engine::Vec3 direction);

    std::vector<engine::Ref<CharacterEye>> _characterEye;
    engine::Curve _reactiveSprayPowerCurve = engine::Curve::Linear(0, 0, 1, 1);
    engine::Ref<CharacterRagDoll> _ragDoll;
    engine::Ref<CharacterBottle> _bottle;
    engine::Ref<LevelCharacterPartSelfHealth> _partBodyBottle;
    engine::Ref<LevelCharacterPartSelfHealth> _partHead;
    std::vector<engine::Ref<engine::Object>> _glass;
    std::string _cap;
    engine::Ref<engine::Object> _capPivot;
    float _capFirePowerMin = 1;
    float _capFirePowerMax = 5;
    engine::Ref<engine::AudioSource> _audioSource;
};

// Added to the bottle part at run time: sprays it about like a rocket, then slows it to a stop.
class ReactiveFly : public BottleReactiveFly {
public:
    engine::Ref<engine::Object> Tr;

    void Start() override;
    void Update() override;

private:
    bool _secondPhase = false;
    engine::Vec3 _secondPhaseVelocity{0};
    float _tempRTime = 0;
};
