#include "game/vehicles/ai/AiPathInputFallowTarget.h"

#include <cmath>

#include "engine/scene/Object.h"
#include "game/vehicles/LevelItemCar.h"

namespace AiCar {

namespace {
// Within this angle of straight ahead the car drives straight on.
constexpr float AheadDegrees = 10;
// From this angle on the target counts as behind: reverse, wheels away from it.
constexpr float BehindDegrees = 45;
}  // namespace

void AiPathInputFallowTarget::Init(engine::Object* target) {
    _target = target ? engine::Ref<engine::Object>(*target) : engine::Ref<engine::Object>();
}

bool AiPathInputFallowTarget::IsRecovering() const { return IsRunning(_unstuck); }

void AiPathInputFallowTarget::InputToLocalTarget(engine::Vec3 local, float& horizontal, float& vertical) {
    const float angle = glm::degrees(std::atan2(local.x, local.z));
    const float side = angle > 0 ? 1.0f : -1.0f;
    if (std::abs(angle) < AheadDegrees) {
        horizontal = 0;
        vertical = 1;
    } else if (std::abs(angle) < BehindDegrees) {
        horizontal = side;
        vertical = 1;
    } else {
        horizontal = -side;
        vertical = -1;
    }
}

void AiPathInputFallowTarget::GetInput(float& horizontalInput, float& verticalInput, bool& isBreaking) {
    isBreaking = false;
    if (IsRecovering()) {
        horizontalInput = _horizontalInput;
        verticalInput = _verticalInput;
        return;
    }
    const engine::Object* target = _target.Get();
    if (!target) {
        horizontalInput = verticalInput = 0;
        return;
    }
    InputToLocalTarget(GetObject().InverseTransformPoint(target->Position()), horizontalInput, verticalInput);
}

bool AiPathInputFallowTarget::CanWatch() const {
    const LevelItemCar* car = Car();
    return _target.Get() && car && car->ActiveStatus() == LevelItemCar::ActiveStatusType::BaseActive;
}

void AiPathInputFallowTarget::OnStuck() { _unstuck = StartRoutine(ResolveStack(false)); }

}  // namespace AiCar
