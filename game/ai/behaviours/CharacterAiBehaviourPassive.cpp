/*
 * Chooses what a peaceful character does next and lets outside events break into it. Hits, close
 * fire and fear are checked against IsBusy, so they do not interrupt a flight, a drive or a fight.
 * A hit, or a deactivation in the middle of combat, leaves _lastTarget and its time behind;
 * SetRandomState, reached from Activate and OnEndState, turns that pair into an attack while it is
 * fresh and starts walking otherwise.
 */
#include "game/ai/behaviours/CharacterAiBehaviourPassive.h"

#include <memory>

#include "engine/scene/World.h"
#include "game/ai/AiDraw.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/states/Attack.h"
#include "game/ai/states/DrivingCar.h"
#include "game/ai/states/FallowTarget.h"
#include "game/ai/states/RunAwayFromPlace.h"
#include "game/ai/states/SearchingItemsAndWalking.h"
#include "game/characters/LevelItemCharacter.h"

using namespace CharacterAiDefaultStates;

void CharacterAiBehaviourPassive::Describe(engine::Fields<CharacterAiBehaviourPassive>& f) {
    f.Add("RunAway", &CharacterAiBehaviourPassive::RunAway);
    f.Add("NoLegs", &CharacterAiBehaviourPassive::NoLegs);
}

bool CharacterAiBehaviourPassive::IsBusy() const {
    return IsCurrentState<RunAwayFromPlace>() || IsCurrentState<DrivingCar>() || IsCurrentState<Attack>();
}

void CharacterAiBehaviourPassive::Activate(bool activate) {
    if (!ActivateHolding(activate, FireClose | PlayerGaze)) {
        CharacterAi* ai = GetCharacterAi();
        LevelItemCharacter* c = Character();
        if (activate || !ai || !c) return;
        // Switched off in mid-fight, the character keeps its target as a grudge. Switched off at
        // 100 s, it can resume the fight if it picks a state at 108 s, but at 110 s it walks,
        // since the limit itself no longer counts.
        if (CharacterCombat* combat = c->Combat(); combat && combat->IsCombat()) {
            _lastTarget = engine::Ref<LevelEntity>(ai->Target());
            _timeSetTarget = GetWorld().Time().Time();
        }
        return;
    }
    LevelItemCharacter* c = Character();
    // A character that lost a leg limps away once, at the first activation that finds it so.
    if (c->IsNoLegs && !NoLegs) {
        NoLegs = true;
        // With RunAway already set the flight is skipped and the usual choice below follows.
        if (!RunAway) {
            RunAway = true;
            BehaviourReactions::StartFlight(*this, c, c->Position());
            return;
        }
    }
    SetRandomState();
}

void CharacterAiBehaviourPassive::SetRandomState() {
    if (!IsActivate()) return;
    if (LevelEntity* revenge = _lastTarget.Get();
        revenge && GetWorld().Time().Time() < _timeSetTarget + RevengeSeconds) {
        BehaviourReactions::StartAttack(*this, revenge);
        // Spent at once, so the end of this fight does not start the same revenge again.
        _lastTarget = {};
        return;
    }
    StartState(std::make_shared<SearchingItemsAndWalking>(GetCharacterAi()));
}

void CharacterAiBehaviourPassive::OnEndState() {
    if (IsActivate()) SetRandomState();
}

void CharacterAiBehaviourPassive::OnHitEvent(HitInformation& hit) {
    // Remembered even while busy: the revenge comes when the character picks its next state.
    _lastTarget = hit.Owner;
    _timeSetTarget = GetWorld().Time().Time();
    if (!IsActivate() || IsBusy()) return;
    if (LevelEntity* owner = hit.Owner.Get(); BehaviourReactions::IsFighter(owner))
        BehaviourReactions::StartAttack(*this, owner);
}

void CharacterAiBehaviourPassive::OnProjectileCloseEvent(engine::Vec3 place, LevelEntity* owner) {
    if (IsBusy()) return;
    // Draws run from 0 to 99, so 0 to 15 fight back and 16 to 99 flee.
    if (AiDraw::Draw(GetWorld()) < FightBackDraw)
        BehaviourReactions::StartAttack(*this, owner);
    else
        BehaviourReactions::StartFlight(*this, owner, place);
}

void CharacterAiBehaviourPassive::Fear(LevelEntity* source) {
    if (IsBusy()) return;
    // Draws of 51 to 99 follow the source; 50 still flees.
    if (AiDraw::Draw(GetWorld()) > FollowDraw)
        StartState(std::make_shared<FallowTarget>(source));
    else
        BehaviourReactions::StartFlight(*this, source, Character() ? Character()->Position() : engine::Vec3(0));
}

void CharacterAiBehaviourPassive::OnSeeByPlayerEvent(LevelEntity* watcher) { _gaze.OnSeen(*this, watcher); }

void CharacterAiBehaviourPassive::OnUpdate() {
    CharacterAi* ai = GetCharacterAi();
    // The target is dropped only while walking, because in a fight or a flight it belongs to that
    // state and not to the gaze.
    if (ai && _gaze.IsOver(GetWorld().Time().Time()) && IsCurrentState<SearchingItemsAndWalking>() && ai->Target())
        ai->SetTarget(nullptr, true);
}
