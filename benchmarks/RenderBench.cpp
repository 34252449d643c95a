// Repeated props must share draw calls: 5,000 copies of one prop in at most 10 calls.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/render/Mesh.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

using namespace engine;

#include "benchmarks/BenchWindow.h"
#include "benchmarks/GameBench.h"

namespace {
constexpr IVec2 ScreenSize{1280, 720};
constexpr int Props = 5000;
constexpr int DrawCallLimit = 10;
constexpr const char* CrateModel = "models/crate.glb";

// A crate: a box of six faces, each with its own normal.
MeshData Crate() {
    MeshData m;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n{0}, u{0}, v{0};
            n[axis] = side;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            auto base = static_cast<std::uint32_t>(m.positions.size());
            for (Vec2 c : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
                m.positions.push_back((n + u * c.x + v * c.y) * 0.5f);
                m.normals.push_back(n);
                m.colors.push_back({0.5f, 0.3f, 0.12f});
            }
            // Clockwise from the front.
            bool flip = glm::dot(glm::cross(u, v), n) > 0;
            std::uint32_t a = base, b = base + (flip ? 3 : 1), c = base + 2, d = base + (flip ? 1 : 3);
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
    }
    return m;
}

// The content folder beside the programs, where the build bakes the models.
using bench::ContentFolder;

// 5,000 crates on a grid, seen from above at an angle, as scene objects drawn by the render system.
void DrawCrates(benchmark::State& state, bool isStatic, bool lookAway = false) {
    if (!bench::Window(ScreenSize)) {
        state.SkipWithError("no GL ES 3.0 context");
        return;
    }
    RegisterEngineTypes();
    World world(WorldSettings{ContentFolder(), 1});
    auto& system = world.AddSystem<RenderSystem>(RenderSettings{.quality = lookAway ? Quality::Low : Quality::High});
    // Looking away, a tiny screen keeps the rasteriser's fixed costs (sky, present) out of the figure.
    system.SetScreenSize(lookAway ? IVec2{16, 9} : ScreenSize);
    Object& eye = world.CreateObject("Eye");
    eye.SetPosition({0, 30, -70});
    eye.SetRotation(math::LookRotation(lookAway ? Vec3{0, 1, -1} : Vec3{0, -30, 70}));
    eye.AddComponent<Camera>();
    Object& sun = world.CreateObject("Sun");
    sun.SetRotation(math::Euler(50, 30, 0));
    sun.AddComponent<Light>();
    // The baked crate when the build made it, else one built here: the calls are what is measured.
    auto fallback = std::make_shared<Mesh>(Crate(), "crate");
    bool baked = world.Resources().Exists(CrateModel);
    for (int i = 0; i < Props; ++i) {
        Object& o = world.CreateObject("Crate");
        o.SetPosition({static_cast<float>(i % 100) * 1.6f - 80, 0.5f, static_cast<float>(i / 100) * 1.6f - 40});
        o.SetRotation(math::Euler(0, static_cast<float>(i * 37 % 360), 0));
        auto& filter = o.AddComponent<MeshFilter>();
        if (baked) {
            filter.SetModelPath(CrateModel);
        } else {
            filter.SetMesh(fallback);
        }
        o.AddComponent<MeshRenderer>().SetStatic(isStatic);
    }
    for (auto _ : state) {
        world.Frame(1.0f / 60);
        // Waits for the GPU, so the time is the frame's.
        benchmark::DoNotOptimize(system.GetRenderer().CaptureScreen({1, 1}));
    }
    // Static copies are merged by area, which pays for props of many kinds; one kind alone is its time.
    if (isStatic || lookAway) return;
    state.counters["measured"] = system.Stats().drawCalls;
    state.counters["limit"] = DrawCallLimit;
}
}  // namespace

// Repeated props share one instanced call per pass.
static void RenderManyCopiesOfOneProp(benchmark::State& state) { DrawCrates(state, false); }
BENCHMARK(RenderManyCopiesOfOneProp)->Unit(benchmark::kMillisecond)->Iterations(5);

// Static props merge into a mesh per area and material: its frame time, for comparison.
static void RenderManyStaticCopiesOfOneProp(benchmark::State& state) { DrawCrates(state, true); }
BENCHMARK(RenderManyStaticCopiesOfOneProp)->Unit(benchmark::kMillisecond)->Iterations(5);

// The cost of collecting and culling the scene without drawing it: every crate is behind the camera.
static void CollectManyProps(benchmark::State& state) { DrawCrates(state, false, true); }
BENCHMARK(CollectManyProps)->Unit(benchmark::kMillisecond)->Iterations(20);
