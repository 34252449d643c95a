#pragma once
// The level's face of the five slots: places items (or fresh copies) into slots, equips them to the player, puts
// the selected one into the hand, deletes and moves items, unlocks locked slots for tickets.

#include <memory>

#include "engine/core/Event.h"
#include "framework/level/LevelMaster.h"
#include "game/firstperson/inventory/InventoryService.h"

class LevelItemEquip;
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
    // The equip item chosen in the Edit-mode catalogue; the catalogue comes with the sandbox tools.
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
    // Spends the slot's price when the tickets cover it; the rewarded ad for short tickets comes with the ads.
    bool UnlockTicketSlot(int slot);
    void ClearAll();
    // The catalogue's choice: its template when it is an equip item, else none; the catalogue calls it.
    void OnSelectItem(LevelItemEquip* item);
    void Deselect() { Item = {}; }
    Inventory::InventoryService& Service();

private:
    LevelItemEquip* Prepare(LevelItemEquip* item, bool needInstantiate, bool spawnedFromUi);
    void RefreshHand(int slot);
    void EquipToPlayer(LevelItemEquip& item);
    FPC::ItemManager* Hand();
    std::unique_ptr<Inventory::InventoryService> _service;
};
