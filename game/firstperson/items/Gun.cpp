/*
 * Runs the weapon in the player's hand: trigger, shots, reload, throwing an empty gun, the
 * ammunition display and the animation state. Update reads the trigger once and goes through the
 * steps in a fixed order. Fire decides whether a shot is due, Shoot spends a round and launches
 * the projectiles, and ReloadTimer finishes what ReloadWeapon began. The ammunition and the fire
 * and reload timers are kept on the LevelGun, while the reload flag is kept here, so OnEnable has
 * to reset flag and timer together. The owner must be set before Start, which otherwise connects
 * no input.
 */
#include "game/firstperson/items/Gun.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/managers/GameManager.h"
#include "framework/windows/WindowController.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/interaction/AimAssist.h"
#include "game/firstperson/interaction/CameraRayCast.h"
#include "game/firstperson/items/FirstPersonAim.h"
#include "game/firstperson/items/PlayerWeaponThrow.h"
#include "game/firstperson/movement/Collisions.h"
#include "game/firstperson/movement/Locomotion.h"
#include "game/firstperson/projectiles/Projectile.h"
#include "game/firstperson/ui/CombatHud.h"
#include "game/firstperson/ui/TouchButtons.h"
#include "game/firstperson/ui/UIManager.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/pools/LevelPoolController.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/meta/analytics/AnalyticsPlayerActivity.h"
#include "game/meta/rewards/ShopPackController.h"
#include "game/meta/windows/WindowGunOffer.h"

namespace FPC {

namespace {

// Returns zero for a vector too short to have a direction, where the division would give NaN or
// huge values. Shoot relies on this when the aim is vertical.
engine::Vec3 Unit(engine::Vec3 v) {
    const float l = glm::length(v);
    return l <= 1e-5f ? engine::Vec3{0} : v / l;
}

}  // namespace

void Gun::Describe(engine::Fields<Gun>& f) {
    f.Add("MuzzleFlash", &Gun::MuzzleFlash)
        .Add("lineRenderers", &Gun::lineRenderers)
        .Add("trailsFade", &Gun::trailsFade)
        .Action("ShowBulletTrail", &Gun::ShowBulletTrail);
}

// An empty string means that the type has no shot sound, and PlayFireSFX then stays silent.
std::string Gun::FireSound(ItemObject::ItemType type) {
    using T = ItemObject::ItemType;
    switch (type) {
        case T::Pistol:
            return "WeaponPistolFire";
        case T::AK47:
        case T::Air3:
            return "WeaponAK47Fire";
        case T::Shotgun:
            return "WeaponShotgunFire";
        case T::Sniper:
            return "WeaponSniperFire";
        case T::Ac1d:
            return "Weapon_SCIWeap_Single Shot Small 03_KORVELL_NONE";
        case T::Air2:
        case T::RocketLauncher:
        case T::RocketLauncherGold:
            return "Weapon_S_WEP_Fire_Launcher";
        case T::Gsm3:
            return "Weapon_S_WEP_Fire_Silencer";
        case T::Gsm4:
            return "Weapon_SCIWeap_Single Shot Bass Heavy 12_KORVELL_NONE";
        case T::Hitgun:
            return "Weapon_S_WEP_Fire_008";
        case T::RailAk:
        case T::RailAkGold:
            return "Weapon_SCIWeap_Single Shot Bass Heavy 08_KORVELL_NONE";
        case T::RailShotgun:
        case T::RailShotgunGold:
            return "Weapon_SCIWeap_Single Shot Shotgun 03_KORVELL_NONE";
        case T::Rebetta:
            return "Weapon_S_WEP_Fire_003";
        default:
            return "";
    }
}

std::string Gun::ReloadSound(ItemObject::ItemType type) {
    using T = ItemObject::ItemType;
    switch (type) {
        case T::Pistol:
            return "WeaponPistolReload";
        case T::Shotgun:
            return "WeaponShotgunReload";
        case T::Sniper:
            return "WeaponSniperReload";
        // Types without a case of their own share this reload sound, so the result is never empty.
        default:
            return "WeaponAK47Reload";
    }
}

void Gun::Awake() {
    _itemManager = GetObject().GetComponentInParent<ItemManager>(true);
    _firstPersonAim = GetObject().GetComponent<FirstPersonAim>();
    gunAnimator = GetObject().GetComponent<engine::Animator>();
    if (engine::Object* m = MuzzleFlash.Get(); m && m->Parent()) m->Parent()->SetActive(true);
}

void Gun::Start() {
    LevelItemPlayer* owner = _owner.Get();
    // Without an owner there is no hub to listen to, and Start is not repeated, so a later owner
    // would not get these handlers.
    if (!owner) return;
    const WeaponObject* w = _item ? _item->Weapon() : nullptr;
    if (_firstPersonAim && w) _firstPersonAim->sniper = w->sniper;
    if (UIManager* screen = _itemManager ? _itemManager->UIReference.Get() : nullptr)
        _itemInfoView = screen->FPItemInfoUI;
    engine::Ref<Gun> self(this);
    // For weapons with holdAds, letting go of the aim control ends the aim.
    if (auto* hub = owner->inputManager.Get(); hub && w && w->holdAds) {
        hub->onADSInputUp.emplace_back([self] {
            if (auto* s = self.Get(); s && s->_firstPersonAim) s->_firstPersonAim->SwitchAiming(false);
        });
    }
    if (auto* hub = owner->inputManager.Get()) {
        hub->onReloadInputDown.emplace_back([self] {
            if (auto* s = self.Get()) s->ReloadWeapon();
        });
    }
    if (auto* c = owner->collisions.Get()) {
        c->OnLand.emplace_back([self] {
            if (auto* s = self.Get()) s->ResetLandTimer();
        });
    }
}

void Gun::OnEnable() {
    std::vector<engine::Camera*> cameras;
    GetObject().GetComponentsInChildren(cameras, true);
    if (!cameras.empty()) cameras.front()->SetEnabled(true);
    if (gunAnimator) gunAnimator->Play("Idle");
    if (_firstPersonAim) _firstPersonAim->canAim = true;
    if (_itemManager && _itemManager->aimAssist && _item && _item->Weapon())
        _itemManager->aimAssist->strength = _item->Weapon()->aimAssistStrength;
    // A reload cut short by putting the gun away is dropped, not resumed. The timer goes back to
    // the full duration with it, because ManageAnimations takes any other value for a running
    // reload. canAim is restored above for the same reason: ReloadWeapon had switched it off.
    reload = false;
    if (LevelGun* g = _item.Get(); g && g->Weapon()) g->CurrentReloadTime = g->Weapon()->reloadDuration;
}

void Gun::OnDisable() {
    if (!_itemManager) return;
    if (_itemManager->cameraLook) _itemManager->cameraLook->SensitivityMultiplier = 1;
    if (_itemManager->fieldOfView) _itemManager->fieldOfView->targetFOV = _itemManager->fieldOfView->initialFOV;
}

bool Gun::Aiming() const {
    // The view's own state counts when there is one; the input flag stands in for guns without a
    // FirstPersonAim.
    if (_firstPersonAim) return _firstPersonAim->isAiming;
    const LevelItemPlayer* o = _owner.Get();
    return o && o->inputManager && o->inputManager->aim;
}

// The numbers passed in by the callers are 0 for none of the others, 1 for a shot, 2 for a reload,
// 3 for walking, 4 for running and 5 for a gun that is out of ammunition or whose rent has
// expired.
void Gun::SetState(int s) {
    _state = s;
    if (gunAnimator) gunAnimator->SetInteger("state", s);
}

void Gun::Update() {
    LevelItemPlayer* owner = _owner.Get();
    // While the player is not in control nothing below runs, so the fire and reload timers stand
    // still too.
    if (!owner || owner->IsUnControlled) return;
    const float scale = GetWorld().Time().TimeScale();
    // A scale of 0 is a pause and 1 is normal speed; other values, such as 0.3, count as slow
    // motion. The animator speed is written only when this changes.
    const bool slow = scale != 0 && scale != 1;
    if (slow != _isSlowMoActive) {
        _isSlowMoActive = slow;
        if (gunAnimator) gunAnimator->SetSpeed(slow && _itemManager ? _itemManager->SlowMoAnimatorSpeed : 1);
    }
    _fire = owner->inputManager && owner->inputManager->fire;
    TryThrow();
    UpdateWeaponUI();
    Fire();
    ReloadTimer();
    ManageAnimations();
    _landTimer -= GetWorld().Time().DeltaTime();
    if (GetWorld().Input().GetKeyDown("R")) ReloadWeapon();
    // Has to stay last: TryThrow compares the trigger with the previous frame's value, and an
    // earlier update would hide each new press.
    _lastFrameFire = _fire;
}

void Gun::TryThrow() {
    LevelGun* g = _item.Get();
    // Only a fresh press throws the gun. A trigger still held from the last shot does not, so the
    // player has to let go and press again.
    if (!g || !_fire || _fire == _lastFrameFire) return;
    if (g->HasRentTime() && g->RentIsExpired()) return;
    if (g->AmmunitionCount() != 0 || g->TotalAmmunition() != 0) return;
    _thrown = true;
    LevelItemPlayer* player = _owner.Get();
    if (player && g->Owner() == player) {
        std::vector<LevelInventoryController*> inventories;
        GetWorld().FindAll(inventories, true);
        // The gun is removed only from an inventory whose selected slot holds this very gun; other
        // inventories in the world are left alone.
        for (LevelInventoryController* inventory : inventories)
            if (LevelInventoryElement* selected = inventory->GetSelectElement())
                if (selected->Item.Get() == g) inventory->DeleteItem(selected->Number, false);
        if (auto* thrower = player->GetObject().GetComponent<PlayerWeaponThrow>())
            thrower->Throw(g, PlayerWeaponThrow::EmptyGunForce);
    }
    if (auto* info = _itemInfoView.Get()) info->SetActive(false);
    GetObject().SetActive(false);
}

void Gun::UpdateWeaponUI() {
    LevelGun* g = _item.Get();
    if (!g) return;
    FPItemInfoUI* info = _itemInfoView.Get();
    const ItemObject::ItemType type = g->ItemID();
    // The hand strike and the knife use no ammunition display, so it is hidden for them.
    if (info) info->SetActive(type != ItemObject::ItemType::HandStrike && type != ItemObject::ItemType::Knife);
    // Called before the test for the display, so that the offer does not depend on the display
    // being there.
    OfferRentAgain();
    if (!info) return;
    if (g->HasRentTime()) {
        info->RefreshView(g, g->AmmunitionCount(), g->TotalAmmunition(), static_cast<long>(g->RentTime()));
    } else {
        info->RefreshView(g, g->AmmunitionCount(), g->TotalAmmunition());
    }
}

void Gun::OfferRentAgain() {
    LevelGun* g = _item.Get();
    if (!g) return;
    const Data::LevelItem* data = g->Data();
    const bool expired = g->HasRentTime() && g->RentIsExpired();
    // This runs each frame through UpdateWeaponUI, and the flag keeps it to one window per expiry.
    // The flag is set only after a window was shown, so if no pack contains the gun, the search is
    // made again on the next frame.
    if (!windowGunOfferInvoked && data && !data->WithoutPurchase() && expired) {
        auto* packs = Vexmor::GameManager::FindController<ShopPackController>(GetWorld());
        auto* windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(GetWorld());
        bool offered = false;
        if (packs && windows)
            for (const auto& pack : packs->GetShopPackByType(Data::ItemType::LevelItem))
                if (pack->HasItem(g->DataId())) {
                    offered = true;
                    break;
                }
        if (offered) {
            auto settings = std::make_shared<WindowGunOffer::WindowGunOfferSettings>();
            settings->Placement = WindowGunOffer::WindowGunOfferSettings::PlacementType::RentOffer;
            settings->LevelItem = g;
            // Closed without a rent: the gun whose time is up leaves the hand for good.
            LevelItemPlayer* player = _owner.Get();
            engine::Ref<LevelInventoryController> inventory(
                player && player->Master() ? player->Master()->GetController<LevelInventoryController>() : nullptr);
            settings->CloseAction = [inventory] {
                // The selection is looked up when the window closes, not when it opens, and the
                // inventory is held by a Ref since it may be gone by then.
                LevelInventoryController* inv = inventory.Get();
                if (LevelInventoryElement* selected = inv ? inv->GetSelectElement() : nullptr)
                    inv->DeleteItem(selected->Number, true);
            };
            windows->Show<WindowGunOffer>(settings);
            windowGunOfferInvoked = true;
        }
    }
    // A renewed rent ends this expiry.
    if (windowGunOfferInvoked && g->TotalAmmunition() > 0 && !g->RentIsExpired()) windowGunOfferInvoked = false;
}

void Gun::Fire() {
    LevelGun* g = _item.Get();
    const WeaponObject* w = g ? g->Weapon() : nullptr;
    if (!g || !w) return;
    if (g->HasRentTime() && g->RentIsExpired()) return;
    engine::World& world = GetWorld();
    const bool trigger = _fire || world.Input().GetKeyDown("P");
    bool pull = trigger;
    InputManager* hub = _owner->inputManager.Get();
    // Weapons without hipShot raise the aim by themselves when the trigger is pressed.
    // _autoAimIsActive records that the gun did so, and only then does letting go of the trigger
    // lower the aim; an aim the player raised is kept.
    if (!w->hipShot && hub) {
        if (reload) {
            if (hub->aim) hub->ADSInputUp();
            _autoAimIsActive = false;
        } else {
            if (trigger && !hub->aim && !_autoAimIsActive) {
                hub->ADSInputDown();
                _autoAimIsActive = true;
                _autoAimStartTime = world.Time().Time();
            }
            if (!trigger && _autoAimIsActive) {
                hub->ADSInputUp();
                _autoAimIsActive = false;
            }
            // While the hub does not report aiming, the shot is held back for 0.35 s: a trigger
            // pressed at 10.00 fires from 10.35 on. Once the hub reports it, the trigger counts at
            // once.
            if (!hub->aim) pull = trigger && world.Time().Time() - _autoAimStartTime >= 0.35;
        }
    } else if (reload) {
        if (UIManager* screen = _itemManager ? _itemManager->UIReference.Get() : nullptr)
            if (auto* aim = screen->ADSButton.Get()) aim->SetPressed(false);
        _autoAimIsActive = false;
    }
    // The fire rate is kept on real time, so slow motion does not slow it; pause holds it.
    if (g->CurrentFireTimer > 0)
        g->CurrentFireTimer -= world.Time().TimeScale() == 0 ? 0.0f : world.Time().UnscaledDeltaTime();
    if (reload || (_itemManager && _itemManager->switching)) return;
    // Pulling the trigger on an empty magazine starts a reload instead of a shot. ReloadWeapon
    // itself checks that one is possible.
    if (g->AmmunitionCount() <= 0 && pull) {
        ReloadWeapon();
        return;
    }
    if (!pull) return;
    // The held trigger counts as shooting time, also while the gun waits for its next round.
    if (auto* m = Vexmor::GameManager::Of(GetWorld()))
        if (auto* collector = m->GetController<AnalyticsCollector>())
            if (AnalyticsPlayerActivity* activity = collector->PlayerActivity()) activity->IncreaseShootingTime();
    // A trigger held into the pause fires nothing while time stands still; the input refuses new presses then.
    if (g->CurrentFireTimer > 0 || world.Time().TimeScale() == 0) return;
    Shoot(*w);
}

engine::Vec3 Gun::AimDirection() const {
    engine::Camera* cam = _owner->Camera();
    if (!cam) cam = engine::Camera::Main(const_cast<engine::World&>(GetWorld()));
    const CameraRayCast* ray = _itemManager ? _itemManager->cameraRayCast.Get() : nullptr;
    const engine::Vec3 forward = ray ? ray->Direction : (cam ? cam->GetObject().Forward() : GetObject().Forward());
    // An aimed shot takes the view direction unchanged; the steps below correct hip shots only.
    if (Aiming()) return forward;
    // From the muzzle to what the crosshair covers, so that hip shots meet the centre of the screen.
    const engine::Vec3 from = MuzzleFlash ? MuzzleFlash->Position() : GetObject().Position();
    engine::Vec3 point = (cam ? cam->GetObject().Position() : from) + 1000.0f * forward;
    // Without a hit the target is a point 1000 units ahead. If the muzzle sits 0.2 to the right of
    // the camera and the hit lies 10 ahead, the direction is (-0.2, 0, 10) before scaling, which
    // meets the crosshair's point.
    if (ray && ray->NearestHit.collider) point = ray->NearestHit.point;
    return Unit(point - from);
}

void Gun::Shoot(const WeaponObject& w) {
    LevelGun& g = *_item;
    engine::Vec2 spread = w.ShotsSpreads;
    // A hip multiplier of zero or less counts as 1, so leaving it unset does not remove the
    // spread. With a spread of 0.02 and a multiplier of 3, hip shots scatter up to 0.06 and aimed
    // ones up to 0.02.
    const float m = w.ShotsSpreadHipMultiplier > 0 ? w.ShotsSpreadHipMultiplier : 1;
    if (!Aiming()) spread *= m;
    PlayFireSFX(w.ShotsQuantityOnFire < 3 ? 1 : 3);
    if (g.AmmunitionCount() < 1) return;
    // One round is spent per shot, whatever the number of pellets, and before they are launched,
    // so a failed pellet does not give it back.
    g.SubstractFiredAmmo(1);
    engine::Random& random = GetWorld().Random();
    for (int i = 0; i < w.ShotsQuantityOnFire; ++i) {
        // Caught per pellet, so that one failure does not cost the shot its other pellets, its
        // flash or the fire timer set below.
        try {
            Projectile* p = Projectile::FromPool(GetWorld(), w);
            if (!p) continue;
            const engine::Vec3 d = AimDirection();
            // r and u span the plane across the aim, and the offsets tilt the pellet within it: a
            // = 0.05 turns it by about 2.9 degrees. Aiming straight up makes the cross product
            // zero, so r and u vanish and the pellet flies without spread.
            const engine::Vec3 r = Unit(glm::cross(d, engine::Vec3{0, 1, 0}));
            const engine::Vec3 u = Unit(glm::cross(r, d));
            const float a = random.Range(-spread.x, spread.x);
            const float b = random.Range(-spread.y, spread.y);
            p->Init(MuzzleFlash.Get(), Unit(d + r * a + u * b), _owner.Get(), &w);
        } catch (const std::exception& e) {
            engine::Log::Error("a pellet failed to launch: {}", e.what());
        }
    }
    // An aimed sniper shows no muzzle flash.
    if (!(w.Type == ItemObject::ItemType::Sniper && Aiming()) && MuzzleFlash) {
        std::vector<engine::ParticleSystem*> flashes;
        MuzzleFlash->GetComponentsInChildren(flashes, true);
        // Quicker in slow motion, so that the flash stays short to the eye.
        const float scale = GetWorld().Time().TimeScale();
        for (engine::ParticleSystem* f : flashes) f->SetSimulationSpeed(scale == 0 || scale == 1 ? 1.0f : 4.0f);
        if (!flashes.empty()) flashes.front()->Play();
    }
    // Besides setting the pace, a timer above zero keeps ManageAnimations from replacing state 1
    // while the shot plays.
    g.CurrentFireTimer = w.timeBetweenShots;
    if (gunAnimator) gunAnimator->Play("Fire", 0, 0);
    SetState(1);
}

void Gun::ReloadTimer() {
    LevelGun* g = _item.Get();
    if (!reload || !g || !g->Weapon()) return;
    // Unscaled time keeps a reload from taking longer in slow motion.
    if (g->CurrentReloadTime > 0) g->CurrentReloadTime -= GetWorld().Time().UnscaledDeltaTime();
    if (g->CurrentReloadTime > 0) return;
    if (_firstPersonAim) _firstPersonAim->canAim = true;
    g->RestoreMagazineCount();
    reload = false;
    // Back to exactly the full duration, the value that ManageAnimations compares with to see that
    // no reload is running.
    g->CurrentReloadTime = g->Weapon()->reloadDuration;
}

void Gun::ReloadWeapon() {
    LevelGun* g = _item.Get();
    // The reload handler stays on the input hub while the gun is put away, so a disabled gun has
    // to refuse here. The test of the flag keeps a second request from repeating the sound and the
    // animation.
    if (!IsActiveAndEnabled() || reload || !g || !g->Weapon()) return;
    if (g->AmmunitionCount() >= g->Weapon()->ShotsOnMagazine) return;
    reload = true;
    if (_firstPersonAim) {
        _firstPersonAim->SwitchAiming(false);
        // Stays off until ReloadTimer finishes or OnEnable resets the gun, so the player cannot
        // aim in the middle of a reload.
        _firstPersonAim->canAim = false;
    }
    if (Vexmor::AudioController* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld())) {
        const std::string id = ReloadSound(g->ItemID());
        if (!id.empty()) audio->PlayOneShot(id, 1);
    }
    SetState(2);
}

void Gun::ManageAnimations() {
    LevelGun* g = _item.Get();
    if (!g || !g->Weapon()) return;
    // Tested first, so an empty or expired gun shows its state even while the fire timer is still
    // running.
    if ((g->HasRentTime() && g->RentIsExpired()) || (g->AmmunitionCount() == 0 && g->TotalAmmunition() == 0)) {
        SetState(5);
        return;
    }
    // A running shot or reload keeps the state it has set. The exact comparison of floats works
    // because the timer is reset from the same reloadDuration, and the first countdown step makes
    // the two differ.
    if (g->CurrentFireTimer > 0 || g->CurrentReloadTime != g->Weapon()->reloadDuration) return;
    const LevelItemPlayer& p = *_owner;
    const bool grounded = p.collisions && p.collisions->isGrounded;
    const bool crouched = p.playerState && p.playerState->crouching;
    // Walking needs the hip pose, while running also waits until the time since landing has used
    // up _landTimer. In the air or crouched, both fall through to state 0.
    if (p.playerState && p.playerState->walking && grounded && !crouched && !Aiming()) {
        SetState(3);
    } else if (p.playerState && p.playerState->running && grounded && !crouched && _landTimer < 0) {
        SetState(4);
    } else {
        SetState(0);
    }
}

void Gun::PlayFireSFX(int repeat) {
    const double now = GetWorld().Time().Time();
    // Shots less than 0.08 s apart share one sound: after one at 1.00, a shot at 1.05 is silent
    // and one at 1.10 is heard. A negative last time means that nothing has played yet.
    if (_playFireSFXLastTime >= 0 && now - _playFireSFXLastTime < 0.08) return;
    _playFireSFXLastTime = now;
    Vexmor::AudioController* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld());
    const std::string id = _item ? FireSound(_item->ItemID()) : "";
    if (!audio || id.empty()) return;
    // The repeats start together in one call and so sound as one stronger shot; the gap above
    // applies between calls, not between them.
    for (int i = 0; i < repeat; ++i) audio->PlayOneShot(id, 1);
}

}  // namespace FPC
