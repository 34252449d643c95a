/*
 * Picks and plays one of several endings for a bottle-bodied character. Spent head or neck health
 * and the loss of a vital part pass a set of flags to Execute, which tests IsShowed so that a
 * later trigger does nothing. Execute then breaks the neck glass, bursts the chest and fires the
 * cap, in that order and as the flags ask. Other lost limbs leave the character alive and put a
 * ReactiveFly on its body, which steers the rigidbody from its own Update. A death that arrives by
 * none of these ways falls through to OnDeadEvent.
 */
#include "game/characters/deaths/CharacterDeathBottleMelon.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Names.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterRagDoll.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/characters/deaths/BottleDeath.h"
#include "game/characters/deaths/CharacterBottle.h"
#include "game/characters/effects/CharacterEffects.h"

namespace {
constexpr float LateExplosionSeconds = 3;
// A hit direction of (1, 0, 0) becomes a push of (100, 500, 0), so the shot-off part leaves mostly
// upwards.
constexpr float CapPushAlong = 100;
constexpr float CapPushUp = 500;
// Key shared by the timer in MakeReactiveCap and the cancel in Execute; both must use the same one
// for the cancel to find the timer.
constexpr const char* LateExplode = "LateDestroyExplode";
}  // namespace

void CharacterDeathBottleMelon::Describe(engine::Fields<CharacterDeathBottleMelon>& f) {
    using D = CharacterDeathBottleMelon;
    f.Add("_reactivePushPower", &D::_reactivePushPower)
        .Add("_reactiveTorquePower", &D::_reactiveTorquePower)
        .Add("_reactiveTorqueOffset", &D::_reactiveTorqueOffset)
        .Add("_reactiveSprayPowerCurve", &D::_reactiveSprayPowerCurve)
        .Add("_partHead", &D::_partHead)
        .Add("_partNeck", &D::_partNeck)
        .Add("_bottle", &D::_bottle)
        .Add("_glass", &D::_glass)
        .Add("_cap", &D::_cap)
        .Add("_capPivot", &D::_capPivot)
        .Add("_capFirePowerMax", &D::_capFirePowerMax)
        .Add("_audioSource", &D::_audioSource);
}

void CharacterDeathBottleMelon::Start() {
    CharacterDeath::Start();
    // Head and neck are both optional: a missing one gets no listener and the rest still works.
    if (auto* head = _partHead.Get())
        head->OnTakeDamageEvent.Add(*this, &CharacterDeathBottleMelon::OnTakeDamageHeadEvent);
    if (auto* neck = _partNeck.Get())
        neck->OnTakeDamageEvent.Add(*this, &CharacterDeathBottleMelon::OnTakeDamageNeckEvent);
}

void CharacterDeathBottleMelon::Drop() {
    if (LevelItemCharacter* c = Character())
        if (CharacterRagDoll* r = c->RagDoll()) r->Drop(false);
}

// The flags combine: a spent head asks for a reactive cap, a spent neck for a plain cap plus
// broken glass, and a lost vital part for the ragdoll. The body may also turn explode on by
// itself.
void CharacterDeathBottleMelon::Execute(bool isDeath, bool fireCap, bool explode, bool reactiveCap, bool ragDoll,
                                        bool explodeGlass) {
    if (IsShowed) return;
    // Must come before FireCap, which can start a new timer under the same key further down.
    CancelInvoke(LateExplode);
    ShowDeath(true);
    // Done before the character check, so the bottle runs dry even when there is no character to
    // kill.
    if (CharacterBottleMelon* b = _bottle.Get()) b->LiquidAmount = 0;
    LevelItemCharacter* c = Character();
    if (!c) return;
    if (isDeath) c->Death();
    // A cap shot without an explosion needs the body down too: a spent head passes ragDoll false,
    // yet fireCap true with explode false leads in here. The state is read after Drop, so it tells
    // whether the fall took hold.
    if (ragDoll || ((fireCap || reactiveCap) && !explode)) {
        CharacterRagDoll* r = c->RagDoll();
        if (r) r->Drop(false);
        // A body that cannot lie down bursts instead.
        if (!r || r->CurrentState() != CharacterRagDoll::State::RagDoll || r->IsGettingUp()) explode = true;
    }
    // Glass goes first. When seen it empties _glass, so a chest burst in the same call has no
    // shards left to throw.
    if (explodeGlass) ExplodeGlass();
    if (explode) ExplodeChest();
    if (fireCap) FireCap(reactiveCap);
}

// Damage that leaves the head some health changes nothing here; the cap goes off once that health
// is spent.
void CharacterDeathBottleMelon::OnTakeDamageHeadEvent(HitInformation& hit) {
    LevelCharacterPartSelfHealth* head = _partHead.Get();
    if (IsShowed || !head || head->Health() > 0) return;
    Execute(true, true, false, true, false, false);
    // The head is looked up again because Execute cuts it off, and the reference may no longer
    // lead to a part.
    if ((head = _partHead.Get())) head->Push(hit.Direction * CapPushAlong + engine::Vec3(0, CapPushUp, 0));
}

// Has two outcomes: a spent neck kills and breaks the glass, while a neck with health left just
// sprays blood from the wound.
void CharacterDeathBottleMelon::OnTakeDamageNeckEvent(HitInformation& hit) {
    if (IsShowed) return;
    LevelCharacterPartSelfHealth* neck = _partNeck.Get();
    LevelItemCharacter* c = Character();
    if (!neck || !c) return;
    if (neck->Health() <= 0) {
        Execute(true, true, false, false, false, true);
        if ((neck = _partNeck.Get())) neck->Push(hit.Direction * CapPushAlong + engine::Vec3(0, CapPushUp, 0));
        return;
    }
    engine::Object* body = c->Body.Get() ? &c->Body->GetObject() : nullptr;
    // The last point lies one hit direction back from the wound: a hit at (2, 1, 0) going (1, 0,
    // 0) gives (1, 1, 0), the side the shot came from.
    BottleDeath::PlaceEffectLooking(*c, "BloodSprayLong", 3, body, hit.Place, hit.Place - hit.Direction);
}

void CharacterDeathBottleMelon::OnPartTakeDamageEvent(LevelCharacterPart& part, HitInformation& hit) {
    SprayOnLimb(part, hit, true);
}

void CharacterDeathBottleMelon::OnDestroyPart(LevelCharacterPart& part) {
    if (IsShowed) return;
    LevelItemCharacter* c = Character();
    if (!c) return;
    LevelCharacterPart* body = c->Body.Get();
    bool bodyWhole = body && !body->IsDestroying();
    // With no legs left, the loss is deadly whichever part it was, and the cap stays on. This test
    // precedes the head and chest test, so it wins when both hold.
    if (c->IsNoLegs) {
        Execute(true, false, false, false, true, false);
        if (!Seen()) return;
        engine::Vec3 p = part.GetObject().Position();
        BottleDeath::PlaceEffect(*c, "BloodSpraySmallReactive", 2, part.GetObject().Parent(), p,
                                 p - c->CenterPosition());
        // The lying body flies once more where the leg bursts.
        if (BottleDeath::PlaceEffect(*c, "BloodExplosion", 2, nullptr, p, engine::math::Up) && bodyWhole)
            MakeSmallReactiveUnNoKill(body->GetObject());
        return;
    }
    // Head and chest are vital: the character dies, falls and loses its cap without the rocket
    // flight.
    if (IsHeadBone(part.Bone) || IsChestBone(part.Bone)) {
        Execute(true, true, false, false, true, false);
        return;
    }
    // From here on the character lives, and what follows is for show, so an unseen one skips it.
    if (!Seen()) return;
    // The living body flies about; every lost limb adds one more flight.
    if (bodyWhole) MakeSmallReactiveUnNoKill(body->GetObject());
    BurstAtLimb(*c, part);
}

// Cuts the neck in either case, but an unseen character is then simply hidden instead of getting
// the burst and the shards.
void CharacterDeathBottleMelon::ExplodeGlass() {
    LevelItemCharacter* c = Character();
    if (!c) return;
    c->CutPart(BoneType::Neck);
    if (!Seen()) {
        c->Show(false, true);
        return;
    }
    if (engine::Object* pivot = _capPivot.Get())
        BottleDeath::PlaceEffect(*c, "BloodExplosionBig", 3, nullptr, pivot->Position(), pivot->Up());
    BottleDeath::BurstShards(GetWorld(), _glass, _capFirePowerMax);
    _glass.clear();
}

// Reached from Execute, from OnDeadEvent, from BurstChest and from the late timer. The cut and the
// hiding happen on each call; the effects need a seen character and a cap pivot, and the shards
// and decal need Heavy() as well.
void CharacterDeathBottleMelon::ExplodeChest() {
    LevelItemCharacter* c = Character();
    if (!c) return;
    c->CutPart(BoneType::Chest);
    engine::Object* pivot = _capPivot.Get();
    if (Seen() && pivot) {
        BottleDeath::PlaceEffect(*c, "BloodExplosionBig", 3, nullptr, pivot->Position(), pivot->Up());
        if (Heavy()) {
            BottleDeath::BurstShards(GetWorld(), _glass, _capFirePowerMax);
            _glass.clear();
            BottleDeath::BloodDecal(*c);
        }
    }
    c->Show(false, true);
}

void CharacterDeathBottleMelon::PlayHeadshotSound() {
    if (LevelItemCharacter* c = Character()) BottleDeath::PlayHeadshotSound(*c, GetObject().Position());
}

// The head is cut before the choice, so both kinds of cap lose it. A reactive cap hands over to
// the neck flight, while a plain one leaves a spray on the neck, pointing down the pivot's axis.
void CharacterDeathBottleMelon::FireCap(bool reactiveCap) {
    LevelItemCharacter* c = Character();
    if (!c) return;
    PlayHeadshotSound();
    c->CutPart(BoneType::Head);
    engine::Object* pivot = _capPivot.Get();
    if (reactiveCap) {
        MakeReactiveCap();
    } else if (LevelCharacterPartSelfHealth* neck = _partNeck.Get(); neck && !neck->IsDestroyed() && pivot) {
        BottleDeath::PlaceEffect(*c, "BloodSprayLong", 2, &neck->GetObject(), pivot->Position(), -pivot->Up());
    }
    // Throws the visible cap for both kinds, and needs the pivot as its starting place.
    if (Seen() && pivot) BottleDeath::FireCap(*c, _cap, *pivot, _capFirePowerMax);
}

// Without Heavy() this comes down to a plain Death, with no timer, loop sound or flight.
void CharacterDeathBottleMelon::MakeReactiveCap() {
    LevelItemCharacter* c = Character();
    if (!c) return;
    if (!Heavy()) {
        c->Death();
        return;
    }
    Drop();
    // Set before the neck is checked, so the chest still bursts after 3 seconds when there is no
    // neck to fly.
    Invoke(LateExplode, LateExplosionSeconds, [this] { LateDestroyExplode(); });
    LevelCharacterPartSelfHealth* neck = _partNeck.Get();
    if (!neck || neck->IsDestroyed()) return;
    BottleDeath::PlayOnSource(*c, Vexmor::SoundNames::Bottleman_death_loop, _audioSource.Get());
    CreateReactive(neck->GetObject().Position(), &neck->GetObject(), true);
    HipsAsTrigger();
}

void CharacterDeathBottleMelon::HipsAsTrigger() {
    LevelItemCharacter* c = Character();
    LevelCharacterPart* hips = c ? c->GetLimb(BoneType::Hips) : nullptr;
    if (auto* col = hips ? hips->GetObject().GetComponent<engine::Collider>() : nullptr) col->SetTrigger(true);
}

// Calls ExplodeChest directly, without the IsShowed test that guards Execute.
void CharacterDeathBottleMelon::LateDestroyExplode() {
    if (LevelItemCharacter* c = Character()) c->CutPart(BoneType::Chest);
    ExplodeChest();
}

// The spray hangs on the target, but the flight component goes on the neck; MakeReactiveCap passes
// the neck as target, so there they are the same object. The big flag affects the choice of spray
// and nothing else.
void CharacterDeathBottleMelon::CreateReactive(engine::Vec3 position, engine::Object* target, bool big) {
    LevelItemCharacter* c = Character();
    if (!target || !c || c->IsDestroyed()) return;
    if (!Heavy()) {
        c->Death();
        return;
    }
    Drop();
    BottleDeath::PlaceEffect(*c, big ? "BloodSprayBigReactive" : "BloodSpraySmallReactive", 4, target, position,
                             -target->Right());
    LevelCharacterPartSelfHealth* neck = _partNeck.Get();
    if (!neck) return;
    auto& fly = neck->GetObject().AddComponent<ReactiveFly>();
    fly.Power = _reactivePushPower;
    fly.PowerTorque = _reactiveTorquePower;
    fly.ReactiveSprayPowerCurve = _reactiveSprayPowerCurve;
    fly.MaxTorqueOffset = _reactiveTorqueOffset;
    fly.Delay = 0.5f;
    fly.LifeTime = 3;
    fly.Target = engine::Ref<engine::Object>(*target);
}

// Same flight settings as CreateReactive, but put on the given part, with no spray and no call to
// Death.
void CharacterDeathBottleMelon::MakeSmallReactiveUnNoKill(engine::Object& part) {
    if (!Seen()) return;
    Drop();
    auto& fly = part.AddComponent<ReactiveFly>();
    fly.Power = _reactivePushPower;
    fly.PowerTorque = _reactiveTorquePower;
    fly.ReactiveSprayPowerCurve = _reactiveSprayPowerCurve;
    fly.MaxTorqueOffset = _reactiveTorqueOffset;
    fly.Delay = 0.5f;
    fly.LifeTime = 3;
    fly.Target = engine::Ref<engine::Object>(part);
}

// Fallback for a death that did not come through Execute: the chest bursts with no cap shot.
void CharacterDeathBottleMelon::OnDeadEvent() {
    if (IsShowed) return;
    engine::Log::Debug("No animation death {}", GetObject().Name());
    ExplodeChest();
    ShowDeath(true);
    if (LevelItemCharacter* c = Character()) c->Show(false, true);
}

// The old direction becomes the starting one and a random one the goal, so Update turns gradually
// between them.
void CharacterDeathBottleMelon::ReactiveFly::Start() {
    Begin(1);
    _currentDirection = Direction;
    Direction = GetWorld().Random().InsideUnitSphere();
}

void CharacterDeathBottleMelon::ReactiveFly::Update() {
    double now = GetWorld().Time().Time();
    engine::Rigidbody* r = _rigid.Get();
    // Returning before LifeTime is touched means the starting delay does not use up flight time.
    if (now < _startDelay || !r) return;
    float dt = GetWorld().Time().DeltaTime();
    _tempLTime += dt;
    TotalPowerMultiplier = ReactiveSprayPowerCurve.Evaluate(_tempLTime / std::max(LifeTime, 1e-3f));
    LifeTime -= dt;
    if (Direction == engine::Vec3(0)) {
        Direction = SeedDirection(Target.Get() ? *Target.Get() : GetObject());
    } else {
        // The heading shifts by up to 5 units a second: at a 0.02 s frame that is 0.1, so a full
        // reversal of length 2 takes about 0.4 s.
        _currentDirection = engine::math::MoveTowards(_currentDirection, Direction, 5 * dt);
        // Thrust is opposite to the heading: heading (0, -1, 0) with power 10 and multiplier 0.5
        // gives velocity (0, 5, 0).
        r->SetVelocity(-_currentDirection * Power * TotalPowerMultiplier);
        if (LifeTime < 1) {
            // The flight ends in a dive.
            Direction = engine::Vec3(0, 1, 0) * TotalPowerMultiplier;
        } else if (now > ChangeDirectionTime) {
            // Picks a new random goal about once a second.
            ChangeDirectionTime = now + 1;
            Direction = GetWorld().Random().InsideUnitSphere();
        }
    }
    Spin(*r);
    if (_tempLTime > LifeTime) GetWorld().Destroy(*this);
}
