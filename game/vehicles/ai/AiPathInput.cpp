#include "game/vehicles/ai/AiPathInput.h"

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/ai/AiDraw.h"
#include "game/ai/paths/LevelCharacterPathController.h"
#include "game/ai/paths/WaypointPath.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/ai/AiCarEngine.h"
#include "game/vehicles/ai/AiRandomInput.h"

namespace AiCar {

namespace {
constexpr float ReachAtStandstill = 4;
// Added to the reach at 100 km/h and above.
constexpr float ReachBySpeed = 8;
constexpr float BrakeSteer = 0.9f;
constexpr int BrakeAboveKmh = 20;

bool IsBaseActive(const LevelItemCar* car) {
    return car && car->ActiveStatus() == LevelItemCar::ActiveStatusType::BaseActive;
}

// Brings an index that stepped off either end round to the other; also mends one from data that lies further out.
int Wrap(int index, int count) {
    if (count <= 0) return 0;
    index %= count;
    return index < 0 ? index + count : index;
}

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

void AiPathInput::Awake() {
    AiDriveInput::Awake();
    _lastWaypointChange = -1;
    if (AiCarEngine* engine = Engine()) engine->RandomMotorForceMultipler = GetWorld().Random().Range(0.9f, 1.1f);
}

void AiPathInput::OnDisable() { _lastWaypointChange = -1; }

void AiPathInput::Init(WaypointPath* path, int pathIndex, int side) {
    _path = path ? engine::Ref<WaypointPath>(*path) : engine::Ref<WaypointPath>();
    _waypoints = path ? LevelCharacterPathController::CollectWaypoints(path->GetObject())
                      : std::vector<engine::Ref<engine::Object>>{};
    _pathIndex = pathIndex;
    _side = side < 0 ? -1 : 1;
}

WaypointPath* AiPathInput::Path() const { return _path.Get(); }

bool AiPathInput::IsDetouring() const { return IsRunning(_detour); }

bool AiPathInput::IsRecovering() const { return IsRunning(_detour) || IsRunning(_unstuck); }

engine::Vec3 AiPathInput::CalculateTargetPosition() {
    const int count = static_cast<int>(_waypoints.size());
    _pathIndex = Wrap(_pathIndex, count);
    const engine::Object* waypoint = _waypoints[static_cast<size_t>(_pathIndex)].Get();
    const AiCarEngine* engine = Engine();
    const float speed = engine ? static_cast<float>(engine->GetSpeedInKmh()) : 0.0f;
    const float reach = ReachAtStandstill + ReachBySpeed * engine::math::Clamp01(speed / 100);
    if (waypoint && glm::distance(CarPosition(), waypoint->Position()) < reach) {
        _pathIndex = Wrap(_pathIndex + _side, count);
        _lastWaypointChange = Now();
    }
    const engine::Object* target = _waypoints[static_cast<size_t>(_pathIndex)].Get();
    return target ? target->Position() : CarPosition();
}

void AiPathInput::GetInputToTarget(engine::Vec3 target, float& horizontal, float& vertical, bool& breaking) const {
    // Measured about the world's up axis: a waypoint below the car's mounts must not read as a turn.
    const engine::Vec3 forward = engine::math::Normalized(Flat(GetObject().Forward()));
    const engine::Vec3 direction = engine::math::Normalized(Flat(target - CarPosition()));
    const AiCarEngine* engine = Engine();
    const float maxSteer = engine && engine->MaxSteerAngle() > 0 ? engine->MaxSteerAngle() : 1.0f;
    horizontal = glm::clamp(engine::math::SignedAngle(forward, direction, engine::math::Up) / maxSteer, -1.0f, 1.0f);
    vertical = glm::dot(direction, forward) > 0 ? 1.0f : -1.0f;
    // Backing, the wheels turn the other way: the nose swings round to a waypoint behind, and the car drives on
    // facing it. Turned towards it, the rear would line up with it and the car would reverse round its loop.
    if (vertical < 0) horizontal = -horizontal;
    breaking = std::abs(horizontal) > BrakeSteer && engine && engine->GetSpeedInKmh() > BrakeAboveKmh;
}

void AiPathInput::GetInput(float& horizontalInput, float& verticalInput, bool& isBreaking) {
    if (IsRecovering()) {
        horizontalInput = _horizontalInput;
        verticalInput = _verticalInput;
        isBreaking = _isBreaking;
        return;
    }
    if (_waypoints.empty()) {
        horizontalInput = verticalInput = 0;
        isBreaking = false;
        return;
    }
    GetInputToTarget(CalculateTargetPosition(), horizontalInput, verticalInput, isBreaking);
}

bool AiPathInput::BeforeWatch() {
    EndCarContact();
    const AiCarEngine* engine = Engine();
    if (engine && engine->CanMove) return true;
    _lastWaypointChange = -1;
    return false;
}

bool AiPathInput::CanWatch() const { return IsBaseActive(Car()); }

void AiPathInput::OnStuck() {
    _lastWaypointChange = -1;
    if (AiDraw::Draw(GetWorld()) >= 50)
        _unstuck = StartRoutine(ResolveStack(true));
    else
        _unstuck = StartRoutine(BoostThenResume());
}

void AiPathInput::OnResolveEnded() { _lastWaypointChange = Now(); }

engine::Routine AiPathInput::BoostThenResume() {
    if (!Body()) co_return;
    co_await Boost();
    _lastWaypointChange = Now();
}

engine::Routine AiPathInput::DetourApplied() {
    _horizontalInput = 0;
    _verticalInput = -1;
    co_await engine::WaitSeconds(3);
    _horizontalInput = static_cast<float>(RandomSide());
    _verticalInput = 1;
    co_await engine::WaitSeconds(2);
    _horizontalInput = 0;
    _verticalInput = 1;
    co_await engine::WaitSeconds(1);
}

void AiPathInput::AfterWatch() {
    if (_lastWaypointChange < 0 || Now() - _lastWaypointChange <= ChangeAiAfter()) return;
    ChangeToRandom();
}

void AiPathInput::ChangeToRandom() {
    engine::Log::Info("Change Ai AiPathInput -> AiRandomInput");
    // DisableAi destroys this input; the car and its object stay.
    engine::Ref<LevelItemCar> car = _levelItemCar;
    engine::World& world = GetWorld();
    engine::Object& object = GetObject();
    if (LevelItemCar* c = car.Get()) c->DisableAi();
    auto& input = object.AddComponent<AiRandomInput>();
    if (LevelItemCar* c = car.Get()) c->EnableAi(&input, world.Random().Range(0.8f, 1.0f));
}

void AiPathInput::OnCollisionStay(const engine::Collision& collision) {
    if (!IsCar(collision.gameObject)) return;
    const float step = ContactStep();
    if (IsRecovering() || !IsBaseActive(Car())) return;
    _hasCarCollision = true;
    _collisionTime += step;
    if (_collisionTime < DetourAfterSeconds) return;
    _lastWaypointChange = -1;
    _detour = StartRoutine(DetourApplied());
    PlaySound(HornSound);
}

void AiPathInput::OnCollisionExit(const engine::Collision& collision) {
    // An end that names nothing is one whose other side has gone, as a car does that the traffic takes to its pool
    // while it is pushed: left standing, the push would hold the watch off this car for good.
    if (collision.gameObject && !IsCar(collision.gameObject)) return;
    // Two cars pressed together part and touch again every few steps; the push ends only once they stay apart.
    _carContactEnded = Now();
}

float AiPathInput::ContactStep() {
    // The engine reports a resting push only on some steps: the time since the last report counts, up to the grace.
    const double now = Now();
    const float step = GetWorld().Time().FixedDeltaTime();
    const float since = _lastCarContact < 0 ? step : static_cast<float>(now - _lastCarContact);
    _lastCarContact = now;
    _carContactEnded = -1;
    return glm::clamp(since, step, CarContactGrace);
}

void AiPathInput::EndCarContact() {
    if (_carContactEnded < 0 || Now() - _carContactEnded < CarContactGrace) return;
    _carContactEnded = -1;
    _lastCarContact = -1;
    _collisionTime = 0;
    _hasCarCollision = false;
}

void AiPathCrazyBoostInput::GetInput(float& horizontalInput, float& verticalInput, bool& isBreaking) {
    // The boost drives the body itself; the wheels keep steering for the path.
    if (_waypoints.empty()) {
        horizontalInput = verticalInput = 0;
        isBreaking = false;
        return;
    }
    GetInputToTarget(CalculateTargetPosition(), horizontalInput, verticalInput, isBreaking);
}

bool AiPathCrazyBoostInput::IsRecovering() const { return IsRunning(_unstuck); }

bool AiPathCrazyBoostInput::CanWatch() const { return IsBaseActive(Car()); }

void AiPathCrazyBoostInput::OnStuck() {
    _lastWaypointChange = -1;
    _unstuck = StartRoutine(BoostThenResume());
}

void AiPathCrazyBoostInput::OnCollisionStay(const engine::Collision& collision) {
    if (!IsCar(collision.gameObject)) return;
    const float step = ContactStep();
    if (!IsBaseActive(Car())) return;
    _hasCarCollision = true;
    if (IsRunning(_unstuck)) return;
    _collisionTime += step;
    if (_collisionTime < BoostAfterSeconds) return;
    _lastWaypointChange = -1;
    _unstuck = StartRoutine(BoostThenResume());
    _stuckTime = 0;
    PlaySound(HornSound);
}

void AiPathCrazyBoostInput::ChangeToRandom() {
    engine::Log::Info("Change Ai AiPathCrazyBoostInput -> AiRandomCrazyBoostInput");
    engine::Ref<LevelItemCar> car = _levelItemCar;
    engine::Object& object = GetObject();
    if (LevelItemCar* c = car.Get()) c->DisableAi();
    auto& input = object.AddComponent<AiRandomCrazyBoostInput>();
    if (LevelItemCar* c = car.Get()) c->EnableAi(&input, 1);
}

}  // namespace AiCar
