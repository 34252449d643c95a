/*
 * Drives a car about at random for a limited time with a character in it. Each update first checks
 * that the car still exists, then picks throttle and steering from obstacle rays, a change timer
 * and a stuck clock, and passes them to the car's control. While the car's own AI is on, the
 * update stops before the steering, and the end leaves the character inside.
 */
#include "game/ai/states/DrivingCar.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/common/Utils.h"
#include "game/ai/AiDraw.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/PlayerCarController.h"

namespace CharacterAiDefaultStates {

namespace {
constexpr uint32_t ObstacleLayers = 1u << 7;
constexpr float MovedDistance = 0.1f;
// A draw of 0 to 99 at or below this steers in this tick; above it the wheel is let go.
constexpr int SteerDraw = 50;
constexpr float SteerNudge = 0.1f;
const engine::Vec3 OutOfCar{0, 2, 0};
constexpr float OutOfCarSide = 3;
}  // namespace

DrivingCar::DrivingCar(CharacterAi* ai, LevelItemCar* car) : CharacterAiBehaviourState(ai), _itemCar(car) {}

bool DrivingCar::LookDir(engine::Vec3 dir, float distance) const {
    LevelItemCar* car = _itemCar.Get();
    if (!car) return false;
    const engine::Vec3 from = car->GetObject().Position();
    return !Vexmor::Utils::RayCastAllFrom(car->GetWorld(), from, from + dir * distance, ObstacleLayers).empty();
}

void DrivingCar::OnStart() {
    _exitTimer = Now() + MaxTime;
    if (LevelItemCharacter* c = GetCharacter()) c->GetInCar(_itemCar.Get());
}

void DrivingCar::OnUpdate() {
    LevelItemCar* car = _itemCar.Get();
    LevelItemCharacter* c = GetCharacter();
    // A car destroyed under its driver leaves nothing to read or steer.
    if (!car || car->IsDestroyed()) {
        End(false);
        return;
    }
    // Keeps the character with the car, so its own position is still a fit place to get out if the
    // car is destroyed.
    if (c) c->GetObject().SetPosition(car->BottomPosition());
    if (car->Detonated) {
        End(false);
        if (c) c->Explode();
        return;
    }
    if (car->AiIsEnable) return;
    engine::World& world = car->GetWorld();
    engine::Random& random = world.Random();
    const double now = Now();
    engine::Object& body = car->GetObject();
    if (_changeDirectionTimer < now) {
        _changeDirectionTimer = now + ChangeDirectionTime;
        _direction.x = random.Range(-1.0f, 1.0f);
        _direction.z = LookDir(body.Forward(), LookDistance) ? -Throttle : Throttle;
    } else {
        const bool forwards = _direction.z > 0;
        if (LookDir(forwards ? body.Forward() : -body.Forward(), LookDistance)) {
            _direction.z = forwards ? -Throttle : Throttle;
            // Each reversal shifts the steering by 0.1, and from 1 it jumps back to -1, so
            // repeated obstacles are met with different turns.
            _direction.x = _direction.x < 1 ? _direction.x + SteerNudge : -1.0f;
            _changeDirectionTimer = now + ChangeDirectionTime;
        }
    }
    if (_timeNoMove > StuckSeconds) {
        _changeDirectionTimer = now + ChangeDirectionTime;
        _direction.x = random.Range(-1.0f, 1.0f);
        _direction.z = _direction.z == Throttle ? -Throttle : Throttle;
        _timeNoMove = 0;
    }
    // _lastPlace moves only once the car is 0.1 away from it. At 0.04 a frame the clock runs for
    // two frames and resets on the third, at 0.12.
    if (glm::distance(body.Position(), _lastPlace) < MovedDistance) {
        _timeNoMove += world.Time().DeltaTime();
    } else {
        _lastPlace = body.Position();
        _timeNoMove = 0;
    }
    // Drawn anew in each update, so the turn comes in short pulses and not as one steady lock.
    const float steer = AiDraw::Draw(world) <= SteerDraw ? _direction.x : 0.0f;
    if (auto* control = body.GetComponent<CarExternalControl>()) control->SetInput(steer, _direction.z, false);
    if (_exitTimer < now) End(false);
}

void DrivingCar::OnEnd(bool) {
    LevelItemCar* car = _itemCar.Get();
    if (car && !car->IsDestroyed() && car->AiIsEnable) return;
    LevelItemCharacter* c = GetCharacter();
    engine::Log::Debug("End");
    if (!c) return;
    if (!car || car->IsDestroyed()) {
        c->GetOutCar(c->GetObject().Position());
        return;
    }
    engine::Object& body = car->GetObject();
    c->GetOutCar(body.Position() + body.Right() * OutOfCarSide + OutOfCar);
    // The car is emptied only if it still lists this character after GetOutCar, so another driver
    // is not thrown out.
    if (car->Driver() == c) car->BringOutDriver();
}

}  // namespace CharacterAiDefaultStates
