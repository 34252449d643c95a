#pragma once
// The gun and the knife as level items: a gun keeps its magazine, reserve, timers and rent whoever holds it and
// hurts what it crashes into; a held knife cuts what its trigger touches.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/LayerTable.h"
#include "game/characters/damage/IWeaponDamageable.h"
#include "game/firstperson/items/ItemData.h"
#include "game/firstperson/items/TrailFaide.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/meta/rewards/IRentableGun.h"

namespace engine {
class ParticleSystem;
}
class CharacterPickUpModule;

namespace FPC {

// The damageable on an object or the nearest of its parents.
IWeaponDamageable* FindDamageable(engine::Object* o);

class LevelGun : public LevelItemEquip, public IRentableGun {
public:
    static void Describe(engine::Fields<LevelGun>& f);

    engine::Ref<engine::Object> _pivot;
    std::vector<engine::Ref<engine::Object>> _enableWhenPlayerUse;
    bool reload = false;
    std::string _weaponObject;
    engine::LayerMaskField _raycastIgnoredLayers;

    int AmmunitionCount() const { return _ammunitionCount; }
    void SetAmmunitionCount(int n) { _ammunitionCount = n; }
    int TotalAmmunition() const { return _totalAmmunition; }
    void SetTotalAmmunition(int n) { _totalAmmunition = n; }
    float CurrentFireTimer = 0;
    float CurrentReloadTime = 0;
    double RentEndTime = 0;
    const WeaponObject* Weapon() const { return _weapon.get(); }
    ItemObject::ItemType ItemID() const { return _weapon ? _weapon->Type : ItemObject::ItemType::HandStrike; }
    LevelEntity* LastOwner() const { return _lastOwner.Get(); }

    void RestoreTotalAmmunition(int customTotal) override;
    void RestoreMagazineCount() override;
    void SubstractFiredAmmo(int n);
    void SetRentTime(float customRentTime) override;
    // The gun offer's terms, from the weapon.
    LevelItemEquip& Item() override { return *this; }
    int WeaponKind() const override { return static_cast<int>(ItemID()); }
    float OfferRentTime() const override { return _weapon ? _weapon->OfferRentTime : 0; }
    int OfferRentCost() const override { return _weapon ? _weapon->OfferRentCost : 0; }
    int RewardShotsTotalQuantity() const override { return _weapon ? _weapon->RewardShotsTotalQuantity : -1; }
    bool HasRentTime() const;
    int64_t RentTime() const;
    bool RentIsExpired() const { return RentTime() <= 0; }
    float TimeBetweenShots() const { return _weapon ? _weapon->timeBetweenShots : 0; }
    bool IsReady() override { return _currentFireTimer <= 0; }
    void TryFire() { _currentFireTimer = TimeBetweenShots(); }
    void SetTarget(LevelEntity* place, engine::Vec3 offset);
    // A character's shot at the target set last: a projectile from the pivot towards it; without ignoreCoolDown only
    // once the fire cool-down has run out.
    void Fire(bool ignoreCoolDown);
    engine::Vec3 Forward() const;
    // A trail from the muzzle along the aim.
    void ShowBulletTrail();
    TrailLines _lineRenderers;
    TrailFades _trailsFade;
    void CloneValues(LevelItemEquip& other) override;
    void Equip(LevelEntity* newOwner, bool hideGraphic) override;
    void UnEquip(bool destroyAfterTime) override;

    void Update() override;
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void OnAwake() override;

private:
    // The offer of a gun placed with the map on a pick-up area: its rent time and ammunition multiplier.
    CharacterPickUpModule* PickUp() const;
    std::shared_ptr<const WeaponObject> _weapon;
    BulletTrails _trails;
    int _ammunitionCount = 0;
    int _totalAmmunition = 0;
    engine::Ref<LevelEntity> _lastOwner;
    float _currentFireTimer = 0;
    engine::Vec3 _shotPos{0};
    engine::Ref<LevelEntity> _target;
    engine::Vec3 _offset{0};
};

class LevelKnife : public LevelItemEquip {
public:
    static void Describe(engine::Fields<LevelKnife>& f);
    float _pushForce = 10;
    std::string _weaponObject;
    // The knife's first-person view, shown while the player holds it.
    std::vector<engine::Ref<engine::Object>> _enableWhenPlayerUse;
    const WeaponObject* Weapon() const { return _weapon.get(); }
    ItemObject::ItemType ItemID() const { return _weapon ? _weapon->Type : ItemObject::ItemType::Knife; }
    void Equip(LevelEntity* newOwner, bool hideGraphic) override;
    void UnEquip(bool destroyAfterTime) override;

protected:
    void OnAwake() override;
    void OnTrigger(engine::Collider& other) override;

private:
    std::shared_ptr<const WeaponObject> _weapon;
};

}  // namespace FPC
