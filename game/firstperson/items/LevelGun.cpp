/*
 * Carries a weapon's state through its life as a level item: loading its data, changing hands,
 * counting ammunition and rent, firing for characters and hurting on contact. A gun's reserve
 * feeds its magazine, and its rent is kept as an end point on the world clock, set anew when the
 * player takes the gun. Shots go to the target set last through a pooled projectile, while a hard
 * crash or a knife's trigger builds a HitInformation for whatever was touched. The first-person
 * objects are switched off on waking and on every equip and unequip, then handed to TakeIntoHand
 * when the new owner is the player.
 */
#include "game/firstperson/items/LevelGun.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/items/HandViews.h"
#include "game/firstperson/projectiles/Projectile.h"
#include "game/level/pickup/ItemPickUpArea.h"

namespace FPC {

// The search starts at the object itself, so its own component wins over a parent's; a null object
// gives null.
IWeaponDamageable* FindDamageable(engine::Object* o) {
    for (; o; o = o->Parent())
        if (auto* d = o->GetComponent<IWeaponDamageable>()) return d;
    return nullptr;
}

void LevelGun::Describe(engine::Fields<LevelGun>& f) {
    f.Add("_pivot", &LevelGun::_pivot)
        .Add("_enableWhenPlayerUse", &LevelGun::_enableWhenPlayerUse)
        .Add("WeaponObject", &LevelGun::_weaponObject)
        .Add("_raycastIgnoredLayers", &LevelGun::_raycastIgnoredLayers)
        .Add("_lineRenderers", &LevelGun::_lineRenderers)
        .Add("_trailsFade", &LevelGun::_trailsFade)
        .Action("ShowBulletTrail", &LevelGun::ShowBulletTrail);
}

void LevelGun::OnAwake() {
    LevelItemEquip::OnAwake();
    // The cast gives null when the loaded data is not a WeaponObject; the methods below then work
    // with zero sizes and times, and Fire does nothing.
    _weapon = std::dynamic_pointer_cast<const WeaponObject>(LoadItemObject(GetWorld(), _weaponObject));
    std::vector<engine::Camera*> cameras;
    GetObject().GetComponentsInChildren(cameras, true);
    if (!cameras.empty()) cameras.front()->SetEnabled(false);
    for (auto& o : _enableWhenPlayerUse)
        if (o) o->SetActive(false);
    // The order matters: the data is loaded first, then the reserve is set, then the magazine
    // draws from it. With ShotsTotalQuantity 90, multiplier 1 and ShotsOnMagazine 30, the gun
    // wakes with 30 loaded and 60 in reserve.
    RestoreTotalAmmunition(-1);
    CurrentReloadTime = _weapon ? _weapon->reloadDuration : 0;
    RestoreMagazineCount();
}

CharacterPickUpModule* LevelGun::PickUp() const { return GetModule<CharacterPickUpModule>(); }

// A customTotal above zero is taken as it is; zero or less asks for the standard amount. The old
// reserve is replaced, not added to, and the magazine is left alone.
void LevelGun::RestoreTotalAmmunition(int customTotal) {
    // A gun placed with the map carries its offer, whose multiplier scales the standard amount.
    const CharacterPickUpModule* offer = SpawnedFromUi() ? nullptr : PickUp();
    const int multiplier = offer ? offer->QuantityMultiplier() : 1;
    _totalAmmunition = customTotal > 0 ? customTotal : (_weapon ? _weapon->ShotsTotalQuantity * multiplier : 0);
}

// Moves rounds from the reserve until the magazine is full or the reserve is empty: with size 30,
// 12 loaded and 10 in reserve, need drops from 18 to 10, leaving 22 loaded and 0 in reserve.
void LevelGun::RestoreMagazineCount() {
    const int size = _weapon ? _weapon->ShotsOnMagazine : 0;
    int need = size - _ammunitionCount;
    // A negative reserve is never drawn on: the magazine fills completely and the reserve keeps
    // its value.
    if (_totalAmmunition >= 0) {
        need = std::min(need, _totalAmmunition);
        _totalAmmunition -= need;
    }
    _ammunitionCount = std::clamp(_ammunitionCount + need, 0, size);
}

// Takes from the magazine alone and stops at 0; refilling from the reserve is left to
// RestoreMagazineCount.
void LevelGun::SubstractFiredAmmo(int n) {
    _ammunitionCount = std::clamp(_ammunitionCount - n, 0, _weapon ? _weapon->ShotsOnMagazine : 0);
}

// Stores an end time, not a duration, so nothing has to count down. A customRentTime of zero or
// less picks the gun's own term, from the weapon data or from the map offer.
void LevelGun::SetRentTime(float customRentTime) {
    const double now = GetWorld().Time().Time();
    if (customRentTime > 0) {
        RentEndTime = now + customRentTime;
    } else if (SpawnedFromUi()) {
        RentEndTime = now + (_weapon ? _weapon->BaseRentTime : 0);
    } else {
        // A map gun rents for its offer's time; without an offer its rent time is 0.
        const CharacterPickUpModule* offer = PickUp();
        RentEndTime = now + (offer ? offer->RentTime() : 0);
    }
}

bool LevelGun::HasRentTime() const {
    const ::Data::LevelItem* record = Data();
    // This test comes first because an item that needs no purchase has no rent, whatever its
    // weapon or offer says.
    if (record && record->WithoutPurchase()) return false;
    if (SpawnedFromUi()) return _weapon && _weapon->BaseRentTime > 0;
    const CharacterPickUpModule* offer = PickUp();
    return offer && offer->RentTime() > 0;
}

// Whole seconds, cut towards zero: with 0.6 seconds left this gives 0, which RentIsExpired already
// counts as expired.
int64_t LevelGun::RentTime() const { return static_cast<int64_t>(std::trunc(RentEndTime - GetWorld().Time().Time())); }

void LevelGun::SetTarget(LevelEntity* place, engine::Vec3 offset) {
    _target = engine::Ref<LevelEntity>(place);
    _offset = offset;
}

// Reads the cool-down but does not start it, and spends no ammunition; TryFire sets the timer and
// SubstractFiredAmmo takes the rounds.
void LevelGun::Fire(bool ignoreCoolDown) {
    if (!_weapon || _weapon->projectileLogicPrefab.empty() || (!IsReady() && !ignoreCoolDown)) return;
    Projectile* p = Projectile::FromPool(GetWorld(), *_weapon);
    if (!p) return;
    engine::Vec3 direction{0};
    if (LevelEntity* t = _target.Get()) {
        const engine::Vec3 d = t->CenterPosition() - GetObject().Position();
        const float l = glm::length(d);
        // Dividing by a length near zero would give a useless direction, so a target at the gun's
        // own position leaves it zero, as having no target does; the offset is then all that
        // remains.
        if (l >= 1e-5f) direction = d / l;
    }
    // The offset is added after the unit direction, so it also changes the shot's speed a little.
    direction += _offset;
    engine::Object* pivot = _pivot.Get();
    p->Init(pivot ? pivot : &GetObject(), direction, Owner(), _weapon.get());
    if (pivot) {
        std::vector<engine::ParticleSystem*> flashes;
        pivot->GetComponentsInChildren(flashes, true);
        if (!flashes.empty()) flashes.front()->Play();
    }
}

void LevelGun::ShowBulletTrail() {
    engine::Object* pivot = _pivot.Get();
    _trails.Show(_lineRenderers, _trailsFade, (pivot ? *pivot : GetObject()).Position(), Forward());
}

// The aim without the offset of SetTarget: towards the target if there is one, otherwise along the
// pivot or the gun itself. It is the zero vector when target and gun coincide, so callers can't
// count on unit length.
engine::Vec3 LevelGun::Forward() const {
    engine::Object* pivot = _pivot.Get();
    if (LevelEntity* t = _target.Get()) {
        const engine::Vec3 d = t->CenterPosition() - GetObject().Position();
        const float l = glm::length(d);
        return l < 1e-5f ? engine::Vec3{0} : d / l;
    }
    return pivot ? pivot->Forward() : GetObject().Forward();
}

// Copies from other into this gun. An item that is not a gun gets no further than the base class's
// part.
void LevelGun::CloneValues(LevelItemEquip& other) {
    LevelItemEquip::CloneValues(other);
    auto* gun = dynamic_cast<LevelGun*>(&other);
    if (!gun) return;
    _ammunitionCount = gun->_ammunitionCount;
    _totalAmmunition = gun->_totalAmmunition;
    // Must come before SetRentTime below, which uses this flag to choose between the weapon's rent
    // time and the offer's.
    if (gun->SpawnedFromUi()) SetSpawnedFromUi();
    _lastOwner = gun->_lastOwner;
    // If the player was the last to let go of the source, the copy keeps the running end time, so
    // copying does not extend the rent.
    if (dynamic_cast<LevelItemPlayer*>(gun->_lastOwner.Get())) {
        RentEndTime = gun->RentEndTime;
    } else if (dynamic_cast<LevelItemPlayer*>(Owner())) {
        // The copy was taken by the player before it learnt where it came from: its rent starts now, in full.
        SetRentTime(0);
    }
}

void LevelGun::Equip(LevelEntity* newOwner, bool hideGraphic) {
    LevelItemEquip::Equip(newOwner, hideGraphic);
    auto* player = dynamic_cast<LevelItemPlayer*>(newOwner);
    // Each time the player takes the gun its rent starts again.
    if (player) SetRentTime(0);
    for (auto& o : _enableWhenPlayerUse)
        if (o) o->SetActive(false);
    if (player) TakeIntoHand(*this, *player, _enableWhenPlayerUse);
    // A target belongs to the holder who set it; left in place, it would still steer Forward and
    // Fire for the new one.
    _target = {};
}

void LevelGun::UnEquip(bool destroyAfterTime) {
    // The owner is noted before anything lets go of the gun, since CloneValues later asks whether
    // the player held it last.
    _lastOwner = engine::Ref<LevelEntity>(Owner());
    std::vector<engine::Camera*> cameras;
    GetObject().GetComponentsInChildren(cameras, true);
    if (!cameras.empty()) cameras.front()->SetEnabled(false);
    for (auto& o : _enableWhenPlayerUse)
        if (o) o->SetActive(false);
    LeaveHand(*this);
    LevelItemEquip::UnEquip(destroyAfterTime);
}

void LevelGun::Update() {
    LevelItemEquip::Update();
    if (_currentFireTimer > 0) _currentFireTimer -= GetWorld().Time().DeltaTime();
}

void LevelGun::LateUpdate() {
    if (engine::Object* pivot = _pivot.Get()) _shotPos = pivot->Position();
}

void LevelGun::OnCollisionEnter(const engine::Collision& collision) {
    LevelItemEquip::OnCollisionEnter(collision);
    const float step = GetWorld().Time().FixedDeltaTime();
    // Impulse divided by the step is the mean force of the contact. At a step of 0.02, an impulse
    // of 1 gives 50 and is ignored, while 3 gives 150 and hurts.
    if (step <= 0 || glm::length(collision.impulse) / step < 100) return;
    IWeaponDamageable* target = FindDamageable(collision.gameObject);
    // The holder is not hurt by their own gun; a gun without an owner can hurt anyone, and its hit
    // then names no owner.
    if (!target || (Owner() && target->GetEntity() == Owner())) return;
    HitInformation hit;
    hit.Type = HitInformation::HitType::Gun;
    hit.Damage = _weapon ? _weapon->weaponDamage : 0;
    hit.Direction = GetObject().Forward();
    hit.Owner = Owner();
    hit.Place = collision.contacts.empty() ? GetObject().Position() : collision.contacts.front().point;
    target->Damage(hit);
}

void LevelKnife::Describe(engine::Fields<LevelKnife>& f) {
    f.Add("_pushForce", &LevelKnife::_pushForce)
        .Add("WeaponObject", &LevelKnife::_weaponObject)
        .Add("_enableWhenPlayerUse", &LevelKnife::_enableWhenPlayerUse);
}

void LevelKnife::Equip(LevelEntity* newOwner, bool hideGraphic) {
    LevelItemEquip::Equip(newOwner, hideGraphic);
    for (auto& o : _enableWhenPlayerUse)
        if (o) o->SetActive(false);
    if (auto* player = dynamic_cast<LevelItemPlayer*>(newOwner)) TakeIntoHand(*this, *player, _enableWhenPlayerUse);
}

void LevelKnife::UnEquip(bool destroyAfterTime) {
    for (auto& o : _enableWhenPlayerUse)
        if (o) o->SetActive(false);
    LeaveHand(*this);
    LevelItemEquip::UnEquip(destroyAfterTime);
}

void LevelKnife::OnAwake() {
    LevelItemEquip::OnAwake();
    for (auto& o : _enableWhenPlayerUse)
        if (o) o->SetActive(false);
    _weapon = std::dynamic_pointer_cast<const WeaponObject>(LoadItemObject(GetWorld(), _weaponObject));
}

// Cuts only while someone holds the knife, and not when that owner is a LevelPlayerModel.
// Components are looked up on the touched object itself, without the climb through parents that
// FindDamageable makes.
void LevelKnife::OnTrigger(engine::Collider& other) {
    LevelItemEquip::OnTrigger(other);
    LevelEntity* owner = Owner();
    if (!owner || dynamic_cast<LevelPlayerModel*>(owner)) return;
    HitInformation hit;
    hit.Owner = owner;
    hit.Damage = _weapon ? _weapon->weaponDamage : 0;
    hit.Type = HitInformation::HitType::KnifeStrike;
    // A trigger brings no contact points, so the nearest point of the touched collider stands for
    // the place of the cut.
    hit.Place = other.ClosestPoint(GetObject().Position());
    engine::Object& o = other.GetObject();
    if (auto* part = o.GetComponent<LevelCharacterPartSelfHealth>()) {
        // A knife never cuts the one who holds it.
        LevelItemCharacter* character = part->Character();
        if (part == owner || (character && character == owner)) return;
        const engine::Vec3 away = part->GetObject().Position() - GetObject().Position();
        const float l = glm::length(away);
        // The push has strength _pushForce whatever the distance, because the direction is made
        // unit length first; when part and knife coincide it is zero.
        if (character) character->AddForce((l < 1e-5f ? engine::Vec3{0} : away / l) * _pushForce);
        part->TakeDamage(hit);
        return;
    }
    auto* player = o.GetComponent<LevelItemPlayer>();
    if (player && player != owner) player->Damage(hit);
}

}  // namespace FPC
