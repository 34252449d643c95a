#pragma once
// The map's pause menu (save, restart, exit, respawn, settings, sound switches, invite link) and the settings
// window (display steps, switches, version, policy links, the hidden developer taps).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "engine/scene/System.h"
#include "framework/windows/WindowController.h"

namespace engine {
class CanvasGroup;
class Text;
class UiButton;
}  // namespace engine
class CustomChooserUi;
class CustomToggleUi;
class LevelMasterWrapper;

// On a desktop Escape closes the menu on top; the world keeps the frame it did so, so that nothing else takes the
// same press.
struct MenuKeys final : engine::System {
    int64_t escapeTakenFrame = -1;
    int64_t escapePressFrame = -2;
    static bool TakeEscape(engine::World& world);
    // Notes the frame of each press of Escape; run every frame by whoever acts on its release.
    static void NoteEscapePress(engine::World& world);
    // Whether the release now ends a press that a menu took, so that closing a menu does nothing more.
    static bool ReleaseOfTakenEscape(engine::World& world);
};

// The sound and music switches and the frame counter, stored in the profile and applied to the sound groups.
struct SoundSwitches {
    static void SetAudioVolume(engine::World& world, bool on);
    static void SetMusicVolume(engine::World& world, bool on);
    static void ShowFps(engine::World& world, bool on);
    static bool IsAudioOn(engine::World& world);
    static bool IsMusicOn(engine::World& world);
};

class WindowPause : public Vexmor::WindowControllerWindow {
public:
    static void Describe(engine::Fields<WindowPause>& f);

    void OnClickSave();
    void OnClickRestart();
    void OnClickExit();
    void OnClickConfirmRestart(bool a);
    void OnClickConfirmExit(bool a);
    void OnClickRespawn();
    void OnClickSettings();
    void OnToggleAudio(bool a);
    void OnToggleMusic(bool a);
    void OnClickDiscord();
    void Update() override {
        if (MenuKeys::TakeEscape(GetWorld())) ClickClose();
    }

protected:
    void OnAwake() override;
    void OnShow() override;
    void OnClickClose() override;

private:
    engine::Routine Saving();
    void SetSaveCaption(const std::string& text);
    engine::Ref<engine::Object> _exitButton;
    engine::Ref<engine::Object> _restartButton;
    engine::Ref<engine::Object> _winRestartConfirm;
    engine::Ref<engine::Object> _winExitConfirm;
    engine::Ref<engine::Text> _version;
    engine::Ref<engine::Text> _saveButtonText;
    engine::Ref<engine::Object> _saveMapIcon;
    engine::Ref<engine::Object> _saveDoneIcon;
    std::vector<engine::Ref<engine::CanvasGroup>> _disableWhileSaving;
    engine::Ref<engine::CanvasGroup> _saveGroup;
    engine::Ref<engine::UiButton> _saveButton;
    engine::Ref<CustomToggleUi> _audio;
    engine::Ref<CustomToggleUi> _music;
    bool _noUnPause = false;
};

class WindowSettings : public Vexmor::WindowControllerWindow {
public:
    static void Describe(engine::Fields<WindowSettings>& f);
    // Links are settings, empty by default; an empty one opens nothing.
    static constexpr int DeveloperTaps = 10;

    void Start() override;
    void OnChangeViewDistance();
    void OnChangeRes();
    void OnToggleFps(bool a);
    void OnToggleAudio(bool a) { SoundSwitches::SetAudioVolume(GetWorld(), a); }
    void OnToggleMusic(bool a) { SoundSwitches::SetMusicVolume(GetWorld(), a); }
    void OnClickPP();
    void OnClickUA();
    void OnClickVer();
    void OnClickSet();
    void ShowDev();
    void Update() override {
        if (MenuKeys::TakeEscape(GetWorld())) ClickClose();
    }

protected:
    void OnShow() override;
    void OnClickClose() override;

private:
    engine::Ref<CustomChooserUi> _chooseViewDistance;
    engine::Ref<CustomChooserUi> _chooseResolution;
    engine::Ref<engine::Text> _ver;
    engine::Ref<CustomToggleUi> _audio;
    engine::Ref<CustomToggleUi> _music;
    engine::Ref<CustomToggleUi> _vibro;
    engine::Ref<CustomToggleUi> _showFps;
    float _clickCount = 0;
    float _clickCountSet = 0;
};

void OpenLink(engine::World& world, const std::string& link);
