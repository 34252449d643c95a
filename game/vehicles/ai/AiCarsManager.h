#pragma once
// Keeps AI traffic around the player on a town map: up to a budget that follows the display quality, each car with
// an armed driver, spawned on a waypoint of the map's paths out of sight and not too near, else on an unseen
// place of the walking mesh; cars far from the player linger a moment and go back to the level's pool.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/scene/Routine.h"
#include "framework/level/LevelMaster.h"
#include "framework/storage/FileStorageString.h"
#include "game/ai/paths/WaypointPath.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/vehicles/LevelItemCar.h"

class LevelItemCharacter;
class LevelPoolController;

namespace AiCar {

// Which family of drive inputs the spawned cars get.
enum class AiType { Default = 0, CrazyBoost = 1 };

class AiCarsManager : public Vexmor::LevelController {
public:
    struct SpawnItem {
        static void Describe(engine::Fields<SpawnItem>& f);
        // The weight, 100 for one share.
        float SpawnPercent = 100;
        // Car templates, each with an AI car engine; one is taken at random.
        std::vector<std::string> Cars;
    };
    struct PathElement {
        static void Describe(engine::Fields<PathElement>& f);
        engine::Ref<WaypointPath> Path;
        // Cars may drive it backwards too.
        bool BothSide = false;
    };

    // Beyond this from the player a car is hidden, and a path's nearest waypoint must lie within it.
    static constexpr float ShowDistance = 150;
    static constexpr float MinDistanceFromPlayer = 15;
    static constexpr float MinDistanceFromOtherCars = 10;

    static void Describe(engine::Fields<AiCarsManager>& f);

    bool IsDisabled = false;
    // Cars that count against the budget, in the order they were shown.
    std::vector<engine::Ref<LevelItemCar>> ActiveAiCarsOnScene;
    // A trim request: cars above the budget are pooled at once.
    engine::Event<int> OnChangeMaxCount;

    // Every traffic spawner of the world stops, and the cars it keeps go back to the pool with their drivers: a
    // still town, for what must not be driven into.
    static void QuietAll(engine::World& world);

    int MaxCount() const { return _maxCount; }
    // Cars that still carry the driver they were spawned with.
    const std::vector<engine::Ref<LevelItemCar>>& SpawnedCars() const { return _cars; }
    // Adds a path that the map's builder laid.
    void AddPathElement(WaypointPath& path, bool bothSide);

    void Activate(LevelItemCar* car, bool value);
    void ShowCar(LevelItemCar* car);
    void HideCar(LevelItemCar* car);
    void HandlerChangeMaxCount(int value);
    // The budget from the level's current quality: 6, 8 or 10.
    void OnChange();

    // The point that a player's look would show: within 10 m, or in a wide view round the camera's.
    bool PlayerIsLookingHere(engine::Vec3 point) const;
    // The camera faces the place.
    bool IsSeen(engine::Vec3 place) const;

protected:
    void OnStart() override;
    void OnOnDestroy() override;

private:
    struct Waiting {
        engine::Ref<LevelItemCar> Car;
        double Time = 0;
    };
    // The driver and gun that a spawned car got, removed with it when it goes back to the pool.
    struct Crew {
        engine::Ref<LevelItemCar> Car;
        engine::Ref<LevelItemCharacter> Driver;
        engine::Ref<engine::Object> Gun;
    };

    engine::Routine SpawnLoop();
    engine::Routine TryFindFarPoint(size_t pathElement, float minDistanceFromPlayer, float minDistanceFromOtherCars);
    engine::Routine HideCarsDelayed();
    // One spawn at the place; false when nothing could be made.
    engine::Routine Spawn(engine::Vec3 position, engine::Quat rotation, int pathElement, int index, int side);
    // A weighted group, then one of its cars; false for a group without cars.
    bool TryGetRandomCarPrefab(std::string& carTemplate);
    engine::Vec3 SpeedAdaptivePosition() const;
    void ChangeView(Vexmor::FileStorageString::ValueChange& change);
    // Out of the budget and into the pool, without its AI, driver or gun.
    void PoolCar(LevelItemCar& car);
    void RemoveActive(const LevelItemCar* car);
    void RemoveSpawned(const LevelItemCar* car);
    // Listens to the car's events once for its whole life.
    void Watch(LevelItemCar& car);
    const std::vector<engine::Ref<engine::Object>>& Waypoints(size_t pathElement);

    engine::Ref<LevelItemPlayer> _player;
    std::vector<std::string> _drivers;
    std::vector<SpawnItem> _carsPrefabs;
    std::vector<PathElement> _pathElements;
    std::string _ak47;
    AiType _aiType = AiType::Default;
    float _waitTime = 3;

    int _maxCount = 10;
    std::vector<Waiting> _carsToHide;
    std::vector<engine::Ref<LevelItemCar>> _cars;
    std::vector<Crew> _crews;
    std::vector<engine::Ref<LevelItemCar>> _watched;
    std::vector<std::vector<engine::Ref<engine::Object>>> _waypoints;
    int _index = -1;
    engine::RoutineHandle _hideRoutine;
    engine::Ref<LevelPoolController> _poolController;
    bool _subscribed = false;
};

}  // namespace AiCar
