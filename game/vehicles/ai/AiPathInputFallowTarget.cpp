#include "game/vehicles/ai/AiPathInputFallowTarget.h"

#include <cmath>

#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Layers.h"
#include "game/vehicles/LevelItemCar.h"

namespace AiCar {

namespace {
// Within this angle of straight ahead the car drives straight on.
constexpr float AheadDegrees = 10;
// From this angle on the target counts as behind: reverse, wheels away from it.
constexpr float BehindDegrees = 45;
// The turning circle's radius at full steer, the longest car's with some room.
constexpr float TurnRadius = 8;
// The way round is planned again this often, in seconds of game time, as the target moves.
constexpr double PlanSeconds = 0.5;
// A bend this close counts as passed, in metres.
constexpr float BendReach = 4;
// Sight is swept with two balls side by side as wide as the car and a little more, round the car's middle, which
// stands high enough above the ground for them to pass over kerbs and low enough for them to meet benches.
constexpr float SightHalfWidth = 1.1f;
constexpr float SightRadius = 0.55f;
// The walking mesh's bends hug what they go round; a car takes them further out the sharper they turn: this many
// metres times the gap between the unit directions in and out (4.2 m at a right angle, 6 m for a turn back).
constexpr float BendOffset = 3;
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

namespace {
// Ahead, but within the circle that full steer drives round: forwards the car passes it by.
bool PassedBy(engine::Vec3 local) {
    const float angle = std::abs(std::atan2(local.x, local.z));
    return angle < glm::half_pi<float>() &&
           glm::length(engine::Vec2(local.x, local.z)) < 2 * TurnRadius * std::sin(angle);
}
}  // namespace

void AiPathInputFallowTarget::InputToLocalBend(engine::Vec3 local, float& horizontal, float& vertical) {
    InputToLocalTarget(local, horizontal, vertical);
    const float angle = std::atan2(local.x, local.z);
    // Outside the circle that full steer drives round, a point ahead to the side is reached forwards.
    if (vertical < 0 && std::abs(angle) < glm::half_pi<float>() && !PassedBy(local)) {
        horizontal = angle > 0 ? 1.0f : -1.0f;
        vertical = 1;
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
    const engine::Vec3 local = GetObject().InverseTransformPoint(Aim());
    if (_bends.empty())
        InputToLocalTarget(local, horizontalInput, verticalInput);
    else
        InputToLocalBend(local, horizontalInput, verticalInput);
}

engine::Vec3 AiPathInputFallowTarget::Aim() {
    const engine::Object* target = _target.Get();
    if (!target) return CarPosition();
    const engine::Vec3 from = CarPosition();
    const engine::Vec3 to = target->Position();
    // While the car backs to line up with a bend that it would pass by, it keeps to that bend: planned again from
    // where it backed to, the way would give it the bend before, and it would go to and fro between the two.
    const bool backingForBend = !_bends.empty() && PassedBy(GetObject().InverseTransformPoint(_bends.front()));
    if (Now() >= _nextPlan && !backingForBend) {
        _nextPlan = Now() + PlanSeconds;
        Plan(from, to);
    }
    auto reached = [&] {
        return !_bends.empty() && glm::distance(engine::Vec2(from.x, from.z),
                                                engine::Vec2(_bends.front().x, _bends.front().z)) < BendReach;
    };
    // A bend passed: the plan is made again from here, which steers for the farthest bend now in reach.
    if (reached()) {
        _nextPlan = Now() + PlanSeconds;
        Plan(from, to);
        if (reached()) _bends.erase(_bends.begin());
    }
    return _bends.empty() ? to : _bends.front();
}

void AiPathInputFallowTarget::Plan(engine::Vec3 from, engine::Vec3 to) {
    _bends.clear();
    if (InClearSight(from, to)) return;
    const auto* navigation = GetWorld().GetSystem<engine::NavigationSystem>();
    engine::NavPath path;
    if (!navigation || !navigation->CalculatePath(from, to, engine::AllNavAreas, path) || path.corners.size() < 3)
        return;
    // The first corner is where the car stands and the last the target's own place. The car steers for the
    // farthest bend that it can already reach straight with its whole width, which takes corners as wide as they
    // allow.
    size_t first = 1;
    for (size_t i = path.corners.size() - 1; i > 1; --i)
        if (InClearSight(from, path.corners[i - 1])) {
            first = i - 1;
            break;
        }
    const std::vector<engine::Vec3>& corners = path.corners;
    auto towards = [](engine::Vec3 a, engine::Vec3 b) {
        engine::Vec3 d = b - a;
        d.y = 0;
        return glm::length(d) > 0.001f ? glm::normalize(d) : d;
    };
    for (size_t i = first; i + 1 < corners.size(); ++i) {
        // A turn is measured between corners a car's length or more away, so that a tight run of corners round a
        // wall's end counts as the one sharp turn it is for a car.
        size_t before = i - 1, after = i + 1;
        while (before > 0 && glm::distance(corners[before], corners[i]) < BendReach) --before;
        while (after + 1 < corners.size() && glm::distance(corners[after], corners[i]) < BendReach) ++after;
        const engine::Vec3 outside = towards(corners[before], corners[i]) - towards(corners[i], corners[after]);
        _bends.push_back(corners[i] + outside * BendOffset);
    }
}

bool AiPathInputFallowTarget::InClearSight(engine::Vec3 from, engine::Vec3 to) const {
    engine::Vec3 along = to - from;
    along.y = 0;
    const float distance = glm::length(along);
    if (distance < 0.001f) return true;
    along /= distance;
    // Level at the car's middle: the bends lie on the ground, where a sweep that ended there would meet it.
    const engine::Vec3 side = engine::Vec3(along.z, 0, -along.x) * (SightHalfWidth - SightRadius);
    const auto& physics = engine::PhysicsSystem::Of(GetWorld());
    for (const engine::Vec3 offset : {side, -side})
        if (physics.SphereCast(from + offset, SightRadius, along, distance,
                               Vexmor::Layers::GetRoughLayersWithoutItems(), engine::TriggerRule::Ignore))
            return false;
    return true;
}

bool AiPathInputFallowTarget::CanWatch() const {
    const LevelItemCar* car = Car();
    return _target.Get() && car && car->ActiveStatus() == LevelItemCar::ActiveStatusType::BaseActive;
}

void AiPathInputFallowTarget::OnStuck() { _unstuck = StartRoutine(ResolveStack(false)); }

}  // namespace AiCar
