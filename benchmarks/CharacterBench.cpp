// Characters against the physics yardstick, without drawing, among the yardstick's 3,000 static boxes in place
// of the town: standing crowds, a tumbling pile, and a big pile against bare Bullet with as many ragdolls.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarks/Yardstick.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/physics/Yardstick.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/managers/GameManager.h"
#include "game/Game.h"
#include "game/characters/CharacterRagDoll.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/level/master/LevelMasterWrapper.h"

namespace {

constexpr float kFrame = 1.0f / 60;
const char* const Kinds[] = {"BystanderA",  "BystanderB", "BystanderC", "Police", "BottleMan",
                             "BottleMelon", "Kachok",     "Skromnik",   "ThinMan"};

std::string ContentFolder() {
    if (const char* dir = std::getenv("TERVANSK_CONTENT")) return dir;
    std::error_code error;
    auto exe = std::filesystem::canonical("/proc/self/exe", error);
    return error ? std::string("content") : (exe.parent_path().parent_path() / "content").string();
}

class EmptyManager : public Vexmor::GameManager {
protected:
    void InstallControllers() override {}
};

// A world with the game's types, the static boxes and a level root in Play mode.
struct CharacterWorld {
    engine::World world{engine::WorldSettings{ContentFolder(), 1}};
    engine::Object* level = nullptr;

    CharacterWorld() {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        world.CreateObject("Manager").AddComponent<EmptyManager>();
        for (const auto& box : engine::yardstick::StaticBoxes(3000)) {
            engine::Object& o = world.CreateObject("box");
            o.SetPosition(box.centre);
            o.AddComponent<engine::BoxCollider>().SetSize(box.halfExtents * 2.0f);
        }
        level = &world.CreateObject("Level");
        level->AddComponent<LevelMasterWrapper>().GameMode = GameModeE::Play;
        world.Frame(kFrame);
    }
    std::vector<LevelItemCharacter*> Spawn(int count, float height) {
        std::vector<LevelItemCharacter*> all;
        for (int i = 0; i < count; ++i) {
            engine::Vec3 at{static_cast<float>(i % 10) * 1.2f - 6, height + static_cast<float>(i / 10) * 0.3f,
                            static_cast<float>(i / 10 % 10) * 1.2f - 6};
            engine::Object* o = world.Instantiate(std::string("Game/Prefabs/Level/Items/Characters/") + Kinds[i % 9],
                                                  at, engine::Quat(1, 0, 0, 0), level);
            auto* c = o->GetComponent<LevelItemCharacter>();
            c->SetSpawnedFromUi();
            c->Spawned();
            all.push_back(c);
        }
        world.Frame(kFrame);
        return all;
    }
    // The median of frames that each hold exactly one physics step.
    double StepFrames(int count) {
        std::vector<double> frames;
        for (int i = 0; i < count; ++i) {
            auto start = std::chrono::steady_clock::now();
            world.Frame(world.Time().FixedDeltaTime());
            frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return engine::yardstick::Median(frames);
    }
};

void Tumble(const std::vector<LevelItemCharacter*>& all) {
    for (auto* c : all) c->ForceDropAction();
}

// A hundred standing characters: what they add to a frame, against the same world without them.
void CharactersStanding100(benchmark::State& state) {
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
}
BENCHMARK(CharactersStanding100)->Iterations(3)->Unit(benchmark::kMillisecond);

// Fifty characters tumbling: a frame that holds one physics step.
void CharactersTumbling50(benchmark::State& state) {
    CharacterWorld pile;
    Tumble(pile.Spawn(50, 1));
    pile.StepFrames(20);
    double frame = 0;
    for (auto _ : state) frame = pile.StepFrames(60);
    state.counters["measured"] = frame / bench::Yardstick();
    state.counters["limit"] = 1.6;
}
BENCHMARK(CharactersTumbling50)->Iterations(3)->Unit(benchmark::kMillisecond);

// Two hundred tumbling characters against bare Bullet with two hundred ragdolls, stepped in turn.
void CharactersTumbling200AgainstBare(benchmark::State& state) {
    CharacterWorld pile;
    Tumble(pile.Spawn(200, 1));
    engine::yardstick::Settings settings;
    settings.ragdolls = 200;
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
}
BENCHMARK(CharactersTumbling200AgainstBare)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
