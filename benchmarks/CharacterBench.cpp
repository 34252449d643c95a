// Characters in the town without drawing, against the physics yardstick: a standing crowd on the square, a
// tumbling pile, and a big pile against bare Bullet with as many ragdolls.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarks/GameBench.h"
#include "benchmarks/Yardstick.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Yardstick.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Layers.h"
#include "framework/managers/GameManager.h"
#include "game/Game.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterRagDoll.h"
#include "game/level/master/LevelMasterWrapper.h"

namespace {

using bench::ContentFolder;
using bench::EmptyManager;
using bench::kFrame;
using bench::Kinds;

// The town in a hidden window that is never drawn, with a level root in Play mode on its main square.
struct CharacterWorld {
    std::unique_ptr<engine::Runtime> runtime;
    engine::Object* level = nullptr;

    CharacterWorld() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        game::RegisterGameTypes();
        engine::RuntimeOptions options;
        options.contentRoot = ContentFolder();
        options.scene = "Tervansk";
        options.fullScreen = false;
        options.drawEveryFrame = false;
        options.sound = false;
        options.vsync = false;
        runtime = std::make_unique<engine::Runtime>(options);
        if (!runtime->Start()) throw std::runtime_error("the town did not start");
        World().SetDrawing(false);
        World().CreateObject("Manager").AddComponent<EmptyManager>();
        level = &World().CreateObject("Level");
        level->AddComponent<LevelMasterWrapper>().GameMode = GameModeE::Play;
        // Let the first-frame hooks and the settling of the town's own items pass.
        for (int i = 0; i < 120; ++i) runtime->Frame(kFrame, false);
    }
    engine::World& World() { return runtime->World(); }

    // The square's ground under a point, found by a ray so that the crowd stands on it rather than in it.
    engine::Vec3 Ground(float x, float z) {
        auto hit = engine::PhysicsSystem::Of(World()).Raycast(
            {x, 30, z}, {0, -1, 0}, 60, Vexmor::Layers::GetRoughLayersWithoutItems(), engine::TriggerRule::Ignore);
        return {x, hit ? hit->point.y : 0.0f, z};
    }
    // A crowd in rows of ten, 1.2 m apart, each row of ten 0.3 m above the last and `height` above the ground.
    std::vector<LevelItemCharacter*> Spawn(int count, float height) {
        std::vector<engine::Pose> poses;
        for (int i = 0; i < count; ++i) {
            engine::Vec3 at = Ground(Square.x + static_cast<float>(i % 10) * 1.2f - 6,
                                     Square.z + static_cast<float>(i / 10 % 10) * 1.2f - 6);
            at.y += height + static_cast<float>(i / 10) * 0.3f;
            poses.push_back({at, engine::Quat(1, 0, 0, 0)});
        }
        return Spawn(poses);
    }
    // Poses about the origin moved to the middle of the square, their heights above its ground.
    std::vector<engine::Pose> OverSquare(std::vector<engine::Pose> poses) {
        for (engine::Pose& p : poses) {
            const float height = p.position.y;
            p.position = Ground(Square.x + p.position.x, Square.z + p.position.z);
            p.position.y += height;
        }
        return poses;
    }
    std::vector<LevelItemCharacter*> Spawn(const std::vector<engine::Pose>& poses) {
        std::vector<LevelItemCharacter*> all;
        for (size_t i = 0; i < poses.size(); ++i) {
            engine::Object* o = World().Instantiate(std::string("Game/Prefabs/Level/Items/Characters/") + Kinds[i % 9],
                                                    poses[i].position, poses[i].rotation, level);
            auto* c = o->GetComponent<LevelItemCharacter>();
            c->SetSpawnedFromUi();
            c->Spawned();
            all.push_back(c);
        }
        runtime->Frame(kFrame, false);
        return all;
    }
    // The median of frames that each hold exactly one physics step.
    double StepFrames(int count) {
        std::vector<double> frames;
        for (int i = 0; i < count; ++i) {
            auto start = std::chrono::steady_clock::now();
            runtime->Frame(World().Time().FixedDeltaTime(), false);
            frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return engine::yardstick::Median(frames);
    }

    // Open paving in front of the town's start view, clear of the crates.
    static constexpr engine::Vec3 Square{-5, 0, -30};
};

void Tumble(const std::vector<LevelItemCharacter*>& all) {
    for (auto* c : all) c->ForceDropAction();
}

// A hundred standing characters: what they add to a frame, against the same world without them.
void CharactersStanding100(benchmark::State& state) try {
    CharacterWorld empty;
    CharacterWorld crowd;
    crowd.Spawn(100, 0);
    double bare = 0, with = 0;
    for (auto _ : state) {
        bare = empty.StepFrames(30);
        with = crowd.StepFrames(30);
    }
    state.counters["measured"] = std::max(0.0, with - bare) / bench::Yardstick();
    state.counters["limit"] = 0.7;
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}
BENCHMARK(CharactersStanding100)->Iterations(3)->Unit(benchmark::kMillisecond);

// Fifty characters tumbling: a frame that holds one physics step.
void CharactersTumbling50(benchmark::State& state) try {
    CharacterWorld pile;
    Tumble(pile.Spawn(50, 1));
    pile.StepFrames(20);
    double frame = 0;
    for (auto _ : state) frame = pile.StepFrames(60);
    state.counters["measured"] = frame / bench::Yardstick();
    state.counters["limit"] = 1.6;
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}
BENCHMARK(CharactersTumbling50)->Iterations(3)->Unit(benchmark::kMillisecond);

// Two hundred tumbling characters against bare Bullet with two hundred ragdolls, stepped in turn. The characters
// start as the bare ragdolls do, in the yardstick's pile over the square, so that both sides hold the same pile at
// the same moment of its fall.
void CharactersTumbling200AgainstBare(benchmark::State& state) try {
    CharacterWorld pile;
    engine::yardstick::Settings settings;
    settings.ragdolls = 200;
    Tumble(pile.Spawn(pile.OverSquare(engine::yardstick::PileStarts(settings.ragdolls))));
    engine::yardstick::BarePile bare(settings);
    std::vector<double> ours, theirs;
    pile.StepFrames(20);
    for (int i = 0; i < 20; ++i) bare.TimedStep();
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            ours.push_back(pile.StepFrames(1));
            theirs.push_back(bare.TimedStep());
        }
    }
    state.counters["measured"] = engine::yardstick::Median(ours) / engine::yardstick::Median(theirs);
    state.counters["limit"] = 1.6;
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}
BENCHMARK(CharactersTumbling200AgainstBare)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
