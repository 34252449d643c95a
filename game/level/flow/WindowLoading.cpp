/*
 * Covers scene changes with a progress window and holds two small windows of the same family. A
 * load request resets the window and starts one routine, which loads the scene in the background,
 * holds back its activation while a timed bar fills, runs an optional callback once loading has
 * ended and then closes the window. The network notice is also driven by a routine, fading on
 * unscaled time so that a changed time scale doesn't affect it.
 */
#include "game/level/flow/WindowLoading.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioController.h"
#include "framework/common/Names.h"
#include "framework/common/Utils.h"
#include "game/level/data/GameData.h"
#include "game/level/master/LevelMasterWrapper.h"

namespace {
// Keeps the label at 99% when the bar's own progress has reached 1, so 100% is not shown while
// activation is still ahead.
constexpr float ShownCap = 0.99f;
constexpr float HoldAfterActivation = 1.0f;
constexpr float FadeSeconds = 0.25f;
constexpr float HoldSeconds = 1.5f;

std::string Percent(float p) { return std::to_string(static_cast<int>(std::floor(p * 100))) + "%"; }
}  // namespace

void WindowLoading::Describe(engine::Fields<WindowLoading>& f) {
    f.Add("_tipsList", &WindowLoading::_tipsList)
        .Add("_fill", &WindowLoading::_fill)
        .Add("_title", &WindowLoading::_title)
        .Add("_tips", &WindowLoading::_tips);
}

void WindowLoading::Open(engine::World& world, const std::string& sceneName) {
    auto* windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(world);
    if (!windows) {
        engine::Log::Warning("no window controller: {} loads without the loading window", sceneName);
        world.LoadScene(sceneName);
        return;
    }
    windows->Show<WindowLoading>().LoadScene(sceneName);
}

void WindowLoading::Clear() {
    // Stopped first so that an earlier load's routine can't go on writing to the bar or close the
    // window under the new load.
    StopRoutine(_loadingCoroutine);
    if (auto* t = _title.Get()) t->SetText("");
    if (auto* f = _fill.Get()) f->SetFillAmount(0);
    // With no tips authored the line stays empty rather than showing a bare prefix.
    if (auto* t = _tips.Get())
        t->SetText(_tipsList.empty() ? std::string()
                                     : "TIP: " + Vexmor::Utils::RandomElement(_tipsList, GetWorld().Random()));
}

void WindowLoading::LoadScene(const std::string& sceneName) {
    Clear();
    _loadingCoroutine = StartRoutine(Loading(sceneName, nullptr));
}

void WindowLoading::LoadLevel(const Map& map) {
    Clear();
    // The routine outlives this call, so it gets its own copy of the map instead of a reference to
    // the caller's.
    auto record = std::make_shared<Map>(map);
    // The level master is looked up when the callback runs, after the load, because the one wanted
    // belongs to the new scene.
    _loadingCoroutine = StartRoutine(Loading(map.Id(), [record, &world = GetWorld()] {
        if (auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(world)) master->SetMapData(record);
    }));
}

// Loading advances its bar by scaled delta time, so a time scale left at 0 would stall the bar and
// the activation that waits for it.
void WindowLoading::Update() { GetWorld().Time().SetTimeScale(1); }

// The name is taken by value because the coroutine still needs its parameters after the caller has
// returned. A null load skips both loops, but the callback and the closing still happen.
engine::Routine WindowLoading::Loading(std::string sceneName, std::function<void()> end) {
    std::shared_ptr<engine::SceneLoad> load = GetWorld().LoadSceneAsync(sceneName);
    if (load) load->allowActivation = false;
    float p = std::clamp(GetWorld().Time().DeltaTime(), 0.0f, 1.0f);
    co_await engine::WaitFrame();
    while (load && !load->allowActivation) {
        float shown = std::min(p, ShownCap);
        if (auto* f = _fill.Get()) f->SetFillAmount(shown);
        if (auto* t = _title.Get()) t->SetText(Percent(shown));
        // The bar follows elapsed time, not the loader's progress. With frames of 0.25 s it shows
        // 25%, 50%, 75% and 99%, and the pass that finds p at 1 permits activation, which ends the
        // loop.
        if (p < 1)
            p = std::clamp(p + GetWorld().Time().DeltaTime(), 0.0f, 1.0f);
        else
            load->allowActivation = true;
        co_await engine::WaitFrame();
    }
    // A failed load also ends the wait; otherwise the window would stay open for good.
    while (load && !load->isDone && !load->failed) {
        load->allowActivation = true;
        co_await engine::WaitFrame();
    }
    // Gives the activated scene one more frame before the callback searches it for a level master.
    co_await engine::WaitFrame();
    if (end) end();
    co_await engine::WaitRealSeconds(HoldAfterActivation);
    ClickClose();
}

void WindowNetworkNotReachable::Describe(engine::Fields<WindowNetworkNotReachable>& f) {
    f.Add("_group", &WindowNetworkNotReachable::_group);
}

void WindowNetworkNotReachable::OnShow() {
    // Showing the notice again restarts it; two fades at once would both write the alpha, and the
    // older one would close the window early.
    StopRoutine(_sequence);
    _sequence = StartRoutine(Fade());
}

engine::Routine WindowNetworkNotReachable::Fade() {
    // The whole notice, its text with it.
    auto alpha = [this](float a) {
        if (engine::CanvasGroup* g = _group.Get()) g->SetAlpha(a);
    };
    // At t = 0.125 the alpha is 0.5. The loop ends without reaching exactly 1, which is why the
    // full value is set after it.
    for (float t = 0; t < FadeSeconds; t += GetWorld().Time().UnscaledDeltaTime()) {
        alpha(t / FadeSeconds);
        co_await engine::WaitFrame();
    }
    alpha(1);
    co_await engine::WaitRealSeconds(HoldSeconds);
    for (float t = 0; t < FadeSeconds; t += GetWorld().Time().UnscaledDeltaTime()) {
        alpha(1 - t / FadeSeconds);
        co_await engine::WaitFrame();
    }
    alpha(0);
    ClickClose();
}

void WindowMoney::OnClickClose() {
    Vexmor::GameManager* manager = Vexmor::GameManager::Of(GetWorld());
    // Without a manager or an audio controller the click is simply silent.
    if (auto* audio = manager ? manager->GetController<Vexmor::AudioController>() : nullptr)
        audio->PlayOneShot(Vexmor::SoundNames::UI_main_click);
}
