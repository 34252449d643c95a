#pragma once
// The desktop's sources of the hub: keys for moving and actions, the mouse for looking, firing and aiming, and a
// look placeholder that feeds nothing.

#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace FPC {

class InputManager;

class KeyboardInput : public engine::Component {
public:
    static void Describe(engine::Fields<KeyboardInput>& f);
    std::string jump = "Space", crouch = "C", reload = "R", interact = "F";

    void Awake() override;
    void Update() override;

private:
    engine::Ref<InputManager> _inputManager;
    engine::Vec2 _moveInput{0};
};

class MouseCameraInput : public engine::Component {
public:
    static void Describe(engine::Fields<MouseCameraInput>& f);
    // Mouse buttons: 0 left, 1 right.
    int fire = 0, ADS = 1;
    std::string inventory = "I";

    void Awake() override;
    void Start() override;
    void Update() override;
    void ToggleLockCursor();

private:
    void SetCursorLocked(bool locked);
    engine::Ref<InputManager> _inputManager;
};

class EditorScreenSwipeInput : public engine::Component {};

}  // namespace FPC
