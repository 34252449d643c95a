/*
 * Keeps the slot records and the index of the selected one, and turns the slot kinds into a list
 * of integers for the profile and back. Load rebuilds the records from that list; the constructor
 * runs it before choosing a slot, since a selection is checked against the records. Callers
 * receive pointers into the record vector, which Load clears, so a pointer must not be kept across
 * that call. Items are not part of the stored list.
 */
#include "game/firstperson/inventory/InventoryService.h"

#include "game/level/items/LevelItemEquip.h"
#include "game/level/profile/ProfileControllerWrapper.h"

namespace Inventory {

namespace {
using Type = InventoryService::InventorySlotType;
std::vector<int> Defaults() { return {0, 2, 2, 2, 2}; }
}  // namespace

InventoryService::InventoryService(ProfileControllerWrapper* profile) : _profile(profile) {
    Load();
    SetSelectElement(0);
}

void InventoryService::Load() {
    std::vector<int> kinds;
    if (_profile) kinds = _profile->GetValue(ProfileControllerWrapper::Key::InventoryElements, std::vector<int>{});
    if (kinds.size() < SlotCount) kinds = Defaults();
    const std::vector<int> defaults = Defaults();
    _elements.clear();
    // Always five slots: kinds past the fifth are ignored, and an unknown kind reads as the slot's default.
    for (int i = 0; i < SlotCount; ++i) {
        int k = kinds[static_cast<size_t>(i)];
        // With stored kinds {1, 0, 7, 2, 2}, slot 2 has the unknown kind 7 and falls back to its
        // default 2, so it is locked at a cost of 45.
        if (k < 0 || k > 2) k = defaults[static_cast<size_t>(i)];
        InventoryElement e;
        e.Number = i;
        // A stored 1 becomes Empty, because the list holds no item that could fill the slot again.
        e.Type = k == 1 ? Type::Empty : static_cast<Type>(k);
        e.Cost = e.Type == Type::Empty ? 0 : Prices[static_cast<size_t>(i)];
        _elements.push_back(e);
    }
}

void InventoryService::Save() {
    if (!_profile) return;
    std::vector<int> kinds;
    for (const auto& e : _elements) kinds.push_back(static_cast<int>(e.Type));
    _profile->SetValue(ProfileControllerWrapper::Key::InventoryElements, kinds);
}

InventoryService::InventoryElement* InventoryService::GetInventoryElement(int slotIndex) {
    if (slotIndex < 0 || slotIndex >= static_cast<int>(_elements.size())) return nullptr;
    return &_elements[static_cast<size_t>(slotIndex)];
}

int InventoryService::FindEmptySlot() const {
    for (const auto& e : _elements)
        if (e.Type == Type::Empty) return e.Number;
    return -1;
}

InventoryService::InventoryElement* InventoryService::SetItemToSlot(LevelItemEquip* item, int slotIndex) {
    InventoryElement* e = GetInventoryElement(slotIndex);
    if (!e || e->Locked()) return nullptr;
    e->Item = engine::Ref<LevelItemEquip>(item);
    e->Type = Type::Filled;
    return e;
}

void InventoryService::SetSelectElement(int slotIndex) {
    InventoryElement* e = GetInventoryElement(slotIndex);
    // A bad index or a locked slot leaves the earlier selection as it was; clearing it is left to
    // SetDeselectElement.
    if (e && !e->Locked()) _selected = slotIndex;
}

void InventoryService::ClearSlot(int slotIndex) {
    InventoryElement* e = GetInventoryElement(slotIndex);
    if (!e || e->Locked()) return;
    e->Type = Type::Empty;
    e->Item = {};
}

void InventoryService::SetUnlockTicketSlot(bool unlock, int slot) {
    if (InventoryElement* e = GetInventoryElement(slot)) e->Type = unlock ? Type::Empty : Type::Tickets;
    Save();
}

}  // namespace Inventory
