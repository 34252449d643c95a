// The framework's figures: publishing on a bus allocates nothing once its handlers are in, and a cached profile
// read goes to no file.
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "benchmarks/Allocations.h"
#include "framework/events/EventManagerLocal.h"
#include "framework/storage/FileStorageString.h"

namespace {
struct Tick : Vexmor::GameEvent {
    int value = 0;
};
struct Counter {
    long sum = 0;
    void On(Tick& t) { sum += t.value; }
};

void PublishToTenHandlers(benchmark::State& state) {
    auto bus = std::make_shared<Vexmor::EventManagerLocal<Vexmor::GameEvent>>();
    Counter counters[10];
    // Each handler is bound to its counter's address, so the array must stay in place for as long
    // as the bus publishes.
    for (Counter& c : counters) bus->Subscribe(Vexmor::EventHandler<Tick>(&c, &Counter::On));
    Tick tick;
    tick.value = 1;
    // Whatever the first publish sets up is paid here, outside the count.
    bus->Publish(tick);
    // The counter must see an allocation for its zero to mean anything.
    uint64_t probe = bench::Allocations();
    // Without DoNotOptimize the compiler may remove this unused allocation, and the probe would
    // fail with a working counter.
    benchmark::DoNotOptimize(std::make_unique<int>(1));
    if (bench::Allocations() == probe) return state.SkipWithError("the allocation counter counts nothing");
    uint64_t allocations = 0;
    long publishes = 0;
    for (auto _ : state) {
        // Read afresh around each publish, so that allocations made by the loop itself are left
        // out.
        uint64_t before = bench::Allocations();
        bus->Publish(tick);
        allocations += bench::Allocations() - before;
        ++publishes;
    }
    benchmark::DoNotOptimize(counters[9].sum);
    // A mean per publish: one allocation in 1000 publishes gives 0.001, which is still above the
    // limit of 0.
    state.counters["measured"] = static_cast<double>(allocations) / static_cast<double>(publishes);
    state.counters["limit"] = 0;
}
BENCHMARK(PublishToTenHandlers);

void CachedProfileRead(benchmark::State& state) {
    // The process id keeps runs at the same time out of each other's folder.
    auto root = std::filesystem::temp_directory_path() / ("tervansk-bench-" + std::to_string(::getpid()));
    {
        Vexmor::FileStorageString store(root, root / "Temp");
        // Both keys are read once before the disk count is taken, so the loop asks only for keys
        // the store has already met.
        store.LoadDefault<int>("AdsCurrency", 5);
        store.LoadDefault<std::string>("Name", "player");
        uint64_t before = store.DiskAccesses();
        for (auto _ : state) {
            benchmark::DoNotOptimize(store.LoadDefault<int>("AdsCurrency", 0));
            benchmark::DoNotOptimize(store.LoadDefault<std::string>("Name", ""));
        }
        // A total for the whole loop, so a single access in any iteration shows.
        state.counters["measured"] = static_cast<double>(store.DiskAccesses() - before);
        state.counters["limit"] = 0;
    }
    // Runs after the inner block has destroyed the store, so nothing the store does on its way out
    // can follow the removal.
    std::filesystem::remove_all(root);
}
BENCHMARK(CachedProfileRead);
}  // namespace
