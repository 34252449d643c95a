// The vehicle model's physics step: suspension, grip, drift, steering, throttle and rolling resistance.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/effects/WheelSkid.h"

namespace Dravik {

namespace math = engine::math;
using engine::Vec3;

namespace {
// Below this compression the damper does nothing.
constexpr float DamperStart = 0.3f;
// Deep in the spring, extension is damped this much harder.
constexpr float DeepCompression = 0.6f;
// AddSuspensionForce_2 uses this while k is negative, that is, while the compression is growing.
constexpr float DeepReboundFactor = 10;
// Share of the body's mass that one wheel may stop in a step.
constexpr float WheelMassShare = 0.25f;
constexpr float MaxCounterSteerAngle = 70;
// Below this speed (m/s) the handbrake lets the throttle through only with the steering.
constexpr float HandbrakeCrawlSpeed = 2;

// The part of v along onto. The length of onto does not matter, since it is normalized first.
Vec3 Project(Vec3 v, Vec3 onto) {
    const Vec3 n = math::Normalized(onto);
    return n * glm::dot(v, n);
}
}  // namespace

float PlayerCarController::GravityY() const { return engine::PhysicsSystem::Of(GetWorld()).Simulation().Gravity().y; }

// One step in a fixed order: steering turns the front wheels, the suspension finds the ground and
// the load, and only then do throttle and grip act, because they need both. The caller keeps
// changeTimer between steps; it holds the seconds since the last handbrake drift.
void PlayerCarController::PhysicsStep(float& changeTimer) {
    engine::Rigidbody* body = rb.Get();
    if (!body || !Complete()) return;
    engine::Object& car = GetObject();
    const float dt = GetWorld().Time().FixedDeltaTime();
    const Vec3 velocity = body->Velocity();
    localVehicleVelocity = car.InverseTransformDirection(velocity);

    // Only the motion in the car's own floor plane counts as drift, so a car that falls or bounces
    // straight along its up axis adds nothing to the angle.
    const Vec3 slide = math::ProjectOnPlane(velocity, car.Up());
    driftAngle_0 = math::SignedAngle(car.Forward(), slide, math::Up);
    driftAngle = std::abs(driftAngle_0);

    // Both grips follow the speed. With the defaults, 100 km/h of 200 gives s = 0.5, a drift grip
    // of 2.2 and a normal grip of 1.
    const float s = math::Clamp01(SpeedKmh() / MaxSpeed);
    const float driftGrip = math::Lerp(DriftFrictionCoefficient, DriftFrictionCoefficientMAX, s);
    const float normalGrip = math::Lerp(MinFrictionCoefficient, MaxFrictionCoefficient, s);
    // A slide of maxDriftAngle or more ends the drift even with the handbrake held, so the normal
    // grip starts to return.
    const bool handbrakeDrift = handbrakeInput > 0.1f && driftAngle < maxDriftAngle;
    if (handbrakeDrift) {
        changeTimer = 0;
        frictionCoefficient = driftGrip;
    } else {
        // After the handbrake the grip comes back within a second.
        frictionCoefficient = math::Lerp(driftGrip, normalGrip, math::Clamp01(changeTimer));
        // Added after the blend, so the first step without the drift still has the full drift
        // grip. From 2.2 to 1, half a second later gives 1.6.
        changeTimer += dt;
    }
    // True when slide and steering have the same sign. With TorvelSense 15, a slide of 20 degrees
    // needs a positive steerInput.
    isSteeringInOppositeDirection =
        (driftAngle_0 > TorvelSense && steerInput > 0) || (driftAngle_0 < -TorvelSense && steerInput < 0);

    // Must come before the wheel loop and the grip, which read the wheels' forward and right axes.
    AckermannSteering(steerInput);

    suspensionForce.fill(0);
    for (int i = 0; i < WheelCount; ++i) {
        AddSuspensionForce_2(i);
        // Counts up from the zero that the end of the previous step left.
        if (wheelHits[i].hit) ++NumberOfGroundedWheels;
        // Needs the hit and the compression that the suspension call has just stored. The slip it
        // reads is from the previous step, since the grip comes later.
        tireVisual(wheelHits[i].hit, *Wheels[i], *HardPoints[i], wheelHits[i].distance, i);
        if (WheelSkid* skid = wheelSkids[i].Get()) {
            skid->skidTotal = skidTotal[i];
            skid->skidPoint = wheelHits[i].point;
            skid->normal = wheelHits[i].normal;
        }
    }
    // The springs have already pushed with their own forces; only the stored values are evened
    // out, for the grip. 4000, 4000, 2000 and 2000 become 3000 each, and a wheel in the air gets
    // the same share.
    float mean = 0;
    for (float f : suspensionForce) mean += f;
    suspensionForce.fill(mean / WheelCount);

    // At least two wheels must touch; on one wheel the car counts as flying and has neither
    // throttle nor grip.
    vehicleIsGrounded = NumberOfGroundedWheels > 1;
    if (vehicleIsGrounded) {
        AddAcceleration(accelerationInput);
        AddRollingResistance();
        bodyAnimation();
        const Vec3 com = body->CenterOfMass();
        // A squared distance: a difference under 0.00001 is taken as equal, so the body is not
        // written to in every step.
        if (glm::dot(com - CentreOfMass_ground, com - CentreOfMass_ground) >= 1e-10f)
            body->SetCenterOfMass(CentreOfMass_ground);
        if (body->AngularDrag() != 0.01f) body->SetAngularDrag(0.01f);
    } else {
        if (const engine::Object* air = CenterOfMass_air.Get())
            if (body->CenterOfMass() != air->LocalPosition()) body->SetCenterOfMass(air->LocalPosition());
        if (body->AngularDrag() != airAngularDrag) body->SetAngularDrag(airAngularDrag);
    }

    for (int i = 0; i < WheelCount; ++i) {
        float grip = 1;
        // Only the rear wheels change their grip. With the defaults a handbrake drift gives them
        // 0.2, or 4 when steering with the slide; without it they have 1, or 3.
        if (i >= 2) {
            if (handbrakeDrift) {
                HandBrakeFactor = isSteeringInOppositeDirection ? TorvelFrictionCoefficient : driftFactor;
                grip = HandBrakeFactor;
            } else {
                noHandBrakeFactor = isSteeringInOppositeDirection ? TorvelFrictionCoefficient2 : 1.0f;
                grip = noHandBrakeFactor;
            }
        }
        AddLateralFriction_2(i, grip);
    }

    NumberOfGroundedWheels = 0;
    SetGroundedProperty(vehicleIsGrounded);
}

void PlayerCarController::AddSuspensionForce_2(int i) {
    engine::Rigidbody& body = *rb;
    const float dt = GetWorld().Time().FixedDeltaTime();
    // The sphere starts one radius above the mount, so its lowest point starts at the mount and
    // can reach MaxSpringDistance below it.
    const float r = wheelRadius * Scale;
    const Vec3 u = GetObject().Up();
    const Vec3 h = HardPoints[i]->Position();
    wheelHits[i] = {};
    // The cast starts inside the car: it passes through the car's own colliders.
    const auto cast =
        engine::PhysicsSystem::Of(GetWorld())
            .SphereCast(h + u * r, r, -u, MaxSpringDistance, engine::AllLayers, engine::TriggerRule::Ignore, &body);
    if (!cast) {
        suspensionForce[i] = 0;
        return;
    }
    wheelHits[i] = {true, cast->point, cast->normal, cast->distance};
    const float reach = MaxSpringDistance + 0.1f - cast->distance;
    // Compression from 0 to 1. MaxSpringDistance must be larger than r + 0.1, or the divisor is
    // zero or negative. With 1.0, r = 0.35 and a hit at 0.8, it is 0.3 / 0.55, about 0.55.
    const float c = math::Clamp01(reach / (MaxSpringDistance - r - 0.1f));
    const float p = offset_Prev[i];
    offset_Prev[i] = c;
    const float v = glm::dot(body.GetPointVelocity(cast->point), u);
    float k = 0;
    if (c >= DamperStart) {
        // Negative while the spring is being compressed, so the damper term below then adds to the
        // push. From 0.65 to 0.70 in 0.02 s gives -2.5.
        k = -(c - p) / dt;
        if (k < 0 && c > DeepCompression && v < 10) k *= DeepReboundFactor;
    }
    const float damper = Scale > 1 ? springDamper * 2 : springDamper;
    const float stiffness = Scale > 1 ? Scale * springForce * 2 : springForce;
    // The force that stops a quarter of the body at this point's speed within one step. A stronger
    // damper would throw the wheel's corner back the other way.
    const float limit = std::abs(v) * body.Mass() * WheelMassShare / dt;
    float d = std::clamp(-k * damper, -limit, limit);
    if (reach < 0.1f) d = 0;
    // The spring stiffens with the square of the compression: at 30000, half compression pushes
    // with 7500 and full compression with 30000.
    const float force = d + c * c * stiffness;
    suspensionForce[i] = force;
    // Only the part of the ground normal along the car's up axis carries, so a surface tilted 60
    // degrees to the car gives half the force.
    body.AddForceAtPosition(force * Project(cast->normal, u), h);
}

void PlayerCarController::AddLateralFriction_2(int i, float gripFactor) {
    if (!vehicleIsGrounded) return;
    engine::Rigidbody& body = *rb;
    const float dt = GetWorld().Time().FixedDeltaTime();
    const engine::Object& w = *Wheels[i];
    const Vec3 h = HardPoints[i]->Position();
    const Vec3 local = w.InverseTransformDirection(body.GetPointVelocity(h));
    const Vec3 lateral = w.Right() * local.x;
    const Vec3 along = w.Forward() * local.z;
    // Share of sideways motion: 3 m/s sideways and 9 along give 0.25. The floor of 0.1 keeps the
    // divisor above zero for a standing wheel.
    slipCoeff[i] = glm::length(lateral) / (glm::length(lateral) + std::max(glm::length(along), 0.1f));
    const Vec3 a = -math::ProjectOnPlane(lateral, wheelHits[i].normal) / dt;
    const float mass = body.Mass();
    const float g = GravityY();
    // At most what stops the wheel's sideways motion in one step, so grip does not push it back
    // the other way, and at most the weight of the whole car. Relies on gravity being negative
    // along y.
    const float limit = std::min(glm::length(a) * mass * WheelMassShare, -g * mass);
    Vec3 grip = -math::Normalized(lateral) * frictionCoefficient * suspensionForce[i] *
                forwardFrictionCurve.Evaluate(SpeedKmh() / MaxSpeed);
    grip = math::ClampMagnitude(grip, limit);
    const engine::Object& car = GetObject();
    // Each wheel holds a quarter of the weight's pull along the car's right axis, so the four
    // together cancel it. The grip factor does not scale this part.
    Vec3 hold{0.0f};
    // Standing across a gentle slope, the car does not slide down it sideways.
    if (math::Angle(car.Up(), math::Up) <= slopeSlideAngle)
        hold = -Project(math::Up * g * mass * WheelMassShare, car.Right());
    body.AddForceAtPosition(hold + grip * gripFactor, h);
}

void PlayerCarController::AddAcceleration(float input) {
    engine::Rigidbody& body = *rb;
    const engine::Object& car = GetObject();
    const float dt = GetWorld().Time().FixedDeltaTime();
    // The curve is read at tilt / 180: a slope of 45 degrees reads it at 0.25.
    const float f = InclineAccelerationCurve.Evaluate(math::Angle(car.Up(), math::Up) / 180) * input;
    const float speed = SpeedKmh();
    const float ratio = std::abs(speed / MaxSpeed);
    const float forwardSpeed = localVehicleVelocity.z;
    float delta;
    if ((f > 0 && forwardSpeed < 0) || (f < 0 && forwardSpeed > 0)) {
        // Throttle against the travel is the brake: harder the faster the car goes.
        delta = dt * f * (ratio + 1) * Acceleration * Scale;
    } else {
        const engine::Curve& curve = UseV2AccelerationCurve ? AccelerationCurveV2 : AccelerationCurve;
        delta = std::clamp(dt * f * Acceleration * Scale, -MaxSpeed, MaxSpeed) * curve.Evaluate(ratio);
    }
    const CarExternalControl* control = _carExternalControl.Get();
    const float boost = control ? control->AdditionalAcceleration : 1.0f;
    const Vec3 forward = car.Forward();
    // Also the speed limit: at MaxSpeed with the handbrake released, the last branch multiplies by
    // a handbrakeInput of 0 and adds nothing. The external boost counts in this first branch only.
    if (handbrakeInput < 0.1f && forwardSpeed < MaxSpeed && speed < MaxSpeed)
        body.SetVelocity(body.Velocity() + forward * delta * boost);
    else if (glm::length(body.Velocity()) < HandbrakeCrawlSpeed)
        body.SetVelocity(body.Velocity() +
                         forward * delta * handbrakeAcceleration * handbrakeInput * std::abs(steerInput));
    else
        body.SetVelocity(body.Velocity() + forward * delta * handbrakeAcceleration * handbrakeInput);
}

void PlayerCarController::AddRollingResistance() {
    if (accelerationInput != 0) return;
    engine::Rigidbody& body = *rb;
    const Vec3 forward = GetObject().Forward();
    const float b = glm::dot(body.Velocity(), forward);
    // Fades out below 1 m/s, so the car eases to rest instead of being pushed back and forth
    // around zero.
    const float r = std::clamp(RollingResistance * GetWorld().Time().FixedDeltaTime() * std::min(std::abs(b), 1.0f),
                               -MaxSpeed, MaxSpeed);
    body.SetVelocity(body.Velocity() + (b > 0 ? -forward * r : forward * r));
}

void PlayerCarController::AckermannSteering(float input) {
    // The radius must be larger than half the track, or the inner angle divides by zero or changes
    // sign. With a radius of 6, a track of 1.5 and a wheelbase of 2.5, outer is about 20.3 degrees
    // and inner about 25.5.
    const float R = MaxTurnAngle, half = rearTrack / 2, B = wheelBase;
    const float outer = std::atan(B / (R + half)) * math::Rad2Deg;
    const float inner = std::atan(B / (R - half)) * math::Rad2Deg;
    // The inner wheel turns more.
    if (input > 0) {
        ackermennLeftAngle = outer * input;
        ackermennRightAngle = inner * input;
    } else if (input < 0) {
        ackermennLeftAngle = inner * input;
        ackermennRightAngle = outer * input;
    } else {
        ackermennLeftAngle = ackermennRightAngle = 0;
    }
    const engine::Object& car = GetObject();
    if (localVehicleVelocity.z > 0 && AutoCounterSteer && std::abs(localVehicleVelocity.x) > 1) {
        // Adding the forward vector damps the angle at low speed: 10 m/s ahead and 5 sideways give
        // about 24 degrees instead of 27.
        const float slide = math::SignedAngle(car.Forward(), rb->Velocity() + car.Forward(), car.Up());
        ackermennLeftAngle = std::clamp(ackermennLeftAngle + slide, -MaxCounterSteerAngle, MaxCounterSteerAngle);
        ackermennRightAngle = std::clamp(ackermennRightAngle + slide, -MaxCounterSteerAngle, MaxCounterSteerAngle);
    }
    // Scales the counter-steering too, as it comes after the clamp.
    const float factor = turnCurve.Evaluate(SpeedKmh() / MaxSpeed);
    Wheels[0]->SetLocalRotation(math::Euler(0, ackermennLeftAngle * factor, 0));
    Wheels[1]->SetLocalRotation(math::Euler(0, ackermennRightAngle * factor, 0));
}

}  // namespace Dravik
