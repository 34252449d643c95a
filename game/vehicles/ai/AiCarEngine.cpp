#include "game/vehicles/ai/AiCarEngine.h"

#include "engine/physics/Rigidbody.h"

namespace AiCar {

void AiCarEngine::Awake() { _rigidbody = GetComponent<engine::Rigidbody>(); }

int AiCarEngine::GetSpeedInKmh() const {
    const engine::Rigidbody* body = _rigidbody.Get();
    if (!body) return 0;
    return engine::math::RoundToInt(glm::length(body->Velocity()) * (1.0f - body->Drag()) * 3.6f);
}

}  // namespace AiCar
