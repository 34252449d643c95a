#pragma once
// The car Parts' turning rates are in radians a second, the engine's in degrees: every vehicle reading or writing a
// body's spin in radians goes through here, so the conversion happens in one place.

#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"

namespace vehicles {

inline engine::Vec3 AngularVelocityRadians(const engine::Rigidbody& body) {
    return body.AngularVelocity() * engine::math::Deg2Rad;
}

inline void SetAngularVelocityRadians(engine::Rigidbody& body, engine::Vec3 radiansPerSecond) {
    body.SetAngularVelocity(radiansPerSecond * engine::math::Rad2Deg);
}

// An angular acceleration in radians a second squared about the body's own axes, whatever its mass.
inline void AddRelativeAngularAccelerationRadians(engine::Rigidbody& body, engine::Vec3 local) {
    body.AddRelativeTorque(local * engine::math::Rad2Deg, engine::ForceMode::Acceleration);
}

}  // namespace vehicles
