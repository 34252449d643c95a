/*
 * Switches a level between first-person play and editing, and keeps the HUD, the cursor and the
 * player's input in step with that choice. OnClickStart reads the master's GameMode and calls
 * EditMode or StartMode; both tell the master first, then let Refresh derive the button states
 * from it, and set _mode before raising their event. Update feeds the desktop keys into the same
 * click handlers the buttons use, and lends the cursor to open windows. FireBattleText and
 * ReturnBattleText form a separate cycle, in which floating texts are taken from a pool, tweened
 * and handed back, with _battleTextList holding those in flight.
 */
#include "game/tools/LevelUiController.h"

#include <exception>
#include <random>

#include "engine//core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioController.h"
#include "framework/common/PositionAndRotationHelper.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/LogManager.h"
#include "framework/windows/WindowController.h"
#include "game/firstperson/beam/LevelPlayerItemDragger.h"
#include "game/firstperson/input/LevelInputPlayerController.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/pools/LevelPoolController.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/level/windows/PauseWindows.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/meta/analytics/AnalyticsPlayerActivity.h"
#include "game/tools/LevelInputControl.h"
#include "game/tools/LevelItemSelectionUi.h"
#include "game/tools/LevelSlowMoButton.h"
#include "game/tools/LevelToolsController.h"
#include "game/tools/Screenshots.h"
#include "game/tools/ToolsHelpers.h"
#include "game/vehicles/LevelInputCarController.h"
#include "game/vehicles/hud/LevelUIThruster.h"

using engine::Vec3;

// Fields and actions are registered under plain strings that the compiler does not tie to the
// members, so renaming a member leaves its registered name as it was.
void LevelUiController::Describe(engine::Fields<LevelUiController>& f) {
    f.Add("_canvas", &LevelUiController::_canvas)
        .Add("_levelUIThruster", &LevelUiController::_levelUIThruster)
        .Add("_root", &LevelUiController::_root)
        .Add("_editMode", &LevelUiController::_editMode)
        .Add("_playMode", &LevelUiController::_playMode)
        .Add("_carView", &LevelUiController::_carView)
        .Add("_freezeButtonContainer", &LevelUiController::_freezeButtonContainer)
        .Add("_freezeButtonFreeze", &LevelUiController::_freezeButtonFreeze)
        .Add("_freezeButtonUnFreeze", &LevelUiController::_freezeButtonUnFreeze)
        .Add("_activateAiButton", &LevelUiController::_activateAiButton)
        .Add("_toolText", &LevelUiController::_toolText)
        .Add("_topText", &LevelUiController::_topText)
        .Add("_fpsCounter", &LevelUiController::_fpsCounter)
        .Add("_battleText", &LevelUiController::_battleText)
        .Add("_inputControl", &LevelUiController::_inputControl)
        .Add("playerControl", &LevelUiController::playerControl)
        .Add("_toolsController", &LevelUiController::_toolsController)
        .Add("_activeSlowMoButton", &LevelUiController::_activeSlowMoButton)
        .Add("_playerItemDragger", &LevelUiController::_playerItemDragger)
        .Add("_menu", &LevelUiController::_menu);
    f.Action("OnClickStart", &LevelUiController::OnClickStart)
        .Action("OnClickFreeze", &LevelUiController::OnClickFreeze)
        .Action("OnClickTurnOnAi", &LevelUiController::OnClickTurnOnAi)
        .Action("OnCLickTimeSlow", &LevelUiController::OnCLickTimeSlow)
        .Action("OnClickResetView", &LevelUiController::OnClickResetView)
        .Action("OnClickPause", &LevelUiController::OnClickPause)
        .Action("OnClickRestart", &LevelUiController::OnClickRestart)
        .Action("HideUnHide", &LevelUiController::HideUnHide);
}

LevelMasterWrapper* LevelUiController::MasterWrapper() const { return GetMaster<LevelMasterWrapper>(); }
// This and the accessors below can return null, since a Ref whose object is gone reads as none.
// That is why callers test the result each time and do not keep it.
LevelUIThruster* LevelUiController::GetLevelUIThruster() const { return _levelUIThruster.Get(); }

LevelItemSelectionUi* LevelUiController::Menu() const { return _menu.Get(); }
LevelInputControl* LevelUiController::Input() const { return _inputControl.Get(); }
LevelToolsController* LevelUiController::Tools() const { return _toolsController.Get(); }
LevelSlowMoButton* LevelUiController::SlowMo() const { return _activeSlowMoButton.Get(); }

// The label takes the option's present value here, and later changes arrive through
// OnShowFpsChanged. Without the first read it would keep its scene state until the option changed.
void LevelUiController::OnStart() {
    LevelController::OnStart();
    if (auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld())) {
        if (auto* fps = _fpsCounter.Get()) fps->GetObject().SetActive(profile->IsShowFps());
        profile->Subscribe(ProfileControllerWrapper::Key::ShowFps, {this, &LevelUiController::OnShowFpsChanged});
    }
}

void LevelUiController::OnOnDestroy() {
    // The level's look held the cursor; the scene after it (the lobby) is played with a free one.
    GetWorld().Input().SetCursorLocked(false);
    GetWorld().Input().SetCursorVisible(true);
    // OnClickStart opens an edit period in the activity analytics and closes it on the way back to
    // play. A level left while still editing never gets that second click, so the period is closed
    // here.
    if (auto* analytics = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
        if (auto* activity = analytics->PlayerActivity(); activity && _mode == GamePlayMode::EditMode)
            activity->StopEditMode();
    // Undoes the subscription made in OnStart, with the same key and handler. A standard exception
    // thrown here is logged and goes no further, so that the base class teardown below still runs.
    try {
        if (auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld()))
            profile->Unsubscribe(ProfileControllerWrapper::Key::ShowFps, {this, &LevelUiController::OnShowFpsChanged});
    } catch (const std::exception& e) {
        engine::Log::Info("{}", e.what());
    }
    LevelController::OnOnDestroy();
}

// The change argument is ignored and the option is read again from the profile, so the label
// follows the stored value just as in OnStart.
void LevelUiController::OnShowFpsChanged(Vexmor::FileStorageString::ValueChange& /*change*/) {
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    if (auto* fps = _fpsCounter.Get(); fps && profile) fps->GetObject().SetActive(profile->IsShowFps());
}

// PreStart is the one state acted on: the AI is switched on and the level opens in play, whatever
// the scene had active.
void LevelUiController::OnChangeState(Vexmor::LevelMaster::LevelState state) {
    if (state != Vexmor::LevelMaster::LevelState::PreStart) return;
    if (auto* m = MasterWrapper()) m->EnableAi(true);
    StartMode();
    Refresh();
}

void LevelUiController::StartMode() {
    tools::Show(_playMode, true);
    tools::Show(_editMode, false);
    // The selection and the edit input belong to editing, so both are dropped before the player's
    // input is switched on.
    if (auto* tools = Tools()) tools->DeselectItem();
    if (auto* input = Input()) input->Activate(false);
    if (auto* play = playerControl.Get()) play->Activate(true);
    tools::Show(_carView, false);
    // Must come before Refresh, which reads GameMode from the master; the other way round the
    // buttons would still be drawn for Edit.
    if (auto* m = MasterWrapper()) m->StartMode(GameModeE::Play);
    Refresh();
    GetWorld().Input().SetCursorLocked(true);
    GetWorld().Input().SetCursorVisible(false);
    if (auto* beam = _playerItemDragger.Get()) beam->Activate(true);
    if (auto* slow = SlowMo()) slow->GetObject().SetActive(true);
    if (auto* input = Input()) input->EndDragItems();
    // Set before the event so that a listener calling Mode() already sees the new mode. EditMode
    // keeps the same order.
    _mode = GamePlayMode::PlayerMode;
    OnPlayerModeActivated.Invoke();
}

// Only the driving panel is added. _mode stays PlayerMode, so the cursor is still captured again
// when a window closes during a drive.
void LevelUiController::CarMode() {
    Vexmor::PlayOneShot(GetWorld(), "SND_UI_car_enter");
    tools::Show(_carView, true);
}

void LevelUiController::FirstPersonView() {
    Vexmor::PlayOneShot(GetWorld(), "SND_UI_car_exit");
    if (auto* m = MasterWrapper()) m->SetFirstPersonView();
    tools::Show(_carView, false);
    if (auto* play = playerControl.Get()) play->Activate(true);
}

void LevelUiController::EditMode() {
    Vexmor::PlayOneShot(GetWorld(), "SND_Player_EditMode");
    if (auto* analytics = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
        analytics->ReportFtue(
            ProfileControllerWrapper::KeyOf(ProfileControllerWrapper::Key::AnalyticsFtueFirstClickEditEventSent),
            "FirstClickEdit");
    if (auto* beam = _playerItemDragger.Get()) beam->Activate(false);
    tools::Show(_playMode, false);
    tools::Show(_editMode, true);
    // The car is left before the player's input is switched off, because returning to first person
    // through FirstPersonView switches that input on. In the reverse order, leaving could end with
    // it active while editing.
    if (Vexmor::LevelMaster* master = Master())
        if (auto* driving = master->GetController<LevelInputCarController>()) driving->Leave();
    if (auto* play = playerControl.Get()) play->Activate(false);
    tools::Show(_carView, false);
    if (auto* input = Input()) input->Activate(true);
    // The button must not stay in use with its meter draining behind the Edit HUD.
    if (auto* slow = SlowMo(); slow && slow->IsUsing()) slow->UseStop();
    if (auto* m = MasterWrapper()) {
        m->StartMode(GameModeE::Edit);
        m->SetTimeSlow(true);
    }
    GetWorld().Input().SetCursorLocked(false);
    GetWorld().Input().SetCursorVisible(true);
    if (auto* slow = SlowMo()) slow->GetObject().SetActive(false);
    Refresh();
    _mode = GamePlayMode::EditMode;
    OnEditModeActivated.Invoke();
}

void LevelUiController::OnClickStart() {
    Vexmor::PlayOneShot(GetWorld(), "SND_UI_button_click");
    auto* m = MasterWrapper();
    auto* analytics = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld());
    auto* activity = analytics ? analytics->PlayerActivity() : nullptr;
    // The master's GameMode decides, not _mode. Without a master the else branch runs, so the
    // click leads to play.
    if (m && m->GameMode == GameModeE::Play) {
        if (analytics) analytics->IncreaseClickEditButtonCounter();
        if (activity) activity->StartEditMode();
        EditMode();
    } else {
        if (analytics) analytics->IncreaseClickPlayButtonCounter();
        if (activity) activity->StopEditMode();
        StartMode();
    }
    Refresh();
}

// True hides and false shows. Only the alpha changes and the object stays active, so Update and
// its keys keep working while the HUD is invisible. The CanvasGroup is added on first use if the
// object has none.
void LevelUiController::HideUnHide(bool b) {
    auto* group = GetObject().GetComponent<engine::CanvasGroup>();
    if (!group) group = &GetObject().AddComponent<engine::CanvasGroup>();
    group->SetAlpha(b ? 0 : 1);
}

// Nothing is remembered here: each state is worked out from the master, so this has to be called
// after the master was changed. With no master, both edit and paused count as false.
void LevelUiController::Refresh() {
    auto* m = MasterWrapper();
    bool edit = m && m->GameMode == GameModeE::Edit;
    bool paused = m && m->IsPause();
    tools::Show(_freezeButtonContainer, edit);
    // Exactly one of the pair is shown. The container above hides both outside Edit, whatever the
    // pause state.
    tools::Show(_freezeButtonFreeze, paused);
    tools::Show(_freezeButtonUnFreeze, !paused);
    if (auto* ai = _activateAiButton.Get()) {
        ai->SetActive(!edit);
        bool on = m && m->IsAiEnable;
        // The first child is the look for AI on and the second the look for AI off. The child
        // count is checked so that a button with fewer children still works.
        if (ai->ChildCount() > 0) ai->Child(0).SetActive(on);
        if (ai->ChildCount() > 1) ai->Child(1).SetActive(!on);
    }
}

void LevelUiController::OnClickPause() {
    Vexmor::PlayOneShot(GetWorld(), "SND_UI_main_click");
    if (auto* windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(GetWorld()))
        windows->Show<WindowPause>();
}

void LevelUiController::OnClickRestart() {
    Vexmor::PlayOneShot(GetWorld(), "SND_UI_button_click");
    if (auto* m = MasterWrapper()) m->Restart();
}

void LevelUiController::OnClickFreeze() {
    if (auto* m = MasterWrapper()) m->SetPause(!m->IsPause());
    Refresh();
}

void LevelUiController::OnClickTurnOnAi() {
    Vexmor::PlayOneShot(GetWorld(), "SND_UI_toggle_AI");
    if (auto* m = MasterWrapper()) m->EnableAi(!m->IsAiEnable);
    Refresh();
}

void LevelUiController::OnCLickTimeSlow() {
    if (auto* slow = SlowMo()) {
        if (slow->IsUsing())
            slow->UseStop();
        else
            slow->Use();
    }
    Refresh();
}

void LevelUiController::OnClickResetView() {
    if (auto* input = Input()) input->ResetCameraView();
}

void LevelUiController::SetTextTool(const std::string& name) {
    if (auto* t = _toolText.Get()) {
        t->SetText("");
        t->SetText(name);
    }
}

void LevelUiController::SetTextTop(const std::string& name) {
    if (auto* t = _topText.Get()) t->SetText(name);
}

void LevelUiController::Update() {
    // The meter is read only while it is on screen.
    if (auto* fps = _fpsCounter.Get(); fps && fps->GetObject().ActiveInHierarchy())
        if (auto* perf = Vexmor::PerformanceManager::Of(GetWorld()))
            fps->SetText(std::to_string(perf->AverageFps()) + " FPS");
    // Everything below serves the keyboard and the cursor, so a phone stops here; the frame-rate
    // label above is updated on both.
    if (GetWorld().Platform().IsPhone()) return;
    auto& input = GetWorld().Input();
    // Stands ahead of the menuOpen return, so presses are noted while a menu is open too. The
    // Escape test further down relies on that to tell which release it is looking at.
    MenuKeys::NoteEscapePress(GetWorld());
    auto* windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(GetWorld());
    FreeCursorForWindows(windows && windows->WantsPointer());
    // While the pause or settings window is up its own keys rule; Escape there closes it.
    const bool menuOpen = windows && (windows->IsOpen<WindowPause>() || windows->IsOpen<WindowSettings>());
    // Screenshots are taken over the menus too.
    if (bool clean = false; tools::ScreenshotKeyReleased(GetWorld(), clean)) TakeScreenshot(clean);
    if (menuOpen) return;
    // The release of an Escape that closed a menu only closed it.
    if (input.GetKeyUp("Escape") && !MenuKeys::ReleaseOfTakenEscape(GetWorld())) OnClickStart();
    if (input.GetKeyUp("Backspace")) OnClickPause();
    if (input.GetKeyUp("Q")) OnCLickTimeSlow();
}

// Runs every desktop frame with the current wish. Example: a window opens during play with the
// cursor locked, so the lock is remembered and released; on the first frame without a window it is
// locked and hidden again. If the cursor was already free, nothing is remembered and it stays
// free.
void LevelUiController::FreeCursorForWindows(bool wanted) {
    auto& input = GetWorld().Input();
    if (wanted) {
        // A window's buttons are pressed with the cursor, which first-person look keeps locked and hidden. Whatever
        // locks it while the window is up (Shift let go, the end of the death screen) only says how play wants it
        // once the windows are gone.
        if (!_cursorFreedForWindows) _cursorLockedBeforeWindows = false;
        _cursorFreedForWindows = true;
        if (input.CursorLocked()) {
            _cursorLockedBeforeWindows = true;
            input.SetCursorLocked(false);
            input.SetCursorVisible(true);
        }
    } else if (_cursorFreedForWindows) {
        // Cleared at once so that the lock is restored a single time. Left set, this branch would
        // run on every later frame and could take the cursor back from other code.
        _cursorFreedForWindows = false;
        // The mode is checked as well, because play may have given way to Edit while the window
        // was up, and editing needs the free cursor.
        if (_cursorLockedBeforeWindows && _mode == GamePlayMode::PlayerMode) {
            input.SetCursorLocked(true);
            input.SetCursorVisible(false);
        }
    }
}

void LevelUiController::TakeScreenshot(bool clean) {
    StartRoutine(tools::CaptureScreenshot(GetWorld(), {_root}, clean, _random));
}

void LevelUiController::FireBattleText(Vec3 pos, const std::string& txt, bool /*isCritical*/, float extraTime) {
    // A text of exactly "0" is not worth showing, and without a prefab name there is nothing to
    // create.
    if (txt == "0" || _battleText.empty()) return;
    auto* pool = GetMaster<Vexmor::LevelMaster>() ? Master()->GetController<LevelPoolController>() : nullptr;
    engine::Object* o = pool ? pool->FromPoolPrefab(_battleText, 0) : GetWorld().Instantiate(_battleText);
    if (!o) return;
    // A pooled object may still carry tweens from its last use, which would fight with the ones
    // started below.
    engine::tween::Kill(*o);
    if (auto* canvas = _canvas.Get()) o->SetParent(canvas, false);
    auto* text = o->GetComponent<engine::Text>();
    if (text) {
        text->SetText(txt);
        engine::Color c = text->GetColor();
        // Starts fully transparent but keeps the prefab's colour; the first alpha tween brings it
        // in.
        text->SetColor({c.r, c.g, c.b, 0});
    }
    o->SetLocalScale(Vec3{1});
    // One random value sets both the sideways start and the drift, so texts fan out. With r = 0.2
    // a text starts 0.2 to the right and flies 40 to the right and 200 up.
    float r = _random.Range(-0.3f, 0.3f);
    // The HUD's own point of the hit (screen pixels are not the canvas's units), for a number anchored at the
    // canvas's lower left corner.
    engine::Canvas* canvas = _canvas.Get() ? _canvas->GetComponent<engine::Canvas>() : nullptr;
    o->SetLocalPosition(Vexmor::PositionAndRotationHelper::WorldToUISpace(canvas, pos) + Vec3{r, 1, 0});
    engine::Ref<engine::Object> self(*o);
    if (text) {
        // The tweens outlive this call, so they hold a Ref and look it up at each step; a text
        // destroyed in flight is then skipped.
        engine::Ref<engine::Text> t(*text);
        auto alpha = [t] { return t.Get() ? t->GetColor().a : 0.0f; };
        auto setAlpha = [t](const float& a) {
            if (auto* x = t.Get()) {
                engine::Color c = x->GetColor();
                x->SetColor({c.r, c.g, c.b, a});
            }
        };
        engine::tween::To<float>(*o, alpha, setAlpha, 1, 0.1f);
        // Fades in within 0.1 seconds, holds, then fades out from 0.6 to 1.0 seconds, which is the
        // length of the flight when extraTime is 0.
        engine::tween::To<float>(*o, alpha, setAlpha, 0, 0.4f).SetDelay(0.6f);
    }
    engine::tween::Punch(*o, engine::tween::Channel::Scale, Vec3{1.5f}, 0.3f, 10, 1);
    engine::Ref<LevelUiController> hud(*this);
    // The target is relative to the position set above, so this has to follow SetLocalPosition.
    engine::tween::MoveLocal(*o, o->LocalPosition() + Vec3{200 * r, 200, 0}, 1 + extraTime)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([hud, self] {
            if (auto* h = hud.Get())
                if (auto* x = self.Get()) h->ReturnBattleText(*x);
        });
    _battleTextList.push_back(self);
    // Each call adds one entry, so taking back one is enough: the eleventh text sends the oldest
    // home before its flight ends. ReturnBattleText removes the list entry itself.
    if (_battleTextList.size() > MaxBattleTexts)
        if (auto* oldest = _battleTextList.front().Get()) ReturnBattleText(*oldest);
}

void LevelUiController::ReturnBattleText(engine::Object& text) {
    // A returned number must not be taken back later by its old tweens or list entry once it is reused.
    engine::tween::Kill(text);
    // Entries whose object was destroyed elsewhere are dropped in the same pass, so they do not
    // count towards the limit for long.
    std::erase_if(_battleTextList, [&](const engine::Ref<engine::Object>& r) { return r.Get() == &text || !r.Get(); });
    // Mirrors the choice in FireBattleText: with a pool the text is kept for reuse, without one it
    // was instantiated and is destroyed.
    auto* pool = Master() ? Master()->GetController<LevelPoolController>() : nullptr;
    if (pool)
        pool->ToPool(text);
    else
        GetWorld().Destroy(text);
}
