#pragma once
// The census rule: a benchmark whose name says what its world holds (tumbling, standing, sleeping, under fire,
// walking) counts that in every timed frame, prints the counts beside its figure, and fails when the frames do
// not hold what the name says. A figure timed over the wrong state is no figure.
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Handle.h"

namespace engine {
class World;
}
class LevelItemCharacter;

namespace bench {

// One frame's counts, by what they count, in the order they are to be printed.
using Counts = std::vector<std::pair<std::string, int>>;

// The last physics step's awake bodies, touching contact pairs and joints solved.
void AddPhysics(Counts& counts, const engine::World& world);
// Physical limbs (simulated and awake), and characters by state: standing, ragdoll (lying as physics has them),
// getting up, held (by an edit tool) and gone (removed, as the dead are).
void AddCharacters(Counts& counts, const std::vector<engine::Ref<LevelItemCharacter>>& characters);

class Census {
public:
    void Record(const Counts& frame);
    // What the name needs: every timed frame has from `least` to `most` of `what`.
    void Every(std::string what, int least, int most = INT_MAX);
    // What the name needs: some timed frame has at least `least` of `what`.
    void Some(std::string what, int least);
    // The counts' medians and ranges over the timed frames and each need, met or not, on the figure's line; the
    // figure fails when a need is not met or no frame was recorded.
    void Report(benchmark::State& state) const;
    bool Met() const;
    // The most of `what` in any recorded frame; 0 when never counted.
    int Most(const std::string& what) const;

private:
    struct Need {
        std::string what;
        int least, most;
        bool every;
    };
    bool Holds(const Need& need) const;
    const std::vector<int>* Column(const std::string& what) const;

    std::vector<std::pair<std::string, std::vector<int>>> _columns;
    std::vector<Need> _needs;
    int _frames = 0;
};

}  // namespace bench
