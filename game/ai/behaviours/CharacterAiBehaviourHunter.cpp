/*
 * Alternates between walking and holding still, as set by Stay, which Stop and Play switch from
 * outside. Stay only blocks the walk that follows an ended state, so a held hunter still answers
 * hits.
 */
#include "game/ai/behaviours/CharacterAiBehaviourHunter.h"

#include <memory>

#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/behaviours/BehaviourReactions.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/firstperson/LevelItemPlayer.h"

void CharacterAiBehaviourHunter::Describe(engine::Fields<CharacterAiBehaviourHunter>& f) {
    f.Add("Stay", &CharacterAiBehaviourHunter::Stay);
}

void CharacterAiBehaviourHunter::Activate(bool activate) {
    if (ActivateHolding(activate, HitsOnly)) SetRandomState();
}

// Activation always walks, whatever Stay says.
void CharacterAiBehaviourHunter::SetRandomState() { BehaviourReactions::StartWalking(*this); }

void CharacterAiBehaviourHunter::OnEndState() {
    if (!Stay) SetRandomState();
}

void CharacterAiBehaviourHunter::Stop() {
    // Set before the state is stopped, so that OnEndState, if that leads to it, does not send the
    // hunter walking again.
    Stay = true;
    if (LevelItemCharacter* c = Character(); c && c->Movement()) c->Movement()->Stop();
    StopState();
}

void CharacterAiBehaviourHunter::Play() {
    // Returning when not held keeps a second call from replacing the running state.
    if (!Stay) return;
    Stay = false;
    OnEndState();
}

void CharacterAiBehaviourHunter::OnHitEvent(HitInformation& hit) {
    const double now = GetWorld().Time().Time();
    if (!IsActivate() || now < _coolDown) return;
    // Any hit starts the wait, even one that is not answered. After a hit at 20, the next can
    // count from 25.
    _coolDown = now + HitAnswerSeconds;
    LevelEntity* owner = hit.Owner.Get();
    if (dynamic_cast<LevelCharacterPart*>(owner) || dynamic_cast<LevelItemPlayer*>(owner))
        BehaviourReactions::StartAttack(*this, owner);
}
