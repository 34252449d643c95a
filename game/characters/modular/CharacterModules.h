#pragma once
// The modules of a modular character: its model, the clips it plays, its health, the handler of hits and pushes
// with the collider that takes them, and the loose ragdoll that replaces it when it is first pushed.

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "game/characters/damage/HitInformation.h"
#include "game/characters/damage/IWeaponDamageable.h"
#include "game/characters/modular/CharacterModular.h"
#include "game/characters/modular/CharacterModularModel.h"

class CharacterModuleModel : public CharacterModule {
public:
    static void Describe(engine::Fields<CharacterModuleModel>& f);
    CharacterModularModel* Model() const { return _characterModularModel.Get(); }

private:
    engine::Ref<CharacterModularModel> _characterModularModel;
};

class CharacterAnimationModule : public CharacterModule {
public:
    static constexpr float FadeSeconds = 0.2f;
    static void Describe(engine::Fields<CharacterAnimationModule>&) {}

    // Plays a clip of the key; an entry that already plays goes on. onComplete runs at the clip's end.
    void PlayAnimation(const std::string& key, std::function<void()> onComplete = {});

protected:
    void OnInitialize() override;

private:
    engine::Ref<CharacterModuleModel> _mCharacterModuleModel;
};

class CharacterModuleHealth : public CharacterModule {
public:
    static void Describe(engine::Fields<CharacterModuleHealth>& f);

    engine::Event<const HitInformation&> OnTakeDamageEvent;
    engine::Event<const HitInformation&, int> OnHitInfoEvent;
    int Health = 0;
    int HealthMax = 0;

    // Does nothing once the health is gone.
    void TakeDamage(const HitInformation& hit);
    void SetMultiplier(float m) { Health = static_cast<int>(static_cast<float>(Health) * m); }
    void ShowHitInfo(const HitInformation& hit, int value) { OnHitInfoEvent(hit, value); }
    float HealthPercent() const {
        return HealthMax == 0 ? 0 : static_cast<float>(Health) / static_cast<float>(HealthMax);
    }

protected:
    void OnInitialize() override;
};

class CharacterModuleRagDoll : public CharacterModule {
public:
    // Speeds the pieces take from the push that made them.
    static constexpr float PushSpeed = 2.5f, UpSpeed = 2, SpinScale = 50;
    static constexpr float LifeSeconds = 10;
    static void Describe(engine::Fields<CharacterModuleRagDoll>& f);

    // Once only: the loose ragdoll takes the character's place.
    void Push(engine::Vec3 dir);
    engine::Object* CreateRagDoll(engine::Vec3 dir);
    bool Pushed() const { return _pushed; }

protected:
    void OnInitialize() override;

private:
    std::string _ragDoll;
    bool _pushed = false;
    engine::Ref<CharacterModuleModel> _mCharacterModuleModel;
};

class CharacterModuleDamageHandler : public CharacterModule {
public:
    static constexpr float EffectSeconds = 3;
    // A hit knocks the character over along the hit, as a push of this size.
    static constexpr float HitPush = 1;
    static void Describe(engine::Fields<CharacterModuleDamageHandler>& f);

    void Damage(HitInformation& hit);
    void Push(engine::Vec3 dir);

protected:
    void OnInitialize() override;

private:
    std::string _hitEffect;
    engine::Ref<CharacterModuleHealth> _health;
};

// A collider of the character that takes hits for it.
class CharacterModuleDamageHandlerTrigger : public engine::Component, public FPC::IWeaponDamageable {
public:
    static void Describe(engine::Fields<CharacterModuleDamageHandlerTrigger>& f);

    void Damage(HitInformation& hit) override;
    void Push(engine::Vec3 dir) override;
    bool CanAutoFire() override { return false; }
    LevelEntity* GetEntity() override;
    LevelEntity* GetAttackEntity() override { return GetEntity(); }
    engine::Object* GetOwner() override;
    float GetMinAttackDistance() override { return 1; }
    engine::Object* GetTargetTransform(engine::Vec3 /*pl*/) override { return GetOwner(); }
    void Aimed(bool /*a*/) override {}

private:
    engine::Ref<CharacterModuleDamageHandler> _owner;
};
