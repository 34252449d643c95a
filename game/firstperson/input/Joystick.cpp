#include "game/firstperson/input/Joystick.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "framework/level/LevelMaster.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/input/LevelInputPlayerController.h"

namespace FPC {

void Joystick::Describe(engine::Fields<Joystick>& f) {
    f.Add("_center", &Joystick::_center).Add("_radius", &Joystick::_radius);
}

engine::Vec2 Joystick::CenterPixels() const {
    engine::IVec2 s = GetWorld().Input().ScreenSize();
    return engine::Vec2{_center.x * static_cast<float>(s.x), _center.y * static_cast<float>(s.y)};
}

void Joystick::Raise() {
    for (auto& f : OnMove) f(_axis);
}

void Joystick::Update() {
    const engine::Vec2 c = CenterPixels();
    for (const engine::Touch& t : GetWorld().Input().Touches()) {
        if (_finger == -1 && t.phase == engine::TouchPhase::Began && glm::length(t.position - c) <= _radius) {
            _finger = t.fingerId;
        }
        if (t.fingerId != _finger) continue;
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
            _finger = -1;
            _axis = engine::Vec2{0};
        } else {
            engine::Vec2 d = (t.position - c) / _radius;
            const float l = glm::length(d);
            _axis = l > 1 ? d / l : d;
        }
        Raise();
        return;
    }
    if (_finger != -1) {
        // The finger vanished without an end (focus lost): the stick lets go all the same.
        _finger = -1;
        _axis = engine::Vec2{0};
        Raise();
    }
}

void Joystick::OnDisable() {
    if (_finger == -1 && _axis == engine::Vec2{0}) return;
    _finger = -1;
    _axis = engine::Vec2{0};
    Raise();
}

void JoystickWrapper::Describe(engine::Fields<JoystickWrapper>& f) { f.Add("_joystick", &JoystickWrapper::_joystick); }

void JoystickWrapper::Start() {
    auto* master = Vexmor::GameManager::FindLevelMaster<Vexmor::LevelMaster>(GetWorld());
    auto* controller = master ? master->GetController<LevelInputPlayerController>() : nullptr;
    _inputManager = controller ? controller->GetInputManager() : nullptr;
    Joystick* stick = _joystick.Get();
    if (!stick) return;
    engine::Ref<JoystickWrapper> self(this);
    stick->OnMove.emplace_back([self](engine::Vec2) {
        auto* s = self.Get();
        if (!s || !s->_inputManager || !s->_joystick) return;
        s->_inputManager->moveInput = s->_joystick->Axis();
    });
}

}  // namespace FPC
