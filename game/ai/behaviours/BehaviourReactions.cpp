/*
 * Turns what a character notices into a new AI state, on behalf of several behaviours. The
 * functions hold no state: the caller passes in its own timers by reference, and they are compared
 * with game time and moved on here. Scans and hits both end in StartAttack, while a stare goes
 * through GazeReaction, which keeps its own window and cool-down and leads to following instead.
 */
#include "game/ai/behaviours/BehaviourReactions.h"

#include <memory>

#include "engine/scene/World.h"
#include "framework/common/Utils.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/states/Attack.h"
#include "game/ai/states/CharacterAiDefaultStates.h"
#include "game/ai/states/DrivingCar.h"
#include "game/ai/states/FallowTarget.h"
#include "game/ai/states/RunAwayFromPlace.h"
#include "game/ai/states/SearchingItemsAndWalking.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/firstperson/LevelItemPlayer.h"

using namespace CharacterAiDefaultStates;

namespace {
constexpr int GunScanRadius = 30;
constexpr int HandScanRadius = 10;
constexpr float ScanSeconds = 1;
constexpr float HitAnswerSeconds = 1;

LevelItemCharacter* CharacterOf(const CharacterAiBehaviour& behaviour) {
    CharacterAi* ai = behaviour.GetCharacterAi();
    return ai ? ai->Character() : nullptr;
}

double Now(const CharacterAiBehaviour& behaviour) { return behaviour.GetWorld().Time().Time(); }
}  // namespace

namespace BehaviourReactions {

bool IsFighter(const LevelEntity* owner) {
    // A null owner fails every cast, so a hit from nobody gives false without a separate test.
    return dynamic_cast<const LevelCharacterPart*>(owner) || dynamic_cast<const LevelItemPlayer*>(owner) ||
           dynamic_cast<const LevelItemCharacter*>(owner);
}

void StartAttack(CharacterAiBehaviour& behaviour, LevelEntity* target) {
    behaviour.StartState(std::make_shared<Attack>(behaviour.GetCharacterAi(), target));
}

void StartWalking(CharacterAiBehaviour& behaviour) {
    if (behaviour.IsActivate())
        behaviour.StartState(std::make_shared<SearchingItemsAndWalking>(behaviour.GetCharacterAi()));
}

void StartFlight(CharacterAiBehaviour& behaviour, const LevelEntity* from, engine::Vec3 fallback) {
    // The place is read once, now, so the flight is from where the entity stood at this moment.
    behaviour.StartState(
        std::make_shared<RunAwayFromPlace>(behaviour.GetCharacterAi(), from ? from->Position() : fallback));
}

void ScanAndAttack(CharacterAiBehaviour& behaviour, double& nextScan,
                   const std::function<bool(const LevelEntity&)>& keep) {
    // The timer is not moved during a fight, so the first call after it can scan at once.
    if (behaviour.IsCurrentState<Attack>()) return;
    const double now = Now(behaviour);
    if (now < nextScan) return;
    // Set before the checks below, so a scan that finds nothing also uses up its second. After a
    // scan at 12.0, a call at 12.5 returns early.
    nextScan = now + ScanSeconds;
    LevelItemCharacter* c = CharacterOf(behaviour);
    CharacterAi* ai = behaviour.GetCharacterAi();
    if (!c || !ai) return;
    int radius = GunScanRadius;
    if (!HoldsGun(*c)) {
        if (LevelEntity* target = ai->Target()) {
            StartAttack(behaviour, target);
            return;
        }
        radius = HandScanRadius;
    }
    std::vector<LevelEntity*> found;
    for (const engine::Ref<LevelEntity>& e : behaviour.LookAroundTargets(radius))
        if (LevelEntity* entity = e.Get(); entity && keep(*entity)) found.push_back(entity);
    // Picks at random, not by distance, and the draw needs at least one entry.
    if (!found.empty()) StartAttack(behaviour, Vexmor::Utils::RandomElement(found, behaviour.GetWorld().Random()));
}

void AnswerHit(CharacterAiBehaviour& behaviour, HitInformation& hit, double& coolDown) {
    const double now = Now(behaviour);
    if (!behaviour.IsActivate() || now < coolDown) return;
    // Started before the state and the owner are looked at, so a hit taken while driving, or one
    // from a prop, still silences the next second.
    coolDown = now + HitAnswerSeconds;
    if (behaviour.IsCurrentState<DrivingCar>() || behaviour.IsCurrentState<Attack>()) return;
    if (LevelEntity* owner = hit.Owner.Get(); IsFighter(owner)) StartAttack(behaviour, owner);
}

}  // namespace BehaviourReactions

void GazeReaction::OnSeen(CharacterAiBehaviour& behaviour, LevelEntity* watcher) {
    CharacterAi* ai = behaviour.GetCharacterAi();
    LevelItemCharacter* c = CharacterOf(behaviour);
    const double now = Now(behaviour);
    if (!ai || !c || !watcher || !behaviour.IsCurrentState<SearchingItemsAndWalking>() || now < _seenCoolDown ||
        !c->CheckIfLookAtThis(watcher->CenterPosition()))
        return;
    // With no window open, this look opens one. A first look at 100 sets the end to 104, and
    // looking away does not move it.
    if (IsOver(now)) {
        _seenTimerLastTimer = now + WindowSeconds;
        ai->SetTarget(watcher, false);
    }
    const double left = _seenTimerLastTimer - now;
    // In that window, looks after 101 set the target again. The first second only turns the
    // character once.
    if (left < LookAgainSeconds) ai->SetTarget(watcher, false);
    // Looks after 102 lead to following. The state is tested again because SetTarget has run since
    // the first test.
    if (left < FollowSeconds && behaviour.IsCurrentState<SearchingItemsAndWalking>()) {
        if (LevelEntity* target = ai->Target()) {
            behaviour.StartState(std::make_shared<FallowTarget>(target));
            // Set only when following really starts; without a target, the next look may try
            // again. Starting at 102.5 blocks stares until 112.5.
            _seenCoolDown = now + CoolDownSeconds;
        }
    }
}
