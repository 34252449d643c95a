#pragma once
// What an item is and, for weapons, every number of its behaviour; and the small components that put such data
// or interaction settings on a scene object.

#include <memory>
#include <string>

#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace FPC {

class ItemObject {
public:
    enum class ItemType {
        HandStrike = 0,
        Pistol,
        AK47,
        Shotgun,
        Sniper,
        Knife,
        RicochetRevolver,
        HomingPistol,
        Viper,
        Sappfire,
        Prickster,
        Pulsar,
        Shredder,
        Lanceraptor,
        FType,
        Trippler,
        MP4,
        BubbleGun,
        Rapier,
        Freezer,
        PlasmaRPG,
        Ac1d,
        Air2,
        Air3,
        Gsm3,
        Gsm4,
        Hitgun,
        RailAk,
        RailShotgun,
        Rebetta,
        RocketLauncher,
        ReconstructionTool,
        RailAkGold,
        RailShotgunGold,
        RocketLauncherGold
    };
    static void Describe(engine::Fields<ItemObject>& f);
    virtual ~ItemObject() = default;
    ItemType Type = ItemType::HandStrike;
};

class EquipementObject : public ItemObject {};
class ToolObject : public EquipementObject {};
class AmmunitionObject : public ItemObject {};
class ConsumableObject : public ItemObject {};

class WeaponObject : public EquipementObject {
public:
    static void Describe(engine::Fields<WeaponObject>& f);
    bool holdAds = false;
    bool sniper = false;
    bool automaticFire = false;
    bool hipShot = true;
    float aimAssistStrength = 0;
    int weaponDamage = 10;
    int ShotsOnMagazine = 10;
    // Below 0: no limit.
    int ShotsTotalQuantity = 100;
    // -1: the standard reserve.
    int RewardShotsTotalQuantity = -1;
    float BaseRentTime = 300;
    float OfferRentTime = 300;
    int OfferRentCost = 1;
    int ShotsQuantityOnFire = 1;
    engine::Vec2 ShotsSpreads{0};
    float ShotsSpreadHipMultiplier = 1;
    float timeBetweenShots = 0.2f;
    float reloadDuration = 1;
    // Template paths of the two halves of a shot; their names form the pool key.
    std::string projectileLogicPrefab;
    std::string projectileVisualPrefab;
};

// Weapon data read from content by path, such as "Game/Data/Weapons/Pistol"; none, logged, when missing.
std::shared_ptr<const ItemObject> LoadItemObject(engine::World& world, const std::string& path);

class ItemSettings : public engine::Component {
public:
    static void Describe(engine::Fields<ItemSettings>& f);
    std::string item;
    // The data, loaded on first use; none when the path names nothing.
    const ItemObject* Data();
    const WeaponObject* Weapon() { return dynamic_cast<const WeaponObject*>(Data()); }

private:
    std::shared_ptr<const ItemObject> _data;
    bool _loaded = false;
};

class Item : public engine::Component {
public:
    static void Describe(engine::Fields<Item>& f) { f.Add("item", &Item::item); }
    std::string item;
};

class InteractableSettings : public engine::Component {
public:
    static void Describe(engine::Fields<InteractableSettings>& f);
    std::string interactInfo;
    int TicketCost = 0;
    bool NeedToBuy = false;
};

class WeaponStats : public engine::Component {
public:
    static void Describe(engine::Fields<WeaponStats>& f);
    engine::Ref<ItemSettings> itemSettings;
    int ammunitionCount = 0;
    float currentFireTimer = 0;
    float currentReloadTime = 0;
    const WeaponObject* weaponItem = nullptr;

    void Awake() override;
    void Start() override;
    void SubstractFiredAmmo(int n) { ammunitionCount -= n; }
    void RestoreMagazineCount(int n) { ammunitionCount = n; }
    void GetAmmoSlotIndex() {}

private:
    int _ammoSlotIndex = 0;
};

void RegisterItemDataTypes();

}  // namespace FPC
