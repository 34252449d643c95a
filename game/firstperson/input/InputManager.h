#pragma once
// The one hub that first-person play reads its controls from: a move vector, a look delta and six held actions,
// each with a press and a release event. Touch, joystick, keys and mouse fill it.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "framework/input/ClickHandler.h"

namespace FPC {

class TouchSwipeInput;

class InputManager : public engine::Component {
public:
    static void Describe(engine::Fields<InputManager>& f);

    engine::Ref<engine::Object> _touchSwipeInput, _editorScreenSwipeInput, _keyboardInput, _mouseCameraInput;

    Vexmor::Callbacks onJumpInputDown, onJumpInputUp;
    bool jump = false;
    Vexmor::Callbacks onCrouchInputDown, onCrouchInputUp;
    bool crouch = false;
    Vexmor::Callbacks onInteractInputDown, onInteractInputUp;
    bool interact = false;
    Vexmor::Callbacks onFireInputDown, onFireInputUp;
    bool fire = false;
    Vexmor::Callbacks onADSInputDown, onADSInputUp;
    bool aim = false;
    Vexmor::Callbacks toggleInventoryUI;
    Vexmor::Callbacks onReloadInputDown, onReloadInputUp;
    bool reload = false;

    // x sideways (right positive), y forward; each in [-1, 1].
    engine::Vec2 moveInput{0};
    // x the vertical look delta (pitch), y the horizontal one (yaw).
    engine::Vec2 cameraInput{0};

    void Awake() override;
    // Held actions end with the hub, so that nothing stays pressed across a mode switch.
    void OnDisable() override;

    void JumpInputDown();
    void JumpInputUp();
    void CrouchInputDown();
    void CrouchInputUp();
    void InteractInputDown();
    void InteracInputUp();
    void FireInputDown();
    void FireInputUp();
    void ADSInputDown();
    void ADSInputUp();
    void ReloadInputDown();
    void ReloadInputUp();
    void ToggleInventoryUI();

    TouchSwipeInput* TouchLook() const;

private:
    void Press(const Vexmor::Callbacks& events, bool& flag, const char* what);
    static void Release(const Vexmor::Callbacks& events, bool& flag, const char* what);
};

}  // namespace FPC
