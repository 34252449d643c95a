/*
 * Feeds the on-screen stick's axis into the hub's move vector through a callback that Start adds
 * to the stick. If the stick is missing, nothing is hooked up; if the hub is missing, the callback
 * does nothing.
 */
#include "game/firstperson/input/Joystick.h"

#include "engine/scene/World.h"
#include "framework/level/LevelMaster.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/input/LevelInputPlayerController.h"

namespace FPC {

void JoystickWrapper::Describe(engine::Fields<JoystickWrapper>& f) { f.Add("_joystick", &JoystickWrapper::_joystick); }

void JoystickWrapper::Start() {
    auto* master = Vexmor::GameManager::FindLevelMaster<Vexmor::LevelMaster>(GetWorld());
    // The hub comes from the level's input controller, not from a parent search, so the stick need
    // not sit below the hub.
    auto* controller = master ? master->GetController<LevelInputPlayerController>() : nullptr;
    _inputManager = controller ? controller->GetInputManager() : nullptr;
    Vexmor::JoystickSystem* holder = _joystick.Get();
    Vexmor::Joystick* stick = holder ? holder->GetJoystick() : nullptr;
    if (!stick) return;
    engine::Ref<JoystickWrapper> self(this);
    stick->MoveEvent.emplace_back([self](engine::Vec2 axis) {
        auto* s = self.Get();
        if (s && s->_inputManager) s->_inputManager->moveInput = axis;
    });
}

}  // namespace FPC
