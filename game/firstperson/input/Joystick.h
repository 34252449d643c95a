#pragma once
// The on-screen move stick: a finger that touches down inside its circle drags the axis, and letting go
// reports a zero axis once, so that what moves by it stops.

#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace FPC {

class InputManager;

class Joystick : public engine::Component {
public:
    static void Describe(engine::Fields<Joystick>& f);
    // The stick's centre as a fraction of the screen, and its reach in pixels.
    engine::Vec2 _center{0.18f, 0.22f};
    float _radius = 120;

    engine::Vec2 Axis() const { return _axis; }
    int Finger() const { return _finger; }
    std::vector<std::function<void(engine::Vec2)>> OnMove;

    void Update() override;
    void OnDisable() override;

private:
    engine::Vec2 CenterPixels() const;
    void Raise();
    engine::Vec2 _axis{0};
    int _finger = -1;
};

class JoystickWrapper : public engine::Component {
public:
    static void Describe(engine::Fields<JoystickWrapper>& f);
    engine::Ref<Joystick> _joystick;
    void Start() override;

private:
    engine::Ref<InputManager> _inputManager;
};

}  // namespace FPC
