/*
 * Moves the engine's steer and throttle step by step towards goals drawn by chance, until the
 * allowed changes are used up. A stuck car stops drawing on the goals while it backs out, and the
 * timer waits. The boosting variant shares goals and timer but keeps driving through its boost.
 */
#include "game/vehicles/ai/AiRandomInput.h"

#include "engine/physics/Collision.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/ai/AiDraw.h"

namespace AiCar {

namespace {
constexpr float MinGoalSeconds = 15;
constexpr float MaxGoalSeconds = 30;
// Out of 100: draws below this reverse.
constexpr int ReverseChance = 5;
constexpr float SteerBlend = 2;
constexpr float ThrottleBlend = 1.5f;
// The random boost counts a car still within this of its start as stuck for good.
constexpr float BoostMoveDistance = 2;
}  // namespace

void AiRandomInput::Start() {
    // Start and the first Drive may come in either order; a Drive with no goals drawn would find
    // the timer at zero and spend a counted change.
    if (!_goalsDrawn) DrawGoals();
}

void AiRandomInput::DrawGoals() {
    engine::World& world = GetWorld();
    _targetHorizontal = AiDraw::Draw(world) >= 50 ? 1.0f : -1.0f;
    _targetVertical = AiDraw::Draw(world) >= ReverseChance ? 1.0f : -1.0f;
    _changeDirectionTimer = world.Random().Range(MinGoalSeconds, MaxGoalSeconds);
    _goalsDrawn = true;
}

bool AiRandomInput::IsRecovering() const { return IsRunning(_unstuck); }

void AiRandomInput::Drive(float& horizontalInput, float& verticalInput, bool& isBreaking) {
    // The engine calls from its physics step, so this is the step.
    if (!_goalsDrawn) DrawGoals();
    const float dt = GetWorld().Time().DeltaTime();
    _changeDirectionTimer -= dt;
    if (_changeDirectionTimer <= 0) {
        if (_changeDirectionCounter < MaxDirectionChanges) {
            DrawGoals();
            ++_changeDirectionCounter;
        } else {
            // The first draw is not counted, so three sets of goals run out before this; the timer
            // then stays below zero and the branch repeats every step.
            _targetHorizontal = 0;
            _targetVertical = 1;
        }
    }
    // Closes a share of the remaining gap: a 0.02 s step takes 4% for steer and 3% for throttle.
    // The caller must pass its last values back in.
    horizontalInput = engine::math::Lerp(horizontalInput, _targetHorizontal, engine::math::Clamp01(SteerBlend * dt));
    verticalInput = engine::math::Lerp(verticalInput, _targetVertical, engine::math::Clamp01(ThrottleBlend * dt));
    isBreaking = false;
}

void AiRandomInput::GetInput(float& horizontalInput, float& verticalInput, bool& isBreaking) {
    if (IsRecovering()) {
        horizontalInput = _horizontalInput;
        verticalInput = _verticalInput;
        isBreaking = false;
        return;
    }
    Drive(horizontalInput, verticalInput, isBreaking);
}

void AiRandomInput::OnStuck() { _unstuck = StartRoutine(ResolveStack(true)); }

void AiRandomInput::OnCollisionEnter(const engine::Collision&) {
    // The counter is full from the second redraw on, so a contact during the last random leg
    // already counts, whatever was hit.
    if (_changeDirectionCounter >= MaxDirectionChanges) GiveUpAndDetonate();
}

void AiRandomCrazyBoostInput::GetInput(float& horizontalInput, float& verticalInput, bool& isBreaking) {
    Drive(horizontalInput, verticalInput, isBreaking);
}

bool AiRandomCrazyBoostInput::IsRecovering() const { return IsRunning(_boost); }

void AiRandomCrazyBoostInput::OnStuck() { _boost = StartRoutine(RandomBoost()); }

void AiRandomCrazyBoostInput::OnCollisionStay(const engine::Collision& collision) {
    if (!IsCar(collision.gameObject) || IsRunning(_boost)) return;
    // Contact time adds to the same counter as the base's stuck watch.
    _stuckTime += GetWorld().Time().FixedDeltaTime();
    if (_stuckTime < BoostAfterSeconds) return;
    _boost = StartRoutine(RandomBoost());
    PlaySound(HornSound);
    _stuckTime = 0;
}

engine::Routine AiRandomCrazyBoostInput::RandomBoost() {
    if (!Body()) co_return;
    const engine::Vec3 start = CarPosition();
    co_await Boost();
    if (glm::distance(CarPosition(), start) < BoostMoveDistance) GiveUpAndDetonate();
}

}  // namespace AiCar
