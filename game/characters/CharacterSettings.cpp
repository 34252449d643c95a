/*
 * Lists the tuning fields by name for the engine and looks up a character's multipliers by kind.
 */
#include "game/characters/CharacterSettings.h"

void CharacterScaleSettings::ScaleContainer::Describe(engine::Fields<ScaleContainer>& f) {
    f.Add("Type", &ScaleContainer::Type).Add("Value", &ScaleContainer::Value);
}

void CharacterScaleSettings::Describe(engine::Fields<CharacterScaleSettings>& f) {
    f.Add("List", &CharacterScaleSettings::List);
}

float CharacterScaleSettings::GetMultiplier(ScaleMultiplierType type) const {
    // The list is read in order, so with two speed entries of 2 and 3 the answer is 2. The
    // fallback of 1 leaves whatever it multiplies unchanged.
    for (const ScaleContainer& c : List)
        if (c.Type == type) return c.Value;
    return 1;
}

void LevelItemCharacterMelee::Describe(engine::Fields<LevelItemCharacterMelee>& f) {
    using M = LevelItemCharacterMelee;
    // CoolDownTimer is left out on purpose of its role: it is running state that Attack writes in
    // game time, while the fields listed here are tuning.
    f.Add("Size", &M::Size)
        .Add("Range", &M::Range)
        .Add("Aoe", &M::Aoe)
        .Add("Push", &M::Push)
        .Add("PushChance", &M::PushChance)
        .Add("HitMaxCount", &M::HitMaxCount)
        .Add("Damage", &M::Damage)
        .Add("CoolDown", &M::CoolDown)
        .Add("DropChance", &M::DropChance);
}

void CharacterSettings::Describe(engine::Fields<CharacterSettings>& f) {
    using S = CharacterSettings;
    // Scale and AttackMelee are nested records with a Describe of their own, so a new field inside
    // them is added there and not in this list.
    f.Add("CanFallowScenarios", &S::CanFallowScenarios)
        .Add("BodyColor", &S::BodyColor)
        .Add("BloodColor", &S::BloodColor)
        .Add("Scale", &S::Scale)
        .Add("AttackMelee", &S::AttackMelee)
        .Add("MoveSpeed", &S::MoveSpeed)
        .Add("RotateSpeed", &S::RotateSpeed)
        .Add("Size", &S::Size)
        .Add("Health", &S::Health)
        .Add("CanDrop", &S::CanDrop)
        .Add("CanEquip", &S::CanEquip)
        .Add("RotateToTargetInCombat", &S::RotateToTargetInCombat)
        .Add("RotateFace", &S::RotateFace)
        .Add("RotateToTarget", &S::RotateToTarget)
        .Add("PartsCanBeCute", &S::PartsCanBeCute)
        .Add("RangeCombatRotationOffset", &S::RangeCombatRotationOffset)
        .Add("MeleeCombatRotationOffset", &S::MeleeCombatRotationOffset);
}
