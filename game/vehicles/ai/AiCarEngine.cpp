#include "game/vehicles/ai/AiCarEngine.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "framework/audio/AudioController.h"
#include "framework/managers/GameManager.h"

namespace AiCar {

void AiCarEngine::Awake() { _rigidbody = GetComponent<engine::Rigidbody>(); }

int AiCarEngine::GetSpeedInKmh() const {
    const engine::Rigidbody* body = _rigidbody.Get();
    if (!body) return 0;
    return engine::math::RoundToInt(glm::length(body->Velocity()) * (1.0f - body->Drag()) * 3.6f);
}

void AiCarEngine::PlaySound(const std::string& clip) {
    if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld()))
        audio->PlayOneShot3D(clip, GetObject());
}

}  // namespace AiCar
