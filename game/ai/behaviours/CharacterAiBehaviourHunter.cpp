#include "game/ai/behaviours/CharacterAiBehaviourHunter.h"

#include <memory>

#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/behaviours/BehaviourReactions.h"
#include "game/ai/states/SearchingItemsAndWalking.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/firstperson/LevelItemPlayer.h"

void CharacterAiBehaviourHunter::Describe(engine::Fields<CharacterAiBehaviourHunter>& f) {
    f.Add("Stay", &CharacterAiBehaviourHunter::Stay);
}

void CharacterAiBehaviourHunter::Unsubscribe() {
    if (LevelItemCharacter* c = _subscribed.Get()) c->OnHitEvent.Remove(*this, &CharacterAiBehaviourHunter::OnHitEvent);
    _subscribed = {};
}

void CharacterAiBehaviourHunter::OnDestroy() { Unsubscribe(); }

void CharacterAiBehaviourHunter::Activate(bool activate) {
    CharacterAiBehaviour::Activate(activate);
    LevelItemCharacter* c = Character();
    if (!activate || !c) return;
    SetRandomState();
    Unsubscribe();
    c->OnHitEvent.Add(*this, &CharacterAiBehaviourHunter::OnHitEvent);
    _subscribed = engine::Ref<LevelItemCharacter>(c);
}

// Activation always walks, whatever Stay says.
void CharacterAiBehaviourHunter::SetRandomState() {
    if (IsActivate())
        StartState(std::make_shared<CharacterAiDefaultStates::SearchingItemsAndWalking>(GetCharacterAi()));
}

void CharacterAiBehaviourHunter::OnEndState() {
    if (!Stay) SetRandomState();
}

void CharacterAiBehaviourHunter::Stop() {
    Stay = true;
    if (LevelItemCharacter* c = Character(); c && c->Movement()) c->Movement()->Stop();
    StopState();
}

void CharacterAiBehaviourHunter::Play() {
    if (!Stay) return;
    Stay = false;
    OnEndState();
}

void CharacterAiBehaviourHunter::OnHitEvent(HitInformation& hit) {
    const double now = GetWorld().Time().Time();
    if (!IsActivate() || now < _coolDown) return;
    _coolDown = now + HitAnswerSeconds;
    LevelEntity* owner = hit.Owner.Get();
    if (dynamic_cast<LevelCharacterPart*>(owner) || dynamic_cast<LevelItemPlayer*>(owner))
        BehaviourReactions::StartAttack(*this, owner);
}
