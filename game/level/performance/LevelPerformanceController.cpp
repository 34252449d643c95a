/*
 * Reads two stored steps, clamps them and writes everything that depends on them in one pass,
 * SetSettings. Start, both profile subscriptions and the mode event lead to that same pass, so no
 * setting is updated on its own. Once quality and ranges are in place it raises
 * OnChangeSettingsEvent, which LevelShadow uses to show or hide its object.
 */
#include "game/level/performance/LevelPerformanceController.h"

#include <algorithm>
#include <cmath>

#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"

namespace {
using Key = ProfileControllerWrapper::Key;
constexpr float DesktopShowRange = 500;
constexpr float ActivateExtra = 10;
// Indexed by the view-distance step without a bounds check, so it needs MaxViewDistance + 1
// entries. The last two steps share one range.
constexpr std::array<float, 5> ShowRanges{50, 80, 120, 150, 150};
// Indexed by the resolution step, not the view distance; it needs MaxResolution + 1 entries.
constexpr std::array<int, 3> FrameRates{30, 60, 120};
constexpr float EditFogStart = 200, EditFogEnd = 250;
// Fractions of the far distance, used in Play; the Edit pair above is in plain distance units.
constexpr float PlayFogStart = 0.7f, PlayFogEnd = 0.95f;
// Exponential fog reaches nine tenths by its end.
constexpr float FogNineTenths = 2.3f;

}  // namespace

void LevelPerformanceController::Describe(engine::Fields<LevelPerformanceController>& f) {
    f.Add("_viewDistance", &LevelPerformanceController::_viewDistance)
        .Add("_resolutionMultiplier", &LevelPerformanceController::_resolutionMultiplier)
        .Add("_playerCamera", &LevelPerformanceController::_playerCamera)
        .Add("ViewDistance", &LevelPerformanceController::ViewDistance);
}

int LevelPerformanceController::CurrentViewDistance() {
    auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    // Without a profile controller the default step applies, so the level still gets a full set of
    // settings.
    int v = p ? p->GetValue(Key::ViewDistance, DefaultViewDistance) : DefaultViewDistance;
    return std::clamp(v, 0, MaxViewDistance);
}

int LevelPerformanceController::CurrentResolution() {
    auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    int r = p ? p->GetValue(Key::ResolutionScale, DefaultResolution) : DefaultResolution;
    return std::clamp(r, 0, MaxResolution);
}

float LevelPerformanceController::Entry(const std::vector<float>& table, int step, float fallback) {
    // This must come before the clamp: an empty table would give it an upper bound of -1, below
    // the lower one. With three entries, step 4 becomes index 2, the last entry.
    if (table.empty()) return fallback;
    return table[static_cast<size_t>(std::clamp(step, 0, static_cast<int>(table.size()) - 1))];
}

float LevelPerformanceController::ResolutionRate() { return Entry(_resolutionMultiplier, CurrentResolution(), 1); }

void LevelPerformanceController::OnStart() {
    LevelController::OnStart();
    // Applied before subscribing, so the settings hold even when no profile controller is found.
    SetSettings();
    if (auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld())) {
        p->Subscribe(Key::ViewDistance,
                     Vexmor::FileStorageString::Callback(this, &LevelPerformanceController::OnChangeView));
        p->Subscribe(Key::ResolutionScale,
                     Vexmor::FileStorageString::Callback(this, &LevelPerformanceController::OnChangeRes));
        _subscribed = true;
    }
    if (auto* master = GetMaster<LevelMasterWrapper>())
        master->OnChangeModeEvent.Add(*this, &LevelPerformanceController::OnChangeModeEvent);
}

void LevelPerformanceController::OnOnDestroy() {
    LevelController::OnOnDestroy();
    // Set only when the profile was found at start, so nothing is unsubscribed that was never
    // subscribed. The callbacks are built again from the same object and methods to match those
    // used there.
    if (!_subscribed) return;
    if (auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld())) {
        p->Unsubscribe(Key::ViewDistance,
                       Vexmor::FileStorageString::Callback(this, &LevelPerformanceController::OnChangeView));
        p->Unsubscribe(Key::ResolutionScale,
                       Vexmor::FileStorageString::Callback(this, &LevelPerformanceController::OnChangeRes));
    }
}

// The three handlers ignore what changed and read everything afresh, so their order does not
// matter.
void LevelPerformanceController::OnChangeModeEvent(GameModeE) { SetSettings(); }
void LevelPerformanceController::OnChangeView(Vexmor::FileStorageString::ValueChange&) { SetSettings(); }
void LevelPerformanceController::OnChangeRes(Vexmor::FileStorageString::ValueChange&) { SetSettings(); }

void LevelPerformanceController::SetSettings() {
    int vStep = CurrentViewDistance();
    int rStep = CurrentResolution();
    // The casts and the array indexing below rely on both steps having been clamped by their
    // getters.
    auto v = static_cast<size_t>(vStep);
    auto r = static_cast<size_t>(rStep);
    float far = Entry(_viewDistance, vStep, EditFogEnd);
    bool desktop = GetWorld().Platform().IsDesktopPlayer();
    // On every platform the factor scales the 3D picture only: the display mode and the window stay as they are.
    if (auto* render = GetWorld().GetSystem<engine::RenderSystem>()) render->SetResolutionScale(ResolutionRate());
    auto* master = GetMaster<LevelMasterWrapper>();
    bool play = master && master->GameMode == GameModeE::Play;
    // With the built-in table and the default step, far is 220: in Play the fog runs from 154 to
    // 209. In Edit it runs from 200 to 250 whatever the step.
    float start = play ? far * PlayFogStart : EditFogStart;
    float end = play ? far * PlayFogEnd : EditFogEnd;
    std::vector<engine::RenderEnvironment*> environments;
    GetWorld().FindAll(environments);
    for (auto* e : environments) {
        e->GetFog().start = start;
        // A span of 55 gives 2.3 / 55, about 0.042. The lower bound of 1 keeps a very short view
        // distance from dividing by zero or making the fog extremely dense.
        e->GetFog().density = FogNineTenths / std::max(1.0f, end - start);
    }
    ViewDistance = far;
    // The near plane keeps its value; just the far one follows the step.
    if (engine::Camera* camera = _playerCamera.Get()) camera->SetClipPlanes(camera->NearClip(), ViewDistance);
    CurrentQuality = static_cast<TotalQuality>(r);
    // On desktop the renderer's quality is left alone, but CurrentQuality is still set and
    // LevelShadow goes by it. Elsewhere step 0 maps to Low and steps 1 and 2 both map to High.
    if (!desktop)
        if (auto* render = GetWorld().GetSystem<engine::RenderSystem>())
            render->SetQuality(CurrentQuality == TotalQuality::Low ? engine::Quality::Low : engine::Quality::High);
    // Desktop ignores the step here. Elsewhere step 1 shows items up to 80 and activates them up
    // to 90, so activation always reaches a little farther than showing.
    ShowItemRange = desktop ? DesktopShowRange : ShowRanges[v];
    ActivateItemRange = ShowItemRange + ActivateExtra;
    // Raised after the quality and both ranges are written, since listeners read them back from
    // this object.
    OnChangeSettingsEvent();
    GetWorld().Time().SetTargetFrameRate(FrameRates[r]);
}

LevelPerformanceController* LevelShadow::GetController() {
    // A failed search is not remembered: while no controller is known, each call looks again.
    if (!_controller) {
        auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
        _controller = engine::Ref<LevelPerformanceController>(
            master ? master->GetController<LevelPerformanceController>() : nullptr);
    }
    return _controller.Get();
}

void LevelShadow::Start() {
    if (auto* c = GetController()) c->OnChangeSettingsEvent.Add(*this, &LevelShadow::Refresh);
    // Settings may have been applied before this shadow subscribed, so it takes the current state
    // at once.
    Refresh();
}

void LevelShadow::OnDestroy() {
    // Uses the stored Ref rather than GetController(), which would start a new search during
    // teardown.
    if (auto* c = _controller.Get()) c->OnChangeSettingsEvent.Remove(*this, &LevelShadow::Refresh);
}

void LevelShadow::SetEnable(bool a) {
    _disabled = !a;
    Refresh();
}

void LevelShadow::Refresh() {
    GetController();
    LevelPerformanceController* perf = _controller.Get();
    // Without a controller the shadow stays hidden. The comparison depends on Low being the
    // smallest enumerator.
    GetObject().SetActive(perf && perf->CurrentQuality > LevelPerformanceController::TotalQuality::Low && !_disabled);
}
