#pragma once
// A gun that can be rented: its weapon's offer terms and its rent and ammunition operations, as the gun offer
// uses them.

class LevelItemEquip;

class IRentableGun {
public:
    virtual ~IRentableGun() = default;
    virtual LevelItemEquip& Item() = 0;
    virtual int WeaponKind() const = 0;
    virtual float OfferRentTime() const = 0;
    virtual int OfferRentCost() const = 0;
    virtual int RewardShotsTotalQuantity() const = 0;
    virtual void SetRentTime(float seconds) = 0;
    // A negative amount restores the weapon's standard total.
    virtual void RestoreTotalAmmunition(int total) = 0;
    virtual void RestoreMagazineCount() = 0;
};
