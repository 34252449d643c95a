// The town without drawing: at rest, going about, in traffic, in a fight, in a chase, and all of it at once as the
// living town, with what its frame costs and what the living town holds resident; and what a street view costs to
// draw.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "benchmarks/Census.h"
#include "benchmarks/GameBench.h"
#include "benchmarks/Yardstick.h"
#include "engine/core/Log.h"
#include "engine/input/InputEvent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/level/LevelMaster.h"
#include "framework/managers/GameManager.h"
#include "game/Game.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "game/ai/behaviours/CharacterAiBehaviourPolice.h"
#include "game/ai/paths/WaypointPath.h"
#include "game/ai/police/PoliceController.h"
#include "game/ai/spawners/LevelSpawner.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/health/HealthManager.h"
#include "game/level/LevelMessages.h"
#include "game/level/items/LevelItem.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/ai/AiCarsManager.h"
#include "game/vehicles/ai/AiPathInput.h"
#include "tools/playtest/QuietTown.h"

namespace {

constexpr float FrameTime = 1.0f / 60;
// A frame of the idle town may cost 0.15 Y, and 500 props resting in it may add 0.15 Y more.
constexpr double IdleFrameLimitY = 0.15;
constexpr double RestingPropsLimitY = 0.15;
constexpr int RestingProps = 500;
// Twenty AI cars driving their loops round the player may add 0.3 Y.
constexpr double TrafficLimitY = 0.3;
constexpr int TrafficCars = 20;
// At least half of them are under way in every timed frame: a car that slows for a corner or a crossing is still
// traffic.
constexpr int MovingCarsLeast = 10;
constexpr float MovingSpeed = 1;
// Long enough for every prop to land and fall asleep.
constexpr int SettleFrames = 600;
constexpr int StreetDrawCallLimit = 200;
// The map must be up within the loading window's one second.
constexpr double LoadLimitMs = 1000;
constexpr int StreetTriangleLimit = 100000;
// The middle view step, "Medium", as the settings window stores it: the map sets the far plane and fog from it.
constexpr int MiddleViewStep = 2;
// Frames for the map to start, and for the first-person camera to join the player where it was put.
constexpr int StandFrames = 30;

engine::RuntimeOptions TownOptions();

// The built content beside the programs, unless TERVANSK_CONTENT says otherwise.
std::string ContentRoot() {
    if (const char* env = std::getenv("TERVANSK_CONTENT"); env && *env) return env;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "content" : (self.parent_path().parent_path() / "content").string();
}

engine::RuntimeOptions TownOptions() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::RuntimeOptions options;
    options.contentRoot = ContentRoot();
    options.scene = "Tervansk";
    options.fullScreen = false;
    options.drawEveryFrame = false;
    options.sound = false;
    options.vsync = false;
    return options;
}

// What the process holds resident now, in megabytes; 0 where the system does not say.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The town in a hidden window, drawn only when asked; null when there is no display to be had.
std::unique_ptr<engine::Runtime> Town() {
    try {
        game::RegisterGameTypes();
        auto runtime = std::make_unique<engine::Runtime>(TownOptions());
        if (!runtime->Start()) return nullptr;
        runtime->World().SetDrawing(false);
        return runtime;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The town the figures here are taken in: started in a hidden window, with the game's manager as a map's starter
// makes it (its own cost is in every figure alike). When the town cannot start, the benchmark is skipped saying
// so and the fixture is not ready.
class TownFixture {
public:
    explicit TownFixture(benchmark::State& state) : _state(state), _runtime(Town()) {
        if (!_runtime) {
            state.SkipWithError("the town did not start");
            return;
        }
        if (!Vexmor::GameManager::Of(World())) World().Instantiate("Game/Prefabs/GameManager");
    }
    bool Ready() const { return _runtime != nullptr; }
    engine::Runtime& Runtime() { return *_runtime; }
    engine::World& World() { return _runtime->World(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            if (_beforeFrame) _beforeFrame();
            _runtime->Frame(FrameTime, false);
            Sample();
        }
    }
    // The most the process has held resident at the end of any frame since the fixture started, in megabytes.
    double PeakResidentMb() const { return _peakMb; }
    // What the figure's player does before each frame, untimed, as his keys would.
    void BeforeEachFrame(std::function<void()> act) { _beforeFrame = std::move(act); }
    // The first frames: the first-frame hooks and the settling of the placed items.
    void Settle() { Frames(SettleInFrames); }
    // False, with the benchmark skipped saying why, unless ok.
    bool Require(bool ok, const char* why) {
        if (!ok) _state.SkipWithError(why);
        return ok;
    }

    // What a frame holds, counted into its census line.
    using Count = std::function<void(bench::Counts&)>;
    // Frames timed without drawing: each one's milliseconds, and its counts in the census.
    struct Timed {
        bench::Census census;
        std::vector<double> ms;
        double MedianMs() const { return engine::yardstick::Median(ms); }
    };
    // Times the frames into timed, each one's counts by count (the physics, unless said otherwise).
    void Time(Timed& timed, int frames, const Count& count = {}) {
        for (int i = 0; i < frames; ++i) {
            if (_beforeFrame) _beforeFrame();
            const auto start = std::chrono::steady_clock::now();
            _runtime->Frame(FrameTime, false);
            timed.ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            Sample();
            bench::Counts counts;
            if (count)
                count(counts);
            else
                bench::AddPhysics(counts, World());
            timed.census.Record(counts);
        }
    }
    // The figure: the measured milliseconds against the limit's share of Y, with the census on its line, which
    // fails the figure when the frames did not hold what its name says.
    void Report(double measuredMs, double limitY, const bench::Census& census) {
        _state.counters["measured"] = measuredMs;
        _state.counters["limit"] = limitY * bench::Yardstick() * 1000;
        census.Report(_state);
    }
    // The median of all the timed frames as the figure.
    void Report(const Timed& timed, double limitY) { Report(timed.MedianMs(), limitY, timed.census); }

    static constexpr int SettleInFrames = 120;

private:
    void Sample() { _peakMb = std::max(_peakMb, ResidentMb()); }

    benchmark::State& _state;
    std::unique_ptr<engine::Runtime> _runtime;
    std::function<void()> _beforeFrame;
    double _peakMb = 0;
};

// The catalogue's props, dropped as the catalogue places them: a level item each, under a level root, on whatever
// the town has at that spot (street, pavement, grass or a roof).
int DropProps(engine::World& world, int count) {
    static constexpr const char* Kinds[] = {"Crate", "Brick",       "WoodBox", "CinderBlock", "Pallet", "OilDrum",
                                            "Tire",  "TrafficCone", "Chair",   "Plank",       "Pipe",   "BeachBall"};
    engine::Object& level = world.CreateObject("Props");
    level.AddComponent<Vexmor::LevelMaster>();
    auto& physics = engine::PhysicsSystem::Of(world);
    // A grid across the square and the streets around it, on whatever solid the town has at each point.
    constexpr int Columns = 25;
    constexpr float Spacing = 3.2f;
    int made = 0;
    for (int i = 0; made < count && i < count * 4; ++i) {
        const engine::Vec3 column{-40 + Spacing * static_cast<float>(i % Columns), 60,
                                  -95 + Spacing * static_cast<float>(i / Columns)};
        auto hit = physics.Raycast(column, {0, -1, 0}, 80, engine::AllLayers, engine::TriggerRule::Ignore);
        if (!hit) continue;
        const std::string kind = Kinds[static_cast<std::size_t>(made) % std::size(Kinds)];
        engine::Object* prop =
            world.Instantiate("Game/Prefabs/Level/Items/Probs/" + kind, hit->point + engine::Vec3{0, 0.6f, 0},
                              engine::Quat{1, 0, 0, 0}, &level);
        auto* item = prop ? prop->GetComponent<LevelItem>() : nullptr;
        if (!item) return made;
        item->SetSpawnedFromUi();
        item->Spawned();
        ++made;
    }
    return made;
}

// Traffic cars on the lanes' loops nearest the player, one per waypoint, at least 12 m apart and from the places
// taken, each with its input for the rest of its loop; the AI takes the wheel once the cars have started (a car
// starts parked).
std::vector<engine::Ref<LevelItemCar>> PlaceTraffic(engine::World& world, engine::Vec3 around, int count,
                                                    std::vector<engine::Vec3> taken = {}) {
    std::vector<WaypointPath*> paths;
    world.FindAll(paths, true);
    std::vector<std::pair<float, std::pair<WaypointPath*, int>>> points;
    for (WaypointPath* path : paths) {
        if (path->GetObject().Path().find("Traffic") == std::string::npos) continue;
        for (int i = 0; i < path->GetObject().ChildCount(); ++i)
            points.push_back({glm::distance(path->GetObject().Child(i).Position(), around), {path, i}});
    }
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    static constexpr const char* Kinds[] = {"TrafficHatchback", "TrafficTaxi", "TrafficVan"};
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(world);
    std::vector<engine::Ref<LevelItemCar>> cars;
    for (const auto& [distance, at] : points) {
        if (static_cast<int>(cars.size()) >= count) break;
        const auto [path, index] = at;
        const engine::Object& waypoint = path->GetObject().Child(index);
        const engine::Vec3 p = waypoint.Position();
        if (std::any_of(taken.begin(), taken.end(), [p](engine::Vec3 q) { return glm::distance(p, q) < 12; })) continue;
        const engine::Vec3 next = path->GetObject().Child((index + 1) % path->GetObject().ChildCount()).Position();
        engine::Object* o = world.Instantiate(
            std::string("Game/Prefabs/Level/Items/Vehicles/Traffic/") + Kinds[cars.size() % std::size(Kinds)],
            p + engine::Vec3(0, 1, 0), engine::math::LookRotation(next - p), master ? master->Field() : nullptr);
        auto* car = o ? o->GetComponent<LevelItemCar>() : nullptr;
        if (!car) return cars;
        auto& input = o->AddComponent<AiCar::AiPathInput>();
        input.Init(path, (index + 1) % path->GetObject().ChildCount(), 1);
        car->IgnoreInteresZone = true;
        taken.push_back(p);
        cars.emplace_back(*car);
    }
    return cars;
}

// Traffic cars driving the lanes' loops round a place. In the living town they are kept at their count as the
// town's traffic spawner keeps its own: a wreck or a car gone is replaced by a new one on the free waypoint nearest
// the place, clear of every car there is.
class Traffic {
public:
    // The cars placed and set going: the AI takes each car's wheel once it has started. False unless all could be
    // placed.
    bool Start(TownFixture& town, engine::Vec3 around, int count) {
        _around = around;
        _count = count;
        _cars = PlaceTraffic(town.World(), around, count);
        town.Frames(StartFrames);
        for (const auto& ref : _cars) Drive(ref);
        return static_cast<int>(_cars.size()) == count;
    }
    // Before a frame: the new cars that have started get their AI, and the lost are replaced.
    void Renew(engine::World& world) {
        for (auto& p : _starting)
            if (++p.second >= StartFrames) {
                Drive(p.first);
                _cars.push_back(p.first);
            }
        std::erase_if(_starting, [](const auto& p) { return p.second >= StartFrames; });
        const auto lost = [](const engine::Ref<LevelItemCar>& ref) {
            return !ref || ref->Detonated || !ref->AiIsEnable;
        };
        _renewed += static_cast<int>(std::erase_if(_cars, lost));
        const int missing = _count - static_cast<int>(_cars.size() + _starting.size());
        if (missing <= 0) return;
        std::vector<LevelItemCar*> all;
        world.FindAll(all, false);
        std::vector<engine::Vec3> taken;
        for (const LevelItemCar* car : all) taken.push_back(car->GetObject().Position());
        for (const auto& ref : PlaceTraffic(world, _around, missing, std::move(taken))) _starting.emplace_back(ref, 0);
    }
    // The cars driving by their AI or starting to, those of them under way, and how many were replaced so far.
    void Count(bench::Counts& counts) const {
        int alive = static_cast<int>(_starting.size()), moving = 0;
        for (const auto& ref : _cars) {
            const LevelItemCar* car = ref.Get();
            if (!car || car->Detonated || !car->AiIsEnable) continue;
            ++alive;
            if (const auto* body = car->GetObject().GetComponent<engine::Rigidbody>();
                body && glm::length(body->Velocity()) > MovingSpeed)
                ++moving;
        }
        counts.emplace_back("AI cars", alive);
        counts.emplace_back("AI cars moving", moving);
        if (_renewed > 0) counts.emplace_back("AI cars replaced", _renewed);
    }
    // What the census needs of the traffic: all its cars but those lost in the frame, enough of them under way.
    void Need(bench::Census& census, int lostInFrame = 0) const {
        census.Every("AI cars", _count - lostInFrame, _count);
        census.Every("AI cars moving", MovingCarsLeast);
    }

private:
    static constexpr int StartFrames = 2;
    static void Drive(const engine::Ref<LevelItemCar>& ref) {
        if (LevelItemCar* car = ref.Get()) car->EnableAi(car->GetObject().GetComponent<AiCar::AiPathInput>(), 1);
    }

    engine::Vec3 _around{0.0f};
    int _count = 0, _renewed = 0;
    std::vector<engine::Ref<LevelItemCar>> _cars;
    std::vector<std::pair<engine::Ref<LevelItemCar>, int>> _starting;
};

}  // namespace

// From asking for the map to its first drawn frame: reading the plan, building the town, cutting its nav mesh,
// reading the models and merging the static ones.
static void TownLoad(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        try {
            game::RegisterGameTypes();
            engine::Runtime runtime(TownOptions());
            runtime.World().SetDrawing(true);
            auto start = std::chrono::steady_clock::now();
            const bool started = runtime.Start();
            runtime.Frame(FrameTime, false);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (!started) state.SkipWithError("the town did not start");
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    state.counters["measured"] = *std::max_element(ms.begin(), ms.end());
    state.counters["limit"] = LoadLimitMs;
}
BENCHMARK(TownLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {
// The characters among the level's items, which every character joins: a census after each timed frame counts them
// there, as a search of the whole town would leave the next frame's caches cold.
std::vector<LevelItemCharacter*> LevelCharacters(engine::World& world, bool includeInactive = false) {
    // Told by its type alone, as nothing derives from it: a cast's search of the class tree for each item costs more.
    static_assert(std::is_final_v<LevelItemCharacter>);
    std::vector<LevelItemCharacter*> out;
    if (auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(world))
        for (const auto& item : master->LevelBehaviourList())
            if (Vexmor::LevelBehaviour* b = item.Get(); b && typeid(*b) == typeid(LevelItemCharacter))
                if (auto* c = static_cast<LevelItemCharacter*>(b);
                    includeInactive || c->GetObject().ActiveInHierarchy())
                    out.push_back(c);
    return out;
}

// The town's characters, by a search of the whole town.
std::vector<LevelItemCharacter*> TownCharacters(engine::World& world, bool includeInactive = false) {
    std::vector<LevelItemCharacter*> all;
    world.FindAll(all, includeInactive);
    return all;
}

// Whether the level's items hold every character of the town, as a census that counts them there takes them to.
bool LevelHoldsEveryCharacter(engine::World& world, bool includeInactive = false) {
    std::vector<LevelItemCharacter*> all = TownCharacters(world, includeInactive);
    std::vector<LevelItemCharacter*> listed = LevelCharacters(world, includeInactive);
    std::sort(all.begin(), all.end());
    std::sort(listed.begin(), listed.end());
    return all == listed;
}
}  // namespace

static void TownIdleFrameWithoutDrawing(benchmark::State& state) {
    TownFixture town(state);
    if (!town.Ready()) return;
    town.Settle();
    // Idle: the spawners stop and their people go; the town with its people going about has its own figure.
    playtest::QuietTown(town.World());
    town.Frames(10);
    engine::World& world = town.World();
    const int still = static_cast<int>(TownCharacters(world, true).size());
    if (!town.Require(LevelHoldsEveryCharacter(world, true), "the level's items are not the town's characters")) return;
    TownFixture::Timed timed;
    for (auto _ : state)
        town.Time(timed, 1, [&](bench::Counts& counts) {
            counts.emplace_back("characters", static_cast<int>(LevelCharacters(world, true).size()));
        });
    timed.census.Every("characters", 0, still);
    town.Report(timed, IdleFrameLimitY);
}
BENCHMARK(TownIdleFrameWithoutDrawing)->Unit(benchmark::kMillisecond)->Iterations(600);

// What 500 props that have come to rest add to a frame of the town without drawing: the same town measured
// before and after they were dropped and had settled.
static void TownRestingPropsWithoutDrawing(benchmark::State& state) {
    TownFixture town(state);
    if (!town.Ready()) return;
    engine::World& world = town.World();
    town.Settle();
    // The town's traffic and spawned people keep their own bodies awake by their own draws: quieted, so that the
    // two towns compared differ only by the props. The people the map places stand still too: walking their paths
    // they went through the props' grid and kept knocking them awake.
    playtest::QuietTown(world);
    std::vector<LevelItemCharacter*> people;
    world.FindAll(people, true);
    for (LevelItemCharacter* c : people)
        if (auto* ai = dynamic_cast<CharacterAi*>(c->AiHost())) ai->SetEnable(false);
    town.Frames(10);
    const int errorsBefore = engine::Log::ErrorCount();
    TownFixture::Timed idle, loaded;
    for (auto _ : state) {
        town.Time(idle, 300);
        if (!town.Require(DropProps(world, RestingProps) == RestingProps, "a prop could not be made")) return;
        town.Frames(SettleFrames);
        town.Time(loaded, 300);
    }
    if (!town.Require(engine::Log::ErrorCount() == errorsBefore, "the props logged errors")) return;
    // Resting: the props add nothing awake to what the town kept awake before them.
    loaded.census.Every("awake bodies", 0, idle.census.Most("awake bodies"));
    town.Report(std::max(0.0, loaded.MedianMs() - idle.MedianMs()), RestingPropsLimitY, loaded.census);
}
BENCHMARK(TownRestingPropsWithoutDrawing)->Unit(benchmark::kMillisecond)->Iterations(1);

// What 20 AI cars driving their loops round the player add to a frame of the town without drawing: the idle town
// (its people and traffic quieted) measured before they were placed and while they drive.
static void TownTrafficWithoutDrawing(benchmark::State& state) {
    TownFixture town(state);
    if (!town.Ready()) return;
    engine::World& world = town.World();
    town.Settle();
    playtest::QuietTown(world);
    town.Frames(10);
    std::vector<LevelItemPlayer*> players;
    world.FindAll(players, true);
    const engine::Vec3 centre = players.empty() ? engine::Vec3(0) : players[0]->GetObject().Position();
    TownFixture::Timed idle, driving;
    Traffic traffic;
    for (auto _ : state) {
        town.Time(idle, 300);
        if (!town.Require(traffic.Start(town, centre, TrafficCars), "the traffic could not be placed")) return;
        town.Frames(120);
        town.Time(driving, 300, [&](bench::Counts& counts) {
            traffic.Count(counts);
            bench::AddPhysics(counts, world);
        });
    }
    traffic.Need(driving.census);
    town.Report(std::max(0.0, driving.MedianMs() - idle.MedianMs()), TrafficLimitY, driving.census);
}
BENCHMARK(TownTrafficWithoutDrawing)->Unit(benchmark::kMillisecond)->Iterations(1);

// Standing on a street, looking along it, at the middle view step, with shadows at the middle quality step and
// without them at the low one; for each figure its own run.
static void TownStreetView(benchmark::State& state, engine::Quality quality, bool triangles) {
    TownFixture town(state);
    if (!town.Ready()) return;
    engine::World& world = town.World();
    auto* render = world.GetSystem<engine::RenderSystem>();
    engine::Object* camera = world.FindWithTag("MainCamera");
    if (!town.Require(render && camera, "no camera or nothing draws")) return;
    auto* manager = Vexmor::GameManager::Of(world);
    auto* profile = manager ? manager->GetController<ProfileControllerWrapper>() : nullptr;
    engine::Object* player = world.FindWithTag("Player");
    engine::Object* rig = camera->Parent() ? camera->Parent()->Parent() : nullptr;
    if (!town.Require(profile && player && rig, "no profile or no first-person player")) return;
    profile->SetValue(ProfileControllerWrapper::Key::ViewDistance, MiddleViewStep);
    // The map's start puts the player at its spawn point first.
    town.Frames(StandFrames);
    render->SetQuality(quality);
    // On Factory Street's pavement by the square, looking east past the courtyards and the yard. The camera
    // follows the player's head and turn, so the player stands there.
    const engine::Quat east = engine::math::Euler(engine::Vec3{0, 90, 0});
    auto* walker = player->GetComponent<LevelItemPlayer>();
    if (!town.Require(walker != nullptr, "the player cannot be placed")) return;
    walker->SetPosition({-58, 1.1f, -64});
    walker->RotateTo({0, 90, 0});
    rig->SetRotation(east);
    town.Frames(StandFrames);
    world.SetDrawing(true);
    for (auto _ : state) town.Frames(1);
    const engine::RenderStats& stats = render->Stats();
    state.counters["measured"] = triangles ? stats.triangles : stats.drawCalls;
    state.counters["limit"] = triangles ? StreetTriangleLimit : StreetDrawCallLimit;
}
BENCHMARK_CAPTURE(TownStreetView, DrawCalls, engine::Quality::High, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(TownStreetView, Triangles, engine::Quality::High, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(TownStreetView, LowQualityDrawCalls, engine::Quality::Low, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(TownStreetView, LowQualityTriangles, engine::Quality::Low, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

namespace {
// The town going about its day: 60 AI characters awake round the player on the square, with the map's own and
// the spawners' people, may cost 0.6 Y a frame.
constexpr double TownAiFrameLimitY = 0.6;
constexpr int TownAiCharacters = 60;
constexpr int TownAiSettleFrames = 300;
constexpr int TownAiTimedFrames = 600;

// The characters with their AI awake, but for those that the alarm made its officers.
std::vector<engine::Ref<LevelItemCharacter>> AwakeAi(const std::vector<LevelItemCharacter*>& all,
                                                     const PoliceController* police = nullptr) {
    std::vector<engine::Ref<LevelItemCharacter>> awake;
    for (LevelItemCharacter* c : all) {
        auto* ai = dynamic_cast<CharacterAi*>(c->AiHost());
        if (!ai || !ai->IsActivate() || !ai->Behaviour() || c->IsDestroyed() || c->IsDead) continue;
        if (police && std::any_of(police->Officers().begin(), police->Officers().end(),
                                  [c](const engine::Ref<LevelItemCharacter>& o) { return o.Get() == c; }))
            continue;
        awake.emplace_back(*c);
    }
    return awake;
}

// More people on the square, placed as the map places them; false without a level or walking mesh.
bool FillSquare(engine::World& world, int missing) {
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(world);
    auto* nav = world.GetSystem<engine::NavigationSystem>();
    if (!master || !master->Field() || !nav) return false;
    for (int i = 0; i < missing; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(missing, 1));
        const float radius = 12 + 4 * static_cast<float>(i % 5);
        auto hit = nav->SamplePosition({radius * std::cos(angle), 0.2f, -5 + radius * std::sin(angle)}, 5);
        if (!hit) continue;
        world.Instantiate(std::string("Game/Prefabs/Level/Items/Characters/") +
                              bench::Kinds[static_cast<std::size_t>(i) % std::size(bench::Kinds)],
                          hit->position, engine::Quat{1, 0, 0, 0}, master->Field());
    }
    return true;
}

// Who walks (idle and moving), looks (turned to someone, or stopped for an emotion) and fights.
void AddAi(bench::Counts& counts, const std::vector<engine::Ref<LevelItemCharacter>>& characters) {
    int ai = 0, walking = 0, looking = 0, fighting = 0;
    for (const auto& ref : characters) {
        LevelItemCharacter* c = ref.Get();
        auto* host = c ? dynamic_cast<CharacterAi*>(c->AiHost()) : nullptr;
        CharacterAiBehaviour* b = host && host->IsActivate() ? host->Behaviour() : nullptr;
        if (!b) continue;
        ++ai;
        const std::string& s = b->CurrentState();
        walking += s == "SearchingItemsAndWalking" && c->Movement() && c->Movement()->IsMoving();
        looking += s == "FallowTarget" || s == "RandomEmotion" || s == "SpecificEmotion";
        fighting += s == "Attack";
    }
    counts.emplace_back("AI on", ai);
    counts.emplace_back("walking", walking);
    counts.emplace_back("looking", looking);
    counts.emplace_back("fighting", fighting);
}

}  // namespace

static void TownAiGoingAboutWithoutDrawing(benchmark::State& state) {
    TownFixture town(state);
    if (!town.Ready()) return;
    engine::World& world = town.World();
    town.Settle();
    // Up to the count awake round the player.
    if (!town.Require(FillSquare(world, TownAiCharacters - static_cast<int>(AwakeAi(TownCharacters(world)).size())),
                      "no level or no walking mesh"))
        return;
    town.Frames(TownAiSettleFrames);
    const auto characters = AwakeAi(TownCharacters(world));
    TownFixture::Timed timed;
    for (auto _ : state) town.Time(timed, TownAiTimedFrames, [&](bench::Counts& counts) { AddAi(counts, characters); });
    timed.census.Every("AI on", TownAiCharacters);
    timed.census.Some("walking", TownAiCharacters / 3);
    timed.census.Some("looking", 1);
    town.Report(timed, TownAiFrameLimitY);
}
BENCHMARK(TownAiGoingAboutWithoutDrawing)->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {
// A fight of 20 aggressive characters against the player, in the town with its spawners stopped, may cost 0.8 Y
// a frame without drawing.
constexpr double TownFightFrameLimitY = 0.8;
constexpr int Fighters = 20;
// Long enough for every fighter's once-a-second scan to find the player and start its fight.
constexpr int FightSettleFrames = 180;
constexpr int FightTimedFrames = 600;
}  // namespace

static void TownFightOfTwentyAggressiveWithoutDrawing(benchmark::State& state) {
    TownFixture town(state);
    if (!town.Ready()) return;
    engine::World& world = town.World();
    town.Settle();
    LevelSpawner::QuietAll(world);
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(world);
    auto* nav = world.GetSystem<engine::NavigationSystem>();
    auto* player = bench::First<LevelItemPlayer>(world);
    auto* health = player ? player->healthManager.Get() : nullptr;
    if (!town.Require(master && master->Field() && nav && health, "no level, walking mesh or player")) return;
    // The player stands the fight out, so that it lasts through the timed frames.
    health->SetImmortal(true);
    // A ring within the bare-handed scan of 10 m round the player.
    const engine::Vec3 centre = player->GetObject().Position();
    std::vector<engine::Ref<LevelItemCharacter>> fighters;
    for (int i = 0; i < Fighters; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / Fighters;
        const float radius = 4 + 2 * static_cast<float>(i % 3);
        auto hit = nav->SamplePosition(centre + engine::Vec3(radius * std::cos(angle), 0, radius * std::sin(angle)), 3);
        if (!hit) continue;
        engine::Object* o = world.Instantiate("Game/Prefabs/Level/Items/Characters/Kachok", hit->position,
                                              engine::Quat{1, 0, 0, 0}, master->Field());
        if (auto* c = o ? o->GetComponent<LevelItemCharacter>() : nullptr) fighters.emplace_back(*c);
    }
    if (!town.Require(static_cast<int>(fighters.size()) == Fighters, "a fighter could not be placed")) return;
    town.Frames(FightSettleFrames);
    TownFixture::Timed timed;
    for (auto _ : state) town.Time(timed, FightTimedFrames, [&](bench::Counts& counts) { AddAi(counts, fighters); });
    // Blows knock a few down for a moment (their AI is off while they lie), so not every frame holds all 20.
    timed.census.Every("fighting", Fighters * 3 / 4);
    timed.census.Some("fighting", Fighters);
    town.Report(timed, TownFightFrameLimitY);
}
BENCHMARK(TownFightOfTwentyAggressiveWithoutDrawing)->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {
// A chase at the top wanted level may cost 1 Y a frame without drawing: the officers the alarm keeps after the
// player, its police cars and a helicopter, with the player driving round the town's ring.
constexpr double PoliceChaseLimitY = 1;
// The top level, its police cars and one of the helicopters, all there by the end of the warm-up. Officers on
// foot left behind by the car drop out of the chase; those in the police cars and the helicopter keep up.
constexpr int TopLevel = 4;
constexpr int ChaseOfficersLeast = 3;
constexpr int ChaseSettleFrames = 900;
constexpr int ChaseTimedFrames = 600;
constexpr int TopLevelKills = 18;
// The player's drive: the pace he keeps on the ring, and how near a waypoint counts as reached.
constexpr float CruiseKmh = 50;
constexpr float CornerKmh = 30;
constexpr float ReachedM = 10;
// Held against something for this long, he backs off for as long, steering the other way.
constexpr int StuckFrames = 90;
constexpr int BackOffFrames = 60;
// The timed frames' drive: at least this far in all.
constexpr int DrivenMetresLeast = 50;

// The ring round the whole town, the longest of the traffic's loops: its waypoints in driving order.
std::vector<engine::Vec3> TownRing(engine::World& world) {
    std::vector<WaypointPath*> paths;
    world.FindAll(paths, true);
    std::vector<engine::Vec3> ring;
    float longest = 0;
    for (WaypointPath* path : paths) {
        const engine::Object& o = path->GetObject();
        if (o.Path().find("Traffic") == std::string::npos || o.ChildCount() < 2) continue;
        std::vector<engine::Vec3> points;
        float length = 0;
        for (int i = 0; i < o.ChildCount(); ++i) points.push_back(o.Child(i).Position());
        for (std::size_t i = 0; i < points.size(); ++i)
            length += glm::distance(points[i], points[(i + 1) % points.size()]);
        if (length > longest) {
            longest = length;
            ring = std::move(points);
        }
    }
    return ring;
}

// The player in a car of his own on the town's ring, got in as the interact key gets him in, and driven by the
// keys the drive reads: W to keep his pace, S to brake for a corner or back off what holds him, A and D toward
// the next waypoint.
class RingDriver {
public:
    // A car of his own on the ring's waypoint nearest the player, nose along the ring; false when there is no ring
    // or car.
    bool Place(engine::World& world, engine::Vec3 near) {
        _ring = TownRing(world);
        auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(world);
        if (_ring.empty() || !master) return false;
        std::size_t first = 0;
        for (std::size_t i = 1; i < _ring.size(); ++i)
            if (glm::distance(_ring[i], near) < glm::distance(_ring[first], near)) first = i;
        _next = (first + 1) % _ring.size();
        engine::Object* o =
            world.Instantiate("Game/Prefabs/Level/Items/Vehicles/Hatchback", _ring[first] + engine::Vec3(0, 1, 0),
                              engine::math::LookRotation(_ring[_next] - _ring[first]), master->Field());
        auto* car = o ? o->GetComponent<LevelItemCar>() : nullptr;
        if (!car) return false;
        // Set down as the catalogue sets a car down: awake from the start.
        car->SetSpawnedFromUi();
        car->Spawned();
        _world = &world;
        _car = engine::Ref<LevelItemCar>(*car);
        _last = o->Position();
        return true;
    }
    // In at the wheel as the interact key puts him there, once the car has started; false when he is not.
    bool GetIn(LevelItemPlayer& player) {
        LevelItemCar* car = _car.Get();
        if (!car) return false;
        car->Interact(&player);
        return car->DriverIsPlayer();
    }
    // The keys for the coming frame.
    void Steer() {
        LevelItemCar* car = _car.Get();
        const CarExternalControl* control = car ? car->ExternalControl() : nullptr;
        if (!control) return;
        const engine::Object& o = car->GetObject();
        engine::Vec3 to = _ring[_next] - o.Position();
        to.y = 0;
        if (glm::length(to) < ReachedM) {
            _next = (_next + 1) % _ring.size();
            to = _ring[_next] - o.Position();
            to.y = 0;
        }
        to = glm::length(to) > 0 ? glm::normalize(to) : o.Forward();
        const float side = glm::dot(to, o.Right());
        const float ahead = glm::dot(to, o.Forward());
        const float kmh = control->Speed();
        _metres += glm::distance(o.Position(), _last);
        _last = o.Position();
        if (_backOff > 0) {
            --_backOff;
            Keys(false, true, side<0, side> 0);
            return;
        }
        _stuck = kmh < 2 ? _stuck + 1 : 0;
        if (_stuck > StuckFrames) {
            _stuck = 0;
            _backOff = BackOffFrames;
        }
        const bool corner = ahead < 0.7f;
        const bool brake = kmh > (corner ? CornerKmh : CruiseKmh) + 10;
        const bool throttle = !brake && kmh < (corner ? CornerKmh : CruiseKmh);
        const bool turning = side > 0.1f || side < -0.1f || ahead < 0;
        Keys(throttle, brake, turning && side <= 0, turning && side > 0);
    }
    bool Driving() const { return _car && _car->DriverIsPlayer(); }
    int Kmh() const {
        const CarExternalControl* control = _car ? _car->ExternalControl() : nullptr;
        return control ? static_cast<int>(control->Speed()) : 0;
    }
    // Metres the car has covered since the count was last reset.
    int Metres() const { return static_cast<int>(_metres); }
    void ResetMetres() { _metres = 0; }
    // The player's car: whether he drives it, its speed and how far it has gone.
    void Count(bench::Counts& counts) const {
        counts.emplace_back("player driving", Driving() ? 1 : 0);
        counts.emplace_back("player's car km/h", Kmh());
        counts.emplace_back("metres driven", Metres());
    }
    // What the census needs of the player's drive over the timed frames.
    static void Need(bench::Census& census) {
        census.Every("player driving", 1, 1);
        census.Some("metres driven", DrivenMetresLeast);
    }

private:
    void Keys(bool w, bool s, bool a, bool d) {
        Hold("W", w, _w);
        Hold("S", s, _s);
        Hold("A", a, _a);
        Hold("D", d, _d);
    }
    void Hold(const char* key, bool down, bool& held) {
        if (down == held) return;
        _world->Input().Push(engine::InputEvent::Key(key, down));
        held = down;
    }

    engine::World* _world = nullptr;
    engine::Ref<LevelItemCar> _car;
    std::vector<engine::Vec3> _ring;
    std::size_t _next = 0;
    engine::Vec3 _last{0.0f};
    float _metres = 0;
    int _stuck = 0, _backOff = 0;
    bool _w = false, _s = false, _a = false, _d = false;
};

void AddChase(bench::Counts& counts, const std::vector<LevelItemCharacter*>& all, const PoliceController& police) {
    int officers = 0;
    for (const LevelItemCharacter* c : all)
        if (auto* ai = dynamic_cast<CharacterAi*>(c->AiHost());
            ai && !c->IsDead && dynamic_cast<CharacterAiBehaviourPolice*>(ai->Behaviour()))
            ++officers;
    counts.emplace_back("wanted level", police.Stars());
    counts.emplace_back("officers", officers);
    counts.emplace_back("police cars", police.PoliceCarCount());
    counts.emplace_back("helicopters", police.HelicopterCount());
}

// What the census needs of a chase at the top level, with the player at the wheel.
void NeedChase(bench::Census& census) {
    census.Every("wanted level", TopLevel, TopLevel);
    census.Every("officers", ChaseOfficersLeast);
    census.Every("police cars", 1);
    census.Some("helicopters", 1);
    RingDriver::Need(census);
}

// The player, immortal so that the chase lasts, drives round the ring with the alarm at its top level: the kills
// that climb every level, all his. Null, with the figure skipped, when the town has no police, player or ring.
PoliceController* StartChase(TownFixture& town, RingDriver& driver) {
    engine::World& world = town.World();
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(world);
    PoliceController* police = master ? master->GetController<PoliceController>() : nullptr;
    LevelItemPlayer* player = police ? police->PlayerOnFoot() : nullptr;
    FPC::HealthManager* health = player ? player->healthManager.Get() : nullptr;
    if (!town.Require(police && health, "no police or player")) return nullptr;
    if (!town.Require(driver.Place(world, player->GetObject().Position()), "no car could be set on the ring"))
        return nullptr;
    town.Frames(2);
    if (!town.Require(driver.GetIn(*player), "the player could not get into the car")) return nullptr;
    town.BeforeEachFrame([&driver] { driver.Steer(); });
    health->SetImmortal(true);
    for (int i = 0; i < TopLevelKills; ++i) {
        LevelCharacterDeadEvent kill(master);
        kill.From = engine::Ref<LevelEntity>(player);
        master->EventManager().Publish(kill);
    }
    return police;
}
}  // namespace

static void TownPoliceFullStarChaseWithoutDrawing(benchmark::State& state) {
    TownFixture town(state);
    if (!town.Ready()) return;
    engine::World& world = town.World();
    town.Settle();
    playtest::QuietTown(world);
    RingDriver driver;
    PoliceController* police = StartChase(town, driver);
    if (!police) return;
    town.Frames(ChaseSettleFrames);
    driver.ResetMetres();
    if (!town.Require(LevelHoldsEveryCharacter(world), "the level's items are not the town's characters")) return;
    TownFixture::Timed timed;
    for (auto _ : state)
        town.Time(timed, ChaseTimedFrames, [&](bench::Counts& counts) {
            AddChase(counts, LevelCharacters(world), *police);
            driver.Count(counts);
            bench::AddPhysics(counts, world);
        });
    NeedChase(timed.census);
    town.Report(timed, PoliceChaseLimitY);
}
BENCHMARK(TownPoliceFullStarChaseWithoutDrawing)->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {
// The living town: 60 people going about, 20 cars of traffic on their loops, a chase at the top wanted level and
// the player driving round the ring, without drawing, may cost 1.2 Y a frame and hold at most 200 MB resident.
constexpr double LivingTownLimitY = 1.2;
constexpr double LivingTownLimitMb = 200;
constexpr int LivingTownTimedFrames = 600;
// The census is taken after each frame, a wrecked car replaced after it: a frame may end a few short.
constexpr int LivingTownLossesAFrame = 2;

// The figure taken over the living town's run: its frame time, or what the process holds resident (run alone in
// its process, as `./dev bench` runs it, so that nothing earlier figures left counts).
enum class LivingFigure { Frame, Memory };
}  // namespace

static void TownLivingWithoutDrawing(benchmark::State& state, LivingFigure figure) {
    TownFixture town(state);
    if (!town.Ready()) return;
    engine::World& world = town.World();
    town.Settle();
    // The traffic is the figure's own 20 cars; the town's spawner would add its own on top.
    AiCar::AiCarsManager::QuietAll(world);
    auto* player = bench::First<LevelItemPlayer>(world);
    if (!town.Require(player != nullptr, "no player")) return;
    // The people first, while the player is on foot: what the map places wakes as he comes near, and nothing new
    // wakes while he drives. A few more than the figure's for those the chase kills before its timed frames.
    if (!town.Require(FillSquare(world, TownAiCharacters + LivingTownLossesAFrame -
                                            static_cast<int>(AwakeAi(TownCharacters(world)).size())),
                      "no level or no walking mesh"))
        return;
    town.Frames(TownAiSettleFrames);
    Traffic traffic;
    if (!town.Require(traffic.Start(town, player->GetObject().Position(), TrafficCars),
                      "the traffic could not be placed"))
        return;
    RingDriver driver;
    PoliceController* police = StartChase(town, driver);
    if (!police) return;
    // The traffic is kept at its count, as the town's traffic spawner keeps its own: a car wrecked in a frame is
    // replaced before the next.
    town.BeforeEachFrame([&] {
        driver.Steer();
        traffic.Renew(world);
    });
    town.Frames(ChaseSettleFrames);
    driver.ResetMetres();
    if (!town.Require(LevelHoldsEveryCharacter(world), "the level's items are not the town's characters")) return;
    TownFixture::Timed timed;
    for (auto _ : state)
        town.Time(timed, LivingTownTimedFrames, [&](bench::Counts& counts) {
            const std::vector<LevelItemCharacter*> all = LevelCharacters(world);
            AddAi(counts, AwakeAi(all, police));
            traffic.Count(counts);
            AddChase(counts, all, *police);
            driver.Count(counts);
            bench::AddPhysics(counts, world);
        });
    timed.census.Every("AI on", TownAiCharacters);
    timed.census.Some("walking", TownAiCharacters / 3);
    traffic.Need(timed.census, LivingTownLossesAFrame);
    NeedChase(timed.census);
    if (figure == LivingFigure::Memory) {
        state.counters["measured"] = town.PeakResidentMb();
        state.counters["limit"] = LivingTownLimitMb;
        timed.census.Report(state);
    } else {
        town.Report(timed, LivingTownLimitY);
    }
}
BENCHMARK_CAPTURE(TownLivingWithoutDrawing, Frame, LivingFigure::Frame)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(TownLivingWithoutDrawing, Memory, LivingFigure::Memory)->Unit(benchmark::kMillisecond)->Iterations(1);
