#pragma once
// The shared AI states that every behaviour starts live in this namespace, one header each; here is what they
// share.

namespace FPC {
class IWeaponDamageable;
}
class LevelItemCharacter;

namespace CharacterAiDefaultStates {

// Whether the character holds a gun: gunmen fight from afar, in bursts.
bool HoldsGun(const LevelItemCharacter& character);
// How near the character must be to attack the target: a gun reaches 50 m, a strike the character's melee range
// plus the target's own reach.
float GetDistanceToAttack(const LevelItemCharacter& character, FPC::IWeaponDamageable* target);

}  // namespace CharacterAiDefaultStates
