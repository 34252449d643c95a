/*
 * Stops the character and plays the sitting animation once, then puts it back to idle at the end;
 * it has no update of its own that would end it.
 */
#include "game/ai/states/Sit.h"

#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterMovement.h"

namespace CharacterAiDefaultStates {

void Sit::OnStart() {
    if (CharacterMovement* m = GetMovement()) m->Stop();
    if (LevelItemCharacter* c = GetCharacter()) c->PlayAnimation("Sit", false, nullptr);
}

void Sit::OnEnd(bool) {
    if (LevelItemCharacter* c = GetCharacter()) c->PlayAnimation("Idle", false, nullptr);
}

}  // namespace CharacterAiDefaultStates
