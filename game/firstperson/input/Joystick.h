#pragma once
// The first-person move input from the framework's on-screen stick: every move of the stick becomes the hub's
// move vector, and its release a zero one, so that what moves by it stops.

#include "engine/scene/Component.h"
#include "framework/input/TouchControls.h"

namespace FPC {

class InputManager;

class JoystickWrapper : public engine::Component {
public:
    static void Describe(engine::Fields<JoystickWrapper>& f);
    engine::Ref<Vexmor::JoystickSystem> _joystick;
    void Start() override;

private:
    engine::Ref<InputManager> _inputManager;
};

}  // namespace FPC
