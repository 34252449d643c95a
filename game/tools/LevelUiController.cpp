#include "game/tools/LevelUiController.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/common/Names.h"
#include "framework/windows/WindowController.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/windows/PauseWindows.h"

namespace {
template <class T>
T* Controller() {
    auto* m = Vexmor::GameManager::Instance();
    return m ? m->GetController<T>() : nullptr;
}
void Sound(const char* id) {
    if (auto* audio = Controller<Vexmor::AudioController>()) audio->PlayOneShot(id);
}
}  // namespace

void LevelUiController::Describe(engine::Fields<LevelUiController>& f) {
    f.Action("OnClickStart", &LevelUiController::OnClickStart).Action("OnClickPause", &LevelUiController::OnClickPause);
}

void LevelUiController::ChangeState(Vexmor::LevelMaster::LevelState state) {
    LevelBehaviour::ChangeState(state);
    auto* master = GetMaster<LevelMasterWrapper>();
    if (state != Vexmor::LevelMaster::LevelState::PreStart || !master) return;
    master->EnableAi(true);
    StartMode();
}

void LevelUiController::StartMode() {
    if (auto* master = GetMaster<LevelMasterWrapper>()) master->StartMode(GameModeE::Play);
}

void LevelUiController::EditMode() {
    auto* master = GetMaster<LevelMasterWrapper>();
    if (!master) return;
    master->StartMode(GameModeE::Edit);
    master->SetTimeSlow(true);
}

void LevelUiController::OnClickStart() {
    Sound(Vexmor::SoundNames::UI_button_click);
    auto* master = GetMaster<LevelMasterWrapper>();
    if (master && master->GameMode == GameModeE::Play)
        EditMode();
    else
        StartMode();
}

void LevelUiController::OnClickPause() {
    Sound(Vexmor::SoundNames::UI_main_click);
    if (auto* windows = Controller<Vexmor::WindowController>()) windows->Show<WindowPause>();
}

void LevelUiController::Update() {
    auto* windows = Controller<Vexmor::WindowController>();
    bool menuOpen = windows && (windows->IsOpen<WindowPause>() || windows->IsOpen<WindowSettings>());
    engine::Input& input = GetWorld().Input();
    if (!menuOpen && MenuKeys::TakeEscape(GetWorld())) OnClickPause();
    if (input.GetKeyDown("Tab") && !menuOpen) OnClickStart();
}
