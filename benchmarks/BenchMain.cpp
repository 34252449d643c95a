// Runs every benchmark and prints a line a figure: name, measured, limit. Exits 1 when one is past its limit.
// A benchmark states its figure with the counters "measured" and "limit"; one without them prints its time.
#include <cstdio>

#include <benchmark/benchmark.h>

namespace {
class LimitReporter final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                std::printf("%s, error: %s, -\n", run.benchmark_name().c_str(), run.error_message.c_str());
                failed = true;
                continue;
            }
            auto measured = run.counters.find("measured");
            auto limit = run.counters.find("limit");
            if (measured != run.counters.end() && limit != run.counters.end()) {
                std::printf("%s, %g, %g\n", run.benchmark_name().c_str(), measured->second.value, limit->second.value);
                failed = failed || measured->second.value > limit->second.value;
            } else {
                std::printf("%s, %.3f %s, -\n", run.benchmark_name().c_str(), run.GetAdjustedRealTime(),
                            benchmark::GetTimeUnitString(run.time_unit));
            }
        }
        std::fflush(stdout);
    }

    bool failed = false;
};
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    LimitReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed ? 1 : 0;
}
