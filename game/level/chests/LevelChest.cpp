/*
 * Drops chests on a timer and carries them from the fall to the prize window. The spawner turns
 * its children into drop places, then its routine waits, removes the previous chest and spawns the
 * next. A chest rolls its prizes when it starts and falls until a collision with the ground layer
 * marks it as landed; only then does Interact open the window. Update destroys the chest when its
 * time is up and no chest window is open.
 */
#include "game/level/chests/LevelChest.h"

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Layers.h"
#include "framework/common/Utils.h"
#include "framework/windows/WindowController.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/activation/LevelUiScreenPointer.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/meta/windows/WindowLevelChest.h"

void LevelChest::ItemPercent::Describe(engine::Fields<ItemPercent>& f) {
    f.Add("Item", &ItemPercent::Item).Add("Percent", &ItemPercent::Percent);
}

void LevelChest::Slot::Describe(engine::Fields<Slot>& f) { f.Add("Items", &Slot::Items); }

void LevelChest::Describe(engine::Fields<LevelChest>& f) {
    f.Add("_rig", &LevelChest::_rig)
        .Add("_parashute", &LevelChest::_parashute)
        .Add("_beam", &LevelChest::_beam)
        .Add("_itemsDropRew", &LevelChest::_itemsDropRew)
        .Add("_itemsDropNoRew", &LevelChest::_itemsDropNoRew)
        .Add("ItemsToDropReward", &LevelChest::ItemsToDropReward)
        .Add("ItemsToDropNoReward", &LevelChest::ItemsToDropNoReward)
        .Add("_isOnGround", &LevelChest::_isOnGround)
        .Add("_lifeTime", &LevelChest::_lifeTime);
}

// The result refers into items, not into the local drops, so it lives as long as the caller's
// list. With weights 1 and 3 the second entry comes up three times in four.
const LevelChest::ItemPercent& LevelChest::GetRandomItem(const std::vector<ItemPercent>& items,
                                                         engine::Random& random) {
    std::vector<Vexmor::MathHelper::PercentDrop<const ItemPercent*>> drops;
    drops.reserve(items.size());
    for (const ItemPercent& item : items) drops.push_back({item.Percent, &item});
    return *Vexmor::MathHelper::GetDrop(drops, random);
}

void LevelChest::Roll(const std::vector<Slot>& slots, std::vector<LevelDropItem>& into, engine::Random& random) {
    // A slot without candidates has nothing to give.
    for (const Slot& slot : slots)
        if (!slot.Items.empty()) into.push_back(GetRandomItem(slot.Items, random).Item);
}

void LevelChest::OnStart() {
    // Roll only appends, and both lists are described fields that may already hold entries, so
    // they are emptied first.
    ItemsToDropReward.clear();
    ItemsToDropNoReward.clear();
    if (auto* beam = _beam.Get()) beam->SetActive(false);
    Roll(_itemsDropNoRew, ItemsToDropNoReward, GetWorld().Random());
    Roll(_itemsDropRew, ItemsToDropReward, GetWorld().Random());
    // Zero means that no time was set, so a time from the spawner is kept. A chest placed by hand
    // that starts at 100 s expires at 160 s.
    if (_lifeTime == 0) SetLifeTime(DefaultLifeSeconds);
    if (auto* master = Master())
        if (auto* pointers = master->GetController<LevelUiScreenPointerController>())
            pointers->CreatePointer(GetObject());
}

// Takes a duration but stores an end time: 90 given at game time 30 stores 120, which Update
// compares with the clock.
void LevelChest::SetLifeTime(float liveTime) { _lifeTime = GetWorld().Time().Time() + liveTime; }

// Called on collision enter and on every stay, so the flag is what makes the landing happen once.
void LevelChest::Land(const engine::Collision& collision) {
    if (_isOnGround || !collision.gameObject) return;
    if (collision.gameObject->Layer() != Vexmor::Layers::GetEnum(Vexmor::Layers::LayersEnum::Ground)) return;
    _isOnGround = true;
    if (auto* parachute = _parashute.Get()) GetWorld().Destroy(*parachute);
    // Y stays free so that the chest can still settle downwards, but it can no longer slide or tip
    // over.
    if (auto* body = _rig.Get())
        body->SetConstraints(engine::FreezePositionX | engine::FreezePositionZ | engine::FreezeRotation);
    if (auto* beam = _beam.Get()) beam->SetActive(true);
}

void LevelChest::Update() {
    if (GetWorld().Time().Time() <= _lifeTime) return;
    auto* windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(GetWorld());
    // The window of any chest holds off the removal, not just this one's; an expired chest goes at
    // the first Update after it closes.
    if (windows && windows->IsOpen<WindowLevelChest>()) return;
    GetWorld().Destroy(GetObject());
}

void LevelChest::Interact(LevelItemPlayer* player) {
    if (!_isOnGround) return;
    auto* windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(GetWorld());
    if (!windows) return;
    WindowLevelChest::Chest chest;
    chest.Name = GetObject().Name();
    chest.ItemsToDropReward = ItemsToDropReward;
    chest.ItemsToDropNoReward = ItemsToDropNoReward;
    // The player or the chest may be gone when the window calls back, so both callbacks hold
    // references and test them at that moment.
    engine::Ref<LevelItemPlayer> taker(player);
    chest.GetDrop = [taker](const std::vector<LevelDropItem>& drops) {
        if (auto* p = taker.Get()) p->GetDrop(drops);
    };
    engine::Ref<engine::Object> self(GetObject());
    auto& window = windows->Show<WindowLevelChest>();
    window.Init(std::move(chest), GetMaster<LevelMasterWrapper>(), [self, &world = GetWorld()] {
        if (auto* o = self.Get()) world.Destroy(*o);
    });
}

void LevelChestSpawner::Describe(engine::Fields<LevelChestSpawner>& f) {
    f.Add("_range", &LevelChestSpawner::_range)
        .Add("_coolDown", &LevelChestSpawner::_coolDown)
        .Add("_liveTime", &LevelChestSpawner::_liveTime)
        .Add("_skipFirstCoolDown", &LevelChestSpawner::_skipFirstCoolDown)
        .Add("_chestPrefab", &LevelChestSpawner::_chestPrefab)
        .Add("_chest", &LevelChestSpawner::_chest);
    f.Action("Spawn", &LevelChestSpawner::Spawn);
}

void LevelChestSpawner::OnStart() {
    engine::Object& o = GetObject();
    _places.clear();
    // The places exist only as child objects, so their positions must be read before the children
    // are cleared.
    for (int i = 0; i < o.ChildCount(); ++i) _places.push_back(o.Child(i).Position());
    Vexmor::Utils::ClearChildObjects(o);
    if (_skipFirstCoolDown) Spawn();
    StartRoutine(ChestCoroutine());
}

engine::Routine LevelChestSpawner::ChestCoroutine() {
    while (true) {
        // The wait comes first, so without _skipFirstCoolDown the first chest appears after a full
        // _coolDown. At the defaults a chest lives 90 s against a 120 s wait, so the old one has
        // usually gone already.
        co_await engine::WaitSeconds(_coolDown);
        if (auto* old = _chest.Get()) GetWorld().Destroy(old->GetObject());
        Spawn();
    }
}

void LevelChestSpawner::Spawn() {
    engine::World& world = GetWorld();
    const engine::Vec3 own = GetObject().Position();
    const engine::Vec3 base = _places.empty() ? own : Vexmor::Utils::RandomElement(_places, world.Random());
    // Only x and z of the random point are used, so the scatter is horizontal. Place (10, 0, 20),
    // range 5, spawner height 40 and u (0.4, -0.2, -0.6) give (12, 40, 17).
    const engine::Vec3 u = world.Random().InsideUnitSphere();
    // The spawner's own height adds to the place's: a spawner set high drops from high up.
    const engine::Vec3 at{base.x + u.x * _range, base.y + own.y, base.z + u.z * _range};
    auto* master = Master();
    engine::Object* made =
        world.Instantiate(_chestPrefab, at, engine::Quat(1, 0, 0, 0), master ? master->LevelField() : nullptr);
    auto* chest = made ? made->GetComponent<LevelChest>() : nullptr;
    _chest = chest;
    if (chest) chest->SetLifeTime(_liveTime);
}
