#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Share of the slide that the grip takes out per step: all of it at once would overshoot on a turning body.
constexpr float SlideCatch = 0.5f;
// How much harder than the spring the stop at full compression pushes.
constexpr float BumpStop = 10.0f;
constexpr float DegreesPerRadian = 57.2957795f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

void WheelFrictionCurve::Describe(Fields<WheelFrictionCurve>& fields) {
    fields.Add("extremumSlip", &WheelFrictionCurve::extremumSlip)
        .Add("extremumValue", &WheelFrictionCurve::extremumValue)
        .Add("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
        .Add("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
        .Add("stiffness", &WheelFrictionCurve::stiffness);
}

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::abs(slip);
    float value = asymptoteValue;
    if (extremumSlip > 0 && s < extremumSlip) {
        // Eases in, steepest at no slip.
        const float t = s / extremumSlip;
        value = extremumValue * t * (2 - t);
    } else if (s < asymptoteSlip && asymptoteSlip > extremumSlip) {
        const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        value = Lerp(extremumValue, asymptoteValue, t * t * (3 - 2 * t));
    }
    return std::max(0.0f, value * stiffness);
}

void WheelSpring::Describe(Fields<WheelSpring>& fields) {
    fields.Add("spring", &WheelSpring::spring)
        .Add("damper", &WheelSpring::damper)
        .Add("targetPosition", &WheelSpring::targetPosition);
}

void WheelCollider::Describe(Fields<WheelCollider>& fields) {
    using W = WheelCollider;
    fields.Add("center", &W::center)
        .Add("radius", &W::radius)
        .Add("suspensionDistance", &W::suspensionDistance)
        .Add("suspensionSpring", &W::suspensionSpring)
        .Add("forwardFriction", &W::forwardFriction)
        .Add("sidewaysFriction", &W::sidewaysFriction)
        .Add("motorTorque", &W::motorTorque)
        .Add("brakeTorque", &W::brakeTorque)
        .Add("steerAngle", &W::steerAngle);
}

Rigidbody* WheelCollider::AttachedRigidbody() const { return GetObject().GetComponentInParent<Rigidbody>(); }

void WheelCollider::OnEnable() {
    _body = AttachedRigidbody();
    _system = &PhysicsSystem::Of(GetWorld());
    _system->Track(*this);
    _extension = std::max(0.0f, suspensionDistance);
    _grounded = false;
}

void WheelCollider::OnDisable() {
    if (_system) _system->Untrack(*this);
    _system = nullptr;
    _grounded = false;
    _contact = {};
}

bool WheelCollider::GetGroundHit(WheelContact& hit) const {
    if (!_grounded) return false;
    hit = _contact;
    return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Object& o = GetObject();
    const Vec3 up = o.Up();
    position = o.TransformPoint(center) - up * _extension;
    rotation = o.Rotation() * glm::angleAxis(steerAngle / DegreesPerRadian, math::Up) *
               glm::angleAxis(_roll / DegreesPerRadian, math::Right);
}

void WheelCollider::StepWheel(PhysicsSystem& system, float dt, int wheels) {
    Rigidbody* body = _body.Get();
    if (!body || body->IsKinematic() || !(dt > 0) || wheels <= 0) {
        _grounded = false;
        return;
    }
    const Object& o = GetObject();
    const Vec3 up = o.Up();
    const Vec3 mount = o.TransformPoint(center);
    const float travel = std::max(0.0f, suspensionDistance);
    const auto hit = system.Raycast(mount, -up, travel + radius, AllLayers, TriggerRule::Ignore, body);
    const float sprungMass = body->Mass() / static_cast<float>(wheels);
    if (!hit) {
        _grounded = false;
        _contact = {};
        _extension = travel;
        _roll = std::fmod(_roll + _rpm * 6 * dt, 360.0f);
        return;
    }
    _grounded = true;
    const float extension = hit->distance - radius;
    _extension = std::clamp(extension, 0.0f, travel);

    // The spring holds its share of the weight at the rest point, pushing from there with its rate; the share
    // itself fades with the compression, so that the push dies out before full extension rather than stopping
    // short as the wheel leaves the ground.
    const Vec3 groundVelocity = hit->rigidbody ? hit->rigidbody->GetPointVelocity(hit->point) : Vec3(0.0f);
    const Vec3 velocity = body->GetPointVelocity(hit->point) - groundVelocity;
    const float compression = travel - extension;
    const float rest = travel * std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f);
    const float weight = sprungMass * std::max(0.0f, -glm::dot(system.Simulation().Gravity(), up));
    const float carried = rest > 1e-4f ? weight * compression / rest : weight;
    float load =
        carried + suspensionSpring.spring * (compression - rest) - suspensionSpring.damper * glm::dot(velocity, up);
    if (extension < 0) load += suspensionSpring.spring * BumpStop * -extension;
    load = std::max(0.0f, load);

    // The wheel's directions on the ground.
    const Vec3 normal = hit->normal;
    Vec3 forward = glm::angleAxis(steerAngle / DegreesPerRadian, up) * o.Forward();
    forward -= normal * glm::dot(forward, normal);
    const float forwardLength = glm::length(forward);
    if (forwardLength < 1e-4f) {
        body->AddForceAtPosition(normal * load, hit->point);
        return;
    }
    forward /= forwardLength;
    const Vec3 side = glm::normalize(glm::cross(normal, forward));
    const float forwardSpeed = glm::dot(velocity, forward);
    const float sideSpeed = glm::dot(velocity, side);

    // Along the wheel: the motor pushes, the brake holds up to what stops the wheel's share this step. A push past
    // the tyre's peak grip is wheel spin, which grips less the more it is asked.
    const float r = std::max(radius, 0.01f);
    const float stopForce = sprungMass * std::abs(forwardSpeed) / dt;
    const float braking = std::min(std::max(0.0f, brakeTorque) / r, stopForce);
    const float wanted = motorTorque / r - std::copysign(braking, forwardSpeed);
    const float forwardPeak = forwardFriction.Evaluate(forwardFriction.extremumSlip) * load;
    float forwardSlip = 0;
    float along = 0;
    if (forwardPeak > 0) {
        forwardSlip = forwardFriction.extremumSlip * std::abs(wanted) / forwardPeak;
        along = std::abs(wanted) <= forwardPeak ? wanted
                                                : std::copysign(forwardFriction.Evaluate(forwardSlip) * load, wanted);
    }
    // Across it: grip takes out part of the slide, at most what the slip curve gives at this slide.
    const float sidePeak = sidewaysFriction.Evaluate(sidewaysFriction.extremumSlip) * load;
    float across = -std::copysign(
        std::min(SlideCatch * sprungMass * std::abs(sideSpeed) / dt, sidewaysFriction.Evaluate(sideSpeed) * load),
        sideSpeed);
    // Both together never exceed the tyre's grip.
    if (forwardPeak > 0 && sidePeak > 0) {
        const float a = along / forwardPeak, c = across / sidePeak;
        if (const float share = a * a + c * c; share > 1) {
            const float k = 1 / std::sqrt(share);
            along *= k;
            across *= k;
        }
    }
    body->AddForceAtPosition(normal * load + forward * along + side * across, hit->point);

    _contact = {hit->point, normal, load, forwardSlip, sideSpeed};
    _rpm = forwardSpeed / (2 * 3.14159265f * r) * 60;
    _roll = std::fmod(_roll + _rpm * 6 * dt, 360.0f);
}

}  // namespace engine
