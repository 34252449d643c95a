#pragma once
// Two damage adapters: the receiver, a proxy collider of the animated body that hands hits to the nearest limb,
// and the reflector, a collider that passes its hits, multiplied, to one self-health part (a bottle's neck).

#include "engine/scene/Component.h"
#include "game/characters/body/CharacterRagDoll.h"
#include "game/characters/damage/IWeaponDamageable.h"

class LevelItemCharacter;
class LevelCharacterPartSelfHealth;

class CharacterDamageReceiver : public engine::Component, public FPC::IWeaponDamageable {
public:
    static void Describe(engine::Fields<CharacterDamageReceiver>& f);
    void Start() override;

    void Damage(HitInformation& hit) override;
    void Push(engine::Vec3 dir) override;
    bool CanAutoFire() override { return false; }
    LevelEntity* GetEntity() override;
    LevelEntity* GetAttackEntity() override;
    engine::Object* GetOwner() override;
    float GetMinAttackDistance() override { return 1; }
    engine::Object* GetTargetTransform(engine::Vec3 pl) override;
    void Aimed(bool a) override;

private:
    void OnDead();
    void OnRagDollState(CharacterRagDoll::State state);

    engine::Ref<engine::Object> _targetTransform;
    engine::Ref<LevelItemCharacter> _character;
};

class CharacterDamageReflector : public engine::Component, public FPC::IWeaponDamageable {
public:
    static void Describe(engine::Fields<CharacterDamageReflector>& f);

    void Damage(HitInformation& hit) override;
    void Push(engine::Vec3 dir) override;
    bool CanAutoFire() override { return false; }
    LevelEntity* GetEntity() override;
    LevelEntity* GetAttackEntity() override { return GetEntity(); }
    engine::Object* GetOwner() override { return &GetObject(); }
    float GetMinAttackDistance() override;
    engine::Object* GetTargetTransform(engine::Vec3 /*pl*/) override { return &GetObject(); }
    void Aimed(bool a) override;

private:
    engine::Ref<LevelItemCharacter> _character;
    engine::Ref<LevelCharacterPartSelfHealth> _reflectTo;
    int _multiply = 1;
};
