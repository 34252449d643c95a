// A car's skid marks drawn while they grow: with all 2,048 sections (8,192 vertices) of the mark mesh in use, a
// new section each frame rewrites only its own quad, so no frame costs much more than the others: the 99th
// percentile frame within 1.2 times the median.
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarks/BenchWindow.h"
#include "benchmarks/Census.h"
#include "benchmarks/GameBench.h"
#include "engine/render/Mesh.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/vehicles/effects/Skidmarks.h"

namespace {
// Small, so that the rasteriser's fixed costs (sky, present) do not hide what the marks cost.
constexpr engine::IVec2 ScreenSize{320, 180};
constexpr double SpikeLimit = 1.2;

// A wheel's path: a wide circle, a mark point every 0.3 m.
engine::Vec3 PathPoint(int i) {
    const float angle = static_cast<float>(i) * 0.3f / 40;
    return {40 * std::cos(angle), 0, 40 * std::sin(angle)};
}

void SkidmarkGrowing8192Vertices(benchmark::State& state) {
    if (!bench::Window(ScreenSize)) {
        state.SkipWithError("no GL ES 3.0 context");
        return;
    }
    engine::RegisterEngineTypes();
    engine::World world(engine::WorldSettings{bench::ContentFolder(), 1});
    auto& system = world.AddSystem<engine::RenderSystem>(engine::RenderSettings{});
    system.SetScreenSize(ScreenSize);
    engine::Object& eye = world.CreateObject("Eye");
    eye.SetPosition({0, 60, -70});
    eye.SetRotation(engine::math::LookRotation(engine::Vec3{0, -60, 70}));
    eye.AddComponent<engine::Camera>();
    world.CreateObject("Sun").AddComponent<engine::Light>();
    engine::Object& marksObject = world.CreateObject("Skidmarks");
    auto& marks = marksObject.AddComponent<Dravik::Skidmarks>();
    marksObject.AddComponent<engine::MeshRenderer>();
    world.Frame(bench::kFrame);
    // Every section in use before timing.
    int last = -1, point = 0;
    for (; point < Dravik::Skidmarks::MaxSkidMarks; ++point)
        last = marks.AddSkidMark(PathPoint(point), {0, 1, 0}, 0.8f, last);
    for (int i = 0; i < 30; ++i) world.Frame(bench::kFrame);

    bench::Census census;
    census.Every("mark vertices", Dravik::Skidmarks::MaxSkidMarks * 4, Dravik::Skidmarks::MaxSkidMarks * 4);
    census.Every("sections added", 1, 1);
    std::vector<double> frames;
    for (auto _ : state) {
        const int before = marks.MarkIndex();
        const auto start = std::chrono::steady_clock::now();
        last = marks.AddSkidMark(PathPoint(point++), {0, 1, 0}, 0.8f, last);
        world.Frame(bench::kFrame);
        // Waits for the GPU, so the time is the frame's.
        benchmark::DoNotOptimize(system.GetRenderer().CaptureScreen({1, 1}));
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const int added =
            (marks.MarkIndex() - before + Dravik::Skidmarks::MaxSkidMarks) % Dravik::Skidmarks::MaxSkidMarks;
        census.Record({{"mark vertices", marks.MarksMesh()->Data().VertexCount()}, {"sections added", added}});
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["measured"] = p99 / median;
    state.counters["limit"] = SpikeLimit;
    census.Report(state);
}
}  // namespace

// The 99th percentile frame over the median, as marks grow in a full ring.
BENCHMARK(SkidmarkGrowing8192Vertices)->Iterations(600)->Unit(benchmark::kMillisecond);
