#include "game/ai/states/FallowTarget.h"

namespace CharacterAiDefaultStates {

FallowTarget::FallowTarget(LevelEntity* target) : _target(target) {}
void FallowTarget::OnStart() {}
void FallowTarget::OnUpdate() {}

}  // namespace CharacterAiDefaultStates
