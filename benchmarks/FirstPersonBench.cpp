// A minute of automatic fire into a crowd: 100 standing targets, a shot every 0.1 s from a muzzle that sweeps
// across them, the shots taken back from the inactive ones as the level's pool does. The figure is the 99th
// percentile frame, without drawing; the object count must stay bounded.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "benchmarks/Yardstick.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/World.h"
#include "game/Game.h"
#include "game/characters/IWeaponDamageable.h"
#include "game/firstperson/items/ItemData.h"
#include "game/firstperson/projectiles/Projectile.h"

namespace {

class Dummy final : public engine::Component, public FPC::IWeaponDamageable {
public:
    int taken = 0;
    void Damage(HitInformation& h) override { taken += h.Damage; }
    void Push(engine::Vec3) override {}
    bool CanAutoFire() override { return true; }
    LevelEntity* GetEntity() override { return nullptr; }
    LevelEntity* GetAttackEntity() override { return nullptr; }
    engine::Object* GetOwner() override { return &GetObject(); }
    float GetMinAttackDistance() override { return 0; }
    engine::Object* GetTargetTransform(engine::Vec3) override { return nullptr; }
    void Aimed(bool) override {}
};

void AutomaticFireIntoACrowd(benchmark::State& state) {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    const auto root = std::filesystem::temp_directory_path() / ("tervansk-fp-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    engine::World world(engine::WorldSettings{root.string(), 1});
    world.AddSystem<engine::PhysicsSystem>();
    world.CreateObject("Ground").AddComponent<engine::BoxCollider>().SetSize({200, 1, 200});
    world.Find("Ground")->SetPosition({0, -0.5f, 0});
    for (int i = 0; i < 100; ++i) {
        engine::Object& t = world.CreateObject(fmt::format("Target{}", i));
        t.SetPosition({static_cast<float>(i % 20) - 10, 1, 15 + std::floor(static_cast<float>(i) / 20) * 2});
        t.AddComponent<engine::BoxCollider>().SetSize({0.5f, 1.8f, 0.5f});
        t.AddComponent<Dummy>();
    }
    FPC::WeaponObject weapon;
    weapon.weaponDamage = 10;
    engine::Object& muzzle = world.CreateObject("Muzzle");
    muzzle.SetPosition({0, 1.2f, 0});
    std::vector<FPC::Projectile*> shots;
    auto take = [&]() -> FPC::Projectile& {
        for (FPC::Projectile* p : shots)
            if (p->IsDestroyed()) return *p;
        engine::Object& o = world.CreateObject("Shot");
        return *shots.emplace_back(&o.AddComponent<FPC::Projectile>());
    };
    const int before = world.ObjectCount();
    std::vector<double> frames;
    double clock = 0, nextShot = 0;
    for (auto _ : state) {
        frames.clear();
        for (int f = 0; f < 60 * 60; ++f) {
            clock += 1.0 / 60;
            if (clock >= nextShot) {
                nextShot += 0.1;
                const float a = std::sin(static_cast<float>(clock)) * 0.5f;
                take().Init(&muzzle, engine::Vec3{std::sin(a), 0, std::cos(a)}, nullptr, &weapon);
            }
            auto start = std::chrono::steady_clock::now();
            world.Frame(1.0f / 60);
            frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(frames.begin(), frames.end());
    state.counters["measured"] = frames[frames.size() * 99 / 100] / bench::Yardstick();
    state.counters["limit"] = 1.5;
    state.counters["objects added"] = static_cast<double>(world.ObjectCount() - before);
    if (world.ObjectCount() - before > 100) state.SkipWithError("the shots are not reused: objects keep growing");
    std::filesystem::remove_all(root);
}
// The 99th-percentile frame of a minute of fire, as a share of the physics yardstick.
BENCHMARK(AutomaticFireIntoACrowd)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
