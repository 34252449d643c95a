/*
 * Makes item and weapon data available to scene objects and registers the types that content can
 * name. A component holds a path; ItemSettings turns it into a weapon record on first request and
 * keeps it, and WeaponStats takes its starting ammunition and reload time from there.
 * RegisterItemDataTypes ties the C++ enum, records and components to the text names used for them.
 */
#include "game/firstperson/items/ItemData.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace FPC {

void ItemObject::Describe(engine::Fields<ItemObject>& f) { f.Add("Type", &ItemObject::Type); }

// Each entry ties a text name to a member, so renaming the text cuts off data written under the
// old name. Type is not listed here because it belongs to ItemObject, which describes it itself.
void WeaponObject::Describe(engine::Fields<WeaponObject>& f) {
    f.Add("holdAds", &WeaponObject::holdAds)
        .Add("sniper", &WeaponObject::sniper)
        .Add("automaticFire", &WeaponObject::automaticFire)
        .Add("hipShot", &WeaponObject::hipShot)
        .Add("aimAssistStrength", &WeaponObject::aimAssistStrength)
        .Add("weaponDamage", &WeaponObject::weaponDamage)
        .Add("ShotsOnMagazine", &WeaponObject::ShotsOnMagazine)
        .Add("ShotsTotalQuantity", &WeaponObject::ShotsTotalQuantity)
        .Add("RewardShotsTotalQuantity", &WeaponObject::RewardShotsTotalQuantity)
        .Add("BaseRentTime", &WeaponObject::BaseRentTime)
        .Add("OfferRentTime", &WeaponObject::OfferRentTime)
        .Add("OfferRentCost", &WeaponObject::OfferRentCost)
        .Add("ShotsQuantityOnFire", &WeaponObject::ShotsQuantityOnFire)
        .Add("ShotsSpreads", &WeaponObject::ShotsSpreads)
        .Add("ShotsSpreadHipMultiplier", &WeaponObject::ShotsSpreadHipMultiplier)
        .Add("timeBetweenShots", &WeaponObject::timeBetweenShots)
        .Add("reloadDuration", &WeaponObject::reloadDuration)
        .Add("projectileLogicPrefab", &WeaponObject::projectileLogicPrefab)
        .Add("projectileVisualPrefab", &WeaponObject::projectileVisualPrefab);
}

std::shared_ptr<const ItemObject> LoadItemObject(engine::World& world, const std::string& path) {
    // An empty path means that no item was chosen and gives null without touching the resources.
    if (path.empty()) return nullptr;
    // The objects that carry item data are the weapons; their records are weapon records.
    return world.Resources().LoadRecord<WeaponObject>(path);
}

void ItemSettings::Describe(engine::Fields<ItemSettings>& f) { f.Add("item", &ItemSettings::item); }

const ItemObject* ItemSettings::Data() {
    if (!_loaded) {
        // Set before the load, so a path that fails is tried and logged once rather than on every
        // call. It also means that changing item after the first call has no effect: the first
        // result, null included, stays for the life of the component.
        _loaded = true;
        _data = LoadItemObject(GetWorld(), item);
        if (!_data && !item.empty()) engine::Log::Error("{}: no item data at '{}'", GetObject().Name(), item);
    }
    // The pointer is borrowed: _data holds the shared ownership, so callers must not delete it or
    // rely on it after this component is gone.
    return _data.get();
}

void InteractableSettings::Describe(engine::Fields<InteractableSettings>& f) {
    f.Add("interactInfo", &InteractableSettings::interactInfo)
        .Add("TicketCost", &InteractableSettings::TicketCost)
        .Add("NeedToBuy", &InteractableSettings::NeedToBuy);
}

// Only the link to the settings is described. The ammunition count and the timers are running
// state, filled in by Awake and Start or changed in play.
void WeaponStats::Describe(engine::Fields<WeaponStats>& f) { f.Add("itemSettings", &WeaponStats::itemSettings); }

void WeaponStats::Awake() {
    // Weapon() loads the data if nobody has asked for it yet, so the order in which the two
    // components wake does not matter. Without settings or data weaponItem stays null, and users
    // of this component must check it.
    if (auto* s = itemSettings.Get()) weaponItem = s->Weapon();
    if (weaponItem) currentReloadTime = weaponItem->reloadDuration;
}

void WeaponStats::Start() {
    // Begins with a full magazine, 10 shots with the default data, and overwrites a count set
    // before Start. Without weapon data the count stays 0.
    if (weaponItem) ammunitionCount = weaponItem->ShotsOnMagazine;
}

void RegisterItemDataTypes() {
    auto& types = engine::Types::Global();
    using T = ItemObject::ItemType;
    // Names are matched to enumerators explicitly, so the order of rows is free, but a new
    // enumerator needs its own row to be known by name. The numeric values come from the order in
    // the enum instead: Shotgun is 3, and inserting an entry before it would make it 4.
    types.RegisterEnum<T>("WeaponItemType", {{"HandStrike", T::HandStrike},
                                             {"Pistol", T::Pistol},
                                             {"AK47", T::AK47},
                                             {"Shotgun", T::Shotgun},
                                             {"Sniper", T::Sniper},
                                             {"Knife", T::Knife},
                                             {"RicochetRevolver", T::RicochetRevolver},
                                             {"HomingPistol", T::HomingPistol},
                                             {"Viper", T::Viper},
                                             {"Sappfire", T::Sappfire},
                                             {"Prickster", T::Prickster},
                                             {"Pulsar", T::Pulsar},
                                             {"Shredder", T::Shredder},
                                             {"Lanceraptor", T::Lanceraptor},
                                             {"FType", T::FType},
                                             {"Trippler", T::Trippler},
                                             {"MP4", T::MP4},
                                             {"BubbleGun", T::BubbleGun},
                                             {"Rapier", T::Rapier},
                                             {"Freezer", T::Freezer},
                                             {"PlasmaRPG", T::PlasmaRPG},
                                             {"Ac1d", T::Ac1d},
                                             {"Air2", T::Air2},
                                             {"Air3", T::Air3},
                                             {"Gsm3", T::Gsm3},
                                             {"Gsm4", T::Gsm4},
                                             {"Hitgun", T::Hitgun},
                                             {"RailAk", T::RailAk},
                                             {"RailShotgun", T::RailShotgun},
                                             {"Rebetta", T::Rebetta},
                                             {"RocketLauncher", T::RocketLauncher},
                                             {"ReconstructionTool", T::ReconstructionTool},
                                             {"RailAkGold", T::RailAkGold},
                                             {"RailShotgunGold", T::RailShotgunGold},
                                             {"RocketLauncherGold", T::RocketLauncherGold}});
    // Bases are registered before the records derived from them. The second type argument names
    // the direct base and has to agree with the C++ inheritance.
    types.RegisterRecord<ItemObject>("ItemObject");
    types.RegisterRecord<EquipementObject, ItemObject>("EquipementObject");
    types.RegisterRecord<ToolObject, EquipementObject>("ToolObject");
    types.RegisterRecord<AmmunitionObject, ItemObject>("AmmunitionObject");
    types.RegisterRecord<ConsumableObject, ItemObject>("ConsumableObject");
    types.RegisterRecord<WeaponObject, EquipementObject>("WeaponObject");
    types.RegisterComponent<ItemSettings>("ItemSettings");
    types.RegisterComponent<Item>("Item");
    types.RegisterComponent<InteractableSettings>("InteractableSettings");
    types.RegisterComponent<WeaponStats>("WeaponStats");
}

}  // namespace FPC
