// Twenty seconds of fire: the town as the game runs it, with its own first-person player, who takes an AK47 laid at
// its feet and holds the trigger for 20 s of game time, the aim sweeping across fifty characters standing in rows
// ahead. Those hit ragdoll, the dead are removed, and shots that miss leave pooled holes and dust; the crowd flees
// or fights back as the town's people do, and the officers the alarm sends are counted. The figure is
// the 99th-percentile frame without drawing, against the yardstick. The census must show ragdolls, the crowd
// still there (by about half a minute most of it is dead and gone, and the fire would be into nothing) and the
// rifle firing all through, and the object count must stay bounded.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "benchmarks/Census.h"
#include "benchmarks/GameBench.h"
#include "benchmarks/Yardstick.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/scene/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Layers.h"
#include "framework/managers/GameManager.h"
#include "game/ai/police/PoliceController.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/health/HealthManager.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/firstperson/items/LevelGun.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "tools/playtest/PlayDriver.h"

namespace {

using bench::Ask;
using bench::First;
using engine::Json;
using engine::Vec3;

constexpr int Characters = 50;
constexpr int FramesPerSecond = 60;
constexpr int TimedFrames = 20 * FramesPerSecond;
// At least two in five of the crowd on their feet in every timed frame, so that the fire is into a crowd throughout.
// How many the 20 s kill and remove swings as widely as how many lie at once: from 9 to 19 of the 50 between
// bounds trees whose leaves differ by a few centimetres, with about as many hurt in each.
constexpr int LeastStanding = Characters * 2 / 5;
// Rounds the player must have fired by the end: a rifle that fell silent (its holder killed or arrested) times no
// fire. With its reloads the AK47 fires about six rounds a second.
constexpr int LeastRounds = 100;
// Once the pools hold what a burst needs, the objects may grow by no more than this.
constexpr int WarmUpFrames = 10 * FramesPerSecond;
constexpr int MostObjectsAdded = 200;
// People of the crowd whom the fire must have hurt by the end, and must have down as ragdolls at once in some frame.
constexpr int LeastHurt = 20;
constexpr int LeastDownAtOnce = 3;
// The aim sweeps this far either side of its centre (the crowd's middle, then its nearest), this many degrees a
// frame.
constexpr float SweepDegrees = 25;
constexpr float SweepStep = 0.5f;
constexpr int RetargetSeconds = 2;

void Frames(playtest::PlayDriver& driver, int count) { Ask(driver, {{"do", "wait"}, {"frames", count}}); }

float Yaw(const engine::Object& o) {
    const Vec3 f = o.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

float Wrap(float degrees) { return std::remainder(degrees, 360.0f); }

// The game's own data under a folder of this run's, removed afterwards.
struct DataFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tervansk-fire-bench-" + std::to_string(::getpid()));
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

void TwentySecondsOfFireIntoACrowd(benchmark::State& state) try {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    DataFolder data;
    playtest::DriverOptions options;
    options.contentRoot = bench::ContentFolder();
    options.dataDir = data.path.string();
    options.scene = "Tervansk";
    options.fps = FramesPerSecond;
    playtest::PlayDriver driver(options);
    engine::World& world = driver.World();
    world.SetDrawing(false);
    if (!Vexmor::GameManager::Of(world)) world.Instantiate("Game/Prefabs/GameManager");
    Frames(driver, 60);
    auto* master = First<LevelMasterWrapper>(world);
    auto* player = First<LevelItemPlayer>(world);
    auto* hand = First<FPC::ItemManager>(world);
    engine::Camera* camera = engine::Camera::Main(world);
    auto* police = master ? master->GetController<PoliceController>() : nullptr;
    if (!master || !master->Field() || !player || !player->healthManager || !hand || !camera || !police)
        throw std::runtime_error("the town has no map, player, camera or police");
    master->GameMode = GameModeE::Play;

    // Ten abreast and five deep, 1.2 m apart, from 9 m ahead of the player, facing it.
    Vec3 forward = camera->GetObject().Forward();
    forward = glm::normalize(Vec3{forward.x, 0, forward.z});
    const Vec3 right{forward.z, 0, -forward.x};
    const Vec3 from = player->GetObject().Position();
    auto& physics = engine::PhysicsSystem::Of(world);
    auto ground = [&](Vec3 at) {
        auto hit = physics.Raycast(at + Vec3{0, 30, 0}, {0, -1, 0}, 60, Vexmor::Layers::GetRoughLayersWithoutItems(),
                                   engine::TriggerRule::Ignore);
        return hit ? hit->point : at;
    };
    std::vector<engine::Ref<LevelItemCharacter>> crowd;
    for (int i = 0; i < Characters; ++i) {
        const Vec3 at = ground(from + forward * (9 + static_cast<float>(i / 10) * 1.2f) +
                               right * ((static_cast<float>(i % 10) - 4.5f) * 1.2f));
        engine::Object* o =
            world.Instantiate(std::string("Game/Prefabs/Level/Items/Characters/") + bench::Kinds[i % 9], at,
                              engine::math::LookRotation(-forward, engine::math::Up), master->Field());
        auto* c = o ? o->GetComponent<LevelItemCharacter>() : nullptr;
        if (!c) throw std::runtime_error("the characters are not in this build's content");
        c->SetSpawnedFromUi();
        c->Spawned();
        crowd.emplace_back(c);
    }

    // The rifle, laid ahead and taken with the interact key, as a player takes it.
    const Vec3 gunAt = ground(from + forward * 1.5f) + Vec3{0, 0.3f, 0};
    engine::Object* gun = world.Instantiate("Game/Prefabs/Level/Items/Weapons/AK47", gunAt,
                                            engine::math::Euler({0, 90, 90}), master->Field());
    auto* equip = gun ? gun->GetComponent<LevelItemEquip>() : nullptr;
    if (!equip) throw std::runtime_error("the AK47 is not in this build's content");
    equip->SetSpawnedFromUi();
    Frames(driver, 30);
    Ask(driver, {{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(*gun)}});
    Ask(driver, {{"do", "key"}, {"key", "F"}, {"state", "tap"}});
    Frames(driver, 60);
    auto* rifle = dynamic_cast<FPC::LevelGun*>(hand->CurrentLevelItem());
    if (!rifle) throw std::runtime_error("the player did not take the rifle");
    const engine::Ref<FPC::LevelGun> held(rifle);
    const int rounds = rifle->AmmunitionCount() + rifle->TotalAmmunition();
    // Among the fifty are officers and toughs who shoot and strike back: he would be dead within four seconds and
    // fire no more.
    player->healthManager->SetImmortal(true);

    // Aimed at the middle of the crowd's chests; a look input's turn per pixel, for the sweep.
    const Vec3 middle = ground(from + forward * 11.4f) + Vec3{0, 1.3f, 0};
    Ask(driver, {{"do", "aim"}, {"at", {middle.x, middle.y, middle.z}}});
    const float centre = Yaw(camera->GetObject());
    Ask(driver, {{"do", "mouse"}, {"by", {20, 0}}});
    Frames(driver, 10);
    const float perPixel = Wrap(Yaw(camera->GetObject()) - centre) / 20;
    if (std::abs(perPixel) < 1e-4f) throw std::runtime_error("look input does not turn the view");
    Ask(driver, {{"do", "aim"}, {"at", {middle.x, middle.y, middle.z}}});

    bench::Census census;
    // How many lie at once swings with the order of every contact: its highest went from 4 to 18 between aims a few
    // centimetres apart and between two orders of Bullet's pairs, as many hurt in each. The fire's frames are proved
    // by the people it hurts, and by some of them down at once.
    census.Some("hurt", LeastHurt);
    census.Some("ragdoll", LeastDownAtOnce);
    census.Every("standing", LeastStanding);
    census.Every("objects added", INT_MIN, MostObjectsAdded);
    census.Some("rounds fired", LeastRounds);
    std::vector<double> frames;
    int settled = 0;
    float sweep = 1;
    Ask(driver, {{"do", "mouse"}, {"button", 0}, {"state", "down"}});
    // Every two seconds the sweep is centred on the nearest of the crowd still alive, as a player keeps his fire on
    // the people rather than on where they stood.
    float sweepCentre = centre;
    auto aimAtNearest = [&] {
        const LevelItemCharacter* nearest = nullptr;
        float best = 0;
        for (const auto& ref : crowd) {
            const LevelItemCharacter* c = ref.Get();
            if (!c || c->IsDead) continue;
            const float d = glm::distance(c->GetObject().Position(), player->GetObject().Position());
            if (!nearest || d < best) {
                nearest = c;
                best = d;
            }
        }
        if (!nearest) return;
        const Vec3 at = nearest->GetObject().Position() + Vec3{0, 1.3f, 0};
        Ask(driver, {{"do", "aim"}, {"at", {at.x, at.y, at.z}}});
        sweepCentre = Yaw(camera->GetObject());
    };
    for (auto _ : state)
        for (int f = 0; f < TimedFrames; ++f) {
            if (f > 0 && f % (FramesPerSecond * RetargetSeconds) == 0) aimAtNearest();
            const float off = Wrap(Yaw(camera->GetObject()) - sweepCentre);
            if (off * sweep > SweepDegrees) sweep = -sweep;
            Ask(driver, {{"do", "mouse"}, {"by", {sweep * SweepStep / perPixel, 0}}});
            const auto start = std::chrono::steady_clock::now();
            driver.Runtime().Frame(1.0f / FramesPerSecond, false);
            frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (f == WarmUpFrames) settled = world.ObjectCount();
            bench::Counts counts;
            bench::AddPhysics(counts, world);
            bench::AddCharacters(counts, crowd);
            counts.emplace_back("hurt", static_cast<int>(std::count_if(crowd.begin(), crowd.end(), [](const auto& c) {
                                    return !c.Get() || c->TotalHealthPercent() < 1.0f;
                                })));
            counts.emplace_back("objects added", f > WarmUpFrames ? world.ObjectCount() - settled : 0);
            const FPC::LevelGun* gun = held.Get();
            counts.emplace_back("rounds fired", gun && hand->CurrentLevelItem() == gun
                                                    ? rounds - gun->AmmunitionCount() - gun->TotalAmmunition()
                                                    : 0);
            counts.emplace_back("officers", police->PoliceCount());
            census.Record(counts);
        }
    Ask(driver, {{"do", "mouse"}, {"button", 0}, {"state", "up"}});
    std::sort(frames.begin(), frames.end());
    state.counters["measured"] = frames[frames.size() * 99 / 100] / bench::Yardstick();
    state.counters["limit"] = 1.0;
    census.Report(state);
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}
// The 99th-percentile frame of twenty seconds of fire, as a share of the physics yardstick.
BENCHMARK(TwentySecondsOfFireIntoACrowd)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
