#pragma once
// The first-person view of a gun in the player's hands: reads fire, aim and reload, fires pellets with spread as
// pooled shots, keeps the fire rate on real time, reloads from the reserve, sounds, and throws an empty gun away.

#include <string>

#include "engine/math/Math.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/firstperson/items/LevelGun.h"
#include "game/firstperson/items/TrailFaide.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace FPC {

class FirstPersonAim;
class FPItemInfoUI;

class Gun : public Weapon {
public:
    static void Describe(engine::Fields<Gun>& f);

    engine::Ref<engine::Object> MuzzleFlash;
    bool reload = false;
    TrailLines lineRenderers;
    TrailFades trailsFade;

    void SetItem(LevelItemEquip* item) override { _item = engine::Ref<LevelGun>(dynamic_cast<LevelGun*>(item)); }
    void Init(LevelItemPlayer* owner) { _owner = engine::Ref<LevelItemPlayer>(owner); }
    LevelItemPlayer* Owner() const { return _owner.Get(); }
    LevelGun* GunItem() const { return _item.Get(); }
    int AnimationState() const { return _state; }
    bool Aiming() const;
    bool ThrownAway() const { return _thrown; }

    void ReloadWeapon();
    // A trail from the view along its forward direction.
    void ShowBulletTrail() { _trails.Show(lineRenderers, trailsFade, GetObject().Position(), GetObject().Forward()); }
    void ResetLandTimer() { _landTimer = 0.2f; }
    static std::string FireSound(ItemObject::ItemType type);
    static std::string ReloadSound(ItemObject::ItemType type);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void TryThrow();
    void UpdateWeaponUI();
    // Of the weapon info's frame step: the rent window once the rent of the gun in hand has run out.
    void OfferRentAgain();
    void Fire();
    void Shoot(const WeaponObject& w);
    void ReloadTimer();
    void ManageAnimations();
    void PlayFireSFX(int repeat);
    void SetState(int s);
    engine::Vec3 AimDirection() const;

    BulletTrails _trails;
    engine::Ref<engine::Animator> gunAnimator;
    engine::Ref<ItemManager> _itemManager;
    engine::Ref<FirstPersonAim> _firstPersonAim;
    engine::Ref<FPItemInfoUI> _itemInfoView;
    engine::Ref<LevelItemPlayer> _owner;
    engine::Ref<LevelGun> _item;
    float _landTimer = 0;
    bool _isSlowMoActive = false;
    double _playFireSFXLastTime = -1;
    bool _autoAimIsActive = false;
    double _autoAimStartTime = 0;
    bool _lastFrameFire = false, _fire = false;
    bool _thrown = false;
    int _state = 0;
    // The rent window was shown for the current expiry.
    bool windowGunOfferInvoked = false;
};

}  // namespace FPC
