/*
 * Overrides the animated hand rotations with fixed ones while a character flees. The AI's state
 * event turns the pose on and off, the ragdoll's event can only turn it off, and LateUpdate
 * applies it in each frame in between.
 */
#include "game/characters/body/CharacterPanicRunHelper.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "game/ai/states/RunAwayFromPlace.h"
#include "game/characters/LevelItemCharacter.h"

void CharacterPanicRunHelper::Describe(engine::Fields<CharacterPanicRunHelper>& f) {
    f.Add("_characterAi", &CharacterPanicRunHelper::_characterAi)
        .Add("_hand1", &CharacterPanicRunHelper::_hand1)
        .Add("_hand2", &CharacterPanicRunHelper::_hand2)
        .Add("_hand3", &CharacterPanicRunHelper::_hand3)
        .Add("_hand4", &CharacterPanicRunHelper::_hand4)
        .Add("_hand1Rotation", &CharacterPanicRunHelper::_hand1Rotation)
        .Add("_hand2Rotation", &CharacterPanicRunHelper::_hand2Rotation)
        .Add("_hand3Rotation", &CharacterPanicRunHelper::_hand3Rotation)
        .Add("_hand4Rotation", &CharacterPanicRunHelper::_hand4Rotation)
        .Add("_active", &CharacterPanicRunHelper::_active);
}

// The ragdoll is reached through the AI's character, so without an AI neither event is subscribed.
// It is kept in _ragDoll so that OnDestroy unsubscribes from the same object.
void CharacterPanicRunHelper::Start() {
    CharacterAi* ai = _characterAi.Get();
    if (!ai) return;
    ai->OnChangeStateEvent.Add(*this, &CharacterPanicRunHelper::OnAiState);
    if (LevelItemCharacter* c = ai->Character()) _ragDoll = c->RagDoll();
    if (CharacterRagDoll* r = _ragDoll.Get())
        r->OnChangeStateEvent.Add(*this, &CharacterPanicRunHelper::OnRagDollState);
}

void CharacterPanicRunHelper::OnDestroy() {
    if (CharacterAi* ai = _characterAi.Get()) ai->OnChangeStateEvent.Remove(*this, &CharacterPanicRunHelper::OnAiState);
    if (CharacterRagDoll* r = _ragDoll.Get())
        r->OnChangeStateEvent.Remove(*this, &CharacterPanicRunHelper::OnRagDollState);
}

void CharacterPanicRunHelper::OnAiState(CharacterAi::State& state) {
    // The cast also accepts states derived from RunAwayFromPlace; entering any other state clears
    // the flag.
    _active = dynamic_cast<CharacterAiDefaultStates::RunAwayFromPlace*>(&state) != nullptr;
}

void CharacterPanicRunHelper::OnRagDollState(CharacterRagDoll::State state) {
    // Standing up again does not bring the pose back: that takes a new state event from the AI
    // that enters the run-away state.
    if (state == CharacterRagDoll::State::RagDoll) _active = false;
}

void CharacterPanicRunHelper::LateUpdate() {
    if (!_active) return;
    // An exception skips the hands not yet posed in this frame; the flag stays set, so the next
    // frame tries all of them again.
    try {
        // Over the animation, in this order.
        const std::pair<engine::Object*, engine::Vec3> hands[] = {{_hand1.Get(), _hand1Rotation},
                                                                  {_hand3.Get(), _hand3Rotation},
                                                                  {_hand2.Get(), _hand2Rotation},
                                                                  {_hand4.Get(), _hand4Rotation}};
        // Local angles, so the hands keep their pose relative to the arms however the animation
        // moves those.
        for (const auto& [hand, rotation] : hands)
            if (hand) hand->SetLocalEulerAngles(rotation);
    } catch (const std::exception& e) {
        engine::Log::Debug("{}: hands not posed: {}", GetObject().Path(), e.what());
    }
}
