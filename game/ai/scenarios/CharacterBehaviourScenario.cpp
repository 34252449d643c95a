/*
 * Lets a scenario claim a character's AI by priority, and builds two group behaviours on that
 * claim: a shared endless animation and a shared counterattack. Both subscribe to their listed
 * characters in OnStart and start states from event handlers. There a member is first tested with
 * IsCanSetScenario, then claimed with SetScenario, then given a state through the AI's behaviour.
 * The claim is held by the AI, so scenarios compete through it without knowing each other.
 */
#include "game/ai/scenarios/CharacterBehaviourScenario.h"

#include <memory>

#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "game/ai/states/Attack.h"
#include "game/ai/states/RunAwayFromPlace.h"
#include "game/ai/states/SpecificEmotion.h"
#include "game/characters/LevelItemCharacter.h"

namespace {
// Null for a missing character and for one whose AI host is not a CharacterAi; IsCanSetScenario
// and SetScenario both accept that null.
CharacterAi* AiOf(LevelItemCharacter* c) { return c ? dynamic_cast<CharacterAi*>(c->AiHost()) : nullptr; }
}  // namespace

void CharacterBehaviourScenario::Describe(engine::Fields<CharacterBehaviourScenario>& f) {
    f.Add("Priority", &CharacterBehaviourScenario::Priority);
}

bool CharacterBehaviourScenario::IsCanSetScenario(const CharacterAi* ai) const {
    LevelItemCharacter* c = ai ? ai->Character() : nullptr;
    if (!c || c->IsDestroyed() || !c->GetObject().ActiveInHierarchy() || !c->IsActivate || !ai->IsEnabled())
        return false;
    // With Priority 5 this takes over from a scenario of 3, but not from another one of 5.
    const CharacterBehaviourScenario* current = ai->Scenario();
    return !current || current == this || current->Priority < Priority;
}

void CharacterBehaviourScenario::SetScenario(CharacterAi* ai) {
    // Replaces the current scenario without comparing priorities, so the handlers below ask
    // IsCanSetScenario first.
    if (ai) ai->SetScenario(this);
}

void CharacterBehaviourScenario::SetScenario(LevelItemCharacter* character) { SetScenario(AiOf(character)); }

// ---------------------------------------------------------------- animation

void CharacterBehaviourScenarioAnimation::Describe(engine::Fields<CharacterBehaviourScenarioAnimation>& f) {
    f.Add("_characters", &CharacterBehaviourScenarioAnimation::_characters)
        .Add("_animationName", &CharacterBehaviourScenarioAnimation::_animationName);
}

void CharacterBehaviourScenarioAnimation::OnStart() {
    for (const auto& ref : _characters) {
        LevelItemCharacter* c = ref.Get();
        if (!c) continue;
        c->OnDeadEvent.Add(*this, &CharacterBehaviourScenarioAnimation::OnCheck);
        if (CharacterAi* ai = AiOf(c))
            ai->OnActivateEvent.Add(*this, &CharacterBehaviourScenarioAnimation::OnActivateEvent);
        c->OnHitEvent.Add(*this, &CharacterBehaviourScenarioAnimation::OnHit);
    }
    // Covers a group that is empty or already dead at the start, for which no death event would
    // come.
    OnCheck();
}

void CharacterBehaviourScenarioAnimation::OnCheck() {
    // Drops one dead member per call and stops there, since the erase shifts the indices. Others
    // still listed do no harm: the loop below skips the dead and the missing alike.
    for (size_t i = 0; i < _characters.size(); ++i) {
        LevelItemCharacter* c = _characters[i].Get();
        if (c && c->IsDead) {
            _characters.erase(_characters.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    for (const auto& ref : _characters)
        if (LevelItemCharacter* c = ref.Get(); c && !c->IsDead) return;
    // Takes the whole object with it, and so this component; nothing may follow here that uses its
    // members.
    GetWorld().Destroy(GetObject());
}

void CharacterBehaviourScenarioAnimation::OnActivateEvent(bool active) {
    if (!active) return;
    // Every member starts the loop again, not only the one that woke.
    for (const auto& ref : _characters) {
        CharacterAi* ai = AiOf(ref.Get());
        if (!IsCanSetScenario(ai)) continue;
        SetScenario(ai);
        // No place is given and the emotion has no end, so it runs until something else changes
        // the state.
        if (CharacterAiBehaviour* b = ai->Behaviour())
            b->StartState(std::make_shared<CharacterAiDefaultStates::SpecificEmotion>(
                GetWorld(), _animationName, nullptr, CharacterAiDefaultStates::SpecificEmotion::NoEnd));
    }
}

// ---------------------------------------------------------------- group aggression

void CharacterBehaviourScenarioGroupAggro::Describe(engine::Fields<CharacterBehaviourScenarioGroupAggro>& f) {
    f.Add("_characters", &CharacterBehaviourScenarioGroupAggro::_characters);
}

void CharacterBehaviourScenarioGroupAggro::OnStart() {
    for (const auto& ref : _characters)
        if (LevelItemCharacter* c = ref.Get())
            c->OnHitEvent.Add(*this, &CharacterBehaviourScenarioGroupAggro::OnHitEvent);
}

void CharacterBehaviourScenarioGroupAggro::OnHitEvent(HitInformation& hit) {
    // The member that was hit gets no special treatment. If A, B and C are idle, all three attack;
    // if B was already fighting, A attacks, B goes on and C is not touched.
    for (const auto& ref : _characters) {
        CharacterAi* ai = AiOf(ref.Get());
        if (!IsCanSetScenario(ai)) continue;
        SetScenario(ai);
        CharacterAiBehaviour* b = ai->Behaviour();
        if (!b) continue;
        // While a member fights or flees, the rest of the list is left as it is.
        if (b->IsCurrentState<CharacterAiDefaultStates::Attack>() ||
            b->IsCurrentState<CharacterAiDefaultStates::RunAwayFromPlace>())
            break;
        b->StartState(std::make_shared<CharacterAiDefaultStates::Attack>(hit.Owner.Get()));
    }
}
