/*
 * Moves an equip item between the level and a player's hands. Taking it parents the item to the
 * hand whose ItemManager belongs to that player and binds the weapons in its views; leaving gives
 * it back to the level's field. The interest zone flag changes together with the parent in both
 * directions.
 */
#include "game/firstperson/items/HandViews.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/firstperson/items/Gun.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/firstperson/items/Melee.h"
#include "game/level/master/LevelMasterWrapper.h"

namespace FPC {

void TakeIntoHand(LevelItemEquip& item, LevelItemPlayer& player,
                  const std::vector<engine::Ref<engine::Object>>& views) {
    std::vector<ItemManager*> hands;
    item.GetWorld().FindAll(hands, true);
    for (ItemManager* hand : hands) {
        if (hand->LevelPlayerController() != &player) continue;
        engine::Object& o = item.GetObject();
        // In the hand the item goes wherever the player goes: the interest zone must not hide it.
        item.IgnoreInteresZone = true;
        o.SetParent(&hand->GetObject());
        o.SetLocalPosition(engine::Vec3{0});
        o.SetLocalRotation(engine::Quat{1, 0, 0, 0});
        break;
    }
    for (const auto& view : views) {
        if (!view) continue;
        std::vector<Weapon*> weapons;
        view->GetComponentsInChildren(weapons, true);
        for (Weapon* w : weapons) {
            w->SetItem(&item);
            if (auto* gun = dynamic_cast<Gun*>(w)) gun->Init(&player);
            if (auto* melee = dynamic_cast<Melee*>(w)) melee->Owner = engine::Ref<LevelItemPlayer>(player);
        }
        // Shown only after the loop, so code that runs on activation already finds the item and
        // owner set.
        view->SetActive(true);
    }
}

void LeaveHand(LevelItemEquip& item) {
    engine::Object* parent = item.GetObject().Parent();
    // An item that is not directly under a hand keeps its parent and its flag.
    if (!parent || !parent->GetComponent<ItemManager>()) return;
    item.IgnoreInteresZone = false;
    auto* master = item.GetMaster<LevelMasterWrapper>();
    item.GetObject().SetParent(master ? master->Field() : nullptr);
}

}  // namespace FPC
