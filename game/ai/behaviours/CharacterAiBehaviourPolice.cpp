#include "game/ai/behaviours/CharacterAiBehaviourPolice.h"

#include <memory>

#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/states/Attack.h"
#include "game/ai/states/RunAwayFromPlace.h"
#include "game/ai/states/SearchingItemsAndWalking.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"

using namespace CharacterAiDefaultStates;

namespace {
// The townspeople's team: officers leave them alone.
constexpr int TownTeam = 0;

// Characters of a team, and the limbs of such characters.
bool IsOfATeam(const LevelEntity& e) {
    const LevelItemCharacter* c = dynamic_cast<const LevelItemCharacter*>(&e);
    if (auto* part = dynamic_cast<const LevelCharacterPart*>(&e)) c = part->Character();
    return c && c->Team() != TownTeam;
}
}  // namespace

void CharacterAiBehaviourPolice::Unsubscribe() {
    if (CharacterAi* ai = _subscribedAi.Get()) {
        ai->OnProjectileCloseEvent.Remove(*this, &CharacterAiBehaviourPolice::OnProjectileCloseEvent);
        ai->OnSeeByPlayerEvent.Remove(*this, &CharacterAiBehaviourPolice::OnSeeByPlayerEvent);
    }
    if (LevelItemCharacter* c = _subscribedCharacter.Get())
        c->OnHitEvent.Remove(*this, &CharacterAiBehaviourPolice::OnHitEvent);
    _subscribedAi = {};
    _subscribedCharacter = {};
}

void CharacterAiBehaviourPolice::OnDestroy() { Unsubscribe(); }

void CharacterAiBehaviourPolice::Activate(bool activate) {
    CharacterAiBehaviour::Activate(activate);
    CharacterAi* ai = GetCharacterAi();
    LevelItemCharacter* c = Character();
    if (!activate || !ai || !c) return;
    SetRandomState();
    Unsubscribe();
    ai->OnProjectileCloseEvent.Add(*this, &CharacterAiBehaviourPolice::OnProjectileCloseEvent);
    ai->OnSeeByPlayerEvent.Add(*this, &CharacterAiBehaviourPolice::OnSeeByPlayerEvent);
    c->OnHitEvent.Add(*this, &CharacterAiBehaviourPolice::OnHitEvent);
    _subscribedAi = engine::Ref<CharacterAi>(ai);
    _subscribedCharacter = engine::Ref<LevelItemCharacter>(c);
    if (LevelEntity* target = ai->Target()) BehaviourReactions::StartAttack(*this, target);
}

void CharacterAiBehaviourPolice::SetRandomState() {
    if (IsActivate()) StartState(std::make_shared<SearchingItemsAndWalking>(GetCharacterAi()));
}

void CharacterAiBehaviourPolice::OnEndState() { SetRandomState(); }

void CharacterAiBehaviourPolice::OnUpdate() { BehaviourReactions::ScanAndAttack(*this, _coolDown2, IsOfATeam); }

void CharacterAiBehaviourPolice::OnHitEvent(HitInformation& hit) {
    BehaviourReactions::AnswerHit(*this, hit, _coolDown);
}

void CharacterAiBehaviourPolice::OnProjectileCloseEvent(engine::Vec3, LevelEntity* owner) {
    if (IsCurrentState<Attack>() || IsCurrentState<RunAwayFromPlace>()) return;
    BehaviourReactions::StartAttack(*this, owner);
}

void CharacterAiBehaviourPolice::OnSeeByPlayerEvent(LevelEntity* watcher) { _gaze.OnSeen(*this, watcher); }
