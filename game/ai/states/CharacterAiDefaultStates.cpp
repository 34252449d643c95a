/*
 * Finds out by run-time type whether a character holds a gun, and sets the attack distance from
 * that.
 */
#include "game/ai/states/CharacterAiDefaultStates.h"

#include "game/characters/LevelItemCharacter.h"
#include "game/firstperson/items/LevelGun.h"

namespace CharacterAiDefaultStates {

namespace {
constexpr float GunReach = 50;
}

bool HoldsGun(const LevelItemCharacter& character) {
    return dynamic_cast<const FPC::LevelGun*>(character.Equip.Get()) != nullptr;
}

float GetDistanceToAttack(const LevelItemCharacter& character, FPC::IWeaponDamageable* target) {
    if (HoldsGun(character)) return GunReach;
    // A null target adds nothing, so only the character's melee range counts.
    return (target ? target->GetMinAttackDistance() : 0.0f) + character.Settings().AttackMelee.Range;
}

}  // namespace CharacterAiDefaultStates
