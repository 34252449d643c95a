/*
 * Keeps an officer walking and turns hits, close fire and the finds of its scan into attacks,
 * mostly through BehaviourReactions. Answers to hits and scans are given separate cooldown fields,
 * so the two are timed apart. When a state ends the officer goes back to walking.
 */
#include "game/ai/behaviours/CharacterAiBehaviourPolice.h"

#include <memory>

#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/states/Attack.h"
#include "game/ai/states/RunAwayFromPlace.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"

using namespace CharacterAiDefaultStates;

namespace {
// The townspeople's team: officers leave them alone.
constexpr int TownTeam = 0;

// Characters of a team, and the limbs of such characters.
bool IsOfATeam(const LevelEntity& e) {
    // A limb is an entity of its own and is judged by the character it belongs to. If no character
    // comes out of either cast, the answer is false.
    const LevelItemCharacter* c = dynamic_cast<const LevelItemCharacter*>(&e);
    if (auto* part = dynamic_cast<const LevelCharacterPart*>(&e)) c = part->Character();
    return c && c->Team() != TownTeam;
}
}  // namespace

void CharacterAiBehaviourPolice::Activate(bool activate) {
    if (!ActivateHolding(activate, FireClose | PlayerGaze)) return;
    SetRandomState();
    // Walking is started first as the fallback; a target still held from before replaces it with
    // an attack.
    if (LevelEntity* target = GetCharacterAi()->Target()) BehaviourReactions::StartAttack(*this, target);
}

void CharacterAiBehaviourPolice::SetRandomState() { BehaviourReactions::StartWalking(*this); }

void CharacterAiBehaviourPolice::OnEndState() { SetRandomState(); }

void CharacterAiBehaviourPolice::OnUpdate() { BehaviourReactions::ScanAndAttack(*this, _coolDown2, IsOfATeam); }

void CharacterAiBehaviourPolice::OnHitEvent(HitInformation& hit) {
    BehaviourReactions::AnswerHit(*this, hit, _coolDown);
}

void CharacterAiBehaviourPolice::OnProjectileCloseEvent(engine::Vec3, LevelEntity* owner) {
    // An officer already attacking or running keeps that state, so a burst of close shots does not
    // restart the attack with every shot.
    if (IsCurrentState<Attack>() || IsCurrentState<RunAwayFromPlace>()) return;
    BehaviourReactions::StartAttack(*this, owner);
}

void CharacterAiBehaviourPolice::OnSeeByPlayerEvent(LevelEntity* watcher) { _gaze.OnSeen(*this, watcher); }
