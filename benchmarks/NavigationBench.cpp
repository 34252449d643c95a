// Navigation: cutting a city's mesh at load, and a hundred agents walking it.
#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarks/Census.h"
#include "benchmarks/Yardstick.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/World.h"

namespace {

using engine::Vec3;

// Building the mesh at load is allowed while it takes less than this; beyond it the mesh moves to the bake step.
constexpr double kLoadBuildLimitSeconds = 0.3;

void AddSlab(engine::NavMeshSource& source, Vec3 lo, Vec3 hi) {
    source.AddBox(engine::math::TRS((lo + hi) * 0.5f, engine::Quat(1, 0, 0, 0), Vec3(1)), (hi - lo) * 0.5f);
}

// A city of about 3,000 static boxes: 13 x 13 blocks of 16 m between 8 m roads, each a kerbed pavement with nine
// buildings and eight small props.
engine::NavMeshSource City() {
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    engine::NavMeshSource source;
    constexpr int kBlocks = 13;
    constexpr float kPitch = 24, kBlock = 16, kHalf = kBlocks * kPitch / 2;
    AddSlab(source, {-kHalf, -0.5f, -kHalf}, {kHalf, 0, kHalf});
    for (int bz = 0; bz < kBlocks; ++bz)
        for (int bx = 0; bx < kBlocks; ++bx) {
            const float x0 = -kHalf + 4 + bx * kPitch, z0 = -kHalf + 4 + bz * kPitch;
            AddSlab(source, {x0, -0.5f, z0}, {x0 + kBlock, 0.15f, z0 + kBlock});
            for (int lot = 0; lot < 9; ++lot) {
                const float lx = x0 + 2.5f + (lot % 3) * 4.0f, lz = z0 + 2.5f + (lot / 3) * 4.0f;
                const float w = uniform(1.2f, 1.8f), d = uniform(1.2f, 1.8f);
                AddSlab(source, {lx - w, 0, lz - d}, {lx + w, uniform(4, 30), lz + d});
            }
            for (int prop = 0; prop < 8; ++prop) {
                // Along the pavement's edge, where benches and bins stand.
                const float along = uniform(0.5f, kBlock - 0.5f);
                const bool northSouth = prop % 2 == 0;
                const float px = northSouth ? x0 + along : x0 + (prop < 4 ? 0.6f : kBlock - 0.6f);
                const float pz = northSouth ? z0 + (prop < 4 ? 0.6f : kBlock - 0.6f) : z0 + along;
                AddSlab(source, {px - 0.3f, 0.15f, pz - 0.3f}, {px + 0.3f, 0.15f + uniform(0.5f, 1.0f), pz + 0.3f});
            }
        }
    return source;
}

const engine::NavMeshSource& CitySource() {
    static const engine::NavMeshSource source = City();
    return source;
}

void NavMeshBuildCity(benchmark::State& state) {
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto mesh = engine::NavMesh::Build(CitySource());
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(mesh->PolygonCount());
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["measured"] = seconds[seconds.size() / 2];
    state.counters["limit"] = kLoadBuildLimitSeconds;
}
BENCHMARK(NavMeshBuildCity)->Iterations(5)->Unit(benchmark::kMillisecond);

// A hundred agents, each sent to a random place of the city and sent on when it gets there, as a share of the
// physics yardstick.
void NavAgentsWalking100(benchmark::State& state) {
    engine::RegisterNavigationTypes();
    static const std::shared_ptr<const engine::NavMesh> mesh = engine::NavMesh::Build(CitySource());
    engine::World world;
    auto& navigation = world.AddSystem<engine::NavigationSystem>();
    navigation.SetNavMesh(mesh);
    std::mt19937 random(11);
    auto place = [&] {
        std::uniform_real_distribution<float> coordinate(-150, 150);
        for (;;)
            if (auto hit = navigation.SamplePosition({coordinate(random), 0, coordinate(random)}, 2))
                return hit->position;
    };
    std::vector<engine::NavAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        engine::Object& object = world.CreateObject("walker");
        object.SetPosition(place());
        auto& agent = object.AddComponent<engine::NavAgent>();
        agent.SetSpeed(2);
        agent.SetDestination(place());
        agents.push_back(&agent);
    }
    constexpr float kFrame = 1.0f / 60;
    auto sendOn = [&] {
        for (auto* agent : agents)
            if (!agent->PathPending() && agent->RemainingDistance() < 0.5f) agent->SetDestination(place());
    };
    // Past the first plans, into steady walking.
    for (int i = 0; i < 120; ++i) {
        world.Frame(kFrame);
        sendOn();
    }
    // Walking: at faster than 0.5 m/s, nine in ten of them in every frame (the rest just arrived or set off).
    bench::Census census;
    census.Every("walking", 90);
    std::vector<double> frames;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        world.Frame(kFrame);
        sendOn();
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        int walking = 0;
        for (auto* agent : agents) walking += glm::length(agent->Velocity()) > 0.5f ? 1 : 0;
        census.Record({{"walking", walking}});
    }
    std::sort(frames.begin(), frames.end());
    state.counters["measured"] = frames[frames.size() / 2] / bench::Yardstick();
    state.counters["limit"] = 0.4;
    census.Report(state);
}
BENCHMARK(NavAgentsWalking100)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
