/*
 * Polls the keyboard and mouse on each update and hands the result to the input hub found among
 * the component's parents. Moving and looking are written straight into the hub's vectors, while
 * buttons and keys go through its Down and Up methods, which keep the held flags and raise the
 * events. Both components look the hub up in Awake, and without one their Update does nothing.
 */
#include "game/firstperson/input/DesktopInput.h"

#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/firstperson/input/InputManager.h"

namespace FPC {

void KeyboardInput::Describe(engine::Fields<KeyboardInput>& f) {
    f.Add("jump", &KeyboardInput::jump)
        .Add("crouch", &KeyboardInput::crouch)
        .Add("reload", &KeyboardInput::reload)
        .Add("interact", &KeyboardInput::interact);
}

void KeyboardInput::Awake() { _inputManager = GetObject().GetComponentInParent<InputManager>(true); }

void KeyboardInput::Update() {
    if (!_inputManager) return;
    const engine::Input& in = GetWorld().Input();
    // Written on each update, zeros too, so that letting go of the keys stops the move.
    _moveInput = engine::Vec2{in.GetAxisRaw("Horizontal"), in.GetAxisRaw("Vertical")};
    _inputManager->moveInput = _moveInput;
    InputManager& hub = *_inputManager;
    if (in.GetKeyDown(jump)) hub.JumpInputDown();
    if (in.GetKeyUp(jump)) hub.JumpInputUp();
    if (in.GetKeyDown(crouch)) hub.CrouchInputDown();
    if (in.GetKeyUp(crouch)) hub.CrouchInputUp();
    if (in.GetKeyDown(reload)) hub.ReloadInputDown();
    if (in.GetKeyUp(reload)) hub.ReloadInputUp();
    if (in.GetKeyDown(interact)) hub.InteractInputDown();
    if (in.GetKeyUp(interact)) hub.InteracInputUp();
}

void MouseCameraInput::Describe(engine::Fields<MouseCameraInput>& f) {
    f.Add("fire", &MouseCameraInput::fire)
        .Add("ADS", &MouseCameraInput::ADS)
        .Add("inventory", &MouseCameraInput::inventory);
}

void MouseCameraInput::Awake() {
    _inputManager = GetObject().GetComponentInParent<InputManager>(true);
    if (!_inputManager) return;
    // The hub's list keeps this callback, so it holds a Ref and checks it at each call rather than
    // capturing a bare pointer.
    engine::Ref<MouseCameraInput> self(this);
    _inputManager->toggleInventoryUI.emplace_back([self] {
        if (auto* s = self.Get()) s->ToggleLockCursor();
    });
}

void MouseCameraInput::Start() { SetCursorLocked(true); }

void MouseCameraInput::Update() {
    if (!_inputManager) return;
    const engine::Input& in = GetWorld().Input();
    InputManager& hub = *_inputManager;
    // Mouse Y comes first because the hub's x is the pitch: a raw move of 3 across and 1 up gives
    // {1, 3}.
    hub.cameraInput = engine::Vec2{in.GetAxisRaw("Mouse Y"), in.GetAxisRaw("Mouse X")};
    if (in.GetMouseButtonDown(ADS)) hub.ADSInputDown();
    if (in.GetMouseButtonUp(ADS)) hub.ADSInputUp();
    if (in.GetMouseButtonDown(fire)) hub.FireInputDown();
    if (in.GetMouseButtonUp(fire)) hub.FireInputUp();
    // The cursor follows through the callback added in Awake, so a toggle raised elsewhere flips
    // it as well.
    if (in.GetKeyDown(inventory)) hub.ToggleInventoryUI();
}

// From the cursor as it is: windows, Shift and the modes lock and free it too, and a toggle of a kept state of its
// own then did nothing at the next press.
void MouseCameraInput::ToggleLockCursor() { SetCursorLocked(!GetWorld().Input().CursorLocked()); }

void MouseCameraInput::SetCursorLocked(bool locked) {
    engine::Input& in = GetWorld().Input();
    in.SetCursorLocked(locked);
    in.SetCursorVisible(!locked);
}

}  // namespace FPC
