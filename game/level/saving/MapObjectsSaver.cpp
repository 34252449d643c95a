/*
 * Writes the map's restorable objects and the player's inventory into one list in the profile,
 * keyed by scene name, and rebuilds both from it. Records are tied to live objects by unique id: a
 * match in the scene is loaded in place, and something the player placed is made again from the
 * catalogue. Inventory ids are kept in a separate record so that the map pass leaves held items to
 * the inventory routine. That routine spreads its work over frames, while the map pass runs in one
 * go.
 */
#include "game/level/saving/MapObjectsSaver.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "framework/managers/ProfileController.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/saving/UniqueID.h"
#include "game/vehicles/parts/SeparateDetail.h"

namespace {
// The player's record names no catalogue kind.
constexpr const char* PlayerPrefabId = "LevelItemPlayer";

std::vector<UniqueID*> AllIds(engine::World& world) {
    std::vector<UniqueID*> ids;
    world.FindAll(ids, true);
    return ids;
}

// Returns the first live match, or null when the id belongs to nothing in the gathered list.
UniqueID* FindId(const std::vector<UniqueID*>& ids, const std::string& id) {
    for (UniqueID* u : ids)
        if (engine::Tracked::Resolve(u->GetHandle()) && u->ID() == id) return u;
    return nullptr;
}

engine::Object* SpawnParent(LevelMasterWrapper* master) { return master ? master->Field() : nullptr; }
}  // namespace

// This is also the key of the save, so a scene that is renamed no longer finds its earlier
// records.
std::string MapObjectsSaver::SaveName() const { return GetWorld().ActiveScene().Name(); }

// A missing profile controller and a map never saved both give an empty list, so callers need no
// separate check.
SavedList MapObjectsSaver::ReadSave() {
    auto* profile = Vexmor::GameManager::FindController<Vexmor::ProfileController>(GetWorld());
    return profile ? profile->Get(SaveName(), SavedList{}) : SavedList{};
}

bool MapObjectsSaver::HasSaves() { return !ReadSave().empty(); }

bool MapObjectsSaver::HasRecordOf(const std::string& uniqueId) {
    const SavedList list = ReadSave();
    return std::any_of(list.begin(), list.end(), [&](const auto& r) {
        // The list mixes record types; the cast passes over the inventory record, so an item known
        // only from the inventory does not count here.
        const auto* record = dynamic_cast<const SavedObjectData*>(r.get());
        return record && record->UniqueId == uniqueId;
    });
}

bool MapObjectsSaver::Save() {
    SavedList list;
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    auto inventoryRecord = std::make_shared<SavedInventoryData>();
    if (master) {
        for (const engine::Ref<Vexmor::LevelBehaviour>& b : master->LevelBehaviourList()) {
            auto* restorable = dynamic_cast<IRestorable*>(b.Get());
            // Behaviours that cannot be restored, or that return no record, leave no trace in the
            // save.
            if (!restorable || !restorable->CanRestore()) continue;
            if (auto record = restorable->Save()) list.push_back(std::move(record));
        }
        if (auto* inventory = master->GetController<LevelInventoryController>()) {
            for (int i = 0; i < LevelInventoryController::SlotCount; ++i) {
                LevelInventoryElement* e = inventory->GetInventoryElement(i);
                LevelItemEquip* item = e ? e->Item.Get() : nullptr;
                if (!item) continue;
                auto* unique = item->GetComponent<UniqueID>();
                // A held item may never have been given an id. It gets one now, because the
                // inventory record refers to items by id alone.
                if (!unique) {
                    unique = &item->GetObject().AddComponent<UniqueID>();
                    unique->GenerateID();
                }
                const Data::LevelItem* data = item->Data();
                if (!data) continue;
                auto& ids = inventoryRecord->ItemIDs;
                // The record keeps one id per kind, and a later slot replaces an earlier one: two
                // items of kind A with ids 1 and 2 leave the single pair A, 2.
                auto same = std::find_if(ids.begin(), ids.end(), [&](const auto& e) { return e.first == data->Id(); });
                if (same == ids.end())
                    ids.emplace_back(data->Id(), unique->ID());
                else
                    same->second = unique->ID();
            }
            if (LevelInventoryElement* selected = inventory->GetSelectElement())
                inventoryRecord->Slot = selected->Number;
        }
    }
    // Added even when there is no master or nothing is held, so the list is never empty and a
    // successful save makes HasSaves true.
    list.push_back(inventoryRecord);
    auto* profile = Vexmor::GameManager::FindController<Vexmor::ProfileController>(GetWorld());
    // False when there is no profile controller as well as when the write fails.
    return profile && profile->Set(SaveName(), list);
}

void MapObjectsSaver::Restore() {
    StartRoutine(RestorePlayerInventory());
    RestoreObjectsOnMap();
}

// Refuses a record before anything is loaded or created from it, and logs why, so one bad record
// costs one object and not the whole restore.
bool MapObjectsSaver::IsUsable(const SavedObjectData& record, engine::Object* target) const {
    if (!record.HasSanePose()) {
        engine::Log::Warning("map save of {}: the record of {} has an impossible pose and is skipped", SaveName(),
                             record.UniqueId);
        return false;
    }
    const GameData* data = CurrentGameData(GetWorld());
    // A kind is known if the catalogue has it, if it is the player's, or if the matching scene
    // object bears that name. The last covers objects that stand in the scene without a catalogue
    // entry; with no match, target is null and only the first two can apply.
    bool known = (data && data->GetItemById(record.PrefabId)) || record.PrefabId == PlayerPrefabId ||
                 (target && target->Name() == record.PrefabId);
    if (!known) {
        engine::Log::Warning("map save of {}: the record of {} names the unknown kind '{}' and is skipped", SaveName(),
                             record.UniqueId, record.PrefabId);
        return false;
    }
    return true;
}

void MapObjectsSaver::RestoreObjectsOnMap() {
    SavedList list = ReadSave();
    // Gathered before the main loop because the inventory record may stand anywhere in the list,
    // and Save puts it last.
    std::vector<std::string> inInventory;
    for (const auto& r : list)
        if (auto* inv = dynamic_cast<SavedInventoryData*>(r.get()))
            for (const auto& [kind, id] : inv->ItemIDs) inInventory.push_back(id);
    std::vector<UniqueID*> ids = AllIds(GetWorld());
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    const GameData* data = CurrentGameData(GetWorld());
    for (const auto& r : list) {
        auto* record = dynamic_cast<SavedObjectData*>(r.get());
        if (!record) continue;
        UniqueID* match = FindId(ids, record->UniqueId);
        if (!IsUsable(*record, match ? &match->GetObject() : nullptr)) continue;
        if (match) {
            // Only the first restorable component receives the record; the break keeps a second
            // one on the same object from loading it too.
            for (int i = 0; i < match->GetObject().ComponentCount(); ++i)
                if (auto* restorable = dynamic_cast<IRestorable*>(&match->GetObject().ComponentAt(i))) {
                    restorable->Load(r);
                    break;
                }
            continue;
        }
        // What the player placed from the catalogue is not in the scene: make it again. An item held in the
        // inventory comes back through the inventory instead.
        bool held = std::find(inInventory.begin(), inInventory.end(), record->UniqueId) != inInventory.end();
        // A scene object that no longer exists is skipped here too, since only things placed by
        // the player can be made again.
        if (!record->SpawnedFromUi || held || !data) continue;
        const Data::LevelItem* kind = data->GetItemById(record->PrefabId);
        LevelItem* item = kind ? kind->GetItem(GetWorld(), SpawnParent(master)) : nullptr;
        if (!item) continue;
        // Load comes first so that Spawned runs on an item that already has its saved state.
        item->Load(r);
        item->Spawned();
    }
}

engine::Routine MapObjectsSaver::RestorePlayerInventory() {
    std::vector<UniqueID*> ids = AllIds(GetWorld());
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    const GameData* data = CurrentGameData(GetWorld());
    // The controller, the player and the items are held as Refs because the routine waits between
    // frames, and any of them may be destroyed meanwhile.
    engine::Ref<LevelInventoryController> inventory(master ? master->GetController<LevelInventoryController>()
                                                           : nullptr);
    SavedList list = ReadSave();
    std::shared_ptr<SavedInventoryData> record;
    for (const auto& r : list)
        if (auto inv = std::dynamic_pointer_cast<SavedInventoryData>(r)) {
            record = inv;
            break;
        }
    // Without an inventory record the slots and the selection stay as they are.
    if (!record) co_return;
    engine::Ref<LevelItemPlayer> player(GetWorld().FindFirst<LevelItemPlayer>(true));
    for (const auto& [kind, id] : record->ItemIDs) {
        // Stays empty when the item was found in the scene, which is how the steps after the wait
        // tell a new item from an existing one.
        engine::Ref<LevelItemEquip> made;
        // A car part in the scene goes back into the hand; other items found in the scene stay where they are.
        UniqueID* found = FindId(ids, id);
        engine::Ref<Reconstruction::SeparateDetail> part(found ? found->GetComponent<Reconstruction::SeparateDetail>()
                                                               : nullptr);
        if (!found && data) {
            const Data::LevelItem* entry = data->GetItemById(kind);
            LevelItem* item = entry ? entry->GetItem(GetWorld(), SpawnParent(master)) : nullptr;
            auto* equip = dynamic_cast<LevelItemEquip*>(item);
            // A catalogue item that cannot be equipped has no place in a slot, so it is destroyed
            // instead of being left on the map.
            if (item && !equip) GetWorld().Destroy(item->GetObject());
            if (!equip) continue;
            auto* unique = equip->GetComponent<UniqueID>();
            if (!unique) unique = &equip->GetObject().AddComponent<UniqueID>();
            // The new item takes over the saved id, so the next save describes it under the same
            // identity.
            unique->SetID(id);
            equip->SetSpawnedFromUi();
            made = engine::Ref<LevelItemEquip>(equip);
        }
        // One frame passes for each entry that gets this far, so three items take at least three
        // frames to return.
        co_await engine::WaitFrame();
        // A car part may also have been made from the catalogue just now; it then goes to the hand
        // like one found in the scene, not to a slot.
        if (!part)
            part =
                engine::Ref<Reconstruction::SeparateDetail>(dynamic_cast<Reconstruction::SeparateDetail*>(made.Get()));
        if (Reconstruction::SeparateDetail* detail = part.Get()) {
            detail->TakeDetail(player.Get());
            continue;
        }
        // An item made from its template goes back into a slot rather than lying on the map.
        if (LevelItemEquip* equip = made.Get())
            if (LevelInventoryController* inv = inventory.Get()) inv->SetItemToEmptySlot(equip, false, true);
    }
    // The selection comes last, once the slots have been filled, so that the chosen slot can
    // already hold its item.
    if (LevelInventoryController* inv = inventory.Get()) inv->SetSelectElement(record->Slot);
}
