/*
 * Takes an item from the player's hold, places it in the level in front of them and throws it a
 * frame later. Throw can be called directly, and the inventory's OnElementReplaced event leads to
 * it too, with ReplacedForce. The work runs as a routine because the placing and the push fall in
 * different frames.
 */
#include "game/firstperson/items/PlayerWeaponThrow.h"

#include "engine/physics/CharacterController.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/level/master/LevelMasterWrapper.h"

namespace FPC {

void PlayerWeaponThrow::Describe(engine::Fields<PlayerWeaponThrow>& f) {
    f.Add("_levelInventoryController", &PlayerWeaponThrow::_levelInventoryController);
}

void PlayerWeaponThrow::Start() {
    // A controller set in the data wins; otherwise the first one found in the world is used, and
    // with none at all only direct calls to Throw work.
    if (!_levelInventoryController) {
        std::vector<LevelInventoryController*> all;
        GetWorld().FindAll(all, true);
        if (!all.empty()) _levelInventoryController = engine::Ref<LevelInventoryController>(all.front());
    }
    if (auto* c = _levelInventoryController.Get())
        c->OnElementReplaced.Add(*this, &PlayerWeaponThrow::OnInventoryElementReplaced);
}

// Undoes the subscription from Start, so the event does not call into a destroyed component.
void PlayerWeaponThrow::OnDestroy() {
    if (auto* c = _levelInventoryController.Get())
        c->OnElementReplaced.Remove(*this, &PlayerWeaponThrow::OnInventoryElementReplaced);
}

engine::RoutineHandle PlayerWeaponThrow::Throw(LevelItemEquip* item, float force) {
    // The item goes in as a Ref, because the routine outlives this call and has to notice if the
    // item disappears.
    return StartRoutine(ThrowCoroutine(engine::Ref<LevelItemEquip>(item), force));
}

engine::Routine PlayerWeaponThrow::ThrowCoroutine(engine::Ref<LevelItemEquip> item, float force) {
    if (!item) co_return;
    auto* master = item->GetMaster<LevelMasterWrapper>();
    LevelItemPlayer* player = nullptr;
    std::vector<LevelItemPlayer*> players;
    GetWorld().FindAll(players, true);
    for (LevelItemPlayer* p : players)
        if (p->Master() == item->Master()) player = p;
    if (!player) co_return;
    std::vector<ItemManager*> hands;
    GetWorld().FindAll(hands, true);
    // The player's own position is the fallback; the container of this player's hands, when there
    // is one, gives a start nearer to where the item was seen.
    engine::Vec3 start = player->GetObject().Position();
    for (ItemManager* h : hands)
        if (h->LevelPlayerController() == player && h->TransferringInventoryItem &&
            h->TransferringInventoryItem->Container())
            start = h->TransferringInventoryItem->Container()->Position();
    const engine::Vec3 forward = player->GetObject().Forward();
    // The item is unequipped before it is given its new parent, place and active state, so what
    // UnEquip changes cannot undo them.
    item->UnEquip(false);
    engine::Object& o = item->GetObject();
    o.SetParent(master ? master->Field() : nullptr);
    o.SetPosition(start + forward);
    o.SetRotation(player->GetObject().Rotation() * engine::math::Euler({60, 270, 0}));
    o.SetActive(true);
    co_await engine::WaitFrame();
    // The item may have been destroyed during the frame of waiting, so it is checked again before
    // the throw.
    if (!item) co_return;
    const engine::Vec3 velocity =
        player->characterController ? player->characterController->Velocity() : engine::Vec3{0};
    item->Throw(forward, force, velocity);
}

}  // namespace FPC
