// Runs every benchmark and prints a line a figure: name, measured, limit, and its census where it keeps one
// (benchmarks/Census.h). Exits 1 when a figure is past its limit or its census is not what its name says.
// A benchmark states its figure with the counters "measured" and "limit"; one without them prints its time.
#include <cstdio>
#include <string>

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
            auto unmet = run.counters.find("census unmet");
            const std::string census = run.report_label.empty() ? "" : ", " + run.report_label;
            if (measured != run.counters.end() && limit != run.counters.end()) {
                std::printf("%s, %g, %g%s\n", run.benchmark_name().c_str(), measured->second.value, limit->second.value,
                            census.c_str());
                failed = failed || measured->second.value > limit->second.value;
            } else {
                std::printf("%s, %.3f %s, -%s\n", run.benchmark_name().c_str(), run.GetAdjustedRealTime(),
                            benchmark::GetTimeUnitString(run.time_unit), census.c_str());
            }
            failed = failed || (unmet != run.counters.end() && unmet->second.value != 0);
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
