#pragma once
// Orbiting the car camera by dragging on a screen area: sideways turns the yaw, up and down the pitch within limits.

#include "engine/math/Math.h"
#include "framework/input/TouchControls.h"

class CameraAroundCarRotation : public Vexmor::TouchControl {
public:
    static void Describe(engine::Fields<CameraAroundCarRotation>& f);

    // Degrees: x pitch, y yaw (0 to 360); z stays 0.
    engine::Vec3 RotateAroundAngles{0.0f};
    // Degrees per unit of pointer movement.
    float _rotationSpeed = 2;
    float _minVerticalAngle = -30;
    float _maxVerticalAngle = 60;

    bool IsPressed() const { return _isPressed; }
    void Start() override { Subscribe(true, false, true); }
    void Update() override;
    void PressDown() override;
    void UnPress() override { _isPressed = false; }

private:
    engine::Vec2 _pressPlace{0};
    engine::Vec2 _lastPosition{0};
    bool _isPressed = false;
};
