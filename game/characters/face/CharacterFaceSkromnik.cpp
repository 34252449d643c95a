/*
 * Switches between two face objects on the character's combat event, with exactly one of them told
 * to be active at each call.
 */
#include "game/characters/face/CharacterFaceSkromnik.h"

#include "engine/scene/Object.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/combat/CharacterCombat.h"

void CharacterFaceSkromnik::Describe(engine::Fields<CharacterFaceSkromnik>& f) {
    using F = CharacterFaceSkromnik;
    f.Add("_character", &F::_character).Add("_evilFace", &F::_evilFace).Add("_goodFace", &F::_goodFace);
    f.Action("OnSetCombatEvent", &CharacterFaceSkromnik::OnSetCombatEvent);
}

void CharacterFaceSkromnik::Start() {
    if (LevelItemCharacter* c = _character.Get())
        if (CharacterCombat* combat = c->Combat())
            combat->OnSetCombatEvent.Add(*this, &CharacterFaceSkromnik::OnSetCombatEvent);
    // The event reports changes only when raised, so this call sets the peaceful look from the
    // start, even without a character.
    OnSetCombatEvent(false);
}

void CharacterFaceSkromnik::OnSetCombatEvent(bool combat) {
    if (engine::Object* evil = _evilFace.Get()) evil->SetActive(combat);
    if (engine::Object* good = _goodFace.Get()) good->SetActive(!combat);
}
