/*
 * Keeps a limited number of characters or items around a point while the level runs. Each Update
 * waits for the level's start and the cooldown, adds at most one object made from a random
 * template, and then prunes its list, whose size is what the limit counts. The item spawn has a
 * second list for items somebody has taken, which it destroys once they have no owner.
 */
#include "game/ai/spawners/LevelItemSpawns.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/common/Utils.h"
#include "game/ai/paths/LevelCharacterPathController.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"

namespace {
using LevelState = Vexmor::LevelMaster::LevelState;
const engine::Vec3 Lift(0, 1, 0);

// Placed while the level runs, the item has missed the level's start.
bool LevelRunning(const Vexmor::LevelBehaviour& b) {
    const Vexmor::LevelMaster* master = b.Master();
    return master && master->CurrentState() == LevelState::Started;
}

// Also guards the random pick, which needs a non-empty list. The caller keeps the flag, so the
// error is logged once per spawn and not on every pass.
bool NoTemplates(const std::vector<std::string>& templates, bool& warned, const engine::Object& o) {
    if (!templates.empty()) return false;
    if (!warned) engine::Log::Error("{} has no templates to spawn", o.Path());
    warned = true;
    return true;
}
}  // namespace

void LevelItemCharacterSpawn::Describe(engine::Fields<LevelItemCharacterSpawn>& f) {
    using C = LevelItemCharacterSpawn;
    f.Add("_spawnOnClosesPath", &C::_spawnOnClosesPath)
        .Add("_character", &C::_character)
        .Add("_coolDown", &C::_coolDown)
        .Add("_maxCount", &C::_maxCount);
}

void LevelItemCharacterSpawn::OnStart() {
    LevelItem::OnStart();
    _list.clear();
    if (LevelRunning(*this)) _started = true;
}

void LevelItemCharacterSpawn::OnChangeState(LevelState state) {
    // Later states do not clear the flag, so spawning goes on once it has begun.
    if (state == LevelState::Started) _started = true;
}

void LevelItemCharacterSpawn::Update() {
    if (!_started || NoTemplates(_character, _warnedEmpty, GetObject())) return;
    engine::World& world = GetWorld();
    const double now = world.Time().Time();
    // With a cooldown of 10, a pass at 100 allows the next at 110. Time missed in a long frame is
    // not made up: one pass runs, and the wait starts anew from now.
    if (_timer > now) return;
    _timer = now + _coolDown;
    // The count is taken before the pruning below, so a death makes room for the next pass. With a
    // limit of 3 and one of three dead, this pass makes nobody and cuts the list to two; the next
    // one adds a character.
    if (static_cast<int>(_list.size()) < _maxCount) {
        // A random point within 1 of the spot one unit above the spawn, so between 0 and 2 above
        // it. With the path option it only serves to choose the closest path.
        engine::Vec3 place = GetObject().Position() + Lift + world.Random().InsideUnitSphere();
        auto* master = GetMaster<LevelMasterWrapper>();
        if (_spawnOnClosesPath && master)
            if (auto* paths = master->GetController<LevelCharacterPathController>())
                place = paths->GetRandomPlaceOnClosesPath(place);
        const std::string& pick = Vexmor::Utils::RandomElement(_character, world.Random());
        engine::Object* made =
            world.Instantiate(pick, place, engine::Quat(1, 0, 0, 0), master ? master->Field() : nullptr);
        auto* character = made ? made->GetComponent<LevelItemCharacter>() : nullptr;
        if (character)
            _list.emplace_back(*character);
        else
            engine::Log::Error("{} cannot make a character of {}", GetObject().Path(), pick);
    }
    // Corpses leave the count, so that they do not hold back new people.
    std::erase_if(_list,
                  [](const engine::Ref<LevelItemCharacter>& c) { return !c.Get() || c->IsDestroyed() || c->IsDead; });
}

void LevelItemItemSpawn::Describe(engine::Fields<LevelItemItemSpawn>& f) {
    using C = LevelItemItemSpawn;
    f.Add("_radius", &C::_radius)
        .Add("_items", &C::_items)
        .Add("_coolDown", &C::_coolDown)
        .Add("_maxCount", &C::_maxCount);
}

void LevelItemItemSpawn::OnStart() {
    LevelItem::OnStart();
    _list.clear();
    _ownedItems.clear();
    if (LevelRunning(*this)) _started = true;
}

void LevelItemItemSpawn::OnChangeState(LevelState state) {
    if (state == LevelState::Started) _started = true;
}

void LevelItemItemSpawn::Update() {
    if (!_started) return;
    engine::World& world = GetWorld();
    const double now = world.Time().Time();
    if (_timer > now) return;
    _timer = now + _coolDown;
    // The template test stands inside this condition, unlike in the character spawn, so that the
    // lists below are still pruned when there is nothing to spawn.
    if (static_cast<int>(_list.size()) < _maxCount && !NoTemplates(_items, _warnedEmpty, GetObject())) {
        const engine::Vec3 place = GetObject().Position() + Lift + _radius * world.Random().InsideUnitSphere();
        const std::string& pick = Vexmor::Utils::RandomElement(_items, world.Random());
        engine::Object* made =
            world.Instantiate(pick, place, engine::Quat(1, 0, 0, 0), Master() ? Master()->LevelField() : nullptr);
        if (auto* equip = made ? made->GetComponent<LevelItemEquip>() : nullptr)
            _list.emplace_back(*equip);
        else
            engine::Log::Error("{} cannot make an item of {}", GetObject().Path(), pick);
    }
    // Items without an owner stay and count toward the limit; taken ones move to the second list
    // and free their place; destroyed ones are dropped. After an erase the index stays, because
    // the next item has slid into it.
    for (size_t i = 0; i < _list.size();) {
        LevelItemEquip* item = _list[i].Get();
        if (item && !item->IsDestroyed() && !item->Owner()) {
            ++i;
            continue;
        }
        if (item && !item->IsDestroyed()) _ownedItems.push_back(_list[i]);
        _list.erase(_list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Taken and dropped again: cleared away, so that the spawn does not litter the map.
    for (size_t i = 0; i < _ownedItems.size();) {
        LevelItemEquip* item = _ownedItems[i].Get();
        // An item moved over in this pass still has its owner and is kept. Dropped before the next
        // pass, it is destroyed then. Ownership is looked at once per pass, so an item taken and
        // dropped between two passes simply stays in the first list.
        if (item && !item->IsDestroyed() && item->Owner()) {
            ++i;
            continue;
        }
        if (item && !item->IsDestroyed()) item->DestroyItem();
        _ownedItems.erase(_ownedItems.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
