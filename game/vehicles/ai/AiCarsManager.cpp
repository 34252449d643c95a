/*
 * Keeps a limited number of AI cars on the road round the player. SpawnLoop shows or hides the
 * active cars by distance and, while there is room, looks for a place out of the player's view and
 * has Spawn put a car, a driver and a gun there. A car out of range waits in _carsToHide until
 * HideCarsDelayed gives it to the pool, unless ShowCar calls it back first. ActiveAiCarsOnScene
 * counts against the limit, _cars keeps new spawn points apart from earlier cars, and _crews tells
 * PoolCar which driver and gun to destroy. Car events change these lists, so loops that trigger
 * them walk over copies.
 */
#include "game/vehicles/ai/AiCarsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Layers.h"
#include "framework/common/NavMeshHelper.h"
#include "framework/common/Utils.h"
#include "framework/managers/GameManager.h"
#include "game/ai/AiDraw.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "game/ai/paths/LevelCharacterPathController.h"
#include "game/ai/states/DrivingCar.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/performance/LevelPerformanceController.h"
#include "game/level/pools/LevelPoolController.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/vehicles/ai/AiPathInput.h"
#include "game/vehicles/ai/AiRandomInput.h"

namespace AiCar {

namespace {
constexpr int StartDelayFrames = 6;
// Frames between making a car and giving it its AI and driver.
constexpr int FramesBeforeInput = 3;
// Out of 100: draws at or below this take a random candidate path in place of the nearest.
constexpr int RandomCandidateDraw = 20;
// Used twice: as the radius of the search round a waypoint and, in AlongLane, as the limit beyond
// which a found place is turned down.
constexpr float PlaceAroundWaypoint = 5;
constexpr int NavMeshTries = 50;
constexpr int FallbackRounds = 50;
constexpr float FallbackMinRadius = 30;
constexpr float FallbackMaxRadius = 75;
constexpr float FallbackRadiusStep = 5;
// Cars and drivers are set down this far above the found place, and the car drops onto its wheels.
constexpr float SpawnLift = 1;
// The far-point search rests a frame after every this many waypoints.
constexpr int SearchSlice = 10;
constexpr float LookNearDistance = 10;
constexpr float ViewportMargin = 1.5f;
constexpr float ViewportMinDepth = -0.5f;
// Cosine of the angle off the view direction: 0.3 is about 72 degrees to either side.
constexpr float SeenDot = 0.3f;
constexpr int BaseBudget = 6;
constexpr int BudgetPerQuality = 2;

// Height is left out, so the car starts level even when the next waypoint lies up or down a slope.
// Two points above each other give no direction, and the result is no rotation.
engine::Quat Facing(engine::Vec3 from, engine::Vec3 to) {
    engine::Vec3 d = to - from;
    d.y = 0;
    if (glm::length(d) < engine::math::NormalizeEpsilon) return engine::Quat(1, 0, 0, 0);
    return engine::math::LookRotation(d);
}

// The second remainder is for negative indices, as C++ keeps the sign: -1 of 10 gives -1, then 9.
// The count must be above 0.
int Wrap(int index, int count) { return ((index % count) + count) % count; }

// The place round a waypoint brought onto its lane, the line to the next waypoint: the walking mesh also covers the
// pavements and the far side of the street, where a car set down would start on the kerb or against the traffic.
// A place further off than the reach is the mesh's nearest point to a try that missed it, not a place round the
// waypoint, and would set the cars of several spawns down together.
engine::Vec3 AlongLane(engine::Vec3 waypoint, engine::Vec3 next, engine::Vec3 place) {
    // Example: with the lane running from (0, 0, 0) to (10, 0, 0), a place at (3, 0, 2) becomes
    // (3, 0, 0). The shift may also be negative, which puts the car a little before the waypoint.
    // The height stays the waypoint's.
    engine::Vec3 lane = next - waypoint;
    lane.y = 0;
    if (glm::length(lane) < engine::math::NormalizeEpsilon || glm::distance(place, waypoint) > PlaceAroundWaypoint)
        return waypoint;
    lane = glm::normalize(lane);
    return waypoint + lane * glm::dot(place - waypoint, lane);
}

template <class T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.Get() == item; });
}
}  // namespace

void AiCarsManager::SpawnItem::Describe(engine::Fields<SpawnItem>& f) {
    f.Add("SpawnPercent", &SpawnItem::SpawnPercent);
    f.Add("Cars", &SpawnItem::Cars);
}

void AiCarsManager::PathElement::Describe(engine::Fields<PathElement>& f) {
    f.Add("Path", &PathElement::Path);
    f.Add("BothSide", &PathElement::BothSide);
}

void AiCarsManager::Describe(engine::Fields<AiCarsManager>& f) {
    f.Add("IsDisabled", &AiCarsManager::IsDisabled);
    f.Add("_player", &AiCarsManager::_player);
    f.Add("_drivers", &AiCarsManager::_drivers);
    f.Add("_carsPrefabs", &AiCarsManager::_carsPrefabs);
    f.Add("_pathElements", &AiCarsManager::_pathElements);
    f.Add("_ak47", &AiCarsManager::_ak47);
    f.Add("_aiType", &AiCarsManager::_aiType);
    f.Add("_waitTime", &AiCarsManager::_waitTime);
    f.Action("OnChange", &AiCarsManager::OnChange);
}

// Ends AI traffic in the world at once: the flag ends the spawn loop and keeps it from starting
// again, and the cars go to the pool without their waiting time.
void AiCarsManager::QuietAll(engine::World& world) {
    std::vector<AiCarsManager*> managers;
    world.FindAll(managers, true);
    for (AiCarsManager* m : managers) {
        m->IsDisabled = true;
        m->StopAllRoutines();
        // StopAllRoutines has ended the hiding routine, so its handle and its list are cleared
        // with it; the waiting cars still on the active list are pooled below.
        m->_hideRoutine = {};
        m->_carsToHide.clear();
        // A copy, because PoolCar removes the car from the list being walked.
        const std::vector<engine::Ref<LevelItemCar>> cars = m->ActiveAiCarsOnScene;
        for (const auto& ref : cars)
            if (LevelItemCar* car = ref.Get()) m->PoolCar(*car);
    }
}

void AiCarsManager::AddPathElement(WaypointPath& path, bool bothSide) {
    _pathElements.push_back({engine::Ref<WaypointPath>(path), bothSide});
}

void AiCarsManager::OnStart() {
    LevelController::OnStart();
    if (auto* master = Master()) {
        if (auto* pool = master->GetController<LevelPoolController>())
            _poolController = engine::Ref<LevelPoolController>(*pool);
    }
    OnChangeMaxCount.Add(*this, &AiCarsManager::HandlerChangeMaxCount);
    if (auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld())) {
        profile->Subscribe(ProfileControllerWrapper::Key::ViewDistance,
                           Vexmor::FileStorageString::Callback(this, &AiCarsManager::ChangeView));
        // Remembered so that the teardown takes back the callback only if it was given.
        _subscribed = true;
    }
    // Sets the limit for the present quality before the loop starts, as the profile callback comes
    // with later changes.
    OnChange();
    StartRoutine(SpawnLoop());
}

void AiCarsManager::OnOnDestroy() {
    OnChangeMaxCount.Remove(*this, &AiCarsManager::HandlerChangeMaxCount);
    if (auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
        profile && _subscribed)
        profile->Unsubscribe(ProfileControllerWrapper::Key::ViewDistance,
                             Vexmor::FileStorageString::Callback(this, &AiCarsManager::ChangeView));
    LevelController::OnOnDestroy();
}

void AiCarsManager::ChangeView(Vexmor::FileStorageString::ValueChange&) { OnChange(); }

// Quality 0 allows 6 cars and each level above it 2 more, so level 2 allows 10. A value outside
// the known levels leaves the limit as it was.
void AiCarsManager::OnChange() {
    auto* master = Master();
    auto* performance = master ? master->GetController<LevelPerformanceController>() : nullptr;
    if (!performance) return;
    const int quality = static_cast<int>(performance->CurrentQuality);
    if (quality >= 0 && quality <= static_cast<int>(LevelPerformanceController::TotalQuality::High))
        _maxCount = BaseBudget + BudgetPerQuality * quality;
}

// The centre for the distances: the vehicle while the player rides one, otherwise the player, and
// this object when there is no player. Speed itself does not enter into it.
engine::Vec3 AiCarsManager::SpeedAdaptivePosition() const {
    const LevelItemPlayer* player = _player.Get();
    if (!player) return GetObject().Position();
    if (const LevelItem* vehicle = player->Vehicle.Get()) return vehicle->GetObject().Position();
    return player->GetObject().Position();
}

void AiCarsManager::Activate(LevelItemCar* car, bool value) {
    if (value)
        ShowCar(car);
    else
        HideCar(car);
}

// Calls a car back from the waiting list, or confirms one that is active already. A car that is
// neither is left alone, so a pooled car cannot be brought back this way.
void AiCarsManager::ShowCar(LevelItemCar* car) {
    if (!car) return;
    auto waiting =
        std::find_if(_carsToHide.begin(), _carsToHide.end(), [car](const Waiting& w) { return w.Car.Get() == car; });
    if (waiting != _carsToHide.end()) {
        _carsToHide.erase(waiting);
        car->SetActiveStatus(LevelItemCar::ActiveStatusType::BaseActive);
    } else if (car->ActiveStatus() != LevelItemCar::ActiveStatusType::BaseActive) {
        return;
    }
    car->GetObject().SetActive(true);
    // Spawn's new cars enter the list here, which is when they begin to count against the limit.
    if (!Contains(ActiveAiCarsOnScene, car)) {
        ActiveAiCarsOnScene.emplace_back(*car);
        Watch(*car);
    }
}

// Starts the waiting time and lowers the car's status. The car stays in ActiveAiCarsOnScene until
// it is pooled, so it still takes up a place within the limit.
void AiCarsManager::HideCar(LevelItemCar* car) {
    if (!car) return;
    // The spawn loop calls this again and again for a far car. Renewing the entry would push its
    // time on forever.
    if (std::any_of(_carsToHide.begin(), _carsToHide.end(), [car](const Waiting& w) { return w.Car.Get() == car; }))
        return;
    _carsToHide.push_back({engine::Ref<LevelItemCar>(*car), GetWorld().Time().Time() + _waitTime});
    car->SetActiveStatus(LevelItemCar::ActiveStatusType::MinActive);
    if (!IsRunning(_hideRoutine)) _hideRoutine = StartRoutine(HideCarsDelayed());
}

void AiCarsManager::Watch(LevelItemCar& car) {
    // Pooled cars come back and pass through here again; _watched keeps the callbacks from being
    // added twice.
    if (Contains(_watched, &car)) return;
    _watched.emplace_back(car);
    engine::Ref<LevelItemCar> ref(car);
    // A wreck leaves both lists. A car whose driver left leaves just _cars: it no longer keeps new
    // spawns away but still counts against the limit.
    car.OnDetonated.AddCallback(*this, [this, ref] {
        RemoveActive(ref.Get());
        RemoveSpawned(ref.Get());
    });
    car.OnActiveStatusChanged.AddCallback(*this, [this, ref](LevelItemCar::ActiveStatusType status) {
        if (status == LevelItemCar::ActiveStatusType::NoActive) RemoveSpawned(ref.Get());
    });
    car.OnDriverLeft.AddCallback(*this, [this, ref] { RemoveSpawned(ref.Get()); });
}

// A null car removes the entries whose car is gone, which is what the callbacks pass once their
// reference is empty.
void AiCarsManager::RemoveActive(const LevelItemCar* car) {
    std::erase_if(ActiveAiCarsOnScene, [car](const engine::Ref<LevelItemCar>& r) { return r.Get() == car; });
}

void AiCarsManager::RemoveSpawned(const LevelItemCar* car) {
    std::erase_if(_cars, [car](const engine::Ref<LevelItemCar>& r) { return r.Get() == car; });
}

void AiCarsManager::PoolCar(LevelItemCar& car) {
    // A pooled car comes back for a new spawn: without the old AI, its input would keep driving it and seating the
    // new driver would throw the old one out on the road.
    car.DisableAi();
    auto crew = std::find_if(_crews.begin(), _crews.end(), [&car](const Crew& c) { return c.Car.Get() == &car; });
    if (crew != _crews.end()) {
        LevelItemCharacter* driver = crew->Driver.Get();
        engine::Object* gun = crew->Gun.Get();
        // The driver is destroyed only while still in this car; one who got out lives on and keeps
        // the gun. The gun goes too if it is still the driver's.
        if (driver && car.Driver() == driver) {
            // Out of the seat first, so that the car does not go to the pool with a destroyed
            // driver in it.
            car.BringOutDriver();
            auto* equip = gun ? gun->GetComponent<LevelItemEquip>() : nullptr;
            if (equip && equip->Owner() == driver) GetWorld().Destroy(*gun);
            GetWorld().Destroy(driver->GetObject());
        }
        _crews.erase(crew);
    }
    // Watch's callback for this status takes the car out of _cars. ActiveAiCarsOnScene has no such
    // callback and is cleared by hand on the next line.
    car.SetActiveStatus(LevelItemCar::ActiveStatusType::NoActive);
    RemoveActive(&car);
    car.GetObject().SetActive(false);
    if (LevelPoolController* pool = _poolController.Get()) pool->ToPool(car.GetObject());
}

// Brings the count down to the limit, waiting cars first because they are out of range already.
// With a limit of 6, 9 active cars and 2 of them waiting, those 2 go, then the one at the front of
// the list.
void AiCarsManager::HandlerChangeMaxCount(int) {
    if (static_cast<int>(ActiveAiCarsOnScene.size()) > _maxCount) {
        // Moved out first, since pooling runs handlers that may touch the member list.
        const std::vector<Waiting> waiting = std::move(_carsToHide);
        _carsToHide.clear();
        for (const Waiting& w : waiting)
            if (LevelItemCar* car = w.Car.Get()) PoolCar(*car);
    }
    while (static_cast<int>(ActiveAiCarsOnScene.size()) > _maxCount) {
        const engine::Ref<LevelItemCar> first = ActiveAiCarsOnScene.front();
        // Erased before pooling, so the loop gets shorter even when the reference is empty.
        ActiveAiCarsOnScene.erase(ActiveAiCarsOnScene.begin());
        if (LevelItemCar* car = first.Get()) PoolCar(*car);
    }
}

engine::Routine AiCarsManager::HideCarsDelayed() {
    while (!_carsToHide.empty()) {
        const double now = GetWorld().Time().Time();
        // A copy: pooling a car runs its handlers, which may show or hide others.
        const std::vector<Waiting> entries = _carsToHide;
        for (const Waiting& entry : entries) {
            LevelItemCar* car = entry.Car.Get();
            // An entry whose car is gone is dropped without waiting for its time.
            if (car && now < entry.Time) continue;
            std::erase_if(_carsToHide, [&entry](const Waiting& w) { return w.Car == entry.Car; });
            if (car) PoolCar(*car);
        }
        if (_carsToHide.empty()) break;
        co_await engine::WaitFrame();
    }
    // Lets the next HideCar start the routine anew.
    _hideRoutine = {};
}

// Decides whether a car appearing at the point could be noticed. Anything nearer than 10 counts as
// looked at, even behind the camera, since the player may turn round. In Play a point beyond the
// item range counts as unseen; in other modes the view test alone decides. Walls are not
// considered.
bool AiCarsManager::PlayerIsLookingHere(engine::Vec3 point) const {
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!camera) return false;
    const float distance = glm::distance(camera->GetObject().Position(), point);
    if (distance < LookNearDistance) return true;
    const auto* master = GetMaster<LevelMasterWrapper>();
    if (master && master->GameMode == GameModeE::Play) {
        const auto* performance = master->GetController<LevelPerformanceController>();
        if (!performance || distance >= performance->ShowItemRange) return false;
    }
    const engine::Vec3 viewport = camera->WorldToViewportPoint(point);
    // The margin reaches past the edges of the view, so cars do not appear just beside the
    // picture.
    return std::abs(viewport.x) <= ViewportMargin && std::abs(viewport.y) <= ViewportMargin &&
           viewport.z >= ViewportMinDepth;
}

// A coarser test for the fallback places, with no distance limit: a place 60 degrees off the view
// direction gives 0.5 and is seen, one straight to the side gives 0 and is not.
bool AiCarsManager::IsSeen(engine::Vec3 place) const {
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!camera) return false;
    const engine::Object& eye = camera->GetObject();
    return glm::dot(eye.Forward(), engine::math::Normalized(place - eye.Position())) > SeenDot;
}

// Collected at the first use and kept. An empty result is collected again at the next call. The
// returned reference points into _waypoints, which may be resized when paths are added, so a
// routine that waits between uses must take a copy.
const std::vector<engine::Ref<engine::Object>>& AiCarsManager::Waypoints(size_t pathElement) {
    if (_waypoints.size() < _pathElements.size()) _waypoints.resize(_pathElements.size());
    auto& cached = _waypoints[pathElement];
    if (cached.empty())
        if (WaypointPath* path = _pathElements[pathElement].Path.Get())
            cached = LevelCharacterPathController::CollectWaypoints(path->GetObject());
    return cached;
}

engine::Routine AiCarsManager::TryFindFarPoint(size_t pathElement, float minDistanceFromPlayer,
                                               float minDistanceFromOtherCars) {
    // The result comes back through this member, -1 meaning none, so the caller must read it
    // before the next search starts.
    _index = -1;
    if (pathElement >= _pathElements.size() || !_pathElements[pathElement].Path.Get()) co_return;
    // A copy: the frames waited below may change the cache.
    const std::vector<engine::Ref<engine::Object>> waypoints = Waypoints(pathElement);
    const int count = static_cast<int>(waypoints.size());
    if (count == 0) co_return;

    int nearest = -1;
    // Starting from the show distance rules out a path with no waypoint inside it: a car there
    // would be hidden again at once.
    float nearestDistance = ShowDistance;
    for (int i = 0; i < count; ++i) {
        // Read anew for each waypoint, as the player moves on during the frames waited.
        const engine::Vec3 centre = SpeedAdaptivePosition();
        if (const engine::Object* w = waypoints[static_cast<size_t>(i)].Get()) {
            const float d = glm::distance(w->Position(), centre);
            if (d < nearestDistance) {
                nearestDistance = d;
                nearest = i;
            }
        }
        if (i % SearchSlice == 0) co_await engine::WaitFrame();
    }
    if (nearest < 0) co_return;
    const engine::Object* nearestPoint = waypoints[static_cast<size_t>(nearest)].Get();
    if (!nearestPoint) co_return;
    // One active car close to the nearest waypoint rules out the whole path for this round.
    for (const auto& ref : ActiveAiCarsOnScene)
        if (const LevelItemCar* car = ref.Get())
            if (glm::distance(car->GetObject().Position(), nearestPoint->Position()) < minDistanceFromOtherCars)
                co_return;

    // A waypoint will do when it is far enough from the player, out of view and clear of the
    // spawned cars.
    auto accepted = [&](int index) {
        const engine::Object* w = waypoints[static_cast<size_t>(index)].Get();
        if (!w) return false;
        const engine::Vec3 p = w->Position();
        if (glm::distance(p, SpeedAdaptivePosition()) < minDistanceFromPlayer || PlayerIsLookingHere(p)) return false;
        return std::none_of(_cars.begin(), _cars.end(), [&](const engine::Ref<LevelItemCar>& r) {
            const LevelItemCar* car = r.Get();
            return car && glm::distance(car->GetObject().Position(), p) < minDistanceFromOtherCars;
        });
    };
    // Goes outwards from the nearest waypoint, one ahead and one behind, treating the path as a
    // ring. With 10 waypoints and nearest 2 the order is 3, 1, 4, 0, 5, 9, 6, 8. The first that
    // will do is thus among the closest along the path, and the nearest itself is not tried.
    for (int i = 1; i < count / 2; ++i) {
        for (int index : {(nearest + i) % count, (nearest - i + count) % count}) {
            if (accepted(index)) {
                _index = index;
                co_return;
            }
        }
        if (i % SearchSlice == 0) co_await engine::WaitFrame();
    }
}

// Draws a group by its percentage, then one of its cars evenly. When no group is drawn, or the
// group is empty, it returns false and leaves carTemplate as it was.
bool AiCarsManager::TryGetRandomCarPrefab(std::string& carTemplate) {
    engine::World& world = GetWorld();
    std::vector<Vexmor::MathHelper::PercentDrop<const SpawnItem*>> drops;
    drops.reserve(_carsPrefabs.size());
    for (const SpawnItem& item : _carsPrefabs) drops.push_back({item.SpawnPercent / 100, &item});
    const SpawnItem* group = Vexmor::MathHelper::GetDrop(drops, world.Random());
    if (!group || group->Cars.empty()) return false;
    carTemplate = group->Cars[static_cast<size_t>(world.Random().Range(0, static_cast<int>(group->Cars.size())))];
    return true;
}

engine::Routine AiCarsManager::SpawnLoop() {
    // Checked once: cars or drivers added after this do not bring the loop back.
    if (IsDisabled || _carsPrefabs.empty() || _drivers.empty()) co_return;
    for (int i = 0; i < StartDelayFrames; ++i) co_await engine::WaitFrame();
    engine::World& world = GetWorld();
    while (!IsDisabled) {
        const engine::Vec3 centre = SpeedAdaptivePosition();
        // A copy: showing and hiding run the cars' handlers.
        const std::vector<engine::Ref<LevelItemCar>> active = ActiveAiCarsOnScene;
        for (const auto& ref : active) {
            LevelItemCar* car = ref.Get();
            // A wreck no longer counts, also one whose blast came before the car was watched.
            if (!car || car->Detonated) {
                std::erase(ActiveAiCarsOnScene, ref);
                continue;
            }
            if (glm::distance(car->GetObject().Position(), centre) < ShowDistance)
                ShowCar(car);
            else
                HideCar(car);
        }
        // Waiting cars count here too, so a replacement can come only after the far car has been
        // pooled or lost.
        if (static_cast<int>(ActiveAiCarsOnScene.size()) >= _maxCount) {
            co_await engine::WaitFrame();
            continue;
        }

        std::vector<std::pair<size_t, int>> candidates;
        // The searches run one after another and share _index, so each result is saved before the
        // next. They may take many frames, which is why the player's position is read again
        // afterwards.
        for (size_t p = 0; p < _pathElements.size(); ++p) {
            co_await TryFindFarPoint(p, MinDistanceFromPlayer, MinDistanceFromOtherCars);
            if (_index >= 0) candidates.emplace_back(p, _index);
        }
        int chosen = -1;
        float best = std::numeric_limits<float>::infinity();
        const engine::Vec3 now = SpeedAdaptivePosition();
        for (size_t c = 0; c < candidates.size(); ++c) {
            const engine::Object* w = Waypoints(candidates[c].first)[static_cast<size_t>(candidates[c].second)].Get();
            // A waypoint that is gone gets an infinite distance, which never beats the best so
            // far.
            const float d = w ? glm::distance(w->Position(), now) : std::numeric_limits<float>::infinity();
            if (d < best) {
                best = d;
                chosen = static_cast<int>(c);
            }
        }
        // About a fifth of the rounds take any candidate, so that cars do not keep coming from the
        // nearest street. With a single candidate there is nothing to draw.
        if (candidates.size() >= 2 && AiDraw::Draw(world) <= RandomCandidateDraw)
            chosen = world.Random().Range(0, static_cast<int>(candidates.size()));

        if (chosen >= 0) {
            const auto [element, index] = candidates[static_cast<size_t>(chosen)];
            const auto& waypoints = Waypoints(element);
            const int count = static_cast<int>(waypoints.size());
            // Side -1 drives the waypoints in falling order, on paths that allow both directions.
            const int side = _pathElements[element].BothSide && AiDraw::Draw(world) >= 50 ? -1 : 1;
            const engine::Object* at = waypoints[static_cast<size_t>(index)].Get();
            const engine::Object* next = waypoints[static_cast<size_t>(Wrap(index + side, count))].Get();
            if (at && next) {
                engine::Vec3 position = at->Position();
                engine::Vec3 around(0);
                // The shift along the lane varies the starting place; when the mesh offers none,
                // the car starts on the waypoint itself.
                if (Vexmor::NavMeshHelper::GetRandomPlaceAround(world, position, PlaceAroundWaypoint, around,
                                                                NavMeshTries))
                    position = AlongLane(at->Position(), next->Position(), around);
                const engine::Quat rotation = Facing(position, next->Position());
                // Starts one unit above, so that a place lying right on the ground is not missed
                // by a ray that begins at or below it.
                if (auto* physics = world.GetSystem<engine::PhysicsSystem>())
                    if (auto hit = physics->Raycast(position + engine::math::Up, -engine::math::Up, INFINITY,
                                                    Vexmor::Layers::Bit(Vexmor::Layers::LayersEnum::Ground)))
                        position = hit->point;
                // Waiting for the spawn to finish makes the next round count the new car.
                co_await Spawn(position, rotation, static_cast<int>(element), index, side);
            }
        } else {
            // No path point: an unseen place of the walking mesh round the player.
            bool found = false;
            engine::Vec3 place(0);
            for (int round = 0; round < FallbackRounds && !found; ++round) {
                // One round tries ten radii, 30 to 75 in steps of 5, so near places come first. A
                // frame passes between rounds, and after 50 rounds without luck the outer loop
                // starts over.
                for (float radius = FallbackMinRadius; radius <= FallbackMaxRadius && !found;
                     radius += FallbackRadiusStep) {
                    engine::Vec3 candidate(0);
                    if (Vexmor::NavMeshHelper::GetRandomPlaceAround(world, SpeedAdaptivePosition(), radius, candidate,
                                                                    NavMeshTries) &&
                        !IsSeen(candidate)) {
                        place = candidate;
                        found = true;
                    }
                }
                co_await engine::WaitFrame();
            }
            if (found) {
                const engine::Quat rotation =
                    engine::math::Euler(engine::Vec3(0, static_cast<float>(world.Random().Range(0, 360)), 0));
                // Path -1 makes Spawn choose an input that drives without waypoints.
                co_await Spawn(place, rotation, -1, 0, 1);
            }
        }
        co_await engine::WaitFrame();
    }
}

// Makes driver and gun, then the car, waits a few frames and joins them. A failure to make the car
// destroys what was made before it, so no driver is left standing in the road.
engine::Routine AiCarsManager::Spawn(engine::Vec3 position, engine::Quat rotation, int pathElement, int index,
                                     int side) {
    engine::World& world = GetWorld();
    position.y += SpawnLift;
    // The car first: a group without cars is a data fault that must not leave a driver and gun behind.
    std::string carTemplate;
    if (!TryGetRandomCarPrefab(carTemplate)) {
        engine::Log::Error("{}: a car group without cars; nothing spawned", GetObject().Path());
        co_return;
    }
    const float fastMode = world.Random().Range(0.6f, 1.0f);
    auto* master = GetMaster<LevelMasterWrapper>();
    engine::Object* holder = master ? master->Field() : nullptr;

    const std::string& driverTemplate =
        _drivers[static_cast<size_t>(world.Random().Range(0, static_cast<int>(_drivers.size())))];
    engine::Object* driverObject = world.Instantiate(driverTemplate, position, engine::Quat(1, 0, 0, 0), holder);
    auto* driver = driverObject ? driverObject->GetComponent<LevelItemCharacter>() : nullptr;
    if (!driver) {
        engine::Log::Error("{}: {} is no character", GetObject().Path(), driverTemplate);
        if (driverObject) world.Destroy(*driverObject);
        co_return;
    }
    if (CharacterMovement* movement = driver->Movement()) movement->Teleport(position);
    // References, not pointers, are carried over the frames waited below, in which either object
    // may be destroyed.
    engine::Ref<LevelItemCharacter> driverRef(*driver);
    engine::Ref<engine::Object> gunRef;
    // Remembered only if the driver took it, as PoolCar later destroys the gun noted here.
    if (engine::Object* gun = world.Instantiate(_ak47, position, engine::Quat(1, 0, 0, 0), holder))
        if (driver->EquipOrDiscard(*gun)) gunRef = engine::Ref<engine::Object>(*gun);

    LevelItemCar* made = nullptr;
    if (LevelPoolController* pool = _poolController.Get())
        made = pool->FromPoolPrefab<LevelItemCar>(carTemplate, position, rotation, engine::Vec3(1));
    if (!made) {
        engine::Log::Error("{}: cannot make the car {}", GetObject().Path(), carTemplate);
        world.Destroy(driver->GetObject());
        if (engine::Object* gun = gunRef.Get()) world.Destroy(*gun);
        co_return;
    }
    engine::Ref<LevelItemCar> carRef(*made);
    // ShowCar at the end turns away a new car that does not have this status.
    made->SetActiveStatus(LevelItemCar::ActiveStatusType::BaseActive);
    made->GetObject().SetActive(true);
    for (int i = 0; i < FramesBeforeInput; ++i) co_await engine::WaitFrame();

    LevelItemCar* car = carRef.Get();
    driver = driverRef.Get();
    if (!car || !driver) co_return;
    engine::Object& object = car->GetObject();
    WaypointPath* path = pathElement >= 0 ? _pathElements[static_cast<size_t>(pathElement)].Path.Get() : nullptr;
    IAiInput* input = nullptr;
    float mode = fastMode;
    // This type drives at full fast mode, where the others keep the random 0.6 to 1 drawn above.
    if (_aiType == AiType::CrazyBoost) {
        mode = 1;
        if (path) {
            auto& p = object.AddComponent<AiPathCrazyBoostInput>();
            p.Init(path, index, side);
            input = &p;
        } else {
            input = &object.AddComponent<AiRandomCrazyBoostInput>();
        }
    } else if (path) {
        auto& p = object.AddComponent<AiPathInput>();
        p.Init(path, index, side);
        input = &p;
    } else {
        input = &object.AddComponent<AiRandomInput>();
    }
    // The AI goes on before the driver sits down. In the other order AiCarEngine would see a
    // driver in a car without AI and switch on the player-car parts.
    car->EnableAi(input, mode);
    car->InjectDriver(driver);
    Watch(*car);
    if (!Contains(_cars, car)) _cars.emplace_back(*car);
    // A car from the pool may have had a crew before; the old entry goes so that PoolCar finds the
    // new one.
    std::erase_if(_crews, [car](const Crew& c) { return c.Car.Get() == car; });
    _crews.push_back({carRef, driverRef, gunRef});

    car->IgnoreInteresZone = true;
    driver->IgnoreInteresZone = true;
    if (engine::Object* gun = gunRef.Get())
        if (auto* item = gun->GetComponent<LevelItem>()) item->IgnoreInteresZone = true;
    // The driver's own AI is put into the driving state last, when the car already has its input
    // and its driver.
    if (auto* ai = driver->GetObject().GetComponentInChildren<CharacterAi>(true))
        if (CharacterAiBehaviour* behaviour = ai->Behaviour())
            behaviour->StartState(std::make_shared<CharacterAiDefaultStates::DrivingCar>(ai, car));
    ShowCar(car);
}

}  // namespace AiCar
