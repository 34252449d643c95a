/*
 * Keeps the inventory slots, the item in the player's hand and the item picked in the catalogue in
 * step. Slots and selection live in an InventoryService; this controller places and equips items,
 * hands the selected one to the ItemManager and raises events for listeners. A pick in the
 * catalogue builds a template in Item, and OnChanged drops it again through Deselect. Locked slots
 * open against ads currency, which a watched ad can top up. Subscriptions are made from OnStart
 * and undone in OnDisable.
 */
#include "game/firstperson/LevelInventoryController.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/level/data/GameData.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/meta/ads/AdsController.h"
#include "game/tools/LevelItemsUi.h"

namespace {}  // namespace

void LevelInventoryController::Describe(engine::Fields<LevelInventoryController>& f) {
    f.Add("_itemManager", &LevelInventoryController::_itemManager);
}

// The service is made at the first call and the profile controller is looked up just that once, so
// the profile should be in place before anything asks for a slot.
Inventory::InventoryService& LevelInventoryController::Service() {
    if (!_service)
        _service = std::make_unique<Inventory::InventoryService>(
            Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld()));
    return *_service;
}

// Null when nothing is set or the component is of another type; callers test for it.
FPC::ItemManager* LevelInventoryController::Hand() { return dynamic_cast<FPC::ItemManager*>(_itemManager.Get()); }

LevelInventoryElement* LevelInventoryController::GetInventoryElement(int index) {
    return Service().GetInventoryElement(index);
}

LevelInventoryElement* LevelInventoryController::GetSelectElement() { return Service().GetSelectElement(); }

// The service comes first because RefreshHand reads the selection back and ignores a slot that is
// not selected. Listeners are told last, when the hand has already been switched.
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
    // A change in slot 3 while slot 1 is selected leaves the hand alone.
    if (!selected || selected->Number != slot) return;
    if (LevelItemEquip* item = selected->Item.Get()) {
        if (auto* analytics = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
            analytics->AddItem(*item);
    }
    if (FPC::ItemManager* hand = Hand()) hand->SwitchToItem(selected->Item.Get());
}

// Gives the object that will really go into the slot: a copy when needInstantiate is set, so a
// template can be used again, or else the item itself. Either way it ends up under the level's
// field when there is one.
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
    // A negative index means that no slot is free; the selected slot then gives up its item.
    if (target < 0) {
        // A full inventory without a selection puts the item into the first slot.
        if (!s.GetSelectElement()) s.SetSelectElement(0);
        LevelInventoryElement* selected = s.GetSelectElement();
        if (!selected) return nullptr;
        target = selected->Number;
        // Read before DeleteItem clears the slot. The old object is not destroyed, because
        // listeners of OnElementReplaced receive it.
        LevelItemEquip* old = selected->Item.Get();
        DeleteItem(target, false);
        if (old) OnElementReplaced.Invoke(old);
    }
    LevelItemEquip* placed = Prepare(item, needInstantiate, spawnedFromUi);
    if (!placed || !s.SetItemToSlot(placed, target)) return nullptr;
    EquipToPlayer(*placed);
    // Selecting the slot also puts the item into the hand, so no separate RefreshHand is needed.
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
    // SetItem leaves the selection as it was; the hand changes only if this slot is the selected
    // one.
    RefreshHand(slotIndex);
    return placed;
}

void LevelInventoryController::EquipToPlayer(LevelItemEquip& item) {
    // The first-person player holds it; without one, the edit-mode figure stands for the player.
    FPC::ItemManager* hand = Hand();
    LevelEntity* player = hand ? static_cast<LevelEntity*>(hand->LevelPlayerController()) : nullptr;
    item.Equip(player ? player : static_cast<LevelEntity*>(LevelPlayerModel::Current(GetWorld())), true);
}

// With deleteItem false the object lives on in the world and only the slot and the hand let go of
// it.
void LevelInventoryController::DeleteItem(int slotIndex, bool deleteItem) {
    LevelInventoryElement* e = GetInventoryElement(slotIndex);
    if (!e) return;
    if (LevelItemEquip* item = e->Item.Get()) {
        // The hand lets go before the object is destroyed, while the pointer is still good.
        if (FPC::ItemManager* hand = Hand()) hand->RemoveItem(item);
        if (deleteItem) GetWorld().Destroy(item->GetObject());
    }
    Service().ClearSlot(slotIndex);
    OnChanged.Invoke();
    RefreshHand(slotIndex);
}

// True means the slot was opened at once from the balance. The way through an ad returns false
// even if the slot opens later; OnChanged reports that.
bool LevelInventoryController::UnlockTicketSlot(int slot) {
    LevelInventoryElement* e = GetInventoryElement(slot);
    ProfileControllerWrapper* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    if (!e || !profile || !e->Locked()) return false;
    if (profile->GetAdsCurrency() >= e->Cost) return Unlock(slot);
    auto* ads = Vexmor::GameManager::Of(GetWorld())->GetController<AdsController>();
    if (!ads) return false;
    const auto data =
        AdsController::AdEventData::Rewarded("Inventory", "Slot N2", "Inventory", GetWorld().ActiveScene().Name());
    // The ad may end after this controller is gone, so the callback holds a reference it can test
    // and not a bare this.
    engine::Ref<LevelInventoryController> self(this);
    ads->ShowReward(
        [self, slot](bool watched) {
            auto* s = self.Get();
            auto* p = s ? Vexmor::GameManager::FindController<ProfileControllerWrapper>(s->GetWorld()) : nullptr;
            if (!s || !p || !watched) return;
            // The reward joins the balance and Unlock then takes the price: with 1 held and a cost
            // of 3, the balance goes to 4 and back to 1. If the sum stays below the cost, the slot
            // remains locked and the currency is kept.
            p->AddAdsCurrency(3);
            s->Unlock(slot);
        },
        data);
    return false;
}

bool LevelInventoryController::Unlock(int slot) {
    LevelInventoryElement* e = GetInventoryElement(slot);
    ProfileControllerWrapper* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    // Checked again here because the ad callback comes in later, when the slot or the balance may
    // have changed.
    if (!e || !profile || !e->Locked() || profile->GetAdsCurrency() < e->Cost) return false;
    if (auto* audio = Vexmor::GameManager::Of(GetWorld())->GetController<Vexmor::AudioController>())
        audio->PlayOneShot("SND_UI_store_purchase", 1);
    profile->RemoveAdsCurrency(e->Cost);
    Service().SetUnlockTicketSlot(true, slot);
    OnChanged.Invoke();
    return true;
}

void LevelInventoryController::OnStart() {
    LevelController::OnStart();
    ListenToCatalogue();
}

// Can be called again: the flag and _levelItemsUi keep each subscription from being made twice,
// and a later call can pick up a catalogue that was not there before.
void LevelInventoryController::ListenToCatalogue() {
    if (!_listening) {
        _listening = true;
        OnChanged.Add(*this, &LevelInventoryController::Deselect);
    }
    if (_levelItemsUi || !Master()) return;
    auto* catalogue = Master()->GetController<LevelItemsUi>();
    if (!catalogue) return;
    _levelItemsUi = engine::Ref<LevelItemsUi>(catalogue);
    catalogue->OnItemClicked.Add(*this, &LevelInventoryController::OnSelectItem);
    // Every change of a slot clears the catalogue's choice.
    OnChanged.Add(*catalogue, &LevelItemsUi::Deselect);
}

void LevelInventoryController::OnDisable() {
    OnChanged.Remove(*this, &LevelInventoryController::Deselect);
    // Resetting the flag, and the reference below, lets ListenToCatalogue subscribe afresh.
    _listening = false;
    if (auto* catalogue = _levelItemsUi.Get()) {
        catalogue->OnItemClicked.Remove(*this, &LevelInventoryController::OnSelectItem);
        OnChanged.Remove(*catalogue, &LevelItemsUi::Deselect);
    }
    _levelItemsUi = {};
}

void LevelInventoryController::OnOnDestroy() {
    LevelController::OnOnDestroy();
    DropTemplate();
}

// The earlier template goes first, so at most one is held. Null data just clears the choice, and
// listeners are still told, with null.
void LevelInventoryController::OnSelectItem(const Data::LevelItem* data) {
    DropTemplate();
    if (data) {
        if (!_templates) {
            engine::Object& holder = GetWorld().CreateObject("Templates", &GetObject());
            // Templates are made under an inactive holder, so they do not take part in the level.
            holder.SetActive(false);
            _templates = engine::Ref<engine::Object>(&holder);
        }
        ::LevelItem* made = data->GetItem(GetWorld(), _templates.Get());
        auto* equip = dynamic_cast<LevelItemEquip*>(made);
        // An item that cannot be equipped has no use in a slot; it is destroyed and Item stays
        // empty.
        if (made && !equip) GetWorld().Destroy(made->GetObject());
        Item = engine::Ref<LevelItemEquip>(equip);
    }
    OnSomeItemSelected.Invoke(Item.Get());
}

void LevelInventoryController::Deselect() { DropTemplate(); }

void LevelInventoryController::DropTemplate() {
    if (LevelItemEquip* old = Item.Get()) GetWorld().Destroy(old->GetObject());
    Item = {};
}

// Goes through DeleteItem, so the hand lets go of each item and OnChanged is raised once for each
// slot found.
void LevelInventoryController::ClearAll() {
    for (int i = 0; i < SlotCount; ++i) DeleteItem(i, true);
}
