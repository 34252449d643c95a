/*
 * Turns pointer drags into orbit angles: a press stores the pointer's place, and each later frame
 * adds the movement since the last one. The angles outlive the release, and CarCamera eases them
 * back to zero.
 */
#include "game/vehicles/camera/CameraAroundCarRotation.h"

#include <algorithm>

void CameraAroundCarRotation::Describe(engine::Fields<CameraAroundCarRotation>& f) {
    f.Add("_clickHandler", &CameraAroundCarRotation::_clickHandler)
        .Add("_rotationSpeed", &CameraAroundCarRotation::_rotationSpeed)
        .Add("_minVerticalAngle", &CameraAroundCarRotation::_minVerticalAngle)
        .Add("_maxVerticalAngle", &CameraAroundCarRotation::_maxVerticalAngle)
        .Add("RotateAroundAngles", &CameraAroundCarRotation::RotateAroundAngles);
}

void CameraAroundCarRotation::PressDown() {
    if (_isPressed) return;
    _isPressed = true;
    const Vexmor::ClickHandler* h = _clickHandler.Get();
    _lastPosition = _pressPlace = h ? h->Position() : engine::Vec2{0};
}

void CameraAroundCarRotation::Update() {
    const Vexmor::ClickHandler* h = _clickHandler.Get();
    if (!_isPressed || !h) return;
    const engine::Vec2 p = h->Position();
    if (p == _lastPosition) return;
    // Yaw wraps and pitch stops at its limits. At speed 2, a drag of 10 units sideways takes yaw
    // 350 to 370, stored as 10.
    RotateAroundAngles.y = engine::math::Repeat(RotateAroundAngles.y + (p.x - _lastPosition.x) * _rotationSpeed, 360);
    RotateAroundAngles.x = std::clamp(RotateAroundAngles.x - (p.y - _lastPosition.y) * _rotationSpeed,
                                      _minVerticalAngle, _maxVerticalAngle);
    _lastPosition = p;
}
