/*
 * Makes an object trail and swing by chasing values frame by frame. LateUpdate turns the connected
 * object's rotation and this object's own movement into target speeds, lets the current speeds lag
 * behind them, and aims the object at a point offset by the lagging velocity. The Max fields are
 * those targets, rewritten as it runs, not upper limits. OnEnable has to record the starting
 * position before the first LateUpdate compares against it.
 */
#include "framework/common/NoPhysicJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/render/scene/Camera.h"
#include "engine/scene/World.h"
#include "framework/common/Utils.h"

namespace Vexmor {

namespace {
float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// Compares the squared distance, so the tolerance is about 0.00001 in length.
bool Same(engine::Vec3 a, engine::Vec3 b) { return glm::dot(a - b, a - b) < 9.99999944e-11f; }
// Brings an angle into the range above -180 up to 180: 270 becomes -90, and 360 passes the first
// loop and becomes 0.
float Normalize180(float a) {
    while (a > 360) a -= 360;
    while (a < 0) a += 360;
    if (a > 180) a -= 360;
    return a;
}
}  // namespace

float AngleBetween(engine::Vec3 a, engine::Vec3 b) {
    float product = glm::dot(a, a) * glm::dot(b, b);
    if (product < 1e-15f) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN; the
    // clamp prevents that.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / std::sqrt(product), -1.0f, 1.0f)));
}

void NoPhysicJoint::Describe(engine::Fields<NoPhysicJoint>& f) {
    f.Add("Connected", &NoPhysicJoint::Connected);
    f.Add("CurrentVelocity", &NoPhysicJoint::CurrentVelocity);
    f.Add("MaxVelocity", &NoPhysicJoint::MaxVelocity);
    f.Add("MaxRotateVelocity", &NoPhysicJoint::MaxRotateVelocity);
    f.Add("CurrentRotateVelocity", &NoPhysicJoint::CurrentRotateVelocity);
    f.Add("IsLimitRotation", &NoPhysicJoint::IsLimitRotation);
    f.Add("LimitAngle", &NoPhysicJoint::LimitAngle);
}

void NoPhysicJoint::OnEnable() {
    // Enabling again keeps the last position and the speeds instead of restarting the swing.
    if (_began) return;
    _began = true;
    _lastPos = GetObject().Position();
    // AngleBetween gives 0 for a zero vector, so the first update stores the right axis without
    // producing a spin.
    _lastAngle = engine::Vec3(0);
}

void NoPhysicJoint::LateUpdate() {
    engine::Object* connected = Connected.Get();
    if (!connected) return;
    float dt = GetWorld().Time().DeltaTime();
    // A frame without time (pause) would divide by zero: the follower keeps last frame's values.
    if (dt <= 0) return;
    engine::Object& self = GetObject();
    engine::Vec3 right = connected->Right();
    if (Same(_lastAngle, right)) {
        MaxRotateVelocity += (0 - MaxRotateVelocity) * Clamp01(dt);
    } else {
        // The angle is unsigned, so turning either way gives a positive speed. A turn of 3 degrees
        // in 0.02 s gives 150; the damping below leaves 147, and a current speed of 0 rises by 2%
        // of that to 2.94.
        MaxRotateVelocity = AngleBetween(_lastAngle, right) / dt;
        _lastAngle = right;
    }
    MaxRotateVelocity -= MaxRotateVelocity * dt;
    CurrentRotateVelocity += (MaxRotateVelocity - CurrentRotateVelocity) * Clamp01(dt);

    engine::Vec3 pos = self.Position();
    if (Same(pos, _lastPos)) {
        // Only x and z fade at rest; y is left to the gravity step below until movement replaces
        // the whole vector.
        MaxVelocity.x += (0 - MaxVelocity.x) * Clamp01(dt);
        MaxVelocity.z += (0 - MaxVelocity.z) * Clamp01(dt);
    } else {
        // Points from the new position back to the old one, so the target velocity opposes the
        // movement: 0.1 to the right in 0.02 s gives x = -5.
        engine::Vec3 d = _lastPos - pos;
        float length = glm::length(d);
        MaxVelocity = (length > 0.00001f ? d / length : engine::Vec3(0)) * (length / dt);
        _lastPos = pos;
    }
    MaxVelocity -= engine::math::Up * 9.8f * dt;
    CurrentVelocity += (MaxVelocity - CurrentVelocity) * Clamp01(dt);
    _rotationTarget = pos + CurrentVelocity;
    // _currentRotation is a world point to aim at, not an angle. At 0.02 s it closes 30% of the
    // gap, and from 1/15 s upwards the clamp makes it land exactly instead of overshooting.
    _currentRotation += (pos + CurrentVelocity - _currentRotation) * Clamp01(15 * dt);
    Utils::RotateZExtraOffset(self, _currentRotation, CurrentRotateVelocity + 90);
    if (IsLimitRotation) {
        // Without the signed form, 350 would clamp to +30 under a limit of 30; as -10 it stays.
        // The absolute value keeps the lower bound below the upper one when LimitAngle is
        // negative.
        float z = Normalize180(self.LocalEulerAngles().z);
        float limit = std::abs(Normalize180(LimitAngle));
        self.SetLocalEulerAngles(engine::Vec3(0, 0, std::clamp(z, -limit, limit)));
    }
}

void LookAtCamera::Update() {
    if (engine::Camera* camera = engine::Camera::Main(GetWorld()))
        GetObject().LookAt(camera->GetObject().Position(), engine::math::Up);
}

}  // namespace Vexmor
