#include "game/firstperson/input/LevelInputPlayerController.h"

#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/input/InputManager.h"
#include "game/level/items/LevelItemEquip.h"

namespace FPC {

void LevelInputPlayerController::Describe(engine::Fields<LevelInputPlayerController>& f) {
    f.Add("_inputManager", &LevelInputPlayerController::_inputManager)
        .Add("_playerCameraMain", &LevelInputPlayerController::_playerCameraMain)
        .Add("_playerCamera", &LevelInputPlayerController::_playerCamera)
        .Add("_ui", &LevelInputPlayerController::_ui)
        .Add("levelPlayerController", &LevelInputPlayerController::levelPlayerController);
}

void LevelInputPlayerController::Activate(bool on) {
    LevelItemPlayer* player = levelPlayerController.Get();
    LevelPlayerModel* figure = LevelPlayerModel::Current();
    if (auto* hub = _inputManager.Get()) hub->GetObject().SetActive(on);
    if (player) player->GetObject().SetActive(on);
    if (figure) figure->GetObject().SetActive(!on);
    engine::Object* rig = _playerCameraMain.Get();
    engine::Camera* camera = _playerCamera.Get();
    if (on) {
        if (player && figure) {
            player->Teleport(figure->GetObject().Position() + engine::Vec3{0, 0.75f, 0},
                             figure->GetObject().Rotation());
        }
        if (rig && figure) rig->SetRotation(figure->GetObject().Rotation());
        if (camera) camera->GetObject().SetTag("MainCamera");
    } else {
        if (player && figure) {
            figure->GetObject().SetPosition(player->GetObject().Position());
            figure->GetObject().SetRotation(player->GetObject().Rotation());
        }
        if (camera) camera->GetObject().SetTag("SecondMainCamera");
    }
    if (rig) rig->SetActive(on);
    if (auto* ui = _ui.Get()) ui->SetActive(on);
    _isActivate = on;
}

void LevelInputPlayerController::RotateTo(engine::Vec3 euler) {
    if (auto* rig = _playerCameraMain.Get()) rig->SetEulerAngles(euler);
    if (auto* p = levelPlayerController.Get()) p->GetObject().SetEulerAngles(euler);
}

engine::Vec3 LevelInputPlayerController::GetPosition() const {
    auto* p = levelPlayerController.Get();
    return p ? p->GetObject().Position() : engine::Vec3{0};
}

void LevelInputPlayerController::SetPosition(engine::Vec3 p) {
    if (auto* player = levelPlayerController.Get()) player->Teleport(p, player->GetObject().Rotation());
}

}  // namespace FPC
