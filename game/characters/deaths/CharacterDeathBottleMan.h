#pragma once
// The bottle man's death, chosen hit by hit: the glass bursts into shards, the cap is fired off like a cork, or
// the headless bottle flies about as a rocket. The choice follows where the hit landed and the bottle's shake.

#include <string>
#include <vector>

#include "game/characters/CharacterDeath.h"

namespace engine {
class Rigidbody;
}
class CharacterBottle;
class CharacterRagDoll;
class LevelCharacterPartSelfHealth;

class CharacterDeathBottleMan : public CharacterDeath {
public:
    static void Describe(engine::Fields<CharacterDeathBottleMan>& f);

    // The rocket flight's tuning.
    float PowerReactiveCap = 0.05f;
    float TorqueReactiveCap = 0.025f;
    float MaxTorqueOffset = 0.5f;

    void Start() override;
    void OnPartTakeDamageEvent(LevelCharacterPart& part, HitInformation& hit) override;
    void OnTryDestroyPart(LevelCharacterPart& part) override;
    void OnDestroyPart(LevelCharacterPart& part) override;
    void OnDeadEvent() override;

    void Execute(bool isDeath, bool fireCap, bool explode, bool reactiveCap, bool ragDoll, bool reactiveBody);
    void MakeExplodeGlass();
    void MakeFireCup(bool reactiveCap);
    void MakeReactiveCap();
    void MakeReactiveBody();
    void LateDestroyExplosion();
    // The cap's decision on a lethal cap hit; public for the kinds that share it.
    void OnTakeDamageHeadEvent(HitInformation& hit);
    void OnTakeDamageMainEvent(HitInformation& hit);

private:
    float Shake() const;
    bool Heavy() const;
    bool Seen() const;
    float CapPower() const;
    bool DropFailed();
    void HipsAsTrigger();
    engine::Routine LatePush(engine::Vec3 direction);

    engine::Ref<CharacterRagDoll> _ragDoll;
    engine::Ref<CharacterBottle> _bottle;
    engine::Ref<LevelCharacterPartSelfHealth> _partBodyBottle;
    engine::Ref<LevelCharacterPartSelfHealth> _partHead;
    std::vector<engine::Ref<engine::Object>> _glass;
    std::string _cap;
    engine::Ref<engine::Object> _capPivot;
    float _capFirePowerMin = 1;
    float _capFirePowerMax = 5;
};

// Added to the bottle part at run time: sprays it about like a rocket, then slows it to a stop.
class ReactiveFly : public engine::Component {
public:
    float Power = 0;
    float PowerTorque = 0;
    float MaxTorqueOffset = 0.5f;
    engine::Vec3 Direction{0};
    float LifeTime = 3;
    float Delay = 0.5f;
    float TotalPowerMultiplier = 1;

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Rigidbody> _rigid;
    engine::Vec3 _torqueDirection{0};
    double _changeDirectionTime = 0;
    double _startDelay = 0;
    bool _secondPhase = false;
    engine::Vec3 _secondPhaseVelocity{0};
    float _tempLTime = 0;
    float _tempRTime = 0;
};
