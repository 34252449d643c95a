#pragma once
// A character's attack: in and out of combat (the default layer's state and the look constraint), a melee strike
// that hits what lies in a box ahead, the rage ability, and the layer weight of the gun-holding arms. Every attack
// that lands is told on the character's own bus; the attack effect shows itself at the target then.

#include <string>

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/characters/body/CharacterRagDoll.h"

namespace FPC {
class IWeaponDamageable;
}
class AnimationLayer;
class LevelEntity;
class LevelItemCharacter;
class LevelItemEquip;

class CharacterCombat : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterCombat>& f);

    engine::Event<bool> OnSetCombatEvent;
    float BattleStartTime = 0;

    void Start() override;

    bool IsCombat() const { return _isCombat; }
    void SetCombat(bool on);
    void Attack(FPC::IWeaponDamageable* target);
    bool IsCanAttack(const LevelEntity& target) const;
    bool IsAnimationReadyAttack() const;
    void PlayAbility(const std::string& key);
    engine::Vec3 GetDirOffset() const;
    engine::Vec3 GetSize() const;

private:
    void OnRagDollState(CharacterRagDoll::State state);
    void OnStartMove();
    void OnEquip(LevelItemEquip* equip);
    void SetRangeWeight(float w);
    void Strike(bool finished, engine::Vec3 forward);
    void Shot(bool finished, engine::Vec3 forward, const engine::Ref<engine::Object>& victim);
    LevelItemCharacter* Character() const { return _character.Get(); }

    engine::Ref<LevelItemCharacter> _character;
    engine::Ref<AnimationLayer> _default;
    engine::Ref<AnimationLayer> _range;
    engine::Ref<AnimationLayer> _melee;
    engine::Ref<AnimationLayer> _ability;
    bool _isCombat = false;
    int _attackRangeNumber = -1;
    int _attackMeleeNumber = -1;
};

// Shows a pooled effect at the target of each attack its character lands.
class CharacterAttackEffect : public engine::Component {
public:
    static void Describe(engine::Fields<CharacterAttackEffect>& f);
    void Start() override;

private:
    engine::Vec3 _offset{0};
    engine::Ref<LevelItemCharacter> _character;
    std::string _effect;
};
