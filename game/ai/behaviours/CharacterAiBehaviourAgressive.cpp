/*
 * Decides when this behaviour walks, attacks, follows or flees, and leaves the starting of most
 * states to BehaviourReactions. Walking is the state it falls back to on activation and after each
 * ended state. Hits and scans use separate timers, so neither delays the other.
 */
#include "game/ai/behaviours/CharacterAiBehaviourAgressive.h"

#include <memory>

#include "engine/scene/World.h"
#include "game/ai/AiDraw.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/behaviours/BehaviourReactions.h"
#include "game/ai/states/Attack.h"
#include "game/ai/states/FallowTarget.h"
#include "game/ai/states/RunAwayFromPlace.h"
#include "game/characters/LevelItemCharacter.h"

using namespace CharacterAiDefaultStates;

void CharacterAiBehaviourAgressive::Activate(bool activate) {
    if (!ActivateHolding(activate, FireClose)) return;
    SetRandomState();
    // Comes after the walk has been started, so a target already known takes the character from
    // walking to attacking.
    if (LevelEntity* target = GetCharacterAi()->Target()) BehaviourReactions::StartAttack(*this, target);
}

void CharacterAiBehaviourAgressive::SetRandomState() { BehaviourReactions::StartWalking(*this); }

void CharacterAiBehaviourAgressive::OnEndState() { SetRandomState(); }

void CharacterAiBehaviourAgressive::OnUpdate() {
    BehaviourReactions::ScanAndAttack(*this, _coolDown2, [](const LevelEntity&) { return true; });
}

void CharacterAiBehaviourAgressive::OnHitEvent(HitInformation& hit) {
    BehaviourReactions::AnswerHit(*this, hit, _coolDown);
}

void CharacterAiBehaviourAgressive::OnProjectileCloseEvent(engine::Vec3 place, LevelEntity* owner) {
    if (IsCurrentState<Attack>() || IsCurrentState<RunAwayFromPlace>()) return;
    // A draw of 90 still fights and 91 flees. A flight without a known owner runs from the place
    // of the shot.
    if (AiDraw::Draw(GetWorld()) <= FightBackDraw)
        BehaviourReactions::StartAttack(*this, owner);
    else
        BehaviourReactions::StartFlight(*this, owner, place);
}

void CharacterAiBehaviourAgressive::Fear(LevelEntity* source) {
    if (IsCurrentState<Attack>() || IsCurrentState<RunAwayFromPlace>()) return;
    // At most two separate draws: 81 on the first follows. Otherwise a new draw decides, where 51
    // attacks and 50 flees.
    if (AiDraw::Draw(GetWorld()) > FollowDraw) {
        StartState(std::make_shared<FallowTarget>(source));
        return;
    }
    if (AiDraw::Draw(GetWorld()) > AttackDraw)
        BehaviourReactions::StartAttack(*this, source);
    else
        BehaviourReactions::StartFlight(*this, source, Character() ? Character()->Position() : engine::Vec3(0));
}
