// 100 animated characters, each a 20-bone humanoid on two layers: a locomotion blend of three clips on
// the base layer and an aim clip on a masked upper-body layer at half weight, with parameters set every
// frame. The figure is the time of a frame of the world with nothing else in it.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "benchmarks/Census.h"
#include "benchmarks/Yardstick.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/scene/World.h"

namespace {

constexpr int Characters = 100;
// 31 keys make 30 equal steps, so the last key falls exactly on the clip's length with the sine
// back where it began, and the loop closes without a jump.
constexpr int KeysPerClip = 31;
// Parent of each bone by index, -1 for the root; a humanoid of 20 bones.
constexpr const char* BoneNames[] = {"Hips",          "Spine",         "Chest",         "Neck",         "Head",
                                     "LeftShoulder",  "LeftUpperArm",  "LeftLowerArm",  "LeftHand",     "RightShoulder",
                                     "RightUpperArm", "RightLowerArm", "RightHand",     "LeftUpperLeg", "LeftLowerLeg",
                                     "LeftFoot",      "RightUpperLeg", "RightLowerLeg", "RightFoot",    "Jaw"};
// Must stay as long as BoneNames, and each parent must come before its children (LeftHand, 8,
// hangs on 7), because the bones are created in index order and look their parent up among those
// already made.
constexpr int BoneParents[] = {-1, 0, 1, 2, 3, 2, 5, 6, 7, 2, 9, 10, 11, 0, 13, 14, 0, 16, 17, 4};
constexpr int BoneCount = static_cast<int>(std::size(BoneNames));

// A looping clip that swings every bone and moves the hips.
std::string Clip(float length, float swing) {
    std::string tracks;
    for (int b = 0; b < BoneCount; ++b) {
        std::string keys;
        for (int k = 0; k < KeysPerClip; ++k) {
            float t = length * static_cast<float>(k) / (KeysPerClip - 1);
            // The bone's index shifts the wave by that many radians, so the bones do not swing in
            // step.
            float a = swing * std::sin(6.2831853f * static_cast<float>(k) / (KeysPerClip - 1) + static_cast<float>(b));
            // A key is its time followed by three rotation values. The first key gets no comma
            // before it, which keeps the list valid JSON.
            keys += fmt::format("{}[{}, {}, {}, 0]", k ? ", " : "", t, a, a * 0.5f);
        }
        // Doubled braces print as single ones. Only bone 0, the hips, gets a position track,
        // rising from 1 to 1.05 over the clip.
        tracks += fmt::format(R"({}{{"bone": "{}", "rotation": [{}]{}}})", b ? ", " : "", BoneNames[b], keys,
                              b == 0 ? fmt::format(R"(, "position": [[0, 0, 1, 0], [{}, 0, 1.05, 0]])", length) : "");
    }
    return fmt::format(R"({{"length": {}, "loop": true, "tracks": [{}]}})", length, tracks);
}

// Writes the clips and the controller to a temporary folder and removes it when destroyed. The
// process id in the name keeps two runs at once apart. It is declared before the world in
// AnimatorsFrame, so it is destroyed after it.
struct Content {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tervansk-animation-bench-" + std::to_string(::getpid()));
    Content() {
        std::filesystem::create_directories(root / "Anim");
        // The stream is a temporary, closed at the end of the statement, so each file is complete
        // before the world reads it.
        auto write = [&](const char* name, const std::string& text) { std::ofstream(root / "Anim" / name) << text; };
        write("Idle.json", Clip(2, 3));
        write("Walk.json", Clip(1, 25));
        write("Run.json", Clip(0.7f, 40));
        write("Aim.json", Clip(1.5f, 5));
        write("Human.json", R"({
            "parameters": [{"name": "MoveSpeed", "type": "Float"}],
            "layers": [
              {"name": "Default", "states": [{"name": "Locomotion", "blend": {"x": "MoveSpeed"}, "motions": [
                {"clip": "Anim/Idle", "threshold": 0}, {"clip": "Anim/Walk", "threshold": 1.5},
                {"clip": "Anim/Run", "threshold": 4}]}]},
              {"name": "Range", "weight": 0.5, "mask": ["Chest"], "states": [{"name": "Aim", "clip": "Anim/Aim"}]}]})");
    }
    ~Content() { std::filesystem::remove_all(root); }
};

class Driver final : public engine::Component {
public:
    void Update() override {
        _t += GetWorld().Time().DeltaTime();
        // The speed sweeps from 0 to 4, the whole span of the Locomotion thresholds 0, 1.5 and 4,
        // so all three clips get their turn in the blend. Needs an Animator on the same object.
        GetComponent<engine::Animator>()->SetFloat("MoveSpeed", 2 + 2 * std::sin(_t + _phase));
    }
    // In radians; each hero gets its own number, so that the heroes are at different points of the
    // blend in the same frame.
    float _phase = 0;

private:
    float _t = 0;
};

void AnimatorsFrame(benchmark::State& state) {
    engine::RegisterAnimationTypes();
    Content content;
    engine::World world(engine::WorldSettings{content.root.string(), 1});
    for (int c = 0; c < Characters; ++c) {
        engine::Object& hero = world.CreateObject(fmt::format("Hero{}", c));
        // Ten heroes to a row, 2 apart: hero 37 stands at x 14, z 6.
        hero.SetPosition({static_cast<float>(c % 10) * 2, 0, static_cast<float>(c / 10) * 2});
        std::vector<engine::Object*> bones;
        for (int b = 0; b < BoneCount; ++b)
            bones.push_back(&world.CreateObject(
                BoneNames[b], BoneParents[b] < 0 ? &hero : bones[static_cast<size_t>(BoneParents[b])]));
        auto& animator = hero.AddComponent<engine::Animator>();
        // Without its controller a hero would not animate and the figure would mean nothing, so
        // the benchmark ends as an error.
        if (!animator.SetController("Anim/Human")) {
            state.SkipWithError("the controller did not load");
            return;
        }
        hero.AddComponent<Driver>()._phase = static_cast<float>(c);
    }
    // Untimed frames first, so that first-use work stays out of the figure and the chests already
    // hold an animated pose when it is read below.
    for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60);
    // Every animator posed its skeleton in every frame: each hero's chest turned since the frame before.
    bench::Census census;
    // Least and most are both 100, so one chest that holds still in one frame leaves the census
    // unmet.
    census.Every("animated", Characters, Characters);
    std::vector<engine::Object*> chests;
    for (int c = 0; c < Characters; ++c)
        chests.push_back(world.Find(fmt::format("Hero{}", c))->Find("Hips/Spine/Chest"));
    std::vector<engine::Quat> was;
    for (auto* chest : chests) was.push_back(chest->LocalRotation());
    std::vector<double> frames;
    for (auto _ : state) {
        // The clock covers the world's frame alone; comparing the chests comes after it is read.
        auto start = std::chrono::steady_clock::now();
        world.Frame(1.0f / 60);
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        int animated = 0;
        for (size_t c = 0; c < chests.size(); ++c) {
            animated += chests[c]->LocalRotation() != was[c];
            was[c] = chests[c]->LocalRotation();
        }
        census.Record({{"animated", animated}});
    }
    std::sort(frames.begin(), frames.end());
    // The median, so a few slow frames do not move the figure: of 600 sorted times, the one at
    // index 300.
    state.counters["measured"] = frames[frames.size() / 2] / bench::Yardstick();
    state.counters["limit"] = 0.25;
    census.Report(state);
}
// A frame of 100 animators, as a share of the physics yardstick.
BENCHMARK(AnimatorsFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
