/*
 * Sends the player from the start scene to the first map, with a detour through a frame-rate test
 * while the profile has no stored result. The router leaves the destination in a world system,
 * FpsTestRoute, because its own scene is replaced before the test needs that name. The test
 * averages frame rates for a few seconds, turns the average into view distance and resolution
 * steps, saves them in the profile and then opens the remembered map. Both hops go through
 * WindowLoading.
 */
#include "game/level/flow/StartRouting.h"

#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "framework/managers/LogManager.h"
#include "game/level/flow/WindowLoading.h"
#include "game/level/performance/LevelPerformanceController.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/analytics/AnalyticsManager.h"

namespace {
using Key = ProfileControllerWrapper::Key;
using P = LevelPerformanceController;
constexpr int TestFrameRate = 120;
constexpr int SlowFps = 30;
constexpr int FastFps = 60;

}  // namespace

void InitializeLevelMaster::Describe(engine::Fields<InitializeLevelMaster>& f) {
    f.Action("OnGDPRCompleted", &InitializeLevelMaster::OnGDPRCompleted)
        .Action("LoadScene", &InitializeLevelMaster::LoadScene);
}

void InitializeLevelMaster::LoadScene() {
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    // A missing profile controller counts as not tested, so the player is sent to the test.
    bool tested = profile && profile->GetValue(Key::FpsTested, false);
    std::string target = FirstMap;
    if (!tested) {
        // Must be stored before the test scene runs, since Finish reads it from there.
        FpsTestLevelMaster::SetNextScene(GetWorld(), FirstMap);
        target = FpsTestScene;
    }
    WindowLoading::Open(GetWorld(), target);
}

void FpsTestLevelMaster::Describe(engine::Fields<FpsTestLevelMaster>& f) {
    f.Add("_title", &FpsTestLevelMaster::_title)
        .Add("_container", &FpsTestLevelMaster::_container)
        .Add("_ui", &FpsTestLevelMaster::_ui);
}

const std::string& FpsTestLevelMaster::NextScene(engine::World& world) {
    // The system is created on first use, so a test scene entered without the router still has a
    // destination: the default FirstMap.
    return world.GetOrAddSystem<FpsTestRoute>().nextScene;
}

void FpsTestLevelMaster::SetNextScene(engine::World& world, std::string scene) {
    world.GetOrAddSystem<FpsTestRoute>().nextScene = std::move(scene);
}

std::pair<int, int> FpsTestLevelMaster::StepsFor(int averageFps) {
    // Both bounds are inclusive: 30 gives {1, 0}, 31 to 59 give {3, 1}, and 60 gives the two
    // maxima. An average of 0, meaning no readings, lands in the lowest step.
    if (averageFps <= SlowFps) return {1, 0};
    if (averageFps >= FastFps) return {P::MaxViewDistance, P::MaxResolution};
    return {3, 1};
}

void FpsTestLevelMaster::Start() {
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    // With a result already in the profile the scene moves straight on, and the saved steps are
    // not overwritten.
    if (profile && profile->GetValue(Key::FpsTested, false)) {
        Finish();
        return;
    }
    StartRoutine(Test());
}

void FpsTestLevelMaster::Finish() {
    // Counts down so that the remaining indices stay valid even if a destroyed child leaves the
    // list at once.
    if (engine::Object* c = _container.Get())
        for (int i = c->ChildCount() - 1; i >= 0; --i) GetWorld().Destroy(c->Child(i));
    if (engine::Object* ui = _ui.Get()) ui->SetActive(false);
    WindowLoading::Open(GetWorld(), NextScene(GetWorld()));
}

engine::Routine FpsTestLevelMaster::Test() {
    // The target lies above FastFps; a cap below 60 would keep the average from reaching the top
    // step.
    GetWorld().Time().SetTargetFrameRate(TestFrameRate);
    float sum = 0;
    int count = 0;
    double end = GetWorld().Time().Time() + TestSeconds;
    while (GetWorld().Time().Time() < end) {
        _progress += GetWorld().Time().DeltaTime();
        if (auto* t = _title.Get())
            t->SetText(std::to_string(static_cast<int>(std::floor(_progress / TestSeconds * 100))) + "%");
        co_await engine::WaitFrame();
        auto* meter = Vexmor::PerformanceManager::Of(GetWorld());
        // Zero readings, or a missing meter, are left out so that they don't drag the average
        // down: 58, 0 and 62 give 120 / 2 = 60.
        if (int fps = meter ? meter->AverageFps() : 0; fps != 0) {
            sum += static_cast<float>(fps);
            ++count;
        }
    }
    int average = count ? static_cast<int>(sum / static_cast<float>(count)) : 0;
    engine::Log::Info("Average fps :{}", average);
    // Without a profile nothing is saved and FpsTested stays unset, but Finish below still moves
    // the player on.
    if (auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld())) {
        profile->SetValue(Key::FpsTested, true);
        auto [view, resolution] = StepsFor(average);
        profile->SetValue(Key::ViewDistance, view);
        profile->SetValue(Key::ResolutionScale, resolution);
        // The report must not keep the player in the test scene.
        try {
            // The reported quality is the resolution step just saved, so an average of 45 is
            // reported as the TotalQuality with value 1.
            auto quality = static_cast<P::TotalQuality>(profile->GetValue(Key::ResolutionScale, P::DefaultResolution));
            engine::Log::Info("Device detected as {}", engine::EnumName(quality));
            if (auto* analytics = Vexmor::GameManager::Of(GetWorld())->GetController<AnalyticsManager>()) {
                auto params = Vexmor::jsonio::NewValue();
                engine::json::MakeObject(*params);
                Vexmor::JsonCodec<P::TotalQuality>::Write(quality, engine::json::SetMember(*params, "Quality"));
                analytics->ReportEvent("FTUE", *params);
            }
        } catch (const std::exception& e) {
            engine::Log::Error("frame-rate test: {}", e.what());
        }
    }
    Finish();
}
