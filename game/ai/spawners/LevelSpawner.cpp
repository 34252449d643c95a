/*
 * Each enabled spawner runs one endless routine that fills its list up to the most count, then
 * polls it and spawns as the cool-down allows. Run decides when a pass happens, Pass decides
 * whether a spawn is due, and SpawnOne picks the place, makes the object and lists it. Listed
 * objects can die at any moment, so counting skips dead entries and Pass clears them out. _timer
 * and _group carry the pace from one pass to the next.
 */
#include "game/ai/spawners/LevelSpawner.h"

#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/World.h"
#include "game/ai/AiDraw.h"
#include "game/ai/paths/LevelCharacterPathController.h"
#include "game/ai/paths/WaypointPath.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/level/master/LevelMasterWrapper.h"

namespace {
constexpr int PlaceTries = 30;
// How far the walking mesh may lie from a drawn point, so a place can end up outside the asked
// range.
constexpr float PlaceReach = 50;
constexpr float SteadyPassSeconds = 1;

// An object can still stand while its LevelItem is already marked destroyed, and that counts as
// gone too. An object without a LevelItem counts until it goes itself.
bool IsGone(const engine::Ref<engine::Object>& entry) {
    engine::Object* o = entry.Get();
    if (!o || o->IsDestroying()) return true;
    const auto* item = o->GetComponent<LevelItem>();
    return item && item->IsDestroyed();
}
}  // namespace

void LevelSpawner::SpawnItem::Describe(engine::Fields<SpawnItem>& f) {
    f.Add("SpawnPercent", &SpawnItem::SpawnPercent).Add("Item", &SpawnItem::Item);
}

void LevelSpawner::Describe(engine::Fields<LevelSpawner>& f) {
    f.Add("_path", &LevelSpawner::_path)
        .Add("_radius", &LevelSpawner::_radius)
        .Add("_items", &LevelSpawner::_items)
        .Add("_equip", &LevelSpawner::_equip)
        .Add("_cars", &LevelSpawner::_cars)
        .Add("_coolDown", &LevelSpawner::_coolDown)
        .Add("_spread", &LevelSpawner::_spread)
        .Add("_spreadRange", &LevelSpawner::_spreadRange)
        .Add("_maxCount", &LevelSpawner::_maxCount)
        .Add("_mustEquipChance", &LevelSpawner::_mustEquipChance);
}

bool LevelSpawner::HasItem(const LevelItemCharacter* character) const {
    if (!character) return false;
    for (const auto& entry : _list)
        if (entry.Get() == &character->GetObject()) return true;
    return false;
}

void LevelSpawner::QuietAll(engine::World& world) {
    std::vector<LevelSpawner*> spawners;
    world.FindAll(spawners, true);
    std::vector<LevelItemCharacter*> all;
    world.FindAll(all, true);
    for (LevelSpawner* s : spawners) {
        // A disabled component's routine runs on: its fill would start again at its next cool-down.
        s->StopRoutine(s->_routine);
        s->SetEnabled(false);
        for (LevelItemCharacter* c : all)
            if (s->HasItem(c)) c->DestroyItem();
    }
}

int LevelSpawner::Count() const {
    int n = 0;
    for (const auto& entry : _list)
        if (!IsGone(entry)) ++n;
    return n;
}

bool LevelSpawner::GetRandomPlaceAround(engine::Vec3 center, float range, engine::Vec3& place) const {
    engine::World& world = GetWorld();
    if (const auto* nav = world.GetSystem<engine::NavigationSystem>()) {
        for (int i = 0; i < PlaceTries; ++i) {
            // The height of the draw is dropped: with range 10, a draw of (0.5, 0.8, -0.2) tries
            // the point 5 along x and -2 along z from the centre.
            const engine::Vec3 r = world.Random().InsideUnitSphere();
            const engine::Vec3 at = center + engine::Vec3(r.x * range, 0, r.z * range);
            if (auto hit = nav->SamplePosition(at, PlaceReach)) {
                place = hit->position;
                return true;
            }
        }
    }
    place = engine::Vec3(0);
    return false;
}

// A partial path counts as unreachable, and so does a world without a navigation system.
bool LevelSpawner::CanReachArea(engine::Vec3 target) const {
    const auto* nav = GetWorld().GetSystem<engine::NavigationSystem>();
    engine::NavPath path;
    return nav && nav->CalculatePath(target, GetObject().Position(), engine::AllNavAreas, path) &&
           path.status == engine::NavPathStatus::Complete;
}

// _firstSpawn and _timer outlive the routine, so a spawner enabled again after its first fill goes
// on with steady passes.
void LevelSpawner::OnEnable() {
    // A routine ends with its object's deactivation; each enabling starts it anew, keeping the list.
    StopRoutine(_routine);
    _routine = StartRoutine(Run());
}

engine::Routine LevelSpawner::Run() {
    _group = _spread;
    co_await engine::WaitFrame();
    for (;;) {
        // True once the fill is over. From then on each pass waits a second, or a frame when there
        // is no cool-down.
        if (_firstSpawn) {
            if (_coolDown > 0)
                co_await engine::WaitSeconds(SteadyPassSeconds);
            else
                co_await engine::WaitFrame();
        } else if (Count() < _maxCount) {
            // Zero lets Pass through its time check, so the fill ignores the cool-down.
            _timer = 0;
        } else {
            _firstSpawn = true;
        }
        // The fill goes on within the frame only while passes leave more entries than before, so that nothing to
        // spawn, or spawns that are gone at once, cannot hang it.
        const int before = Count();
        const bool added = Pass();
        if (!_firstSpawn && (!added || Count() <= before)) _firstSpawn = true;
    }
}

bool LevelSpawner::Pass() {
    if (_items.empty()) {
        if (!_warnedEmpty) engine::Log::Error("Spawner {} has nothing to spawn", GetObject().Path());
        _warnedEmpty = true;
        return false;
    }
    bool added = false;
    try {
        // A group once begun is finished regardless of the timer. With _spread 3 the counter runs
        // 3, 2, 1 over successive spawns; at 0, outside the fill, the next spawn waits for the
        // cool-down counted from the last member.
        const bool pending = _group != 0 && _spread != 0;
        // Must come before SpawnOne, which reads the position of the last entry.
        DropDestroyed();
        const double now = GetWorld().Time().Time();
        if (_timer <= now || pending) {
            if (_group <= 0) _group = _spread;
            // Moved on even when the list is full. With no spread and a 30 s cool-down, a full
            // list at 31 s sets it to 61, so a character lost at 40 s is replaced at about 61 s.
            _timer = now + _coolDown;
            if (static_cast<int>(_list.size()) < _maxCount) added = SpawnOne();
            DropDestroyed();
        }
    } catch (const std::exception& e) {
        engine::Log::Error("Error on spawner : {}", e.what());
    }
    return added;
}

std::vector<engine::Vec3> LevelSpawner::PathPoints() const {
    std::vector<engine::Vec3> points;
    WaypointPath* path = _path.Get();
    if (!path) return points;
    for (const auto& w : LevelCharacterPathController::CollectWaypoints(path->GetObject()))
        if (engine::Object* o = w.Get()) points.push_back(o->Position());
    return points;
}

bool LevelSpawner::SpawnOne() {
    engine::World& world = GetWorld();
    const engine::Vec3 own = GetObject().Position();
    const std::vector<engine::Vec3> points = PathPoints();
    engine::Vec3 place(0);
    // The first of a group takes a random path point and the rest gather around the last listed
    // entry. Without points, or with anything in _cars, the spawner's own surroundings serve.
    if (points.empty() || !_cars.empty())
        GetRandomPlaceAround(own, _radius, place);
    else if (_group < 1 || _group == _spread || _list.empty())
        place = Vexmor::Utils::RandomElement(points, world.Random());
    else
        GetRandomPlaceAround(_list.back()->Position(), _spreadRange, place);
    // A failed search leaves the zero vector, and the spawner's own position stands in for it.
    if (glm::length(place) < 0.00001f) {
        engine::Log::Warning("Wrong pos for spawner {}", GetObject().Name());
        place = own;
    }

    auto* master = GetMaster<LevelMasterWrapper>();
    engine::Object* container = master ? master->Field() : nullptr;
    const SpawnItemCharacter& pick = GetRandomItem(_items, world.Random());
    engine::Object* made = world.Instantiate(pick.Item, place, engine::Quat(1, 0, 0, 0), container);
    if (!made) {
        engine::Log::Error("Spawner {} cannot make {}", GetObject().Path(), pick.Item);
        return false;
    }
    // Counted only once the object exists, so a failed try keeps its turn in the group.
    if (_spread >= 1) --_group;

    auto* character = made->GetComponent<LevelItemCharacter>();
    if (!character) {
        _list.emplace_back(*made);
        return true;
    }
    if (CharacterMovement* movement = character->Movement()) movement->Teleport(place);
    if (!_equip.empty()) {
        const int r = AiDraw::Draw(world);
        // At the default chance of 50, draws 0 to 50 pass, which is 51 in 100.
        if (_mustEquipChance >= static_cast<float>(r) && character->IsCanEquip()) {
            const SpawnItem& gun = GetRandomItem(_equip, world.Random());
            engine::Object* weapon = world.Instantiate(gun.Item, place, engine::Quat(1, 0, 0, 0), container);
            if (weapon) character->EquipOrDiscard(*weapon);
        }
    }
    _list.emplace_back(*made);
    OnSpawnCharacterEvent(*character);
    return true;
}

void LevelSpawner::DropDestroyed() { std::erase_if(_list, IsGone); }
