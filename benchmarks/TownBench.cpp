// The town at rest: what a frame costs without drawing, and what a street view costs to draw.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/render/scene/Camera.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/Game.h"

namespace {

constexpr float FrameTime = 1.0f / 60;
// A frame of the idle town may cost 0.15 Y. Y, the physics yardstick, is about 2.5 ms on this machine; until the
// benchmark that measures it in the same run exists, the limit takes that figure.
constexpr double YardstickMs = 2.5;
constexpr double IdleFrameLimitY = 0.15;
constexpr int StreetDrawCallLimit = 200;
// The map must be up within the loading window's one second.
constexpr double LoadLimitMs = 1000;
constexpr int StreetTriangleLimit = 100000;
// The far plane of the middle view step, "Medium", whose items show out to 120 m.
constexpr float MiddleViewDistance = 150;

engine::RuntimeOptions TownOptions();

// The built content beside the programs, unless TERVANSK_CONTENT says otherwise.
std::string ContentRoot() {
    if (const char* env = std::getenv("TERVANSK_CONTENT"); env && *env) return env;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "content" : (self.parent_path().parent_path() / "content").string();
}

engine::RuntimeOptions TownOptions() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::RuntimeOptions options;
    options.contentRoot = ContentRoot();
    options.scene = "Tervansk";
    options.fullScreen = false;
    options.drawEveryFrame = false;
    options.sound = false;
    options.vsync = false;
    return options;
}

// The town in a hidden window, drawn only when asked; null when there is no display to be had.
std::unique_ptr<engine::Runtime> Town() {
    try {
        game::RegisterGameTypes();
        auto runtime = std::make_unique<engine::Runtime>(TownOptions());
        if (!runtime->Start()) return nullptr;
        runtime->World().SetDrawing(false);
        return runtime;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

// From asking for the map to its first drawn frame: reading the plan, building the town, cutting its nav mesh,
// reading the models and merging the static ones.
static void TownLoad(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        try {
            game::RegisterGameTypes();
            engine::Runtime runtime(TownOptions());
            runtime.World().SetDrawing(true);
            auto start = std::chrono::steady_clock::now();
            const bool started = runtime.Start();
            runtime.Frame(FrameTime, false);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (!started) state.SkipWithError("the town did not start");
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    state.counters["measured"] = *std::max_element(ms.begin(), ms.end());
    state.counters["limit"] = LoadLimitMs;
}
BENCHMARK(TownLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

static void TownIdleFrameWithoutDrawing(benchmark::State& state) {
    auto town = Town();
    if (!town) {
        state.SkipWithError("the town did not start");
        return;
    }
    // Let the first-frame hooks and the settling of the placed items pass.
    for (int i = 0; i < 120; ++i) town->Frame(FrameTime, false);
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        town->Frame(FrameTime, false);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(ms.size() / 2), ms.end());
    state.counters["measured"] = ms[ms.size() / 2];
    state.counters["limit"] = IdleFrameLimitY * YardstickMs;
}
BENCHMARK(TownIdleFrameWithoutDrawing)->Unit(benchmark::kMillisecond)->Iterations(600);

// Standing on a street, looking along it, with shadows, at the middle view step; for each figure its own run.
static void TownStreetView(benchmark::State& state, bool triangles) {
    auto town = Town();
    if (!town) {
        state.SkipWithError("the town did not start");
        return;
    }
    engine::World& world = town->World();
    auto* render = world.GetSystem<engine::RenderSystem>();
    engine::Object* camera = world.FindWithTag("MainCamera");
    if (!render || !camera) {
        state.SkipWithError("no camera or nothing draws");
        return;
    }
    render->SetQuality(engine::Quality::High);
    if (auto* view = camera->GetComponent<engine::Camera>()) view->SetClipPlanes(0.1f, MiddleViewDistance);
    // On Factory Street's pavement by the square, looking east past the courtyards and the yard.
    camera->SetPositionAndRotation({-58, 1.8f, -64}, engine::math::Euler(engine::Vec3{3, 90, 0}));
    world.SetDrawing(true);
    for (auto _ : state) town->Frame(FrameTime, false);
    const engine::RenderStats& stats = render->Stats();
    state.counters["measured"] = triangles ? stats.triangles : stats.drawCalls;
    state.counters["limit"] = triangles ? StreetTriangleLimit : StreetDrawCallLimit;
}
BENCHMARK_CAPTURE(TownStreetView, DrawCalls, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(TownStreetView, Triangles, true)->Unit(benchmark::kMillisecond)->Iterations(3);
