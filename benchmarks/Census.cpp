/*
 * Keeps a table of named counts, a column a name and an entry a frame, that shows what a benchmark
 * really had in its world. AddPhysics and AddCharacters fill one frame's Counts, and Record
 * appends them to the columns. Every and Some only store requirements, which are judged when Met
 * or Report is called, so they may be stated before or after the frames are recorded. Report
 * writes the summary into the benchmark's label and sets the "census unmet" counter, which the
 * benchmark program's main turns into a failure.
 */
#include "benchmarks/Census.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterRagDoll.h"
#include "game/characters/damage/LevelCharacterPart.h"

namespace bench {

void AddPhysics(Counts& counts, const engine::World& world) {
    // A world without physics records zeros, so the three columns exist either way.
    const auto* physics = world.GetSystem<engine::PhysicsSystem>();
    // Read as it stands: the moves the frame owes the physics are the next timed frame's work, not the census's.
    const engine::StepCounts step = physics ? physics->SimulationUnsynced().LastStepCounts() : engine::StepCounts{};
    counts.emplace_back("awake bodies", step.awakeBodies);
    counts.emplace_back("contact pairs", step.contactPairs);
    counts.emplace_back("joints solved", step.jointsSolved);
}

// Each character lands in exactly one of standing, ragdoll, getting up, held or gone, so those
// five add up to the size of the list. Limbs are summed across all characters that are not gone.
void AddCharacters(Counts& counts, const std::vector<engine::Ref<LevelItemCharacter>>& characters) {
    using State = CharacterRagDoll::State;
    int limbs = 0, standing = 0, ragdoll = 0, gettingUp = 0, held = 0, gone = 0;
    for (const auto& ref : characters) {
        LevelItemCharacter* c = ref.Get();
        CharacterRagDoll* body = c ? c->RagDoll() : nullptr;
        // Gone covers an empty reference, a character without a ragdoll and one being destroyed;
        // its limbs are not looked at.
        if (!body || c->GetObject().IsDestroying()) {
            ++gone;
            continue;
        }
        // As the last step left them, for the reason AddPhysics gives.
        const engine::PhysicsWorld& physics = engine::PhysicsSystem::Of(c->GetWorld()).SimulationUnsynced();
        for (const auto& part : c->Limbs()) {
            LevelCharacterPart* p = part.Get();
            const engine::Rigidbody* r = p && !p->IsDestroyed() ? p->Rigid() : nullptr;
            // Counts a limb only when physics is moving it: not kinematic, present in the
            // simulation and awake. The id is tested before IsSleeping is asked about it.
            limbs += r && !r->IsKinematic() && r->Id() && !physics.IsSleeping(r->Id());
        }
        // Tested before the state, so a character getting up is counted as that whatever its state
        // says.
        if (body->IsAnimationGettingUp)
            ++gettingUp;
        else if (body->CurrentState() == State::RagDoll)
            ++ragdoll;
        else if (body->CurrentState() == State::Animated)
            ++standing;
        else
            ++held;
    }
    counts.emplace_back("physical limbs", limbs);
    counts.emplace_back("standing", standing);
    counts.emplace_back("ragdoll", ragdoll);
    counts.emplace_back("getting up", gettingUp);
    counts.emplace_back("held", held);
    counts.emplace_back("gone", gone);
}

// Keeps every column as long as the number of frames. A name first seen in the third frame with 5
// becomes 0, 0, 5.
void Census::Record(const Counts& frame) {
    for (const auto& [what, count] : frame) {
        auto column = std::find_if(_columns.begin(), _columns.end(), [&](const auto& c) { return c.first == what; });
        if (column == _columns.end()) {
            // A count first seen late was none in the frames before.
            _columns.emplace_back(what, std::vector<int>(static_cast<size_t>(_frames), 0));
            column = _columns.end() - 1;
        }
        column->second.push_back(count);
    }
    ++_frames;
    // Gives 0 to columns this frame did not mention. It also cuts a name listed twice in one frame
    // back to its first count.
    for (auto& [what, column] : _columns) column.resize(static_cast<size_t>(_frames), 0);
}

// Both bounds are inclusive.
void Census::Every(std::string what, int least, int most) { _needs.push_back({std::move(what), least, most, true}); }

// INT_MAX stands for no upper bound, and Report words it as "at least".
void Census::Some(std::string what, int least) { _needs.push_back({std::move(what), least, INT_MAX, false}); }

const std::vector<int>* Census::Column(const std::string& what) const {
    for (const auto& [name, column] : _columns)
        if (name == what) return &column;
    return nullptr;
}

bool Census::Holds(const Need& need) const {
    const std::vector<int>* column = Column(need.what);
    // A name that was never recorded fails, so a misspelt one cannot pass unnoticed; all_of over
    // no entries would be true.
    if (!column || column->empty()) return false;
    const auto within = [&](int n) { return n >= need.least && n <= need.most; };
    return need.every ? std::all_of(column->begin(), column->end(), within)
                      : std::any_of(column->begin(), column->end(), within);
}

// Gives 0 for an unknown name. The parked cars benchmark uses the result from one census as the
// upper bound in another.
int Census::Most(const std::string& what) const {
    const std::vector<int>* column = Column(what);
    return column && !column->empty() ? *std::max_element(column->begin(), column->end()) : 0;
}

bool Census::Met() const {
    // A census with no frames is unmet, even with no requirements.
    return _frames > 0 && std::all_of(_needs.begin(), _needs.end(), [&](const Need& n) { return Holds(n); });
}

void Census::Report(benchmark::State& state) const {
    std::string line = fmt::format("census of {} frames:", _frames);
    for (const auto& [what, column] : _columns) {
        std::vector<int> sorted = column;
        std::sort(sorted.begin(), sorted.end());
        // With an even number of frames this is the upper of the middle two: 1, 2, 3, 4 gives 3.
        const int median = sorted[sorted.size() / 2];
        line += sorted.front() == sorted.back()
                    ? fmt::format(" {} {},", what, median)
                    : fmt::format(" {} {} ({} to {}),", what, median, sorted.front(), sorted.back());
    }
    // Turns the comma after the last column into the separator before the requirements.
    line.back() = ';';
    for (const Need& need : _needs) {
        std::string range = need.most == INT_MAX      ? fmt::format("at least {}", need.least)
                            : need.least == INT_MIN   ? fmt::format("at most {}", need.most)
                            : need.least == need.most ? fmt::format("{}", need.least)
                                                      : fmt::format("{} to {}", need.least, need.most);
        line += fmt::format(" {} {} in {} frame: {};", range, need.what, need.every ? "every" : "some",
                            Holds(need) ? "met" : "NOT MET");
    }
    // Drops the closing semicolon, whether it came from the last requirement or, with none stated,
    // from the counts.
    line.pop_back();
    state.SetLabel(line);
    state.counters["census unmet"] = Met() ? 0 : 1;
}

}  // namespace bench
