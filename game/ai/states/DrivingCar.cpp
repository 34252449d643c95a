#include "game/ai/states/DrivingCar.h"

#include "game/vehicles/LevelItemCar.h"

namespace CharacterAiDefaultStates {

DrivingCar::DrivingCar(CharacterAi* ai, LevelItemCar* car) : CharacterAiBehaviourState(ai), _itemCar(car) {}
bool DrivingCar::LookDir(engine::Vec3, float) const { return false; }
void DrivingCar::OnStart() {}
void DrivingCar::OnUpdate() {}
void DrivingCar::OnEnd(bool) {}

}  // namespace CharacterAiDefaultStates
