#include "game/firstperson/LevelInventoryController.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/saving/UniqueID.h"

LevelInventoryElement* LevelInventoryController::GetInventoryElement(int index) {
    if (!_numbered) {
        for (int i = 0; i < SlotCount; ++i) _slots[static_cast<size_t>(i)].Number = i;
        _numbered = true;
    }
    if (index < 0 || index >= SlotCount) return nullptr;
    return &_slots[static_cast<size_t>(index)];
}

LevelInventoryElement* LevelInventoryController::GetSelectElement() { return GetInventoryElement(_selected); }

void LevelInventoryController::SetSelectElement(int slot) {
    LevelInventoryElement* e = GetInventoryElement(slot);
    if (!e || e->Locked) return;
    _selected = slot;
    Equipped(e->Item.Get());
}

LevelItemEquip* LevelInventoryController::SetItemToEmptySlot(LevelItemEquip* item, bool needInstantiate,
                                                             bool /*silent*/) {
    if (!item) return nullptr;
    for (int i = 0; i < SlotCount; ++i) {
        LevelInventoryElement* e = GetInventoryElement(i);
        if (e->Locked || e->Item) continue;
        LevelItemEquip* held = item;
        if (needInstantiate) {
            engine::Object* copy = GetWorld().Instantiate(item->GetObject(), item->GetObject().Parent());
            held = copy ? copy->GetComponent<LevelItemEquip>() : nullptr;
            if (!held) return nullptr;
            // A copy is its own object: it must not answer to the picked item's save record.
            if (auto* unique = copy->GetComponent<UniqueID>()) unique->GenerateID();
            held->SetSpawnedFromUi();
        }
        e->Item = engine::Ref<LevelItemEquip>(held);
        held->Equip(LevelPlayerModel::Current(), true);
        _selected = i;
        Equipped(held);
        return held;
    }
    return nullptr;
}
