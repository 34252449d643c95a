// Cars in the town as the game runs it, without drawing unless drawing is the figure: a car the player drives along
// Factory Street with the throttle key held, and twenty cars parked on it, each against the same town without
// them, stepped in turn; and the street view drawn with two cars in it. Each keeps its census (Census.h).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "benchmarks/Census.h"
#include "benchmarks/GameBench.h"
#include "benchmarks/Yardstick.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Yardstick.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/managers/GameManager.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/spawners/LevelSpawner.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/ai/AiCarsManager.h"
#include "tools/playtest/PlayDriver.h"
#include "tools/playtest/QuietTown.h"

namespace {

using bench::Ask;
using bench::First;
using engine::Json;
using engine::Vec3;

// A driven car may add 0.05 Y to a step, twenty parked ones 0.02 Y.
constexpr double DrivenCarLimitY = 0.05;
constexpr double ParkedCarsLimitY = 0.02;
constexpr int ParkedCars = 20;
// Factory Street runs east along z -70; its eastbound lane is clear from the town's west ring to its east one.
constexpr float LaneZ = -72.5f;
constexpr float LaneStartX = -185;
// The timed drive ends short of the east ring, after at most this many frames.
constexpr float LaneEndX = 160;
constexpr int MostDrivenFrames = 600;
constexpr int LeastDrivenFrames = 240;
// Timing starts once the car is past this speed, and every timed frame must stay above it.
constexpr int LeastKmh = 30;
// Long enough for parked cars to settle on their idle colliders and fall asleep.
constexpr int SettleFrames = 600;
constexpr int ParkedFrames = 300;
// The street view's budget, as the town's own street view has it.
constexpr int StreetDrawCallLimit = 200;
constexpr int StreetTriangleLimit = 100000;
constexpr int MiddleViewStep = 2;

// What the frames with the cars add to those of the town without them, as a share of Y (a difference of the
// two medians, none when negative), with the census.
void ReportAdded(benchmark::State& state, const std::vector<double>& bare, const std::vector<double>& with,
                 double limitY, const bench::Census& census) {
    const double added = engine::yardstick::Median(with) - engine::yardstick::Median(bare);
    state.counters["measured"] = std::max(0.0, added) / bench::Yardstick();
    state.counters["limit"] = limitY;
    census.Report(state);
}

// The town in play, run by the play-test driver with the game's manager, its data under a folder of its own that
// goes with it.
class Town {
public:
    explicit Town(const std::string& name)
        : _data(std::filesystem::temp_directory_path() /
                ("tervansk-car-bench-" + name + "-" + std::to_string(::getpid()))) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        playtest::DriverOptions options;
        options.contentRoot = bench::ContentFolder();
        options.dataDir = _data.string();
        options.scene = "Tervansk";
        driver = std::make_unique<playtest::PlayDriver>(options);
        World().SetDrawing(false);
        if (!Vexmor::GameManager::Of(World())) World().Instantiate("Game/Prefabs/GameManager");
        Frames(60);
        auto* master = First<LevelMasterWrapper>(World());
        if (!master || !First<LevelItemPlayer>(World())) throw std::runtime_error("the town has no map or player");
        master->GameMode = GameModeE::Play;
        // The town's people hold still, so that the towns compared differ only by their cars.
        std::vector<CharacterAi*> people;
        World().FindAll(people, true);
        for (CharacterAi* ai : people) ai->SetEnable(false);
        Frames(60);
    }
    ~Town() {
        driver.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_data, ignored);
    }
    Town(const Town&) = delete;
    Town& operator=(const Town&) = delete;

    engine::World& World() { return driver->World(); }
    LevelItemPlayer& Player() { return *First<LevelItemPlayer>(World()); }
    void Frames(int count) { Ask(*driver, {{"do", "wait"}, {"frames", count}}); }
    // Seconds of a frame that holds one physics step.
    double StepFrame() {
        const auto start = std::chrono::steady_clock::now();
        driver->Runtime().Frame(World().Time().FixedDeltaTime(), false);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    void Place(Vec3 at) {
        Ask(*driver,
            {{"do", "place"}, {"id", playtest::PlayDriver::IdOf(Player().GetObject())}, {"at", {at.x, at.y, at.z}}});
        Frames(2);
    }
    // A catalogue car, set down as the catalogue places it, then moved with the floor of its idle box on the street
    // at x in the eastbound lane, its nose east.
    LevelItemCar& Park(const std::string& id, float x) {
        const Json answer = Ask(*driver, {{"do", "spawn"}, {"item", id}, {"at", {x, 2, LaneZ}}});
        engine::Object* o = driver->ObjectOf(answer["id"].get<std::uint64_t>());
        auto* car = o ? o->GetComponent<LevelItemCar>() : nullptr;
        auto* physics = o ? o->GetComponent<Dravik::PlayerCarController>() : nullptr;
        if (!car || !physics || !physics->IdleCollider()) throw std::runtime_error("no car for " + id);
        o->SetForward({1, 0, 0});
        o->SetPosition({x, o->Position().y - physics->IdleCollider()->GetBounds().min.y, LaneZ});
        return *car;
    }
    // The catalogue's cars, in its order.
    std::vector<std::string> CarIds() {
        std::vector<std::string> ids;
        const Json catalogue = Ask(*driver, {{"do", "catalogue"}});
        for (const Json& item : catalogue["items"])
            if (item["category"] == "Vehicles") ids.push_back(item["id"].get<std::string>());
        if (ids.empty()) throw std::runtime_error("the catalogue has no cars");
        return ids;
    }

    std::unique_ptr<playtest::PlayDriver> driver;

private:
    std::filesystem::path _data;
};

// A car the player has got into with the interact key and drives along Factory Street with the throttle key held,
// against the idle town stepped frame by frame in turn with it, while the car stays above 30 km/h.
void CarDrivenThroughTheTown(benchmark::State& state) try {
    Town idle("idle"), town("driven");
    LevelItemCar& car = town.Park(town.CarIds().front(), LaneStartX);
    town.Place({LaneStartX, 1.2f, LaneZ + 2.5f});
    town.Frames(30);
    engine::Ref<LevelItemCar> driven(&car);
    Ask(*town.driver, {{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(car.GetObject())}});
    Ask(*town.driver, {{"do", "key"}, {"key", "F"}, {"state", "tap"}});
    town.Frames(10);
    if (!driven || !driven->DriverIsPlayer()) throw std::runtime_error("the player did not get into the car");
    auto& control = *driven->GetObject().GetComponent<CarExternalControl>();
    Ask(*town.driver, {{"do", "key"}, {"key", "W"}, {"state", "down"}});
    for (int i = 0; i < 600 && control.Speed() <= LeastKmh + 2; ++i) town.Frames(1);

    bench::Census census;
    census.Every("km/h", LeastKmh + 1);
    census.Every("player driving", 1, 1);
    std::vector<double> bare, with;
    for (auto _ : state)
        for (int i = 0; i < MostDrivenFrames && driven && driven->GetObject().Position().x < LaneEndX; ++i) {
            bare.push_back(idle.StepFrame());
            with.push_back(town.StepFrame());
            if (!driven) break;
            bench::Counts counts;
            counts.emplace_back("km/h", static_cast<int>(control.Speed()));
            counts.emplace_back("player driving", driven->DriverIsPlayer() ? 1 : 0);
            bench::AddPhysics(counts, town.World());
            census.Record(counts);
        }
    Ask(*town.driver, {{"do", "key"}, {"key", "W"}, {"state", "up"}});
    if (with.size() < LeastDrivenFrames) throw std::runtime_error("the drive was too short to time");
    ReportAdded(state, bare, with, DrivenCarLimitY, census);
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}
BENCHMARK(CarDrivenThroughTheTown)->Iterations(1)->Unit(benchmark::kMillisecond);

// Twenty cars of the catalogue's kinds parked along Factory Street and settled, against the town without them.
void TwentyParkedCars(benchmark::State& state) try {
    Town idle("idle"), town("parked");
    // Each town's traffic and spawned people drive and walk by their own draws, into the parked cars too: quieted,
    // so that the towns differ only by the parked cars.
    for (Town* t : {&idle, &town}) {
        playtest::QuietTown(t->World());
    }
    const std::vector<std::string> ids = town.CarIds();
    std::vector<engine::Ref<LevelItemCar>> cars;
    for (int i = 0; i < ParkedCars; ++i)
        cars.emplace_back(
            &town.Park(ids[static_cast<size_t>(i) % ids.size()], LaneStartX + 12.0f * static_cast<float>(i)));
    town.Frames(SettleFrames);
    idle.Frames(SettleFrames);

    bench::Census before, census;
    std::vector<double> bare, with;
    for (auto _ : state)
        for (int i = 0; i < ParkedFrames; ++i) {
            bare.push_back(idle.StepFrame());
            with.push_back(town.StepFrame());
            bench::Counts idleCounts, counts;
            bench::AddPhysics(idleCounts, idle.World());
            before.Record(idleCounts);
            int parked = 0;
            for (const auto& car : cars)
                if (car && !car->HasDriver() &&
                    !car->GetObject().GetComponent<Dravik::PlayerCarController>()->IsRunning())
                    ++parked;
            counts.emplace_back("parked cars", parked);
            bench::AddPhysics(counts, town.World());
            census.Record(counts);
        }
    census.Every("parked cars", ParkedCars, ParkedCars);
    // Parked: the cars add nothing awake to what the town keeps awake without them.
    census.Every("awake bodies", 0, before.Most("awake bodies"));
    ReportAdded(state, bare, with, ParkedCarsLimitY, census);
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}
BENCHMARK(TwentyParkedCars)->Iterations(1)->Unit(benchmark::kMillisecond);

// The town's street view (on Factory Street's pavement by the square, looking east, at the middle view step) with
// two cars parked ahead in the lane, drawn at the given quality; for each figure its own run.
void CarsInStreetView(benchmark::State& state, engine::Quality quality, bool triangles) try {
    Town town("view");
    engine::World& world = town.World();
    auto* render = world.GetSystem<engine::RenderSystem>();
    auto* manager = Vexmor::GameManager::Of(world);
    auto* profile = manager ? manager->GetController<ProfileControllerWrapper>() : nullptr;
    if (!render || !profile) throw std::runtime_error("nothing draws or there is no profile");
    profile->SetValue(ProfileControllerWrapper::Key::ViewDistance, MiddleViewStep);
    render->SetQuality(quality);
    const std::vector<std::string> ids = town.CarIds();
    std::vector<engine::Ref<LevelItemCar>> cars{engine::Ref<LevelItemCar>(&town.Park(ids.front(), -46)),
                                                engine::Ref<LevelItemCar>(&town.Park(ids.back(), -30))};
    town.Player().SetPosition({-58, 1.1f, -64});
    town.Player().RotateTo({0, 90, 0});
    town.Frames(30);
    Ask(*town.driver, {{"do", "aim"}, {"at", {-20, 1.1f, -64}}});
    town.Frames(10);
    world.SetDrawing(true);
    for (auto _ : state) town.StepFrame();
    const engine::RenderStats& stats = render->Stats();
    bench::Census census;
    // In view: the car's middle ahead of the camera and inside its picture.
    census.Every("cars in view", 2, 2);
    int inView = 0;
    if (engine::Camera* camera = engine::Camera::Main(world))
        for (const auto& car : cars) {
            const Vec3 at = car ? camera->WorldToViewportPoint(car->GetObject().Position()) : Vec3{-1};
            inView += at.z > 0 && at.x > 0 && at.x < 1 && at.y > 0 && at.y < 1 ? 1 : 0;
        }
    census.Record({{"cars in view", inView}});
    state.counters["measured"] = triangles ? stats.triangles : stats.drawCalls;
    state.counters["limit"] = triangles ? StreetTriangleLimit : StreetDrawCallLimit;
    census.Report(state);
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}
BENCHMARK_CAPTURE(CarsInStreetView, DrawCalls, engine::Quality::High, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(CarsInStreetView, Triangles, engine::Quality::High, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_CAPTURE(CarsInStreetView, LowQualityDrawCalls, engine::Quality::Low, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(CarsInStreetView, LowQualityTriangles, engine::Quality::Low, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
