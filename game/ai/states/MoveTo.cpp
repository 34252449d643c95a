#include "game/ai/states/MoveTo.h"

namespace CharacterAiDefaultStates {

MoveTo::MoveTo(engine::Vec3 place, engine::Vec3 rot, std::function<void()> onEnd)
    : _onEnd(std::move(onEnd)), _place(place), _rot(rot) {}
void MoveTo::OnStart() {}
void MoveTo::OnUpdate() {}
bool MoveTo::MoveToPlace() { return false; }

}  // namespace CharacterAiDefaultStates
