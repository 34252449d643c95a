/*
 * Waits a second of game time, makes the weapon named by the template as a child of this object,
 * and hands it to the level's inventory; an empty name gives nothing.
 */
#include "game/meta/dev/DevStartWeapon.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/level/items/LevelItemEquip.h"

engine::Routine DevStartWeapon::Give() {
    co_await engine::WaitSeconds(1);
    if (Waepon.empty()) co_return;
    engine::Object* o = GetWorld().Instantiate(Waepon, &GetObject());
    auto* item = o ? o->GetComponent<LevelItemEquip>() : nullptr;
    auto* inventory = GetWorld().FindFirst<LevelInventoryController>();
    if (!item || !inventory) {
        engine::Log::Warning("no weapon '{}' or no inventory to hand it to", Waepon);
        // Without an inventory, or if the template is no equip item, the new object would
        // otherwise stay in the level.
        if (o) GetWorld().Destroy(*o);
        co_return;
    }
    inventory->SetItem(item, 0, false, false);
}
