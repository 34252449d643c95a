#pragma once
// The map's HUD: the switch between Edit and Play, the freeze, AI and slow-motion buttons, the labels, the
// floating damage numbers and, on a desktop, the keys that stand in for buttons and take screenshots.

#include <random>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/scene/Routine.h"
#include "framework/level/LevelMaster.h"
#include "framework/storage/FileStorageString.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

class LevelInputControl;
class LevelToolsController;
class LevelMasterWrapper;
class LevelSlowMoButton;
class LevelPlayerItemDragger;
class LevelItemSelectionUi;
namespace Vexmor {
class WindowController;
}
namespace FPC {
class LevelInputPlayerController;
}

class LevelUIThruster;

class LevelUiController : public Vexmor::LevelController {
public:
    enum class GamePlayMode { PlayerMode = 0, EditMode = 1 };
    static void Describe(engine::Fields<LevelUiController>& f);
    static constexpr size_t MaxBattleTexts = 10;

    engine::Event<> OnPlayerModeActivated, OnEditModeActivated;
    GamePlayMode Mode() const { return _mode; }
    LevelMasterWrapper* MasterWrapper() const;
    LevelItemSelectionUi* Menu() const;
    // The thruster panel; named with Get, as a member named like its type would hide the type.
    LevelUIThruster* GetLevelUIThruster() const;

    void OnClickStart();
    void StartMode();
    void EditMode();
    void Refresh();
    void OnClickFreeze();
    void OnClickTurnOnAi();
    void OnCLickTimeSlow();
    void OnClickResetView();
    void OnClickPause();
    void OnClickRestart();
    // The player takes a car's wheel: the driving HUD.
    void CarMode();
    // The player leaves a car: back to the first-person view and input.
    void FirstPersonView();
    // The developer menu's switch: the whole HUD see-through or shown.
    void HideUnHide(bool b);
    void SetTextTool(const std::string& name);
    void SetTextTop(const std::string& name);
    void FireBattleText(engine::Vec3 pos, const std::string& txt, bool isCritical, float extraTime);
    const std::vector<engine::Ref<engine::Object>>& BattleTexts() const { return _battleTextList; }
    void TakeScreenshot(bool clean);

    void Update() override;

protected:
    void OnChangeState(Vexmor::LevelMaster::LevelState state) override;
    void OnStart() override;
    void OnOnDestroy() override;

private:
    // Frees the cursor while a window wants the pointer and captures it again, as play had it, once none does.
    void FreeCursorForWindows(bool wanted);
    void OnShowFpsChanged(Vexmor::FileStorageString::ValueChange& change);
    void ReturnBattleText(engine::Object& text);
    // The frame-rate label follows the profile's frame-rate option, also when it changes.
    LevelInputControl* Input() const;
    LevelToolsController* Tools() const;
    LevelSlowMoButton* SlowMo() const;

    engine::Ref<engine::Object> _canvas, _root, _editMode, _playMode, _carView;
    engine::Ref<engine::Object> _freezeButtonContainer, _freezeButtonFreeze, _freezeButtonUnFreeze, _activateAiButton;
    engine::Ref<engine::Text> _toolText, _topText, _fpsCounter;
    std::string _battleText;
    engine::Ref<LevelInputControl> _inputControl;
    engine::Ref<FPC::LevelInputPlayerController> playerControl;
    engine::Ref<LevelToolsController> _toolsController;
    engine::Ref<LevelSlowMoButton> _activeSlowMoButton;
    engine::Ref<LevelUIThruster> _levelUIThruster;
    engine::Ref<LevelPlayerItemDragger> _playerItemDragger;
    engine::Ref<LevelItemSelectionUi> _menu;
    std::vector<engine::Ref<engine::Object>> _battleTextList;
    GamePlayMode _mode = GamePlayMode::PlayerMode;
    bool _cursorFreedForWindows = false, _cursorLockedBeforeWindows = false;
    engine::Random _random{static_cast<uint64_t>(std::random_device{}())};
};
