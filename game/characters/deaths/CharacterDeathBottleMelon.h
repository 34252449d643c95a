#pragma once
// The bottle melon's death: a shot-off cap makes the neck a rocket, a broken neck bursts the neck glass, and every
// limb a living melon loses sends its body flying about for a while without killing it.

#include <string>
#include <vector>

#include "engine/math/Curve.h"
#include "game/characters/deaths/BottleDeath.h"

namespace engine {
class AudioSource;
class Rigidbody;
}  // namespace engine
class CharacterBottleMelon;
class LevelCharacterPartSelfHealth;

class CharacterDeathBottleMelon : public CharacterDeathBottle {
public:
    // Added at run time: flies the body about, steering smoothly, and dives at the end.
    class ReactiveFly : public BottleReactiveFly {
    public:
        engine::Ref<engine::Object> Target;

        void Start() override;
        void Update() override;

    private:
        engine::Vec3 _currentDirection{0};
    };

    static void Describe(engine::Fields<CharacterDeathBottleMelon>& f);

    void Start() override;
    void OnPartTakeDamageEvent(LevelCharacterPart& part, HitInformation& hit) override;
    void OnDestroyPart(LevelCharacterPart& part) override;
    void OnDeadEvent() override;

    void Execute(bool isDeath, bool fireCap, bool explode, bool reactiveCap, bool ragDoll, bool explodeGlass) override;
    void ExplodeChest();
    void ExplodeGlass();
    void FireCap(bool reactiveCap);
    void MakeReactiveCap();
    void CreateReactive(engine::Vec3 position, engine::Object* target, bool big);
    void MakeSmallReactiveUnNoKill(engine::Object& part);
    void PlayHeadshotSound();
    void LateDestroyExplode();
    void OnTakeDamageHeadEvent(HitInformation& hit);
    void OnTakeDamageNeckEvent(HitInformation& hit);

protected:
    void BurstChest() override { ExplodeChest(); }

private:
    void Drop();
    void HipsAsTrigger();

    float _reactivePushPower = 10;
    float _reactiveTorquePower = 0.025f;
    float _reactiveTorqueOffset = 0.5f;
    engine::Curve _reactiveSprayPowerCurve = engine::Curve::Linear(0, 0, 1, 1);
    engine::Ref<LevelCharacterPartSelfHealth> _partHead;
    engine::Ref<LevelCharacterPartSelfHealth> _partNeck;
    engine::Ref<CharacterBottleMelon> _bottle;
    std::vector<engine::Ref<engine::Object>> _glass;
    std::string _cap;
    engine::Ref<engine::Object> _capPivot;
    float _capFirePowerMax = 5;
    engine::Ref<engine::AudioSource> _audioSource;
};
