/*
 * Leads the player through Move, Rotate and Zoom with an animated hand. OnStart takes the step
 * from the profile and subscribes to the input events, and the mode event shows the hand in Edit
 * mode only. Every gesture ends in OnGesture, which accepts the current step alone, rewards it,
 * reports it to the profile and starts PlayStateWithOk for the next one. That routine is what
 * moves _step on; after Zoom the handlers are removed and the hand is destroyed.
 */
#include "game/level/tutorial/LevelTutorialController.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/common/PositionAndRotationHelper.h"
#include "framework/events/Messages.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/tools/LevelInputControl.h"

namespace {
constexpr float StepPause = 1;
constexpr float OkSeconds = 1.5f;
constexpr int StepCount = 3;
// Indexed by StepId and joined to "TutorHand_" to name an animator state, so the order must match
// the enum.
const char* const StepNames[] = {"Move", "Rotate", "Zoom"};

}  // namespace

void LevelTutorialController::Describe(engine::Fields<LevelTutorialController>& f) {
    f.Add("_root", &LevelTutorialController::_root).Add("_hand", &LevelTutorialController::_hand);
}

void LevelTutorialController::OnStart() {
    LevelController::OnStart();
    _masterWrapper = engine::Ref<LevelMasterWrapper>(GetMaster<LevelMasterWrapper>());
    if (auto* m = _masterWrapper.Get()) m->OnChangeModeEvent.Add(*this, &LevelTutorialController::OnChangeModeEvent);
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    // A negative stored step counts as 0, which keeps the cast to StepId below in range.
    int s = std::max(0, profile ? profile->TutorialStep() : 0);
    // Step 3 or more means all is taught: the controller leaves its master before its object is
    // destroyed.
    if (s >= StepCount) {
        if (Master()) Master()->RemoveController(*this);
        GetWorld().Destroy(GetObject());
        return;
    }
    _step = static_cast<StepId>(s);
    if (auto* input = Master() ? Master()->GetController<LevelInputControl>() : nullptr) {
        input->OnMoveEvent.Add(*this, &LevelTutorialController::OnMove);
        input->OnZoomEvent.Add(*this, &LevelTutorialController::OnZoom);
        input->OnRotateEvent.Add(*this, &LevelTutorialController::OnRotate);
        _subscribed = true;
    }
    auto* m = _masterWrapper.Get();
    // The mode may have been set before the subscription above, so the present one is applied by
    // hand.
    Show(m && m->GameMode == GameModeE::Edit);
}

void LevelTutorialController::OnOnDestroy() {
    LevelController::OnOnDestroy();
    if (auto* m = _masterWrapper.Get()) m->OnChangeModeEvent.Remove(*this, &LevelTutorialController::OnChangeModeEvent);
}

void LevelTutorialController::OnChangeModeEvent(GameModeE) {
    auto* m = _masterWrapper.Get();
    Show(m && m->GameMode == GameModeE::Edit);
}

void LevelTutorialController::Show(bool a) {
    engine::Object* root = _root.Get();
    if (!root) return;
    // Read before SetActive changes it. Only a change from hidden to shown starts the hand again,
    // at the current step and without the OK; a repeated Show(true) leaves the running routine
    // alone.
    bool was = root->ActiveSelf();
    root->SetActive(a);
    if (!was && a) {
        StopRoutine(_coroutine);
        _coroutine = StartRoutine(PlayStateWithOk(_step, false));
    }
}

void LevelTutorialController::PlayHand(const std::string& state) {
    if (engine::Object* hand = _hand.Get())
        if (auto* animator = hand->GetComponent<engine::Animator>()) animator->Play(state);
}

engine::Routine LevelTutorialController::PlayStateWithOk(StepId a, bool withOk) {
    // A routine that starts within the pause of the one before waits first, and _step keeps its
    // old value until the wait is over.
    if (GetWorld().Time().Time() <= _coolDown) co_await engine::WaitRealSeconds(StepPause);
    _step = a;
    _coolDown = GetWorld().Time().Time() + StepPause;
    if (withOk) {
        if (!_hand) co_return;
        PlayHand("TutorHand_OK");
        co_await engine::WaitRealSeconds(OkSeconds);
    }
    // The hand may have been destroyed during the wait, so it is tested again.
    if (!_hand) co_return;
    PlayHand(std::string("TutorHand_") + StepNames[static_cast<int>(a)]);
}

void LevelTutorialController::OnGesture(StepId k) {
    engine::Object* hand = _hand.Get();
    double now = GetWorld().Time().Time();
    // Gestures count only while the hand is visible, after the pause, and for the step being
    // taught: a zoom during Move does nothing.
    if (!hand || !hand->ActiveInHierarchy() || now <= _stepCoolDown || _step != k) return;
    if (k != StepId::Zoom) _stepCoolDown = now + StepPause;
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    if (profile) profile->AddAdsCurrency(1);
    if (auto* m = Vexmor::GameManager::Of(GetWorld())) {
        Vexmor::GameEventCurrencyAppear appear;
        appear.Value = 1;
        appear.ViewPortPosition = GetPosition();
        m->GameEvents().Publish(appear);
    }
    // Passes the number of steps done: Move gives 1, Zoom gives 3, which equals StepCount.
    if (profile) profile->CompleteTutorial(static_cast<int>(k) + 1);
    if (k != StepId::Zoom) {
        StopRoutine(_coroutine);
        _coroutine = StartRoutine(PlayStateWithOk(static_cast<StepId>(static_cast<int>(k) + 1), true));
        return;
    }
    // Zoom is the last step, so no later gesture may be counted. The delay on Destroy leaves the
    // hand time to show its OK.
    UnSub();
    PlayHand("TutorHand_OK");
    GetWorld().Destroy(*hand, OkSeconds);
    _isCompleted = true;
}

// The flag makes a second call do nothing.
void LevelTutorialController::UnSub() {
    if (!_subscribed) return;
    _subscribed = false;
    if (auto* input = Master() ? Master()->GetController<LevelInputControl>() : nullptr) {
        input->OnMoveEvent.Remove(*this, &LevelTutorialController::OnMove);
        input->OnZoomEvent.Remove(*this, &LevelTutorialController::OnZoom);
        input->OnRotateEvent.Remove(*this, &LevelTutorialController::OnRotate);
    }
}

engine::Vec3 LevelTutorialController::GetPosition() const {
    engine::Object* hand = _hand.Get();
    // A hand drawn on a canvas: where the canvas shows it, since its transform is not a place in the world.
    if (auto* rect = hand ? hand->GetComponent<engine::RectTransform>() : nullptr)
        if (engine::Canvas* canvas = rect->GetCanvas()) {
            engine::Vec2 at = Vexmor::PositionAndRotationHelper::GetViewportPosition(*canvas, *rect);
            return {at.x, at.y, 0};
        }
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    // Without a hand or a camera the middle of the view is used.
    if (!hand || !camera) return engine::Vec3(0.5f, 0.5f, 0);
    return camera->WorldToViewportPoint(hand->Position());
}

bool LevelTutorialController::IsReady() const { return GetWorld().Time().Time() > _coolDown; }
