#include "game/vehicles/ai/AiCarEngine.h"

#include <cmath>

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/managers/GameManager.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/ai/IAiInput.h"

namespace AiCar {

namespace {
// How far the motor's own speed may run ahead of or behind the body's, in m/s.
constexpr float SpeedSlack = 1;
// The speed at which the motor leans on what stands against it, in m/s.
constexpr float LeanSpeed = 0.5f;
// Contacts this far along the car from its middle are at its nose or tail; lower ones are the ground.
constexpr float EndOfCar = 1;
constexpr float BelowBody = -0.4f;
}  // namespace

void AiCarEngine::Describe(engine::Fields<AiCarEngine>& f) {
    f.Add("_maxSteerAngle", &AiCarEngine::_maxSteerAngle);
    f.Add("_topSpeedKmh", &AiCarEngine::_topSpeedKmh);
    f.Add("_acceleration", &AiCarEngine::_acceleration);
    f.Add("_braking", &AiCarEngine::_braking);
    f.Add("_turnRate", &AiCarEngine::_turnRate);
}

void AiCarEngine::Awake() {
    _rigidbody = GetComponent<engine::Rigidbody>();
    _car = GetComponent<LevelItemCar>();
    if (LevelItemCar* car = _car.Get()) car->OnAiEnableChanged.Add(*this, &AiCarEngine::HandlerAiEnableChanged);
}

void AiCarEngine::OnDestroy() {
    if (LevelItemCar* car = _car.Get()) car->OnAiEnableChanged.Remove(*this, &AiCarEngine::HandlerAiEnableChanged);
}

void AiCarEngine::HandlerAiEnableChanged(bool enable, IAiInput* input, float fastMode01) {
    _input =
        enable && input ? engine::Ref<engine::Component>(input->GetInputComponent()) : engine::Ref<engine::Component>();
    _fastMode = fastMode01;
    _steer = _throttle = _speed = 0;
    _brake = false;
}

IAiInput* AiCarEngine::Input() const { return dynamic_cast<IAiInput*>(_input.Get()); }

bool AiCarEngine::CanMove() const { return Input() != nullptr; }

void AiCarEngine::FixedUpdate() {
    IAiInput* input = Input();
    engine::Rigidbody* body = _rigidbody.Get();
    if (!input || !body) return;
    input->GetInput(_steer, _throttle, _brake);
    const float dt = GetWorld().Time().DeltaTime();
    const engine::Vec3 velocity = body->Velocity();
    const engine::Vec3 forward =
        engine::math::Normalized(engine::Vec3(GetObject().Forward().x, 0, GetObject().Forward().z));
    // The body rests on its parked box, whose friction eats most of a step's gain: the motor keeps its own speed,
    // yet no more than a little above the measured one, so that a car held by a wall or another car does not shove.
    const float speed =
        glm::clamp(_speed, glm::dot(velocity, forward) - SpeedSlack, glm::dot(velocity, forward) + SpeedSlack);
    const float top = _topSpeedKmh / 3.6f * _fastMode * RandomMotorForceMultipler;
    float target = _brake ? 0.0f : glm::clamp(_throttle, -1.0f, 1.0f) * top;
    if (_blocked != 0 && target * static_cast<float>(_blocked) > LeanSpeed)
        target = LeanSpeed * static_cast<float>(_blocked);
    _blocked = 0;
    const bool slowing = std::abs(target) < std::abs(speed) || target * speed < 0;
    const float rate = (slowing ? _braking : _acceleration) * dt;
    const float next = speed + glm::clamp(target - speed, -rate, rate);
    _speed = next;
    body->SetVelocity(forward * next + engine::Vec3(0, velocity.y, 0));
    // No turning on the spot: the steer bites as the car rolls, and reverses with it.
    const float grip = engine::math::Clamp01(std::abs(next) / 3);
    const float yaw = glm::clamp(_steer, -1.0f, 1.0f) * _turnRate * grip * (next < 0 ? -1.0f : 1.0f);
    body->SetAngularVelocity(engine::Vec3(0, yaw, 0));
}

void AiCarEngine::OnCollisionStay(const engine::Collision& collision) {
    const engine::Object& car = GetObject();
    for (const engine::ContactInfo& contact : collision.contacts) {
        const engine::Vec3 local = car.InverseTransformPoint(contact.point);
        if (local.y < BelowBody) continue;
        if (local.z > EndOfCar) _blocked = 1;
        if (local.z < -EndOfCar) _blocked = -1;
    }
}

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
