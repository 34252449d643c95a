/*
 * Runs the pause and settings windows, together with the Escape bookkeeping and the sound
 * switches. Showing either window pauses the level. Closing the pause window lifts the pause,
 * unless it is making way for settings, and closing settings shows the pause window again. On
 * showing, the sound switches are set silently from the audio controller's group volumes; a change
 * made in the pause window goes to both the profile and the controller. The settings choosers
 * write their positions to the profile through their change events.
 */
#include "game/level/windows/PauseWindows.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioController.h"
#include "framework/common/Names.h"
#include "game/firstperson/health/HealthManager.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/performance/LevelPerformanceController.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/level/saving/MapObjectsSaver.h"
#include "game/level/windows/CustomControls.h"
#include "game/managers/GameControllers.h"
#include "game/meta/ServiceSettings.h"

#ifndef TERVANSK_VERSION
// Shown by both windows when the build does not define a version.
#define TERVANSK_VERSION "dev"
#endif

namespace {
using Key = ProfileControllerWrapper::Key;
using P = LevelPerformanceController;
// Alpha of a group that cannot be used for now: the other controls during a save, and the save
// group after a successful one.
constexpr float Dimmed = 0.35f;
constexpr int SoundGroup = -1;
constexpr int MusicGroup = 0;

// An unset reference is skipped, so a window may leave out some of its parts.
void SetShown(const engine::Ref<engine::Object>& o, bool show) {
    if (engine::Object* x = o.Get()) x->SetActive(show);
}
void Group(const engine::Ref<engine::CanvasGroup>& g, bool blocks, float alpha) {
    if (engine::CanvasGroup* x = g.Get()) {
        x->SetBlocksRaycasts(blocks);
        x->SetAlpha(alpha);
    }
}
template <class O>
void ListenToggle(const engine::Ref<CustomToggleUi>& toggle, O& owner, void (O::*method)(bool)) {
    // Listens to the Toggle beneath the custom one, because its event reports both on and off,
    // while OnValueChangeOnEvent runs for on alone.
    if (CustomToggleUi* t = toggle.Get())
        if (engine::Toggle* raw = t->Toggle()) raw->OnValueChanged().Add(owner, method);
}
}  // namespace

// Remembers the frame of the latest Escape press, whether or not anyone takes it. It has to run in
// the frame of the press, or ReleaseOfTakenEscape compares with an older one.
void MenuKeys::NoteEscapePress(engine::World& world) {
    if (world.Input().GetKeyDown("Escape"))
        world.GetOrAddSystem<MenuKeys>().escapePressFrame = world.Time().FrameCount();
}

// Gives an Escape press to one caller per frame: the first gets true and marks the frame, the
// others get false. Two open windows therefore cannot both react to the same press.
bool MenuKeys::TakeEscape(engine::World& world) {
    MenuKeys& keys = world.GetOrAddSystem<MenuKeys>();
    int64_t frame = world.Time().FrameCount();
    if (frame == keys.escapeTakenFrame || !world.Input().GetKeyDown("Escape")) return false;
    keys.escapeTakenFrame = frame;
    return true;
}

// Tells whether the latest press was taken. A press noted and taken in frame 100 gives true when
// the key comes up; a later one noted in frame 250 but not taken gives false, as 250 is compared
// with 100.
bool MenuKeys::ReleaseOfTakenEscape(engine::World& world) {
    const MenuKeys& keys = world.GetOrAddSystem<MenuKeys>();
    return keys.escapePressFrame == keys.escapeTakenFrame;
}

void OpenLink(engine::World& world, const std::string& link) {
    // A link that is not filled in makes the button do nothing.
    if (link.empty()) return;
    world.Platform().OpenLink(link);
}

// The profile keeps the choice as 1 or 0, and the audio controller applies it at once. Either may
// be absent, and the other is still updated.
void SoundSwitches::SetAudioVolume(engine::World& world, bool on) {
    if (auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(world))
        p->SetValue(Key::AudioVolume, on ? 1 : 0);
    if (auto* a = Vexmor::GameManager::FindController<Vexmor::AudioController>(world))
        a->SetVolumeByGroup(SoundGroup, on ? 1.0f : 0.0f);
}

void SoundSwitches::SetMusicVolume(engine::World& world, bool on) {
    if (auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(world))
        p->SetValue(Key::MusicVolume, on ? 1 : 0);
    if (auto* a = Vexmor::GameManager::FindController<Vexmor::AudioController>(world))
        a->SetVolumeByGroup(MusicGroup, on ? 1.0f : 0.0f);
}

void SoundSwitches::ShowFps(engine::World& world, bool on) {
    // Only stored in the profile; nothing is shown or hidden from here.
    if (auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(world)) p->SetValue(Key::ShowFps, on);
}

bool SoundSwitches::IsAudioOn(engine::World& world) {
    auto* a = Vexmor::GameManager::FindController<Vexmor::AudioController>(world);
    // Reads the volume in force, not the profile. Any volume above zero counts as on, and so does
    // having no audio controller.
    return !a || a->GetVolumeByGroup(SoundGroup) > 0;
}

bool SoundSwitches::IsMusicOn(engine::World& world) {
    auto* a = Vexmor::GameManager::FindController<Vexmor::AudioController>(world);
    return !a || a->GetVolumeByGroup(MusicGroup) > 0;
}

void WindowPause::Describe(engine::Fields<WindowPause>& f) {
    f.Add("_exitButton", &WindowPause::_exitButton)
        .Add("_restartButton", &WindowPause::_restartButton)
        .Add("_winRestartConfirm", &WindowPause::_winRestartConfirm)
        .Add("_winExitConfirm", &WindowPause::_winExitConfirm)
        .Add("_version", &WindowPause::_version)
        .Add("_saveButtonText", &WindowPause::_saveButtonText)
        .Add("_saveMapIcon", &WindowPause::_saveMapIcon)
        .Add("_saveDoneIcon", &WindowPause::_saveDoneIcon)
        .Add("_disableWhileSaving", &WindowPause::_disableWhileSaving)
        .Add("_saveGroup", &WindowPause::_saveGroup)
        .Add("_saveButton", &WindowPause::_saveButton)
        .Add("_audio", &WindowPause::_audio)
        .Add("_music", &WindowPause::_music)
        .Action("OnClickSave", &WindowPause::OnClickSave)
        .Action("OnClickRestart", &WindowPause::OnClickRestart)
        .Action("OnClickExit", &WindowPause::OnClickExit)
        .Action("OnClickConfirmRestart", &WindowPause::OnClickConfirmRestart)
        .Action("OnClickConfirmExit", &WindowPause::OnClickConfirmExit)
        .Action("OnClickRespawn", &WindowPause::OnClickRespawn)
        .Action("OnClickSettings", &WindowPause::OnClickSettings)
        .Action("OnClickDiscord", &WindowPause::OnClickDiscord)
        .Action("ClickClose", &WindowPause::ClickClose);
}

// Added once here and not in OnShow, which runs for every showing and would add them again.
void WindowPause::OnAwake() {
    ListenToggle(_audio, *this, &WindowPause::OnToggleAudio);
    ListenToggle(_music, *this, &WindowPause::OnToggleMusic);
}

// The interface's one font has no italic face: a running save reads from its trailing dots.
void WindowPause::SetSaveCaption(const std::string& text) {
    if (auto* t = _saveButtonText.Get()) t->SetText(text);
}

void WindowPause::OnShow() {
    // A trip to settings leaves this set; if it stayed so, closing the window later would keep the
    // level paused.
    _noUnPause = false;
    LevelMasterWrapper* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    if (master) master->SetPause(true);
    // Without a level master there is no level to restart, so the button goes too.
    SetShown(_restartButton, master != nullptr);
    // The lobby has no map to save.
    if (auto* g = _saveGroup.Get()) g->GetObject().SetActive(master != nullptr);
    if (auto* v = _version.Get()) v->SetText(TERVANSK_VERSION);
    // A question left open at the last closing must not greet the player again.
    SetShown(_winRestartConfirm, false);
    SetShown(_winExitConfirm, false);
    // A finished save leaves its icon, caption and blocked button behind, so the save part is put
    // back to its starting state for each showing.
    SetShown(_saveMapIcon, true);
    SetShown(_saveDoneIcon, false);
    SetSaveCaption("Save map");
    Group(_saveGroup, true, 1);
    if (auto* b = _saveButton.Get()) b->SetInteractable(true);
    // The switches show what is stored, without writing it again.
    if (auto* t = _audio.Get()) t->SetIsOnWithoutNotify(SoundSwitches::IsAudioOn(GetWorld()));
    if (auto* t = _music.Get()) t->SetIsOnWithoutNotify(SoundSwitches::IsMusicOn(GetWorld()));
}

void WindowPause::OnClickSave() {
    Vexmor::PlayOneShot(GetWorld(), Vexmor::SoundNames::UI_button_click);
    StartRoutine(Saving());
}

// Locks the window's controls, saves, and reports the result one frame later. The save runs inside
// a single call before the wait, and its result is held in saved until the controls are unlocked.
engine::Routine WindowPause::Saving() {
    for (auto& g : _disableWhileSaving) Group(g, false, Dimmed);
    SetSaveCaption("Saving...");
    Group(_saveGroup, false, 1);
    // Keeps a second click from starting another save while this one runs.
    if (auto* b = _saveButton.Get()) b->SetInteractable(false);
    auto* saver = Vexmor::GameManager::FindController<MapObjectsSaver>(GetWorld());
    // Tested from left to right: without a level master or a saver, Save is not called and the
    // attempt counts as failed.
    bool saved = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld()) && saver && saver->Save();
    co_await engine::WaitFrame();
    for (auto& g : _disableWhileSaving) Group(g, true, 1);
    if (!saved) {
        // Say so, and let the player try again.
        SetSaveCaption("Save failed");
        Group(_saveGroup, true, 1);
        if (auto* b = _saveButton.Get()) b->SetInteractable(true);
        co_return;
    }
    // After a success the save group stays dimmed and its button off until OnShow resets them, so
    // a map is saved once per showing. A failure turns both back on above.
    Group(_saveGroup, false, Dimmed);
    SetShown(_saveMapIcon, false);
    SetShown(_saveDoneIcon, true);
    SetSaveCaption("Saved!");
    if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld()))
        audio->PlayOneShot(Vexmor::SoundNames::UI_map_saved);
}

void WindowPause::OnClickRestart() {
    Vexmor::PlayOneShot(GetWorld(), Vexmor::SoundNames::UI_button_click);
    // Only opens the question; OnClickConfirmRestart does the work.
    SetShown(_winRestartConfirm, true);
}

void WindowPause::OnClickExit() {
    Vexmor::PlayOneShot(GetWorld(), Vexmor::SoundNames::UI_button_click);
    SetShown(_winExitConfirm, true);
}

void WindowPause::OnClickConfirmRestart(bool a) {
    Vexmor::PlayOneShot(GetWorld(), Vexmor::SoundNames::UI_button_click);
    // The answer no hides the question and leaves the window open, with the level still paused.
    if (!a) return SetShown(_winRestartConfirm, false);
    if (LevelMasterWrapper* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld())) {
        master->Restart();
        ClickClose();
    }
}

void WindowPause::OnClickConfirmExit(bool a) {
    Vexmor::PlayOneShot(GetWorld(), Vexmor::SoundNames::UI_button_click);
    if (!a) return SetShown(_winExitConfirm, false);
    if (LevelMasterWrapper* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld())) {
        master->Exit();
        ClickClose();
    }
}

// The player or its respawn part may be missing; then nobody is moved, but the window closes all
// the same.
void WindowPause::OnClickRespawn() {
    if (LevelMasterWrapper* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld()))
        if (LevelItemPlayer* player = master->PlayerController())
            if (player->playerRespawn) player->playerRespawn->RespawnPlayer(true, true);
    ClickClose();
}

void WindowPause::OnClickSettings() {
    // Must be set before ClickClose, since OnClickClose reads it to leave the level paused while
    // settings take over.
    _noUnPause = true;
    ClickClose();
    if (auto* windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(GetWorld()))
        windows->Show<WindowSettings>();
}

void WindowPause::OnToggleAudio(bool a) {
    // The click is played for switching on only.
    if (a) Vexmor::PlayOneShot(GetWorld(), Vexmor::SoundNames::UI_button_click);
    SoundSwitches::SetAudioVolume(GetWorld(), a);
}

void WindowPause::OnToggleMusic(bool a) {
    if (a) Vexmor::PlayOneShot(GetWorld(), Vexmor::SoundNames::UI_button_click);
    SoundSwitches::SetMusicVolume(GetWorld(), a);
}

void WindowPause::OnClickDiscord() { OpenLink(GetWorld(), ServiceSettings::Load(GetWorld()).ChatInviteLink); }

void WindowPause::OnClickClose() {
    Vexmor::PlayOneShot(GetWorld(), Vexmor::SoundNames::UI_button_click);
    // Settings are about to open, and they need the level to stay paused.
    if (_noUnPause) return;
    if (LevelMasterWrapper* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld()))
        master->SetPause(false);
}

void WindowSettings::Describe(engine::Fields<WindowSettings>& f) {
    f.Add("_chooseViewDistance", &WindowSettings::_chooseViewDistance)
        .Add("_chooseResolution", &WindowSettings::_chooseResolution)
        .Add("_ver", &WindowSettings::_ver)
        .Add("_audio", &WindowSettings::_audio)
        .Add("_music", &WindowSettings::_music)
        .Add("_vibro", &WindowSettings::_vibro)
        .Add("_showFps", &WindowSettings::_showFps)
        .Action("OnClickPP", &WindowSettings::OnClickPP)
        .Action("OnClickUA", &WindowSettings::OnClickUA)
        .Action("OnClickVer", &WindowSettings::OnClickVer)
        .Action("OnClickSet", &WindowSettings::OnClickSet)
        .Action("ClickClose", &WindowSettings::ClickClose);
}

// Fills the choosers and connects the handlers. The choosers' listeners are added before Init,
// which raises the change event, so the starting position is written straight back to the profile.
// A stored 7 among five view distances is refused by Set, and the position the chooser already had
// is stored in its place.
void WindowSettings::Start() {
    if (auto* c = _chooseResolution.Get()) c->OnChangeEvent.Add(*this, &WindowSettings::OnChangeRes);
    if (auto* c = _chooseViewDistance.Get()) c->OnChangeEvent.Add(*this, &WindowSettings::OnChangeViewDistance);
    ListenToggle(_audio, *this, &WindowSettings::OnToggleAudio);
    ListenToggle(_music, *this, &WindowSettings::OnToggleMusic);
    ListenToggle(_showFps, *this, &WindowSettings::OnToggleFps);
    if (auto* v = _ver.Get()) v->SetText(TERVANSK_VERSION);
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    // The stored value is a position in the label list, so 2 shows "Medium". Reordering or
    // inserting labels would change the meaning of values already saved.
    if (auto* c = _chooseViewDistance.Get())
        c->Init({0, 1, 2, 3, 4}, {"Extreme Low", "Low", "Medium", "High", "Ultra"},
                profile ? profile->GetValue(Key::ViewDistance, P::DefaultViewDistance) : P::DefaultViewDistance);
    if (auto* c = _chooseResolution.Get())
        c->Init({0, 1, 2}, {"Low", "Medium", "High"},
                profile ? profile->GetValue(Key::ResolutionScale, P::DefaultResolution) : P::DefaultResolution);
}

void WindowSettings::OnShow() {
    // Taps do not add up from one showing to the next.
    _clickCount = 0;
    _clickCountSet = 0;
    // An exception is logged and goes no further than this method; switches not yet reached keep
    // their earlier state. The pause comes first, so trouble with a switch does not undo it.
    try {
        if (LevelMasterWrapper* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld()))
            master->SetPause(true);
        if (auto* t = _audio.Get()) t->SetIsOnWithoutNotify(SoundSwitches::IsAudioOn(GetWorld()));
        if (auto* t = _music.Get()) t->SetIsOnWithoutNotify(SoundSwitches::IsMusicOn(GetWorld()));
        auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
        // Without a profile the switch shows off.
        if (auto* t = _showFps.Get()) t->SetIsOnWithoutNotify(profile && profile->IsShowFps());
    } catch (const std::exception& e) {
        engine::Log::Error("settings window: {}", e.what());
    }
}

// Runs from the chooser's own event, so the reference is used without a test. The position is
// stored, not the label.
void WindowSettings::OnChangeViewDistance() {
    if (auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld()))
        p->SetValue(Key::ViewDistance, _chooseViewDistance->Index);
}

void WindowSettings::OnChangeRes() {
    if (auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld()))
        p->SetValue(Key::ResolutionScale, _chooseResolution->Index);
}

void WindowSettings::OnToggleFps(bool a) { SoundSwitches::ShowFps(GetWorld(), a); }
void WindowSettings::OnClickPP() { OpenLink(GetWorld(), ServiceSettings::Load(GetWorld()).PrivacyPolicyLink); }
void WindowSettings::OnClickUA() { OpenLink(GetWorld(), ServiceSettings::Load(GetWorld()).TermsOfUseLink); }

// Counts taps on one of two separate places; OnClickSet counts the other, and both ask ShowDev
// after each tap.
void WindowSettings::OnClickVer() {
    _clickCount += 1;
    ShowDev();
}

void WindowSettings::OnClickSet() {
    _clickCountSet += 1;
    ShowDev();
}

void WindowSettings::ShowDev() {
    // Both counts must exceed DeveloperTaps, in whatever order the taps come. If the limit were 5,
    // six taps on each place would be needed.
    if (_clickCount <= DeveloperTaps || _clickCountSet <= DeveloperTaps) return;
    // Cleared so that the next tap does not switch the mode on again at once; another full round
    // is needed.
    _clickCount = 0;
    _clickCountSet = 0;
    engine::Log::Info("Cheater!");
    // The cast gives null when there is no manager or it is of another type, and then nothing is
    // switched.
    if (auto* manager = dynamic_cast<GameManagerWrapper*>(Vexmor::GameManager::Of(GetWorld())))
        manager->EnableDeveloperMode(true);
}

// Goes back to the pause window without lifting the pause; closing that window is what lets the
// level run on.
void WindowSettings::OnClickClose() {
    Vexmor::PlayOneShot(GetWorld(), Vexmor::SoundNames::UI_button_click);
    if (auto* windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(GetWorld()))
        windows->Show<WindowPause>();
}
