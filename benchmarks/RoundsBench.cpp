// Fifty rounds of the lobby and the town, played in one process as a player goes back and forth: from the lobby's
// map list into the town, a chase at the wheel among the traffic, and back through the pause window. Between
// rounds the heap in use may not grow; what the process holds resident and the lobby's objects are reported beside
// it, so that growth that is only the allocator's shows apart from memory really kept.
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>
#include <unistd.h>

#include "benchmarks/GameBench.h"

namespace {

constexpr int Rounds = 50;
// The first rounds fill what is made once and kept: a window of each kind a round opens, each sound once heard.
constexpr int WarmRounds = 10;
constexpr double ChaseSeconds = 10;
// What the heap in use may grow by a round, in megabytes, after the warm rounds.
constexpr double GrowthLimitMb = 0.05;

double Mb(size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// The allocator's blocks in use, small and large.
double HeapInUseMb() {
    const struct mallinfo2 m = mallinfo2();
    return Mb(m.uordblks + m.hblkhd);
}

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return Mb(static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE)));
}

// The least-squares slope of the values over their rounds.
double SlopePerRound(const std::vector<double>& values) {
    const double n = static_cast<double>(values.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const double x = static_cast<double>(i);
        sx += x;
        sy += values[i];
        sxx += x * x;
        sxy += x * values[i];
    }
    const double d = n * sxx - sx * sx;
    return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

class Round {
public:
    explicit Round(playtest::PlayDriver& driver) : _driver(driver) {}

    std::string Scene() { return bench::Ask(_driver, {{"do", "status"}})["scene"].get<std::string>(); }
    int Objects() { return bench::Ask(_driver, {{"do", "status"}})["objects"].get<int>(); }
    void Wait(double seconds) { bench::Ask(_driver, {{"do", "wait"}, {"seconds", seconds}}); }

    // Clicks the first control of these labels on screen, as a player would; false when none shows.
    bool Click(std::initializer_list<const char*> labels) {
        const engine::Json controls = bench::Ask(_driver, {{"do", "controls"}})["controls"];
        for (const char* label : labels)
            for (const engine::Json& c : controls)
                if (c["label"].get<std::string>() == label) {
                    bench::Ask(_driver, {{"do", "click"}, {"id", c["id"]}});
                    return true;
                }
        return false;
    }

    // From the lobby into the town, past whatever window the lobby shows first; false when it never gets there. A
    // chase's random input may leave the town for the lobby and, by its last clicks there, start the town again.
    bool IntoTown() {
        for (int tries = 0; tries < 5 && Scene() != "Tervansk" && !Click({"Play"}); ++tries) {
            Click({"<icon=close>", "Close", "Back  [Esc]", "No", "Cancel", "Resume  [Esc]"});
            Wait(0.6);
        }
        Wait(1);
        if (Scene() != "Tervansk" && (!Click({"Tervansk"}) || !Click({"Play"}))) return false;
        Wait(3);
        return Scene() == "Tervansk";
    }

    // Out of the town through the pause window, closing what the round left open; false when the lobby never comes.
    bool BackToLobby() {
        for (int tries = 0; tries < 20; ++tries) {
            if (Scene() == "Lobby") return true;
            if (!Click({"Leave", "Exit to lobby", "Close", "Back  [Esc]", "No", "Cancel", "<icon=close>"}))
                bench::Ask(_driver, {{"do", "key"}, {"key", "Backspace"}, {"state", "tap"}});
            Wait(0.6);
        }
        return Scene() == "Lobby";
    }

    void Chase() { bench::Ask(_driver, {{"do", "monkey"}, {"seconds", ChaseSeconds}, {"start", "chase"}}); }

private:
    playtest::PlayDriver& _driver;
};

}  // namespace

static void LobbyAndTownRounds(benchmark::State& state) try {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tervansk-rounds-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data / "Saves");
    // The frame-rate test that a first start runs is no part of a round.
    std::ofstream(data / "Saves" / "FpsTested") << "true";
    playtest::DriverOptions options;
    options.contentRoot = bench::ContentFolder();
    options.dataDir = data.string();
    options.scene = "Lobby";
    options.seed = 4;
    std::vector<double> heap, resident;
    int lobbyFirst = 0, lobbyLast = 0;
    {
        playtest::PlayDriver driver(options);
        Round round(driver);
        round.Wait(1);
        for (auto _ : state) {
            for (int r = 0; r < Rounds; ++r) {
                if (r == WarmRounds) lobbyFirst = round.Objects();
                if (r >= WarmRounds) {
                    heap.push_back(HeapInUseMb());
                    resident.push_back(ResidentMb());
                }
                if (!round.IntoTown()) return state.SkipWithError("the lobby did not open the town");
                round.Chase();
                if (!round.BackToLobby()) return state.SkipWithError("the town did not go back to the lobby");
            }
            lobbyLast = round.Objects();
            heap.push_back(HeapInUseMb());
            resident.push_back(ResidentMb());
        }
    }
    std::filesystem::remove_all(data);
    state.counters["measured"] = SlopePerRound(heap);
    state.counters["limit"] = GrowthLimitMb;
    state.SetLabel(fmt::format(
        "heap in use {:.1f} to {:.1f} MB, resident {:.1f} to {:.1f} MB ({:.2f} MB a round), "
        "lobby objects {} to {}",
        heap.front(), heap.back(), resident.front(), resident.back(), SlopePerRound(resident), lobbyFirst, lobbyLast));
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}
BENCHMARK(LobbyAndTownRounds)->Unit(benchmark::kSecond)->Iterations(1);
