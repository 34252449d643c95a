/*
 * Switches between first-person play and the edit-mode figure, and moves or turns the player on
 * request. Activate sets the hub, player, camera rig and interface to the same state and the
 * figure to the opposite one, carrying the place and facing across in whichever direction the
 * switch goes. Objects that are not set are skipped.
 */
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
    LevelPlayerModel* figure = LevelPlayerModel::Current(GetWorld());
    if (auto* hub = _inputManager.Get()) hub->GetObject().SetActive(on);
    if (player) player->GetObject().SetActive(on);
    if (figure) figure->GetObject().SetActive(!on);
    engine::Object* rig = _playerCameraMain.Get();
    engine::Camera* camera = _playerCamera.Get();
    if (on && figure) {
        // Only the figure's heading: a figure turned or knocked askew in Edit mode must not tilt the view for good.
        engine::Vec3 ahead = figure->GetObject().Forward();
        // Dropping y leaves the compass heading: (0.6, 0.8, 0) becomes (0.6, 0, 0) and,
        // normalized, (1, 0, 0). A figure that faces straight up or down leaves almost no length,
        // which cannot be normalized, so the identity rotation is used.
        ahead.y = 0;
        const engine::Quat heading =
            glm::length(ahead) > 1e-4f ? engine::math::LookRotation(glm::normalize(ahead)) : engine::Quat(1, 0, 0, 0);
        if (player) player->Teleport(figure->GetObject().Position() + engine::Vec3{0, 0.75f, 0}, heading);
        // Player and rig get the same heading, so that body and view agree from the start.
        if (rig) rig->SetRotation(heading);
    }
    if (on) {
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
    // Teleport takes a rotation too, so the present one is passed back to leave the facing as it
    // is.
    if (auto* player = levelPlayerController.Get()) player->Teleport(p, player->GetObject().Rotation());
}

}  // namespace FPC
