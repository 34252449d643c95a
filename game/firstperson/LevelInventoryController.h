#pragma once
// The level's face of the five slots: places items (or fresh copies) into slots, equips them to the player, puts
// the selected one into the hand, deletes and moves items, unlocks locked slots for tickets.

#include <memory>

#include "engine/core/Event.h"
#include "framework/level/LevelMaster.h"
#include "game/firstperson/inventory/InventoryService.h"

class LevelItemEquip;
class LevelItemsUi;
namespace Data {
class LevelItem;
}
namespace FPC {
class ItemManager;
}

class LevelInventoryController : public Vexmor::LevelController {
public:
    static constexpr int SlotCount = Inventory::InventoryService::SlotCount;
    static void Describe(engine::Fields<LevelInventoryController>& f);

    engine::Event<LevelItemEquip*> Equipped;
    engine::Event<> OnChanged;
    engine::Event<> OnElementSelected;
    engine::Event<LevelItemEquip*> OnElementReplaced;
    // The catalogue's choice as an equip item, or none.
    engine::Event<LevelItemEquip*> OnSomeItemSelected;
    // The equip item chosen in the Edit-mode catalogue (a template copy), or none.
    engine::Ref<LevelItemEquip> Item;
    engine::Ref<engine::Component> _itemManager;

    // None for an index outside the slots.
    LevelInventoryElement* GetInventoryElement(int index);
    LevelInventoryElement* GetSelectElement();
    void SetSelectElement(int slot);
    void SetDeselectElement();
    // Into the first open slot, else in place of the selected slot's item; none when the only targets are locked.
    LevelItemEquip* SetItemToEmptySlot(LevelItemEquip* item, bool needInstantiate, bool spawnedFromUi);
    LevelItemEquip* SetItem(LevelItemEquip* item, int slotIndex, bool needInstantiate, bool spawnedFromUi);
    void DeleteItem(int slotIndex, bool deleteItem);
    // Spends the slot's price when the tickets cover it; short of tickets, a watched rewarded ad adds 3 and the
    // unlock is tried again. True when the slot opened at once.
    bool UnlockTicketSlot(int slot);
    void ClearAll();
    // The catalogue's choice: a dormant copy of its template when that is an equip item, else none.
    void OnSelectItem(const Data::LevelItem* data);
    void Deselect();
    Inventory::InventoryService& Service();

    void OnEnable() override { ListenToCatalogue(); }
    void OnDisable() override;

protected:
    void OnStart() override;
    void OnOnDestroy() override;

private:
    void ListenToCatalogue();
    void DropTemplate();
    bool Unlock(int slot);
    LevelItemEquip* Prepare(LevelItemEquip* item, bool needInstantiate, bool spawnedFromUi);
    void RefreshHand(int slot);
    void EquipToPlayer(LevelItemEquip& item);
    FPC::ItemManager* Hand();
    std::unique_ptr<Inventory::InventoryService> _service;
    engine::Ref<LevelItemsUi> _levelItemsUi;
    bool _listening = false;
    // An inactive holder: a template copy under it never wakes, so it is no item of the level.
    engine::Ref<engine::Object> _templates;
};
