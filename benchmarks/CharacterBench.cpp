// Characters in the town without drawing, against the physics yardstick: a standing crowd on the square, a
// tumbling pile, and a big pile against bare Bullet with as many ragdolls. Each keeps its census (Census.h).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarks/Census.h"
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
#include "game/ai/CharacterAi.h"
#include "game/ai/spawners/LevelSpawner.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterRagDoll.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/vehicles/ai/AiCarsManager.h"
#include "tools/playtest/QuietTown.h"

namespace {

using bench::ContentFolder;
using bench::EmptyManager;
using bench::kFrame;
using bench::Kinds;
using Crowd = std::vector<engine::Ref<LevelItemCharacter>>;

// The town in a hidden window that is never drawn, with a level root in Play mode on its main square.
struct CharacterWorld {
    std::unique_ptr<engine::Runtime> runtime;
    engine::Object* level = nullptr;
    Crowd townPeople;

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
        // The town's traffic and spawned people go about by their own draws: quieted, so that a frame holds the
        // characters that the figure names and two towns compared differ only by them.
        playtest::QuietTown(World());
        for (int i = 0; i < 10; ++i) runtime->Frame(kFrame, false);
        // Found once: a search of the whole town between timed frames would leave their caches cold.
        std::vector<LevelItemCharacter*> people;
        World().FindAll(people, true);
        townPeople.assign(people.begin(), people.end());
    }
    engine::World& World() { return runtime->World(); }

    // The square's ground under a point, found by a ray so that the crowd stands on it rather than in it.
    engine::Vec3 Ground(float x, float z) {
        auto hit = engine::PhysicsSystem::Of(World()).Raycast(
            {x, 30, z}, {0, -1, 0}, 60, Vexmor::Layers::GetRoughLayersWithoutItems(), engine::TriggerRule::Ignore);
        return {x, hit ? hit->point.y : 0.0f, z};
    }
    // A crowd in rows of ten, 1.2 m apart, each row of ten 0.3 m above the last and `height` above the ground.
    Crowd Spawn(int count, float height) {
        std::vector<engine::Pose> poses;
        for (int i = 0; i < count; ++i) {
            const int row = i / 10;
            engine::Vec3 at = Ground(Square.x + static_cast<float>(i % 10) * 1.2f - 6,
                                     Square.z + static_cast<float>(row % 10) * 1.2f - 6);
            at.y += height + static_cast<float>(row) * 0.3f;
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
    Crowd Spawn(const std::vector<engine::Pose>& poses) {
        Crowd all;
        for (size_t i = 0; i < poses.size(); ++i) {
            engine::Object* o = World().Instantiate(std::string("Game/Prefabs/Level/Items/Characters/") + Kinds[i % 9],
                                                    poses[i].position, poses[i].rotation, level);
            auto* c = o ? o->GetComponent<LevelItemCharacter>() : nullptr;
            if (!c) throw std::runtime_error("the characters are not in this build's content");
            c->SetSpawnedFromUi();
            c->Spawned();
            // Their AI off: these figures time characters standing or tumbling, not going about, which the town's
            // figures of the AI time.
            if (auto* ai = dynamic_cast<CharacterAi*>(c->AiHost())) ai->SetEnable(false);
            all.emplace_back(c);
        }
        runtime->Frame(kFrame, false);
        return all;
    }
    // Seconds of a frame that holds exactly one physics step, the world's census recorded after it.
    double StepFrame(const Crowd& crowd, bench::Census* census) {
        auto start = std::chrono::steady_clock::now();
        runtime->Frame(World().Time().FixedDeltaTime(), false);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (census) {
            bench::Counts counts;
            bench::AddPhysics(counts, World());
            bench::AddCharacters(counts, crowd);
            // The town's own people, who go about beside the crowd: those the map places, not the spawners'.
            const auto still = std::count_if(townPeople.begin(), townPeople.end(),
                                             [](const auto& c) { return c.Get() && !c->GetObject().IsDestroying(); });
            counts.emplace_back("the town's own people", static_cast<int>(still));
            census->Record(counts);
        }
        return seconds;
    }

    // Open paving in front of the town's start view, clear of the crates.
    static constexpr engine::Vec3 Square{-5, 0, -30};
};

// Every character drops as a ragdoll and stays one: its get-up is held off, so that the timed frames hold the pile
// that the name says. Returns the limbs they have between them.
int TumbleAndStayDown(const Crowd& all) {
    int limbs = 0;
    for (const auto& c : all) {
        c->ForceDropAction();
        c->RagDoll()->StopGetUp();
        c->RagDoll()->SetCanGetUp(false);
        limbs += static_cast<int>(c->Limbs().size());
    }
    return limbs;
}

// What a tumbling pile's census must hold in every timed frame: each character a ragdoll, and at least half of
// their limbs simulated and awake.
void NeedTumbling(bench::Census& census, int characters, int limbs) {
    census.Every("ragdoll", characters, characters);
    census.Every("physical limbs", limbs / 2);
}

// A hundred standing characters: what they add to a frame, against the same world without them, in blocks of
// frames stepped in turn; the medians of all frames of each.
void CharactersStanding100(benchmark::State& state) try {
    CharacterWorld empty;
    CharacterWorld crowd;
    const Crowd standing = crowd.Spawn(100, 0);
    for (int i = 0; i < 30; ++i) crowd.StepFrame(standing, nullptr);
    bench::Census census;
    census.Every("standing", 100, 100);
    std::vector<double> bare, with;
    for (auto _ : state)
        for (int block = 0; block < 10; ++block)
            for (int i = 0; i < 30; ++i) {
                bare.push_back(empty.StepFrame({}, nullptr));
                with.push_back(crowd.StepFrame(standing, &census));
            }
    const double added = engine::yardstick::Median(with) - engine::yardstick::Median(bare);
    state.counters["measured"] = std::max(0.0, added) / bench::Yardstick();
    state.counters["limit"] = 0.5;
    census.Report(state);
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}
BENCHMARK(CharactersStanding100)->Iterations(1)->Unit(benchmark::kMillisecond);

// The yardstick's pile of fifty, as the game's characters over the square: whole frames without drawing, each of
// one physics step, timed from the drop for as many steps as the yardstick times its own pile.
void CharactersTumbling50(benchmark::State& state) try {
    CharacterWorld world;
    const engine::yardstick::Settings settings;
    const Crowd pile = world.Spawn(world.OverSquare(engine::yardstick::PileStarts(settings.ragdolls)));
    bench::Census census;
    NeedTumbling(census, settings.ragdolls, TumbleAndStayDown(pile));
    std::vector<double> frames;
    for (auto _ : state)
        for (int i = 0; i < settings.steps; ++i) frames.push_back(world.StepFrame(pile, &census));
    state.counters["measured"] = engine::yardstick::Median(frames) / bench::Yardstick();
    state.counters["limit"] = 1.0;
    census.Report(state);
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}
BENCHMARK(CharactersTumbling50)->Iterations(1)->Unit(benchmark::kMillisecond);

// Two hundred tumbling characters against bare Bullet with two hundred ragdolls, stepped in turn from the drop.
// The characters start as the bare ragdolls do, in the yardstick's pile over the square, so that both sides hold
// the same pile at the same moment of its fall.
void CharactersTumbling200AgainstBare(benchmark::State& state) try {
    CharacterWorld world;
    engine::yardstick::Settings settings;
    settings.ragdolls = 200;
    const Crowd pile = world.Spawn(world.OverSquare(engine::yardstick::PileStarts(settings.ragdolls)));
    bench::Census census;
    NeedTumbling(census, settings.ragdolls, TumbleAndStayDown(pile));
    engine::yardstick::BarePile bare(settings);
    std::vector<double> ours, theirs;
    for (auto _ : state)
        for (int i = 0; i < settings.steps; ++i) {
            ours.push_back(world.StepFrame(pile, &census));
            theirs.push_back(bare.TimedStep());
        }
    state.counters["measured"] = engine::yardstick::Median(ours) / engine::yardstick::Median(theirs);
    state.counters["limit"] = 1.0;
    census.Report(state);
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}
BENCHMARK(CharactersTumbling200AgainstBare)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
