/*
 * Steers an AI car and notices when it is stuck. Awake finds the car's engine, item and body, and
 * Update then runs each frame, adding up the time the car stays near its last noted position until
 * OnStuck is called. ResolveStack and Boost are routines spread over many frames: the first tries
 * to work the car free through the two input fields, the second sets the body's velocity directly.
 */
#include "game/vehicles/ai/AiDriveInput.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/ai/AiDraw.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/ai/AiCarEngine.h"

namespace AiCar {

namespace {
// Below this the reverse-and-turn counts the car as not having moved.
constexpr float ResolveMoveDistance = 0.5f;
}  // namespace

// A part that is not found leaves its reference empty, so later users check for null: Update does
// nothing without an engine, and Boost ends at once without a body.
void AiDriveInput::Awake() {
    engine::Object& car = GetObject();
    if (auto* engine = car.GetComponentInParent<AiCarEngine>(true)) _aiCarEngine = engine::Ref<AiCarEngine>(*engine);
    if (auto* item = car.GetComponentInParent<LevelItemCar>(true)) _levelItemCar = engine::Ref<LevelItemCar>(*item);
    if (auto* body = car.GetComponentInParent<engine::Rigidbody>(true)) _body = engine::Ref<engine::Rigidbody>(*body);
    _lastPosition = CarPosition();
}

void AiDriveInput::Update() {
    if (!BeforeWatch()) return;
    const AiCarEngine* engine = Engine();
    if (!engine || !engine->CanMove || IsRecovering()) return;
    if (CanWatch()) {
        const engine::Vec3 position = CarPosition();
        // The noted position stays put while the timer runs, so slow creeping adds up and counts
        // as movement once it reaches StuckDistance. Touching a car also restarts the timer.
        if (glm::distance(position, _lastPosition) < StuckDistance() && !TouchesCar()) {
            _stuckTime += GetWorld().Time().DeltaTime();
            if (_stuckTime >= StuckThreshold()) {
                _stuckTime = 0;
                OnStuck();
                return;
            }
        } else {
            ResetStuck();
        }
    }
    AfterWatch();
}

void AiDriveInput::ResetStuck() {
    _stuckTime = 0;
    _lastPosition = CarPosition();
}

engine::Routine AiDriveInput::ResolveStack(bool blowUp) {
    engine::Vec3 start = CarPosition();
    _horizontalInput = 0;
    _verticalInput = -1;
    co_await engine::WaitSeconds(2);
    if (glm::distance(CarPosition(), start) < ResolveMoveDistance) {
        // Backing did not free it: forward, then forward and turning.
        start = CarPosition();
        _verticalInput = 1;
        co_await engine::WaitSeconds(2);
        _horizontalInput = static_cast<float>(RandomSide());
        _verticalInput = 1;
        co_await engine::WaitSeconds(3);
    } else {
        // Measuring restarts here, so the final check judges only the last three seconds, not the
        // distance already backed.
        start = CarPosition();
        _horizontalInput = static_cast<float>(RandomSide());
        _verticalInput = -1;
        co_await engine::WaitSeconds(3);
    }
    if (blowUp && glm::distance(CarPosition(), start) < ResolveMoveDistance) {
        GiveUpAndDetonate();
        // Leaves without OnResolveEnded, since the car has been given up.
        co_return;
    }
    OnResolveEnded();
}

engine::Routine AiDriveInput::Boost() {
    if (!Body()) co_return;
    float elapsed = 0;
    while (elapsed < BoostSeconds) {
        // Looked up again each frame, as the body may go away while the routine waits.
        if (engine::Rigidbody* body = Body()) {
            const engine::Vec3 velocity = body->Velocity();
            // Speed climbs linearly: halfway through BoostSeconds the push is half of BoostSpeed.
            engine::Vec3 push = GetObject().Forward() * (BoostSpeed * engine::math::Clamp01(elapsed / BoostSeconds));
            // Keeping the vertical speed lets the car go on falling or rising naturally.
            push.y = velocity.y;
            body->SetVelocity(push);
        }
        elapsed += GetWorld().Time().DeltaTime();
        co_await engine::WaitFrame();
    }
    // The loop's last push falls short of the full fraction, so this one sets exactly BoostSpeed.
    if (engine::Rigidbody* body = Body()) {
        engine::Vec3 push = GetObject().Forward() * BoostSpeed;
        push.y = body->Velocity().y;
        body->SetVelocity(push);
    }
}

void AiDriveInput::GiveUpAndDetonate() {
    // The car outlives this input: DisableAi destroys it.
    engine::Ref<LevelItemCar> car = _levelItemCar;
    if (LevelItemCar* c = car.Get()) c->DisableAi();
    if (LevelItemCar* c = car.Get()) c->Detonate();
}

// A draw of 50 gives 1 and 49 gives -1; never 0, so the car always turns.
int AiDriveInput::RandomSide() { return AiDraw::Draw(GetWorld()) >= 50 ? 1 : -1; }

bool AiDriveInput::IsCar(const engine::Object* object) const {
    return object && object->GetComponentInParent<LevelItemCar>(true) != nullptr;
}

void AiDriveInput::PlaySound(const std::string& clip) {
    if (AiCarEngine* engine = Engine()) engine->PlaySound(clip);
}

LevelItemCar* AiDriveInput::Car() const { return _levelItemCar.Get(); }
AiCarEngine* AiDriveInput::Engine() const { return _aiCarEngine.Get(); }
engine::Rigidbody* AiDriveInput::Body() const { return _body.Get(); }

engine::Vec3 AiDriveInput::CarPosition() const { return GetObject().Position(); }

double AiDriveInput::Now() const { return GetWorld().Time().Time(); }

}  // namespace AiCar
