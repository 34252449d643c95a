/*
 * Gathers the input of several devices into one state and one set of events for first-person play.
 * Awake turns on the sources that suit the platform; their Down and Up calls then pass through
 * Press and Release, which raise the matching callbacks and keep a held flag for each action.
 * Presses can be refused, releases cannot, and OnDisable ends whatever is still held.
 */
#include "game/firstperson/input/InputManager.h"

#include "engine/platform/Platform.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/windows/WindowController.h"
#include "game/firstperson/input/TouchSwipeInput.h"

namespace FPC {

void InputManager::Describe(engine::Fields<InputManager>& f) {
    f.Add("_touchSwipeInput", &InputManager::_touchSwipeInput)
        .Add("_editorScreenSwipeInput", &InputManager::_editorScreenSwipeInput)
        .Add("_keyboardInput", &InputManager::_keyboardInput)
        .Add("_mouseCameraInput", &InputManager::_mouseCameraInput);
}

void InputManager::Awake() {
    const bool phone = GetWorld().Platform().IsPhone();
    if (auto* o = _touchSwipeInput.Get()) o->SetActive(phone);
    for (auto* o : {_editorScreenSwipeInput.Get(), _keyboardInput.Get(), _mouseCameraInput.Get()})
        if (o) o->SetActive(!phone);
}

void InputManager::OnDisable() {
    // Only held actions are released, through the same methods as a real release, so that
    // listeners get their event. The vectors need zeroing here because they keep the last value
    // written to them.
    if (jump) JumpInputUp();
    if (crouch) CrouchInputUp();
    if (interact) InteracInputUp();
    if (fire) FireInputUp();
    if (aim) ADSInputUp();
    if (reload) ReloadInputUp();
    moveInput = engine::Vec2{0};
    cameraInput = engine::Vec2{0};
}

// A refused press leaves both the event and the flag untouched. Listeners run before the flag is
// set, so one that reads it during the press still sees the old value.
void InputManager::Press(const Vexmor::Callbacks& events, bool& flag, const char* what) {
    // A click or tap on an open window is meant for it, not for the hands, whatever they hold.
    if (auto* windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(GetWorld());
        windows && windows->TakesPress())
        return;
    Vexmor::detail::Raise(events, what);
    flag = true;
}

// Neither a window nor the flag is checked: an action held when a window opens must still be able
// to end. Listeners can therefore get a release whose press was refused.
void InputManager::Release(const Vexmor::Callbacks& events, bool& flag, const char* what) {
    Vexmor::detail::Raise(events, what);
    flag = false;
}

void InputManager::JumpInputDown() { Press(onJumpInputDown, jump, "a jump press"); }
void InputManager::JumpInputUp() { Release(onJumpInputUp, jump, "a jump release"); }
void InputManager::CrouchInputDown() { Press(onCrouchInputDown, crouch, "a crouch press"); }
void InputManager::CrouchInputUp() { Release(onCrouchInputUp, crouch, "a crouch release"); }
void InputManager::InteractInputDown() { Press(onInteractInputDown, interact, "an interact press"); }
void InputManager::InteracInputUp() { Release(onInteractInputUp, interact, "an interact release"); }
void InputManager::FireInputDown() {
    // While time stands still the pause window is up: a click or tap there is meant for it, not a shot or a
    // strike, whatever is in the hand.
    if (GetWorld().Time().TimeScale() == 0) return;
    // Lets the next finger added to the look area steer even from the left half of the screen.
    if (auto* touch = TouchLook()) touch->AllowTouchFire();
    Press(onFireInputDown, fire, "a fire press");
}
void InputManager::FireInputUp() { Release(onFireInputUp, fire, "a fire release"); }
void InputManager::ADSInputDown() { Press(onADSInputDown, aim, "an aim press"); }
void InputManager::ADSInputUp() { Release(onADSInputUp, aim, "an aim release"); }
void InputManager::ReloadInputDown() { Press(onReloadInputDown, reload, "a reload press"); }
void InputManager::ReloadInputUp() { Release(onReloadInputUp, reload, "a reload release"); }
// Goes round Press, so the toggle is raised even while a window takes presses.
void InputManager::ToggleInventoryUI() { Vexmor::detail::Raise(toggleInventoryUI, "an inventory toggle"); }

TouchSwipeInput* InputManager::TouchLook() const {
    engine::Object* o = _touchSwipeInput.Get();
    return o ? o->GetComponent<TouchSwipeInput>() : nullptr;
}

}  // namespace FPC
