#pragma once
// The five slots as a plain model: their kinds, the prices of locked slots, the selection, and the kinds kept in
// the player's profile.

#include <array>
#include <vector>

#include "engine/core/Handle.h"

class LevelItemEquip;
class ProfileControllerWrapper;

namespace Inventory {

class InventoryService {
public:
    enum class InventorySlotType { Empty = 0, Filled = 1, Tickets = 2 };
    static constexpr int SlotCount = 5;
    static constexpr std::array<int, SlotCount> Prices{0, 25, 45, 99, 350};

    class InventoryElement {
    public:
        int Number = 0;
        InventorySlotType Type = InventorySlotType::Empty;
        int Cost = 0;
        engine::Ref<LevelItemEquip> Item;
        bool Locked() const { return Type == InventorySlotType::Tickets; }
    };

    // Loads the kinds and selects slot 0.
    explicit InventoryService(ProfileControllerWrapper* profile);

    void Load();
    void Save();
    InventoryElement* GetInventoryElement(int slotIndex);
    int FindEmptySlot() const;
    // None for a locked slot.
    InventoryElement* SetItemToSlot(LevelItemEquip* item, int slotIndex);
    void SetSelectElement(int slotIndex);
    void SetDeselectElement() { _selected = -1; }
    InventoryElement* GetSelectElement() { return GetInventoryElement(_selected); }
    void ClearSlot(int slotIndex);
    void SetUnlockTicketSlot(bool unlock, int slot);

private:
    std::vector<InventoryElement> _elements;
    ProfileControllerWrapper* _profile = nullptr;
    int _selected = -1;
};

}  // namespace Inventory

using LevelInventoryElement = Inventory::InventoryService::InventoryElement;
