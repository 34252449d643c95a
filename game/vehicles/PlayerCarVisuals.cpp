// What the vehicle model shows and does not push: the wheels on their suspension, their spin and slip, and the
// body's lean.
#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/vehicles/PlayerCarController.h"

namespace Dravik {

namespace math = engine::math;
using engine::Vec3;

namespace {
// A toy car's wheels spin this fast (degrees a second) whatever it does.
constexpr float ToySpinRate = 400;
// Above this compression a landing wheel snaps to the ground.
constexpr float SnapCompression = 0.3f;
// Share of the remaining gap closed in each physics step, so these movements slow down as they
// near their target.
constexpr float LandingShare = 0.1f;
constexpr float ExtendShare = 0.05f;
// Largest change of skidTotal in a step: from 0 to 1 takes 20 steps.
constexpr float SkidStep = 0.05f;
constexpr float LeanShare = 0.05f;
// Accelerations (m/s²) that give one degree of lean.
constexpr float ForwardLeanRate = -10;
constexpr float SidewaysLeanRate = 5;
}  // namespace

void PlayerCarController::tireVisual(bool WheelIsGrounded, engine::Object& wheel, engine::Object& hardPoint,
                                     float hitDistance, int tireNum) {
    if (wheel.ChildCount() == 0) return;
    engine::Object& mesh = wheel.Child(0);
    const float dt = GetWorld().Time().FixedDeltaTime();
    // A toy car's wheels only spin, mirrored left and right. Pivot position, slip and skid values
    // stay as they are.
    if (Scale < 1) {
        const float yaw = mesh.LocalEulerAngles().y;
        mesh.SetLocalEulerAngles(tireNum % 2 ? Vec3{0, yaw + dt * ToySpinRate, 90}
                                             : Vec3{0, yaw - dt * ToySpinRate, 270});
        return;
    }
    const float r = wheelRadius * Scale;
    const Vec3 H = hardPoint.LocalPosition();
    const Vec3 from{H.x, wheel.LocalPosition().y, H.z};
    Vec3 place;
    if (WheelIsGrounded) {
        // Where the cast sphere's centre stopped: it started r above the mount and went down
        // hitDistance.
        const Vec3 target = H + Vec3{0, r - hitDistance, 0};
        place = offset_Prev[tireNum] > SnapCompression ? target : math::Lerp(from, target, LandingShare);
        // Caps the rise at maxWheelTravel above full droop. With r = 0.35, a spring distance of
        // 0.8 and a travel of 0.2, the wheel stays at least 0.25 below the mount.
        place.y = std::min(place.y, H.y + r + maxWheelTravel * Scale - MaxSpringDistance);
    } else {
        place = math::Lerp(from, H + Vec3{0, r - MaxSpringDistance, 0}, ExtendShare);
    }
    wheel.SetLocalPosition(place);

    const engine::Rigidbody* body = rb.Get();
    const Vec3 v = body ? body->GetPointVelocity(hardPoint.Position()) : Vec3{0.0f};
    const float vf = glm::dot(v, wheel.Forward());
    // Degrees rolled in this step: 7 m/s on a radius of 0.35 for 0.02 s is 0.4 rad, about 23
    // degrees.
    const float roll = dt * (vf / r) * math::Rad2Deg;
    // Takes the sign of the travel and divides the slip below, so MaxSpeed must not be zero.
    const float spin = dt * ((vf >= 0 ? MaxSpeed : -MaxSpeed) / r) * math::Rad2Deg;
    float turn, w;
    if (tireNum >= 2 && handbrakeInput > 0.1f && accelerationInput > 0.1f) {
        // A burnout: the rear wheels spin at full speed.
        turn = spin;
        w = spin;
    } else if (std::abs(accelerationInput) > 0.1f) {
        // turn is what the mesh shows and w is what the slip is worked out from, so the two may
        // differ.
        turn = spin * 0.5f;
        w = spin;
    } else {
        turn = roll;
        w = roll * 10;
    }
    mesh.RotateAround(wheel.Position(), wheel.Right(), turn);
    // Turning around the pivot can move the mesh, so it is put back. Keeping only w and x of the
    // rotation then leaves pure spin about the axle.
    mesh.SetLocalPosition(Vec3{0.0f});
    const engine::Quat q = mesh.LocalRotation();
    mesh.SetLocalRotation(glm::normalize(engine::Quat{q.w, q.x, 0, 0}));

    // At 10 m/s with MaxSpeed 200, throttle gives 0.95 and coasting 0.45.
    forwardSlip[tireNum] = std::abs(std::clamp((w - roll) / spin, -1.0f, 1.0f));
    if (WheelIsGrounded)
        skidTotal[tireNum] =
            math::MoveTowards(skidTotal[tireNum], (forwardSlip[tireNum] + slipCoeff[tireNum]) * 0.5f, SkidStep);
    else
        skidTotal[tireNum] = 0;
}

void PlayerCarController::bodyAnimation() {
    engine::Rigidbody* body = rb.Get();
    engine::Object* shell = VehicleBody.Get();
    if (!body) return;
    const engine::Object& car = GetObject();
    const float dt = GetWorld().Time().FixedDeltaTime();
    const Vec3 velocity = body->Velocity();
    // Acceleration from the change of velocity, without its part along the car's up axis, so bumps
    // do not lean the body.
    const Vec3 a = car.InverseTransformDirection(math::ProjectOnPlane((velocity - lastVelocity) / dt, car.Up()));
    // Stored before the shell check, so the next difference is right even if a shell is set later.
    lastVelocity = velocity;
    if (!shell) return;
    // Speeding up by 5 m/s² pitches by -0.5 degrees; braking by 50 would give 5 and is held at
    // forwardBodyTilt.
    const engine::Quat target = math::Euler(std::clamp(a.z / ForwardLeanRate, -forwardBodyTilt, forwardBodyTilt), 0,
                                            std::clamp(a.x / SidewaysLeanRate, -sidewaysBodyTilt, sidewaysBodyTilt));
    shell->SetLocalRotation(math::Lerp(shell->LocalRotation(), target, LeanShare));
}

}  // namespace Dravik
