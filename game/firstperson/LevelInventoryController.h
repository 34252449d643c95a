#pragma once
// The player's five inventory slots as the level sees them: put an item into a free slot, select one, and hear
// of equipping. Guns, ammunition, locked and ticket slots come with the first-person subsystem.

#include <array>

#include "engine/core/Event.h"
#include "framework/level/LevelMaster.h"

class LevelItemEquip;

class LevelInventoryElement {
public:
    int Number = 0;
    engine::Ref<LevelItemEquip> Item;
    bool Locked = false;
};

class LevelInventoryController : public Vexmor::LevelController {
public:
    static constexpr int SlotCount = 5;

    engine::Event<LevelItemEquip*> Equipped;

    // None for an index outside the slots.
    LevelInventoryElement* GetInventoryElement(int index);
    LevelInventoryElement* GetSelectElement();
    // Selects a slot unless it is locked or out of range.
    void SetSelectElement(int slot);
    // Puts the item, or a fresh copy of it, into the first free slot and selects it; none when all are full.
    LevelItemEquip* SetItemToEmptySlot(LevelItemEquip* item, bool needInstantiate, bool silent);

private:
    std::array<LevelInventoryElement, SlotCount> _slots{};
    int _selected = -1;
    bool _numbered = false;
};
