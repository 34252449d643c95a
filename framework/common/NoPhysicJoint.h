#pragma once
// An object that swings in its XY plane as if it hung from another, without physics; and one that faces the camera.

#include "engine/scene/Component.h"

namespace Vexmor {

class NoPhysicJoint : public engine::Component {
public:
    static void Describe(engine::Fields<NoPhysicJoint>& f);

    engine::Ref<engine::Object> Connected;
    engine::Vec3 CurrentVelocity{0};
    engine::Vec3 MaxVelocity{0};
    float MaxRotateVelocity = 0;
    float CurrentRotateVelocity = 0;
    bool IsLimitRotation = false;
    float LimitAngle = 0;

    void OnEnable() override;
    void LateUpdate() override;

private:
    bool _began = false;
    engine::Vec3 _rotationTarget{0}, _currentRotation{0}, _lastAngle{0}, _lastPos{0};
};

// Turns its object to face the scene's main camera (the object tagged "MainCamera").
class LookAtCamera : public engine::Component {
public:
    void Update() override;
};

// The unsigned angle in degrees between two vectors; 0 when either is too short.
float AngleBetween(engine::Vec3 a, engine::Vec3 b);

}  // namespace Vexmor
