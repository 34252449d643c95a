#pragma once
// The joint kinds: fixed, hinge, character (a limited ragdoll joint) and configurable.

#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint final : public Joint {
public:
    static void Describe(Fields<FixedJoint>&) {}

protected:
    void Fill(JointDesc& desc) const override;
};

// Turns about its axis, freely or between two angles in degrees.
class HingeJoint final : public Joint {
public:
    static void Describe(Fields<HingeJoint>& fields);
    bool UseLimits() const { return _useLimits; }
    void SetLimits(bool use, float min, float max);
    float LimitMin() const { return _limitsMin; }
    float LimitMax() const { return _limitsMax; }

protected:
    void Fill(JointDesc& desc) const override;

private:
    bool _useLimits = false;
    float _limitsMin = 0.0f;
    float _limitsMax = 0.0f;
};

// Twists about its axis between two angles and swings about the swing axis and their cross, in degrees.
class CharacterJoint final : public Joint {
public:
    static void Describe(Fields<CharacterJoint>& fields);
    void SetSwingAxis(Vec3 axis);
    void SetLimits(float lowTwist, float highTwist, float swing1, float swing2);

protected:
    void Fill(JointDesc& desc) const override;

private:
    Vec3 _swingAxis{0.0f, 1.0f, 0.0f};
    float _lowTwistLimit = -20.0f;
    float _highTwistLimit = 70.0f;
    float _swing1Limit = 40.0f;
    float _swing2Limit = 40.0f;
};

enum class JointMotion : uint8_t { Locked, Limited, Free };

// Each axis locked, limited or free. Served combinations: all linear axes locked with the angular ones all
// locked (fixed), all free (ball), free about X only (hinge) or limited (ragdoll); all linear axes limited with
// free turning (a rope's length limit).
class ConfigurableJoint final : public Joint {
public:
    static void Describe(Fields<ConfigurableJoint>& fields);
    void SetMotion(JointMotion x, JointMotion y, JointMotion z);
    void SetAngularMotion(JointMotion x, JointMotion y, JointMotion z);
    // How far the anchors may part on limited axes, in metres.
    void SetLinearLimit(float metres);

protected:
    void Fill(JointDesc& desc) const override;

private:
    Vec3 _secondaryAxis{0.0f, 1.0f, 0.0f};
    JointMotion _xMotion = JointMotion::Free;
    JointMotion _yMotion = JointMotion::Free;
    JointMotion _zMotion = JointMotion::Free;
    JointMotion _angularXMotion = JointMotion::Free;
    JointMotion _angularYMotion = JointMotion::Free;
    JointMotion _angularZMotion = JointMotion::Free;
    float _linearLimit = 0.0f;
    float _lowAngularXLimit = -45.0f;
    float _highAngularXLimit = 45.0f;
    float _angularYLimit = 45.0f;
    float _angularZLimit = 45.0f;
};

}  // namespace engine
