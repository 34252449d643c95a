// The scene core's costs: what idle objects add to a frame, what the frame adds to the components' own calls,
// and that a steady frame allocates nothing.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarks/Allocations.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace {

using Clock = std::chrono::steady_clock;

// A frame hook with a little real work, so that the loop around it is what is measured against.
class Spinner : public engine::Component {
public:
    // The value climbs from 0 towards 1 (0.001, then 0.001999), so it stays finite however many
    // frames run, and each call depends on the one before.
    void Update() override { angle = angle * 0.999f + 0.001f; }
    float angle = 0;
};

// Overrides no hook, so what these objects add to a frame is the world's own handling of them.
class Idle : public engine::Component {};

constexpr int Updating = 1000;
constexpr int IdleObjects = 20000;
constexpr int Frames = 200;
constexpr int Rounds = 15;

void AddUpdating(engine::World& world) {
    for (int i = 0; i < Updating; ++i) world.CreateObject("spinner").AddComponent<Spinner>();
}

void AddIdle(engine::World& world) {
    for (int i = 0; i < IdleObjects; ++i) world.CreateObject("prop").AddComponent<Idle>();
}

// Takes a copy, so sorting leaves the caller's samples in order. With 15 rounds the index is 7,
// the true middle; an even count gives the upper of the two middles, and an empty vector must not
// be passed.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The mean of 200 frames, so that the clock's own cost and grain are spread thin; the rounds'
// median then drops the odd slow batch.
double FrameSeconds(engine::World& world) {
    auto start = Clock::now();
    for (int i = 0; i < Frames; ++i) world.Frame(1.0f / 60);
    return std::chrono::duration<double>(Clock::now() - start).count() / Frames;
}

// Rounds of the two worlds interleave, so that a noisy neighbour hits both alike.
void IdleObjectsCost(benchmark::State& state) {
    engine::World plain, crowded;
    AddUpdating(plain);
    AddUpdating(crowded);
    AddIdle(crowded);
    // One untimed frame each, so that first-frame work stays out of the rounds.
    plain.Frame(1.0f / 60);
    crowded.Frame(1.0f / 60);
    std::vector<double> a, b;
    for (auto _ : state) {
        for (int r = 0; r < Rounds; ++r) {
            a.push_back(FrameSeconds(plain));
            b.push_back(FrameSeconds(crowded));
        }
    }
    // Both worlds hold the same 1000 spinners, so the ratio isolates the idle objects: 1.0 ms
    // plain and 1.08 ms crowded give 1.08, within the limit.
    state.counters["measured"] = Median(b) / Median(a);
    state.counters["limit"] = 1.10;
}
BENCHMARK(IdleObjectsCost)->Iterations(1)->Unit(benchmark::kMillisecond);

void FrameAgainstBareLoop(benchmark::State& state) {
    engine::World world;
    AddUpdating(world);
    world.Frame(1.0f / 60);
    // Held by base pointer, so the bare loop calls Update through the same virtual hook and
    // differs from a frame only in what the world does around it.
    std::vector<std::unique_ptr<engine::Component>> bare;
    for (int i = 0; i < Updating; ++i) bare.push_back(std::make_unique<Spinner>());
    std::vector<double> frame, loop;
    for (auto _ : state) {
        for (int r = 0; r < Rounds; ++r) {
            frame.push_back(FrameSeconds(world));
            auto start = Clock::now();
            for (int f = 0; f < Frames; ++f)
                for (auto& c : bare) {
                    c->Update();
                    // Makes the object's address escape, so the compiler can't drop updates whose
                    // result nobody reads.
                    benchmark::DoNotOptimize(c.get());
                }
            // Divided by passes, not by calls, to match FrameSeconds: each figure is the time of
            // one pass over 1000 spinners.
            loop.push_back(std::chrono::duration<double>(Clock::now() - start).count() / Frames);
        }
    }
    state.counters["measured"] = Median(frame) / Median(loop);
    state.counters["limit"] = 3.0;
}
BENCHMARK(FrameAgainstBareLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

void SteadyFrameAllocations(benchmark::State& state) {
    engine::World world;
    AddUpdating(world);
    AddIdle(world);
    // Containers that grow to their working size in the first frames do so here, before the count
    // is read.
    for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60);
    uint64_t before = bench::Allocations();
    for (auto _ : state) world.Frame(1.0f / 60);
    // The sum over all 100 iterations, not a mean: one allocation in a single frame gives 1,
    // already over the limit.
    state.counters["measured"] = static_cast<double>(bench::Allocations() - before);
    state.counters["limit"] = 0;
}
BENCHMARK(SteadyFrameAllocations)->Iterations(100);

}  // namespace
