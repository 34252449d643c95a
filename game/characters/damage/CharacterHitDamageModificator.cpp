/*
 * Changes the damage a body part counts by registering a component with that part in Awake and
 * computing the new number from the hit on request.
 */
#include "game/characters/damage/CharacterHitDamageModificator.h"

#include "game/characters/damage/LevelCharacterPart.h"

void CharacterHitDamageModificator::Describe(engine::Fields<CharacterHitDamageModificator>& f) {
    f.Add("_part", &CharacterHitDamageModificator::_part);
}

LevelCharacterPart* CharacterHitDamageModificator::Part() const { return _part.Get(); }

void CharacterHitDamageModificator::Awake() {
    if (LevelCharacterPart* part = _part.Get()) part->SetDamageModificator(this);
}

void CharacterHitDamageMultiplier::Describe(engine::Fields<CharacterHitDamageMultiplier>& f) {
    f.Add("_multi", &CharacterHitDamageMultiplier::_multi);
}

void CharacterHitDamageTopToDownMultiplier::Describe(engine::Fields<CharacterHitDamageTopToDownMultiplier>& f) {
    f.Add("_multi", &CharacterHitDamageTopToDownMultiplier::_multi);
}

// With _multi 2, a hit of 10 that lands 0.3 from the top and 0.5 from the bottom returns 20. Equal
// distances, or no part, return the plain 10.
int CharacterHitDamageTopToDownMultiplier::GetDamage(const HitInformation& h) const {
    LevelCharacterPart* part = Part();
    if (!part) return h.Damage;
    float toBottom = glm::distance(h.Place, part->BottomPosition());
    float toTop = glm::distance(h.Place, part->TopPosition());
    return toBottom > toTop ? _multi * h.Damage : h.Damage;
}
