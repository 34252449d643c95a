/*
 * Looks after one car as a level item: its health and fire, the harm it does by ramming and
 * running over, the thrusters attached to it, and its end as a burnt wreck. Solid contacts come in
 * through OnCollisionEnter and go on to Crash, while trigger overlaps go through OnTriggerEnter to
 * PushItem; both use the speed reported by CarExternalControl. Crash damage passes through
 * ApplyDamage, which calls Detonate once health is used up. Lying on the roof too long and certain
 * blasts lead to Detonate as well, and the Detonated flag lets it run only once. Detonate sends
 * out the blast at once and leaves taking the car apart to the delayed DestroyView routine.
 */
#include "game/vehicles/LevelItemCar.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/ExplosionShakeCameras.h"
#include "framework/common/Layers.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterRagDoll.h"
#include "game/characters/damage/Blast.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/items/LevelItemAccelerator.h"
#include "game/level/performance/OnScreenCheck.h"
#include "game/level/props/ExplosionEffects.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/CarFlyRotation.h"
#include "game/vehicles/ISuggestCarControl.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/audio/CarCrashSounds.h"
#include "game/vehicles/effects/CarDamageVisualization.h"
#include "game/vehicles/effects/CarLights.h"

namespace {
using Layer = Vexmor::Layers::LayersEnum;
using HitType = HitInformation::HitType;

// The effect and body paths start at the object ModelRoot returns, while the collider and shadow
// names below are looked up from the car's own object.
constexpr const char* EffectsPath = "Body Mesh/Body/CarEffects";
constexpr const char* FirePath = "Body Mesh/Body/CarEffects/FireContainer/WavyFireMega";
constexpr const char* GroundedSmokePath = "Body Mesh/Body/CarEffects/GroundedSmoke";
constexpr const char* BodyPath = "Body Mesh/Body";
constexpr const char* BodyColliderName = "Body Collider";
constexpr const char* ShadowName = "ShadowUrp";
// Each suffix completes two paths: "Wheels/wheel FL" is the object hidden with the car, and the
// first child of "Wheels/wheel FL/wheel mesh FL" is what flies off the wreck.
constexpr std::array<const char*, 4> WheelNames = {"FL", "FR", "RL", "RR"};
constexpr const char* BurntMaterial = "CarElements/DestroyCarMaterial";
constexpr const char* ExplosionTemplate = "Explosions/ExplosionDefaultEffect";

// Below this speed (km/h) the car neither crashes nor runs anyone over.
constexpr float StillSpeed = 1;
// A contact whose summed impulse passes this is a crash worth a sound; the second one also hurts the car.
constexpr float SoundImpulse = 1000;
constexpr float DamageImpulse = 20000;
constexpr float DamageSpeed = 5;
// Push of a crash: from the least to the most, reached at the damaging impulse.
constexpr float LeastPush = 5, MostPush = 45;
// A contact above this share of the body's height is a crash into something, below it a landing.
constexpr float CrashHeight = 0.3f;
// The player counts as struck only when roughly ahead of or behind the car.
constexpr float AheadOrBehind = 0.5f;
constexpr int DamageToDriverOfWreck = 20;
// An AI or parked car kills whoever it runs over.
constexpr int RunOverKill = 9999;
constexpr float FireBaseRate = 10, FireRatePerHealth = 0.25f;
// Seconds a car may lie overturned before it blows up; a car with a driver other than the player
// gets the shorter limit.
constexpr float FlipLimitEmpty = 10, FlipLimitDriven = 2;
constexpr float SoundAtMost = 5;
constexpr float CoolDownFirst = 1, CoolDownNext = 2, CrashSoundMute = 1;
constexpr float BurnDelay = 0.075f;
constexpr float WreckLift = 500, WreckSpin = 100, WheelSpin = 100, WheelForce = 50, WheelDrag = 0.5f;
constexpr float ScorchSize = 7;
constexpr float ShakeDistance = 20;
constexpr float WreckSeconds = 12;
constexpr float LandingSmokeRate = 1000, LeastLandingShare = 0.2f;

// Direction along the ground with length 1. A zero or nearly vertical vector gives zero instead of
// a division by a tiny length, so the ahead-or-behind test in Crash then simply fails.
engine::Vec3 Flat(engine::Vec3 v) {
    v.y = 0;
    const float l = glm::length(v);
    return l < 0.00001f ? engine::Vec3(0) : v / l;
}

// What a ram or a crash deals.
HitInformation CarPush(int damage, engine::Vec3 direction, LevelEntity* owner, engine::Vec3 place) {
    // The owner depends on the caller: Crash and HitPlayer name the car itself, PushItem names the
    // driver, which is null for an empty seat.
    HitInformation hit;
    hit.Damage = damage;
    hit.Direction = direction;
    hit.Owner = owner;
    hit.Place = place;
    hit.Type = HitType::CarPush;
    return hit;
}

// A box round the object's mesh, on the layer that meets only the ground: the wreck's parts fall and roll but stop
// nothing else.
void MakeLoose(engine::Object& part) {
    part.SetLayer(Vexmor::Layers::GetEnum(Layer::Wreck));
    auto& box = part.AddComponent<engine::BoxCollider>();
    if (auto* filter = part.GetComponent<engine::MeshFilter>())
        if (const engine::Mesh* mesh = filter->GetMesh(); mesh && !mesh->LocalBounds().IsEmpty()) {
            // The box is fitted in the mesh's own space. A part without a mesh filter, or with an
            // empty mesh, keeps the collider's default box.
            box.SetCenter(mesh->LocalBounds().Center());
            // Each side is at least 0.05, so a flat mesh still gets a box with some thickness.
            box.SetSize(glm::max(mesh->LocalBounds().Size(), engine::Vec3(0.05f)));
        }
    // The callers fetch this rigidbody straight afterwards and use it without a null check, so it
    // has to be added on every path.
    part.AddComponent<engine::Rigidbody>();
}
}  // namespace

// The strings are the names the fields and actions are registered under, and they need not match
// the members: "DetectCollider" stands for _detectCollider.
void LevelItemCar::Describe(engine::Fields<LevelItemCar>& f) {
    f.Add("DetectCollider", &LevelItemCar::_detectCollider)
        .Add("Detonated", &LevelItemCar::Detonated)
        .Add("AiIsEnable", &LevelItemCar::AiIsEnable)
        .Add("_attachPlace", &LevelItemCar::_attachPlace)
        .Add("_maxHealth", &LevelItemCar::_maxHealth)
        .Add("_collisionDamage", &LevelItemCar::_collisionDamage)
        .Add("_damageToNPC", &LevelItemCar::_damageToNPC)
        .Add("_damageToPlayer", &LevelItemCar::_damageToPlayer)
        .Add("_force", &LevelItemCar::_force)
        .Add("_radius", &LevelItemCar::_radius)
        .Add("_health", &LevelItemCar::_health)
        .Action("Detonate", &LevelItemCar::Detonate)
        .Action("RestoreHealth", &LevelItemCar::RestoreHealth)
        .Action("BringOutDriver", &LevelItemCar::BringOutDriver);
}

void LevelItemCar::OnAwake() {
    _controller = GetComponent<Dravik::PlayerCarController>();
    // A place set beforehand wins; otherwise the first child of the physics body is taken. With
    // neither, BottomPosition falls back to the car's own position.
    if (!_attachPlace) {
        auto* physics = GetObject().GetComponentInChildren<Dravik::PlayerCarController>(true);
        engine::Object* body = physics ? physics->VehicleBody.Get() : nullptr;
        if (body && body->ChildCount() > 0) _attachPlace = engine::Ref<engine::Object>(body->Child(0));
    }
    FindEffects();
    LevelItem::OnAwake();
    _carExternalControl = GetComponent<CarExternalControl>();
    // Crash measures contact height against this collider and ColliderBottomPoint reads its
    // bounds. Without it, hits on scenery make no sound and the bottom point is the car's
    // position.
    if (engine::Object* o = GetObject().Find(BodyColliderName)) _collider = o->GetComponent<engine::Collider>();
    FindGraphic();
}

// Null when "Model" is missing or has no children, so each caller has to check.
engine::Object* LevelItemCar::ModelRoot() const {
    engine::Object* model = GetObject().Find("Model");
    return model && model->ChildCount() > 0 ? &model->Child(0) : nullptr;
}

void LevelItemCar::FindEffects() {
    engine::Object* model = ModelRoot();
    engine::Object* effects = model ? model->Find(EffectsPath) : nullptr;
    if (!effects) {
        engine::Log::Error("'{}': the car has no '{}' under the first child of 'Model'", GetObject().Path(),
                           EffectsPath);
        return;
    }
    // The container must be active for the smoke and fire below it to show. The fire itself is put
    // out again at the end of this method and waits for RefreshHealthEffects.
    effects->SetActive(true);
    engine::Object* fire = model->Find(FirePath);
    _fireSmoke = fire ? fire->GetComponent<engine::ParticleSystem>() : nullptr;
    engine::Object* smoke = model->Find(GroundedSmokePath);
    _groundedSmoke = smoke ? smoke->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!_fireSmoke) engine::Log::Error("'{}': the car has no fire at '{}'", GetObject().Path(), FirePath);
    if (!_groundedSmoke)
        engine::Log::Error("'{}': the car has no landing smoke at '{}'", GetObject().Path(), GroundedSmokePath);
    if (fire) fire->SetActive(false);
}

void LevelItemCar::FindGraphic() {
    std::vector<engine::Ref<engine::Object>>& graphic = Graphic();
    // Cleared first, so that filling the list again does not enter the same objects twice.
    graphic.clear();
    engine::Object* model = ModelRoot();
    engine::Object* bodyMesh = model ? model->Find("Body Mesh") : nullptr;
    engine::Object* shadow = GetObject().Find(ShadowName);
    // The body mesh and the shadow are required together: if one is missing the list stays empty.
    // A missing wheel is merely left out.
    if (!bodyMesh || !shadow) {
        engine::Log::Error("'{}': the car lacks its body mesh or '{}', so it is always drawn", GetObject().Path(),
                           ShadowName);
        return;
    }
    graphic.emplace_back(*bodyMesh);
    for (const char* w : WheelNames)
        if (engine::Object* wheel = model->Find(std::string("Wheels/wheel ") + w)) graphic.emplace_back(*wheel);
    graphic.emplace_back(*shadow);
}

void LevelItemCar::OnStart() {
    LevelItem::OnStart();
    Dravik::CarCrashSounds* sounds = GetComponent<Dravik::CarCrashSounds>();
    // Added when the car has none. Until this has run the reference may be empty, which is why
    // Crash and TakeCoolDown check it.
    _carCrashSounds = sounds ? sounds : &GetObject().AddComponent<Dravik::CarCrashSounds>();
    // A car starts at full health, whatever _health was set to before.
    RestoreHealth();
    // A car starts parked: whoever drives it by AI switches that on afterwards.
    DisableAi();
}

void LevelItemCar::OnEnable() {
    OnAttachedItemsChanged.Add(*this, &LevelItemCar::AttachedItemsChanged);
    if (auto* fly = GetComponent<CarFlyRotation>()) fly->OnGrounded.Add(*this, &LevelItemCar::PlayGroundSmoke);
    RequestDetectColliderReload();
    StartRoutine(VisionCheck());
}

void LevelItemCar::OnDisable() {
    OnAttachedItemsChanged.Remove(*this, &LevelItemCar::AttachedItemsChanged);
    if (auto* fly = GetComponent<CarFlyRotation>()) fly->OnGrounded.Remove(*this, &LevelItemCar::PlayGroundSmoke);
    // The thrusters would otherwise go on calling AddAcceleratorImpulse on a car that is switched
    // off.
    ReleaseThrusters();
    _reloadDetectCollider = {};
}

// Judges again every OnScreenPeriod seconds whether the car is drawn. The player's own car is
// shown without asking, and a Keep verdict leaves the present state alone.
engine::Routine LevelItemCar::VisionCheck() {
    while (!IsDestroyed()) {
        if (DriverIsPlayer()) {
            ShowGraphic(true);
        } else if (const ScreenVerdict verdict = JudgeOnScreen(*this); verdict != ScreenVerdict::Keep) {
            ShowGraphic(verdict == ScreenVerdict::Show);
        }
        co_await engine::WaitSeconds(OnScreenPeriod);
    }
}

void LevelItemCar::OnLoad(const std::shared_ptr<SavedData>& record) {
    // Off and on again around the restore, so that the car's own switching off and on runs about the new pose.
    GetObject().SetActive(false);
    LevelItem::OnLoad(record);
    GetObject().SetActive(true);
}

void LevelItemCar::SetActiveStatus(ActiveStatusType status) {
    // Only BaseActive lets the car crash, run anyone over or offer itself to a driver; in other
    // states the collision and trigger handlers return early.
    _activeStatus = status;
    OnActiveStatusChanged(status);
}

engine::Collider* LevelItemCar::IdleCollider() const {
    auto* physics = GetComponent<Dravik::PlayerCarController>();
    return physics ? physics->IdleCollider() : nullptr;
}

void LevelItemCar::SetIdleCollider(engine::Collider* collider) {
    if (auto* physics = GetComponent<Dravik::PlayerCarController>()) physics->SetIdleCollider(collider);
}

CarExternalControl* LevelItemCar::ExternalControl() const {
    // Cars put together in code may gain their facade after waking.
    return _carExternalControl ? _carExternalControl.Get() : GetComponent<CarExternalControl>();
}

Dravik::CarCrashSounds* LevelItemCar::GetCarCrashSounds() const { return _carCrashSounds.Get(); }

engine::Vec3 LevelItemCar::ColliderBottomPoint() const {
    const engine::Collider* c = _collider.Get();
    if (!c) return GetObject().Position();
    const engine::Bounds b = c->GetBounds();
    // Middle of the underside of the bounds: with the centre at height 2 and a half height of
    // 0.75, the point lies at height 1.25.
    return b.Center() - engine::Vec3(0, b.Extents().y, 0);
}

engine::Vec3 LevelItemCar::BottomPosition() const {
    const engine::Object* place = _attachPlace.Get();
    return place ? place->Position() : GetObject().Position();
}

// The cast of an empty seat gives null, so a car without a driver counts as not driven by the
// player.
bool LevelItemCar::DriverIsPlayer() const { return dynamic_cast<LevelItemPlayer*>(_driver.Get()) != nullptr; }

engine::Object* LevelItemCar::GetOwner() {
    LevelEntity* driver = _driver.Get();
    return driver ? &driver->GetObject() : nullptr;
}

// ---- Health ----

void LevelItemCar::RestoreHealth() {
    // Health is set before the effects are refreshed, because RefreshHealthEffects decides by
    // _health whether the fire burns.
    _health = _maxHealth;
    RefreshHealthEffects();
    if (const CarExternalControl* control = GetComponent<CarExternalControl>())
        if (CarDamageVisualization* dents = control->DamageVisualization()) dents->ResetVisualChanges();
    OnHealthChanged();
}

void LevelItemCar::ApplyDamage(float value) {
    // The value is not held at zero, so health can end up negative and listeners to
    // OnHealthChanged may see that.
    _health -= value;
    if (_health <= LowHealth) RefreshHealthEffects();
    OnHealthChanged();
    if (_health > 0) return;
    // A player in the seat takes this fixed damage on top of whatever the explosion does; other
    // drivers get nothing from this step.
    if (auto* player = dynamic_cast<LevelItemPlayer*>(_driver.Get()))
        HitPlayer(*player, GetObject().Forward(), DamageToDriverOfWreck);
    Detonate();
}

void LevelItemCar::RefreshHealthEffects() {
    engine::ParticleSystem* fire = _fireSmoke.Get();
    if (!fire) return;
    if (_health > LowHealth) {
        fire->GetObject().SetActive(false);
        return;
    }
    // The fire is not lit again on a car that has already blown up, since Detonate put it out.
    if (!Detonated) fire->GetObject().SetActive(true);
    // The fire grows as health falls. With a maximum of 100, health 20 gives 10 + (50 - 20) * 0.25
    // = 17.5, and health 0 gives 22.5.
    fire->SetRate(FireBaseRate + (_maxHealth * 0.5f - _health) * FireRatePerHealth);
}

void LevelItemCar::HitPlayer(LevelItemPlayer& player, engine::Vec3 direction, int damage) {
    HitInformation hit = CarPush(damage, direction, this, Position());
    player.Damage(hit);
}

// ---- Crashes and running people over ----

void LevelItemCar::FixedUpdate() {
    // Remembers the velocity seen at this physics step, so that PushItem can scale its upward
    // throw by how fast the car was moving before a contact slowed it.
    if (engine::Rigidbody* body = Rigid.Get()) _oldVelocity = body->Velocity();
}

void LevelItemCar::OnCollisionEnter(const engine::Collision& collision) {
    const CarExternalControl* control = _carExternalControl.Get();
    // Crash uses _carExternalControl without checking it, so this test is its precondition.
    if (!control || _activeStatus != ActiveStatusType::BaseActive) return;
    const float speed = control->Speed();
    if (speed < StillSpeed) return;
    Crash(collision, speed);
}

void LevelItemCar::Crash(const engine::Collision& collision, float speed) {
    // The sizes of the three components are added up, not the vector's length taken: (3000, 4000,
    // 0) counts as 7000, not 5000. The impulse limits are meant for this sum.
    const float impulse = std::abs(collision.impulse.x) + std::abs(collision.impulse.y) + std::abs(collision.impulse.z);
    // An impulse of 10000 gives 5 + 45 * 0.5 = 27.5. From 20000 upwards the share is held at 1 and
    // the push stays at 50.
    const float push = LeastPush + MostPush * std::min(1.0f, impulse / DamageImpulse);
    const engine::Vec3 forward = GetObject().Forward();
    engine::Object* struck = collision.gameObject;
    auto* player = struck ? struck->GetComponent<LevelItemPlayer>() : nullptr;
    FPC::IWeaponDamageable* damageable = struck ? struck->GetComponent<FPC::IWeaponDamageable>() : nullptr;
    if (!damageable && collision.collider)
        damageable = collision.collider->GetObject().GetComponent<FPC::IWeaponDamageable>();
    // A player touched with a weaker impulse falls through to the branches below and is treated
    // like whatever else was struck.
    if (player && impulse > SoundImpulse) {
        const engine::Vec3 toPlayer = Flat(player->GetObject().Position() - GetObject().Position());
        // Both directions have length 1, so 0.5 means within 60 degrees of the car's long axis, at
        // the front or the rear. A player brushing the doors gives about 0 and is neither pushed
        // nor hurt.
        if (std::abs(glm::dot(toPlayer, Flat(forward))) > AheadOrBehind) {
            player->Push(engine::Vec3(toPlayer.x * push, push, toPlayer.z * push));
            HitPlayer(*player, toPlayer, _damageToPlayer);
            OnDamageCaused(player);
        }
    } else if (damageable) {
        // When the check below returns, it leaves the whole method, so this car takes no damage
        // from the contact either.
        LevelEntity* entity = damageable->GetEntity();
        // A car that is struck is no damageable with an owner unless someone drives it: parked cars are spared.
        if (_carExternalControl->Speed() < StillSpeed || !entity || !damageable->GetOwner()) return;
        damageable->Push(forward * push);
        HitInformation hit = CarPush(_damageToPlayer, forward, this, Position());
        damageable->Damage(hit);
        OnDamageCaused(entity);
    } else if (impulse > SoundImpulse) {
        Dravik::CarCrashSounds* sounds = _carCrashSounds.Get();
        const engine::Collider* body = _collider.Get();
        if (sounds && body && collision.ContactCount() > 0) {
            // The contact's height on the body, 0 at its bottom and 1 at its top, in the body's own frame.
            const engine::Object& frame = body->GetObject();
            const engine::Bounds world = body->GetBounds();
            // Starts inside out, so that the first corner added sets both the minimum and the
            // maximum. The three bits of i pick the corner: i = 5 takes the largest x, the
            // smallest y and the largest z.
            engine::Bounds local{engine::Vec3(INFINITY), engine::Vec3(-INFINITY)};
            for (int i = 0; i < 8; ++i)
                local.Encapsulate(frame.InverseTransformPoint(engine::Vec3(i & 1 ? world.max.x : world.min.x,
                                                                           i & 2 ? world.max.y : world.min.y,
                                                                           i & 4 ? world.max.z : world.min.z)));
            const float y = frame.InverseTransformPoint(collision.GetContact(0).point).y;
            // With the bottom at -0.5 and a height of 2, a contact at 0.5 gives 0.5 and sounds
            // like a crash, while one at 0 gives 0.25 and sounds like a landing. A body without
            // height counts as 1, a crash.
            const float height = local.Size().y > 0 ? (y - local.min.y) / local.Size().y : 1.0f;
            if (height > CrashHeight)
                sounds->PlayCrashSoundBySpeed(speed);
            else
                sounds->PlayLandingSound(1);
        }
    }
    // Comes last because it may detonate the car. Both limits must be passed, so a hard jolt while
    // the car hardly moves costs no health.
    if (impulse > DamageImpulse && speed > DamageSpeed) ApplyDamage(_collisionDamage);
}

void LevelItemCar::OnTriggerEnter(engine::Collider& other) {
    LevelItem::OnTriggerEnter(other);
    if (_activeStatus != ActiveStatusType::BaseActive) return;
    // The offer comes before the speed check, so a car standing still can be offered, but only
    // while its seat is empty.
    if (!HasDriver())
        if (auto* taker = other.GetObject().GetComponent<ISuggestCarControl>()) taker->SuggestControl(*this);
    auto* damageable = other.GetObject().GetComponent<FPC::IWeaponDamageable>();
    const CarExternalControl* control = _carExternalControl.Get();
    if (!damageable || !control || control->Speed() < StillSpeed) return;
    LevelEntity* entity = damageable->GetEntity();
    engine::Object* owner = damageable->GetOwner();
    if (!entity || !owner) return;
    // The owner may be a body part or a whole character, whose Body then stands in for the part.
    // If it is neither, part stays null and PushItem does nothing.
    LevelCharacterPart* part = owner->GetComponent<LevelCharacterPart>();
    if (!part)
        if (auto* character = owner->GetComponent<LevelItemCharacter>()) part = character->Body.Get();
    PushItem(part, other.GetObject());
    OnDamageCaused(entity);
}

void LevelItemCar::OnTriggerExit(engine::Collider& other) {
    // Withdrawn even when someone drives by now, so that nothing keeps an offer of a car that has gone.
    if (auto* taker = other.GetObject().GetComponent<ISuggestCarControl>()) taker->RevokeControl(*this);
}

void LevelItemCar::PushItem(LevelCharacterPart* part, engine::Object& other) {
    LevelItemCharacter* character = part ? part->Character() : nullptr;
    // A hit on a limb is passed on to the character's main body part, so push and damage go to the
    // same place whichever part was touched.
    if (character && character->Body && character->Body.Get() != part) part = character->Body.Get();
    const CarExternalControl* control = _carExternalControl.Get();
    const float speed = control ? control->Speed() : 0;
    if (!part || speed <= StillSpeed) return;
    int damage = RunOverKill;
    // With the player driving, about half the hits deal half the speed and the rest deal 10: at 70
    // that is 35 or 10.
    if (DriverIsPlayer()) damage = GetWorld().Random().Range(0, 100) <= 50 ? static_cast<int>(speed * 0.5f) : 10;
    // Must stay ahead of the ragdoll and the push: an immortal character is neither knocked down
    // nor moved.
    if (character && character->IsImmortal()) return;
    if (character)
        if (CharacterRagDoll* ragdoll = character->RagDoll()) ragdoll->Drop(false);
    // The upward part grows with the car's speed and the forward part stays at 1: a velocity of
    // length 20 gives 2 upwards.
    part->Push(GetObject().Forward() + engine::Vec3(0, 1, 0) * glm::length(_oldVelocity) * 0.1f);
    // The push above happens on each contact, while sound and damage wait for the cool-down. It is
    // kept per character, so several limbs touched at once hurt only once.
    if (!TakeCoolDown(character ? static_cast<LevelEntity&>(*character) : *part, speed)) return;
    HitInformation hit = CarPush(damage, GetObject().Forward(), _driver.Get(), other.Position());
    part->TakeDamage(hit);
}

// Tells whether the target may be hurt now and, if so, plays the sound and starts its next waiting
// time. A caller that gets true is expected to deal the damage.
bool LevelItemCar::TakeCoolDown(LevelEntity& target, float speed) {
    const double now = GetWorld().Time().Time();
    auto it = std::find_if(_damageCoolDowns.begin(), _damageCoolDowns.end(),
                           [&](const DamageTargetCoolDown& c) { return c.Target.Get() == &target; });
    if (it != _damageCoolDowns.end() && it->TimeEnd > now) return false;
    if (Dravik::CarCrashSounds* sounds = _carCrashSounds.Get()) {
        // Asked for before crash sounds are put on ignore, so that this one is heard and the ones
        // right after it are not.
        sounds->PlayCrashSoundBySpeed(speed);
        sounds->IgnoreCrashSound(CrashSoundMute);
    }
    // The first hit blocks the target for 1 second, later ones for 2: hurt at 10, it can be hurt
    // again from 11, and after that from 13.
    if (it == _damageCoolDowns.end())
        _damageCoolDowns.push_back({now + CoolDownFirst, engine::Ref<LevelEntity>(target)});
    else
        it->TimeEnd = now + CoolDownNext;
    return true;
}

// ---- Landing, thrusters, lying on the roof ----

void LevelItemCar::PlayGroundSmoke(float height) {
    // Heights below 1 raise no smoke. A height of 5 gives 0.05, lifted to the least share of 0.2
    // and so a rate of 200; a height of 50 gives 500.
    const float k = std::clamp(height, 0.0f, 100.0f) / 100;
    engine::ParticleSystem* smoke = _groundedSmoke.Get();
    if (k < 0.01f || !smoke) return;
    smoke->GetObject().SetActive(true);
    smoke->SetRate(std::max(k, LeastLandingShare) * LandingSmokeRate);
    smoke->Play();
}

// Brings _thrusters into line with the attached items: those gone are dropped first, then new ones
// are added. The list also records which thrusters are already subscribed to.
void LevelItemCar::AttachedItemsChanged() {
    const auto& attached = AttachedItems();
    // A thruster taken off stops driving the car.
    for (size_t i = _thrusters.size(); i-- > 0;) {
        // Going from the back to the front keeps the indices still to come valid when an entry is
        // erased. A thruster that was destroyed gives null and is dropped without unsubscribing.
        LevelItemAccelerator* t = _thrusters[i].Get();
        const bool still = t && std::any_of(attached.begin(), attached.end(),
                                            [&](const engine::Ref<LevelItem>& a) { return a.Get() == t; });
        if (still) continue;
        if (t) t->OnUsed.Remove(*this, &LevelItemCar::AddAcceleratorImpulse);
        _thrusters.erase(_thrusters.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const engine::Ref<LevelItem>& item : attached) {
        auto* t = dynamic_cast<LevelItemAccelerator*>(item.Get());
        if (!t || std::any_of(_thrusters.begin(), _thrusters.end(),
                              [&](const engine::Ref<LevelItemAccelerator>& h) { return h.Get() == t; }))
            continue;
        // Reached only for a thruster not yet in the list; a second subscription would give the
        // car two impulses for one use.
        t->OnUsed.Add(*this, &LevelItemCar::AddAcceleratorImpulse);
        _thrusters.emplace_back(*t);
    }
}

void LevelItemCar::ReleaseThrusters() {
    for (const engine::Ref<LevelItemAccelerator>& t : _thrusters)
        if (LevelItemAccelerator* thruster = t.Get())
            thruster->OnUsed.Remove(*this, &LevelItemCar::AddAcceleratorImpulse);
    // Emptied so that a later AttachedItemsChanged sees the thrusters as new and subscribes to
    // them again.
    _thrusters.clear();
}

void LevelItemCar::Update() {
    // A driver destroyed in the seat leaves it empty.
    if (_occupied && !HasDriver()) BringOutDriver();
    CheckFlipped(GetWorld().Time().DeltaTime());
}

void LevelItemCar::CheckFlipped(float dt) {
    // The player may drive upside down as long as they like.
    if (DriverIsPlayer()) return;
    // A car resting on its side still counts as upright, and a single moment upright starts the
    // count anew.
    if (GetObject().Up().y >= 0) {
        _invertedTimer = 0;
        return;
    }
    _invertedTimer += dt;
    if (_invertedTimer > (HasDriver() ? FlipLimitDriven : FlipLimitEmpty)) {
        _invertedTimer = 0;
        DisableAi();
        Detonate();
    }
}

// ---- The explosion and the wreck ----

void LevelItemCar::TakeBlast(const Blast& blast, HitInformation& hit) {
    // A blast that sets off cars destroys this one whatever its health; other blasts are handled
    // like those on an ordinary item.
    if (blast.SetsOffCars)
        Detonate();
    else
        LevelItem::TakeBlast(blast, hit);
}

void LevelItemCar::Detonate() {
    if (Detonated) return;
    // Set before the blast goes out, so that anything the blast causes that leads back here
    // returns at once.
    Detonated = true;
    const engine::Vec3 centre = GetObject().Position();
    // Mines and barrels go off, the player and parts with their own health are hurt, items and other cars pushed.
    Blast blast(GetObject(), _radius, _damageToNPC, _force, nullptr);
    blast.HurtsSharedHealth = false;
    // Otherwise TakeBlast would detonate every car in reach, and one explosion would run through a
    // whole row of them.
    blast.SetsOffCars = false;
    blast.Explode(GetWorld());
    if (CarLights* lights = GetComponent<CarLights>()) lights->DisableAll();
    PlayExplosionSound();
    // The routine waits before it takes anything apart, so the lines below still find the car
    // whole.
    StartRoutine(DestroyView());
    if (engine::ParticleSystem* fire = _fireSmoke.Get()) fire->GetObject().SetActive(false);
    ShowExplosionEffect(GetWorld(), ExplosionTemplate, centre, _radius);
    OnDetonated();
}

void LevelItemCar::PlayExplosionSound() {
    // Never farther than a few metres from the player, on the side away from the car, so a far blast is heard.
    ::PlayExplosionSound(GetWorld(), GetObject().Position(), SoundAtMost);
}

engine::Routine LevelItemCar::DestroyView() {
    co_await engine::WaitSeconds(BurnDelay);
    engine::World& world = GetWorld();
    // The car's object stays in place as an empty shell while its parts fall, so it is frozen here
    // and its colliders are switched off below to keep out of their way.
    SetKinematic(true);
    if (engine::Rigidbody* body = Rigid.Get()) body->SetKinematic(true);
    if (engine::Collider* detect = _detectCollider.Get()) detect->SetEnabled(false);
    if (engine::Object* bodyCollider = GetObject().Find(BodyColliderName)) bodyCollider->SetActive(false);
    if (Dravik::PlayerCarController* physics = _controller.Get())
        for (const engine::Ref<engine::Object>& wheel : physics->Wheels) {
            engine::Object* w = wheel.Get();
            if (!w) continue;
            // Collected first and destroyed afterwards. The wheel object itself is spared even if
            // it carries a particle system of its own.
            std::vector<engine::ParticleSystem*> effects;
            w->GetComponentsInChildren(effects, true);
            for (engine::ParticleSystem* p : effects)
                if (&p->GetObject() != w) world.Destroy(p->GetObject());
        }
    engine::Object* model = ModelRoot();
    engine::Object* body = model ? model->Find(BodyPath) : nullptr;
    // Gathered while the wheels still hang under the model; once DropWheel has moved them to
    // another parent, these paths no longer lead to them.
    std::vector<engine::Object*> wheels;
    for (const char* w : WheelNames)
        if (engine::Object* mesh = model ? model->Find(std::string("Wheels/wheel ") + w + "/wheel mesh " + w) : nullptr;
            mesh && mesh->ChildCount() > 0)
            wheels.push_back(&mesh->Child(0));
    if (body) Burn(*body);
    for (engine::Object* w : wheels) Burn(*w);
    if (body) {
        // Moved out from under the frozen car, so that the body can fall by itself and has its own
        // lifetime.
        body->SetParent(GetObject().Parent());
        MakeLoose(*body);
        auto* rb = body->GetComponent<engine::Rigidbody>();
        rb->AddForce(engine::Vec3(0, WreckLift, 0));
        rb->AddTorque(engine::Vec3(WreckSpin));
        world.Destroy(*body, world.Random().Range(9.0f, 11.0f));
    }
    for (engine::Object* w : wheels) {
        DropWheel(*w, WheelForce);
        world.Destroy(*w, world.Random().Range(9.0f, 11.0f));
    }
    LayScorch(*this, GetObject().Position(), engine::Vec3(ScorchSize, ScorchSize, 0.5f),
              static_cast<float>(world.Random().Range(5, 9)));
    // The shell outlives its parts, which are gone after 11 seconds at the latest.
    world.Destroy(GetObject(), WreckSeconds);
    Vexmor::ExplosionShakeCameras::Shake(world, GetObject().Position(), ShakeDistance);
}

void LevelItemCar::Burn(engine::Object& part) {
    auto* render = GetWorld().GetSystem<engine::RenderSystem>();
    std::shared_ptr<engine::Material> burnt =
        render ? render->Content(GetWorld()).SharedMaterial(BurntMaterial) : nullptr;
    // Without a render system or the burnt material, the part keeps its normal look and the wreck
    // still falls apart.
    if (!burnt) return;
    std::vector<engine::MeshRenderer*> renderers;
    part.GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* r : renderers) r->SetSharedMaterial(burnt);
}

void LevelItemCar::DropWheel(engine::Object& wheel, float force) {
    engine::Random& random = GetWorld().Random();
    wheel.SetParent(GetObject().Parent());
    MakeLoose(wheel);
    auto* rb = wheel.GetComponent<engine::Rigidbody>();
    rb->SetDrag(WheelDrag);
    rb->AddTorque(engine::Vec3(WheelSpin));
    const engine::Vec3 jitter(random.Range(-0.5f, 0.5f), random.Range(1.25f, 1.75f), random.Range(-0.5f, 0.5f));
    const int n = random.Range(5, 10);
    // The wheel flies away from the car's centre and upwards, harder the farther out it sat. With
    // an offset of (1, -0.25, 1.5), a jitter of (0, 1.5, 0), n = 6 and a force of 50, the result
    // is (1, 1.25, 1.5) * 300 = (300, 375, 450).
    rb->AddForce((wheel.Position() - GetObject().Position() + jitter) * (static_cast<float>(n) * force));
}
