#include "game/ai/states/Sit.h"

namespace CharacterAiDefaultStates {

void Sit::OnStart() {}
void Sit::OnEnd(bool) {}

}  // namespace CharacterAiDefaultStates
