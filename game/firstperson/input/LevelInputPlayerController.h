#pragma once
// Switches first-person play on and off: the hub, the player, its camera rig and the first-person interface, and
// the hand-over between the player and its edit-mode figure.

#include "engine/math/Math.h"
#include "engine/render/scene/Camera.h"
#include "framework/level/LevelMaster.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/input/InputManager.h"

namespace FPC {

class LevelInputPlayerController : public Vexmor::LevelController {
public:
    static void Describe(engine::Fields<LevelInputPlayerController>& f);

    engine::Ref<InputManager> _inputManager;
    engine::Ref<engine::Object> _playerCameraMain;
    engine::Ref<engine::Camera> _playerCamera;
    engine::Ref<engine::Object> _ui;
    engine::Ref<LevelItemPlayer> levelPlayerController;

    bool IsActivate() const { return _isActivate; }
    LevelItemPlayer* PlayerController() const { return levelPlayerController.Get(); }
    InputManager* GetInputManager() const { return _inputManager.Get(); }

    void Activate(bool on);
    void RotateTo(engine::Vec3 euler);
    engine::Vec3 GetPosition() const;
    void SetPosition(engine::Vec3 p);

private:
    bool _isActivate = false;
};

}  // namespace FPC
