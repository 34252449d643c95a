#include "game/firstperson/LevelInventoryController.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"

namespace {
ProfileControllerWrapper* Profile() {
    auto* m = Vexmor::GameManager::Instance();
    return m ? m->GetController<ProfileControllerWrapper>() : nullptr;
}
}  // namespace

void LevelInventoryController::Describe(engine::Fields<LevelInventoryController>& f) {
    f.Add("_itemManager", &LevelInventoryController::_itemManager);
}

Inventory::InventoryService& LevelInventoryController::Service() {
    if (!_service) _service = std::make_unique<Inventory::InventoryService>(Profile());
    return *_service;
}

FPC::ItemManager* LevelInventoryController::Hand() { return dynamic_cast<FPC::ItemManager*>(_itemManager.Get()); }

LevelInventoryElement* LevelInventoryController::GetInventoryElement(int index) {
    return Service().GetInventoryElement(index);
}

LevelInventoryElement* LevelInventoryController::GetSelectElement() { return Service().GetSelectElement(); }

void LevelInventoryController::SetSelectElement(int slot) {
    Service().SetSelectElement(slot);
    RefreshHand(slot);
    OnElementSelected.Invoke();
}

void LevelInventoryController::SetDeselectElement() {
    Service().SetDeselectElement();
    OnElementSelected.Invoke();
}

void LevelInventoryController::RefreshHand(int slot) {
    LevelInventoryElement* selected = GetSelectElement();
    if (!selected || selected->Number != slot) return;
    if (FPC::ItemManager* hand = Hand()) hand->SwitchToItem(selected->Item.Get());
}

LevelItemEquip* LevelInventoryController::Prepare(LevelItemEquip* item, bool needInstantiate, bool spawnedFromUi) {
    engine::Object* field = nullptr;
    if (auto* master = GetMaster<LevelMasterWrapper>()) field = master->Field();
    LevelItemEquip* placed = item;
    if (needInstantiate) {
        placed = item->MakeCopy(field ? field : item->GetObject().Parent());
        if (!placed) return nullptr;
        if (spawnedFromUi) placed->SetSpawnedFromUi();
    }
    if (field && placed->GetObject().Parent() != field) placed->GetObject().SetParent(field);
    return placed;
}

LevelItemEquip* LevelInventoryController::SetItemToEmptySlot(LevelItemEquip* item, bool needInstantiate,
                                                             bool spawnedFromUi) {
    if (!item) return nullptr;
    Inventory::InventoryService& s = Service();
    int target = s.FindEmptySlot();
    if (target < 0) {
        // A full inventory without a selection puts the item into the first slot.
        if (!s.GetSelectElement()) s.SetSelectElement(0);
        LevelInventoryElement* selected = s.GetSelectElement();
        if (!selected) return nullptr;
        target = selected->Number;
        LevelItemEquip* old = selected->Item.Get();
        DeleteItem(target, false);
        if (old) OnElementReplaced.Invoke(old);
    }
    LevelItemEquip* placed = Prepare(item, needInstantiate, spawnedFromUi);
    if (!placed || !s.SetItemToSlot(placed, target)) return nullptr;
    EquipToPlayer(*placed);
    SetSelectElement(target);
    OnChanged.Invoke();
    Equipped.Invoke(placed);
    return placed;
}

LevelItemEquip* LevelInventoryController::SetItem(LevelItemEquip* item, int slotIndex, bool needInstantiate,
                                                  bool spawnedFromUi) {
    if (!item) return nullptr;
    LevelInventoryElement* e = GetInventoryElement(slotIndex);
    // A locked slot takes nothing: the item stays where it was.
    if (!e || e->Locked()) return nullptr;
    LevelItemEquip* placed = Prepare(item, needInstantiate, spawnedFromUi);
    if (!placed || !Service().SetItemToSlot(placed, slotIndex)) return nullptr;
    EquipToPlayer(*placed);
    OnChanged.Invoke();
    Equipped.Invoke(placed);
    RefreshHand(slotIndex);
    return placed;
}

void LevelInventoryController::EquipToPlayer(LevelItemEquip& item) {
    // The first-person player holds it; without one, the edit-mode figure stands for the player.
    FPC::ItemManager* hand = Hand();
    LevelEntity* player = hand ? static_cast<LevelEntity*>(hand->LevelPlayerController()) : nullptr;
    item.Equip(player ? player : static_cast<LevelEntity*>(LevelPlayerModel::Current()), true);
}

void LevelInventoryController::DeleteItem(int slotIndex, bool deleteItem) {
    LevelInventoryElement* e = GetInventoryElement(slotIndex);
    if (!e) return;
    if (LevelItemEquip* item = e->Item.Get()) {
        if (FPC::ItemManager* hand = Hand()) hand->RemoveItem(item);
        if (deleteItem) GetWorld().Destroy(item->GetObject());
    }
    Service().ClearSlot(slotIndex);
    OnChanged.Invoke();
    RefreshHand(slotIndex);
}

bool LevelInventoryController::UnlockTicketSlot(int slot) {
    LevelInventoryElement* e = GetInventoryElement(slot);
    ProfileControllerWrapper* profile = Profile();
    if (!e || !profile || !e->Locked()) return false;
    const int cost = e->Cost;
    if (profile->GetAdsCurrency() < cost) return false;
    if (auto* audio = Vexmor::GameManager::Instance()->GetController<Vexmor::AudioController>())
        audio->PlayOneShot("SND_UI_store_purchase", 1);
    profile->RemoveAdsCurrency(cost);
    Service().SetUnlockTicketSlot(true, slot);
    OnChanged.Invoke();
    return true;
}

void LevelInventoryController::OnSelectItem(LevelItemEquip* item) {
    Item = engine::Ref<LevelItemEquip>(item);
    OnSomeItemSelected.Invoke(item);
}

void LevelInventoryController::ClearAll() {
    for (int i = 0; i < SlotCount; ++i) DeleteItem(i, true);
}
