#pragma once
// One limb of a character's physics skeleton: a damageable of its own that shares each hit with its connected
// parts, has the health take it, pushes the body and may throw it down. The self-health kind falls off alone.

#include <vector>

#include "engine/core/Event.h"
#include "game/characters/BoneType.h"
#include "game/characters/damage/IBlastReceiver.h"
#include "game/characters/damage/IWeaponDamageable.h"
#include "game/level/entities/LevelEntity.h"

namespace engine {
class Rigidbody;
}
class LevelItemCharacter;
class CharacterHitDamageModificator;
class CharacterPartsHealthSystem;

class LevelCharacterPart : public LevelEntity, public FPC::IWeaponDamageable, public IBlastReceiver {
public:
    static void Describe(engine::Fields<LevelCharacterPart>& f);

    engine::Event<HitInformation&> OnTakeDamageEvent;
    BoneType Bone = BoneType::Hips;

    // The damageable contract.
    void Damage(HitInformation& hit) override { TakeDamage(hit); }
    void Push(engine::Vec3 dir) override;
    bool CanAutoFire() override { return true; }
    LevelEntity* GetEntity() override { return this; }
    LevelEntity* GetAttackEntity() override { return this; }
    engine::Object* GetOwner() override;
    float GetMinAttackDistance() override;
    engine::Object* GetTargetTransform(engine::Vec3 pl) override;
    void Aimed(bool a) override;

    // The blast contract: the limb takes the blast's damage, unless the blast spares shared health.
    void TakeBlast(const Blast& blast, HitInformation& hit) override;
    const engine::Object& BlastBody() const override;
    // Whether the part keeps a health of its own rather than sharing its character's.
    virtual bool HasOwnHealth() const { return false; }
    // A hole would show on the face: a head only sounds.
    ShotMark MarkOfShot() const override { return Bone == BoneType::Head ? ShotMark::Sound : ShotMark::Hole; }

    virtual int GetTotalDamage(const HitInformation& info) const;
    virtual void TakeDamageSilent(HitInformation& info);
    virtual void TakeDamage(HitInformation& info);
    virtual void TakeDamagePercent(float fraction, HitInformation::HitType type);
    // Called by the health systems at creation.
    virtual void Install() {}

    void DestroyPart();
    bool IsImmortal() const;
    void SetImmortal(int seconds);

    engine::Rigidbody* Rigid();
    LevelItemCharacter* Character() const;
    std::vector<engine::Ref<LevelCharacterPart>>& ConnectedParts() { return _connectedParts; }
    bool IsCanDestroySeparately() const { return _isCanDestroySeparately; }
    engine::Object* VisualTarget() const { return _targetVisual.Get(); }
    bool IsNoEffect() const { return _noEffect; }
    bool IsDestroyed() const { return _isDestroyed; }
    bool IsDestroying() const { return _isDestroying; }

    void SetIgnoreDamage(bool v) { _ignoreDamage = v; }
    void SetNoEffect(bool v) { _noEffect = v; }
    void AddConnectedParts(std::vector<engine::Ref<LevelCharacterPart>> parts) { _connectedParts = std::move(parts); }
    void SetVisualTarget(engine::Object* t) { _targetVisual = engine::Ref<engine::Object>(t); }
    void SetDestroying(bool v) { _isDestroying = v; }
    void SetDamageModificator(CharacterHitDamageModificator* m);
    void SetDropChange(int chance) { _hitBulletPushChance = chance; }
    void SetCharacter(LevelItemCharacter* c);

protected:
    void OnAwake() override;
    virtual void OnTakeDamageSilent(HitInformation& /*info*/) {}
    virtual void OnTakeDamage(HitInformation& info);
    virtual void TakeDamageEffect(HitInformation& /*info*/) {}
    virtual void OnTakeDamageEnd(HitInformation& info);
    // The hit built by a loss of a fraction of the given maximum.
    HitInformation PercentHit(float fraction, int healthMax, HitInformation::HitType type) const;

private:
    bool CharacterTakesHits() const;
    void PushByType(HitInformation& info);

    engine::Ref<engine::Object> _targetVisual;
    engine::Ref<engine::Rigidbody> _rigid;
    std::vector<engine::Ref<LevelCharacterPart>> _connectedParts;
    engine::Ref<LevelItemCharacter> _character;
    // Empty: the part is only marked destroyed and stays on the body.
    std::vector<engine::Ref<engine::Object>> _disableOnDestroy;
    bool _isCanDestroySeparately = true;
    int _hitBulletPushChance = 7;
    int _hitMeleePushChance = 7;
    engine::Ref<CharacterHitDamageModificator> _damageModificator;
    bool _noEffect = false;
    bool _ignoreDamage = false;
    double _immortal = 0;
    bool _isDestroyed = false;
    bool _isDestroying = false;
};

// A part with a health of its own: at zero it is cut off the body (the bottle kinds' heads and necks).
class LevelCharacterPartSelfHealth : public LevelCharacterPart {
public:
    static void Describe(engine::Fields<LevelCharacterPartSelfHealth>& f);

    void Install() override;
    bool HasOwnHealth() const override { return true; }
    int Health() const;
    float HealthPercent() const;
    void TakeDamagePercent(float fraction, HitInformation::HitType type) override;

protected:
    void OnTakeDamageSilent(HitInformation& info) override;
    void OnTakeDamage(HitInformation& info) override;
    void OnTakeDamageEnd(HitInformation& info) override;

private:
    engine::Ref<CharacterPartsHealthSystem> _healthSystem;
};
