// The joint kinds' limits, and how a configurable joint's axes map onto the world's joints.

#include "engine/physics/Joints.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace engine {

// A fixed joint has no limits of its own, so the bodies, anchors and break force from the base
// complete it.
void FixedJoint::Fill(JointDesc& desc) const { desc.kind = JointKind::Fixed; }

void HingeJoint::Describe(Fields<HingeJoint>& fields) {
    fields.Add("useLimits", &HingeJoint::_useLimits);
    fields.Add("limitsMin", &HingeJoint::_limitsMin);
    fields.Add("limitsMax", &HingeJoint::_limitsMax);
}

// All three values are stored before the single Rebuild, so the joint is never made from a mix of
// old and new limits.
void HingeJoint::SetLimits(bool use, float min, float max) {
    _useLimits = use;
    _limitsMin = min;
    _limitsMax = max;
    Rebuild();
}

void HingeJoint::Fill(JointDesc& desc) const {
    desc.kind = JointKind::Hinge;
    // The angles are passed on even when the flag is off, so a range can stay stored while the
    // hinge turns freely.
    desc.useLimits = _useLimits;
    desc.lowAngle = _limitsMin;
    desc.highAngle = _limitsMax;
}

void CharacterJoint::Describe(Fields<CharacterJoint>& fields) {
    fields.Add("swingAxis", &CharacterJoint::_swingAxis);
    fields.Add("lowTwistLimit", &CharacterJoint::_lowTwistLimit);
    fields.Add("highTwistLimit", &CharacterJoint::_highTwistLimit);
    fields.Add("swing1Limit", &CharacterJoint::_swing1Limit);
    fields.Add("swing2Limit", &CharacterJoint::_swing2Limit);
}

void CharacterJoint::SetSwingAxis(Vec3 axis) {
    if (!math::IsFinite(axis)) {
        Log::Error("physics: a swing axis that is not finite is refused for '{}'", GetObject().Path());
        return;
    }
    _swingAxis = axis;
    Rebuild();
}

void CharacterJoint::SetLimits(float lowTwist, float highTwist, float swing1, float swing2) {
    _lowTwistLimit = lowTwist;
    _highTwistLimit = highTwist;
    _swing1Limit = swing1;
    _swing2Limit = swing2;
    Rebuild();
}

// With the default fields the body twists from -20 to 70 degrees about the axis and swings up to
// 40 degrees about each of the other two.
void CharacterJoint::Fill(JointDesc& desc) const {
    desc.kind = JointKind::Ragdoll;
    desc.swingAxis = _swingAxis;
    desc.lowTwist = _lowTwistLimit;
    desc.highTwist = _highTwistLimit;
    desc.swing1 = _swing1Limit;
    desc.swing2 = _swing2Limit;
}

void ConfigurableJoint::Describe(Fields<ConfigurableJoint>& fields) {
    fields.Add("secondaryAxis", &ConfigurableJoint::_secondaryAxis);
    fields.Add("xMotion", &ConfigurableJoint::_xMotion);
    fields.Add("yMotion", &ConfigurableJoint::_yMotion);
    fields.Add("zMotion", &ConfigurableJoint::_zMotion);
    fields.Add("angularXMotion", &ConfigurableJoint::_angularXMotion);
    fields.Add("angularYMotion", &ConfigurableJoint::_angularYMotion);
    fields.Add("angularZMotion", &ConfigurableJoint::_angularZMotion);
    fields.Add("linearLimit", &ConfigurableJoint::_linearLimit);
    fields.Add("lowAngularXLimit", &ConfigurableJoint::_lowAngularXLimit);
    fields.Add("highAngularXLimit", &ConfigurableJoint::_highAngularXLimit);
    fields.Add("angularYLimit", &ConfigurableJoint::_angularYLimit);
    fields.Add("angularZLimit", &ConfigurableJoint::_angularZLimit);
}

// The three axes change together because Fill judges them as a set: going from all free to all
// locked one axis at a time would pass through mixtures that it reports as errors.
void ConfigurableJoint::SetMotion(JointMotion x, JointMotion y, JointMotion z) {
    _xMotion = x;
    _yMotion = y;
    _zMotion = z;
    Rebuild();
}

void ConfigurableJoint::SetAngularMotion(JointMotion x, JointMotion y, JointMotion z) {
    _angularXMotion = x;
    _angularYMotion = y;
    _angularZMotion = z;
    Rebuild();
}

void ConfigurableJoint::SetLinearLimit(float metres) {
    // Only the distance joint in Fill reads this; for the other kinds the value is stored without
    // effect.
    _linearLimit = metres;
    Rebuild();
}

namespace {
bool All(JointMotion a, JointMotion b, JointMotion c, JointMotion m) { return a == m && b == m && c == m; }
// A free angular axis of a ragdoll joint still needs a limit; this one is as wide as it can turn.
float Span(JointMotion m, float limit) {
    // Locked gives 0 and Limited gives the limit itself, so a limit of 30 yields 175, 0 or 30
    // degrees according to the motion.
    return m == JointMotion::Free ? 175.0f : m == JointMotion::Locked ? 0.0f : limit;
}
}  // namespace

// Picks the simplest joint kind that fits the motions, testing the exact combinations before the
// ragdoll that takes the rest. The order matters: a free or limited X with Y and Z locked would
// also pass through the last branch, as a ragdoll with no swing instead of a hinge.
void ConfigurableJoint::Fill(JointDesc& desc) const {
    desc.swingAxis = _secondaryAxis;
    const JointMotion ax = _angularXMotion, ay = _angularYMotion, az = _angularZMotion;
    // The one served case with linear movement: a limit of 2 lets the anchors part by up to 2
    // metres, with no say over rotation. It returns early, since the checks below expect locked
    // linear axes.
    if (All(_xMotion, _yMotion, _zMotion, JointMotion::Limited) && All(ax, ay, az, JointMotion::Free)) {
        desc.kind = JointKind::Distance;
        desc.maxDistance = _linearLimit;
        return;
    }
    // There is no return here, so the angular motions still choose a kind. A component left at its
    // defaults, free on every axis, logs this and becomes a ball joint.
    if (!All(_xMotion, _yMotion, _zMotion, JointMotion::Locked)) {
        Log::Error(
            "physics: the configurable joint on '{}' moves along an axis in a way not served; its anchor "
            "is held in place",
            GetObject().Path());
    }
    if (All(ax, ay, az, JointMotion::Locked)) {
        desc.kind = JointKind::Fixed;
    } else if (All(ax, ay, az, JointMotion::Free)) {
        desc.kind = JointKind::Ball;
    } else if (ax == JointMotion::Free && ay == JointMotion::Locked && az == JointMotion::Locked) {
        desc.kind = JointKind::Hinge;
    } else if (ax == JointMotion::Limited && ay == JointMotion::Locked && az == JointMotion::Locked) {
        desc.kind = JointKind::Hinge;
        // Set only for a limited X; the free hinge above leaves the limit fields of the
        // description untouched.
        desc.useLimits = true;
        desc.lowAngle = _lowAngularXLimit;
        desc.highAngle = _highAngularXLimit;
    } else {
        // For example, X limited from -45 to 45, Y locked and Z free gives a twist of -45 to 45, a
        // first swing of 0 and a second swing of 175.
        desc.kind = JointKind::Ragdoll;
        const bool freeTwist = ax == JointMotion::Free;
        // Twist needs a signed low and high angle where each swing has a single width, so Span
        // cannot serve here. A locked X closes the range to 0 at both ends.
        desc.lowTwist = freeTwist ? -175.0f : ax == JointMotion::Locked ? 0.0f : _lowAngularXLimit;
        desc.highTwist = freeTwist ? 175.0f : ax == JointMotion::Locked ? 0.0f : _highAngularXLimit;
        desc.swing1 = Span(ay, _angularYLimit);
        desc.swing2 = Span(az, _angularZLimit);
    }
}

}  // namespace engine
