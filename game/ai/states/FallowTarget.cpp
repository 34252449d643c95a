/*
 * Holds the character still and turns it towards a target each tick until a deadline, then hands
 * over to RandomEmotion with the same target. The start has to run before the first update,
 * because it turns the duration into that deadline.
 */
#include "game/ai/states/FallowTarget.h"

#include "game/ai/CharacterAi.h"
#include "game/ai/states/RandomEmotion.h"
#include "game/characters/body/CharacterMovement.h"

namespace CharacterAiDefaultStates {

FallowTarget::FallowTarget(LevelEntity* target) : _target(target) {}

void FallowTarget::OnStart() {
    // Started at game time 100, the 4 becomes 104.
    _maxTime = Now() + _maxTime;
    if (CharacterMovement* m = GetMovement()) m->Stop();
    if (CharacterAi* ai = GetCharacterAi()) ai->SetTarget(_target.Get(), false);
}

void FallowTarget::OnUpdate() {
    LevelEntity* target = _target.Get();
    if (Now() < _maxTime) {
        if (CharacterMovement* m = GetMovement(); m && target) m->RotateTarget(target->CenterPosition());
        return;
    }
    CharacterAi* ai = GetCharacterAi();
    // A target that is gone by now is passed as null.
    if (CharacterAiBehaviour* b = ai ? ai->Behaviour() : nullptr)
        b->StartState(std::make_shared<RandomEmotion>(std::vector<std::string>{"Greetings", "Dance"},
                                                      target ? &target->GetObject() : nullptr));
}

}  // namespace CharacterAiDefaultStates
