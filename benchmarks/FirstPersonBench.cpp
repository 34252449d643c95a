// A minute of automatic fire into a crowd: thirty of the game's own characters stand in rows while the AK47's
// real shots, taken from the level's pool under the gun's key, sweep across them every 0.1 s. Shots that meet the
// ground leave pooled holes and dust, shots that meet a character go through its damage routing, and the dead fall
// and are removed. The figure is the 99th-percentile frame, without drawing; the object count must stay bounded.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarks/GameBench.h"
#include "benchmarks/Yardstick.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/managers/GameManager.h"
#include "game/Game.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/firstperson/items/ItemData.h"
#include "game/firstperson/projectiles/Projectile.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/pools/LevelPoolController.h"

namespace {

using bench::ContentFolder;
using bench::EmptyManager;
using bench::kFrame;
using bench::Kinds;

void AutomaticFireIntoACrowd(benchmark::State& state) {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::World world(engine::WorldSettings{ContentFolder(), 1});
    world.AddSystem<engine::PhysicsSystem>();
    world.CreateObject("Manager").AddComponent<EmptyManager>();
    engine::Object& ground = world.CreateObject("Ground");
    ground.SetLayer(15);
    ground.SetTag("ConcreteSurface");
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({200, 1, 200});
    engine::Object& level = world.CreateObject("Level");
    level.AddComponent<LevelMasterWrapper>().GameMode = GameModeE::Play;
    auto& pool = world.CreateObject("Pool", &level).AddComponent<LevelPoolController>();
    world.Frame(kFrame);
    for (int i = 0; i < 30; ++i) {
        const engine::Vec3 at{static_cast<float>(i % 10) * 1.5f - 7, 0, 14 + static_cast<float>(i / 10) * 2};
        engine::Object* o = world.Instantiate(std::string("Game/Prefabs/Level/Items/Characters/") + Kinds[i % 9], at,
                                              engine::math::Euler({0, 180, 0}), &level);
        auto* c = o ? o->GetComponent<LevelItemCharacter>() : nullptr;
        if (!c) {
            state.SkipWithError("the characters are not in this build's content");
            return;
        }
        c->SetSpawnedFromUi();
        c->Spawned();
    }
    auto weapon =
        std::dynamic_pointer_cast<const FPC::WeaponObject>(FPC::LoadItemObject(world, "Game/Data/Weapons/AK47"));
    if (!weapon) {
        state.SkipWithError("the AK47 is not in this build's content");
        return;
    }
    const std::string key = FPC::Projectile::PoolKey(*weapon);
    engine::Object& muzzle = world.CreateObject("Muzzle");
    muzzle.SetPosition({0, 1.5f, 0});
    std::vector<double> frames;
    double clock = 0, nextShot = 0;
    int settled = 0, most = 0;
    for (auto _ : state) {
        frames.clear();
        for (int f = 0; f < 60 * 60; ++f) {
            clock += kFrame;
            const auto start = std::chrono::steady_clock::now();
            if (clock >= nextShot) {
                nextShot += weapon->timeBetweenShots;
                // The aim sweeps across the rows and dips to the ground now and then.
                const float yaw = std::sin(static_cast<float>(clock)) * 0.5f;
                const float dip = std::sin(static_cast<float>(clock) * 0.37f) > 0.6f ? 0.12f : 0.0f;
                engine::Object* o = pool.FromPoolPrefab(weapon->projectileLogicPrefab, key, 0);
                if (auto* p = o ? o->GetComponent<FPC::Projectile>() : nullptr)
                    p->Init(&muzzle, glm::normalize(engine::Vec3{std::sin(yaw), -dip, std::cos(yaw)}), nullptr,
                            weapon.get());
            }
            world.Frame(kFrame);
            frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            // The count after the first ten seconds, once the pools hold what a burst needs, and its peak after.
            if (f == 600) settled = world.ObjectCount();
            if (f > 600) most = std::max(most, world.ObjectCount());
        }
    }
    std::sort(frames.begin(), frames.end());
    state.counters["measured"] = frames[frames.size() * 99 / 100] / bench::Yardstick();
    state.counters["limit"] = 1.5;
    state.counters["objects added after warm-up"] = static_cast<double>(most - settled);
    if (most - settled > 200) state.SkipWithError("the shots, holes or effects are not reused: objects keep growing");
}
// The 99th-percentile frame of a minute of fire, as a share of the physics yardstick.
BENCHMARK(AutomaticFireIntoACrowd)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
