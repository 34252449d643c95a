/*
 * Hits on the head, the bottle part and the limbs each pick a set of flags, and Execute turns the
 * flags into one death: the cap fired, the glass burst, or a flight. The choice rests on the
 * bottle's shake and on whether the body is Heavy. Execute marks the death as showed first, and
 * the handlers test that mark, so one death is chosen per character. For the rocket, a ReactiveFly
 * is added to the bottle part; it drives the rigidbody by itself and removes itself when done.
 */
#include "game/characters/deaths/CharacterDeathBottleMan.h"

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
#include "game/characters/effects/CharacterSounds.h"
#include "game/characters/face/CharacterEye.h"

namespace {
constexpr float LatePushSpeed = 500;
constexpr float LateExplosionSeconds = 3;
}  // namespace

void CharacterDeathBottleMan::Describe(engine::Fields<CharacterDeathBottleMan>& f) {
    using D = CharacterDeathBottleMan;
    f.Add("PowerReactiveCap", &D::PowerReactiveCap)
        .Add("TorqueReactiveCap", &D::TorqueReactiveCap)
        .Add("MaxTorqueOffset", &D::MaxTorqueOffset)
        .Add("_characterEye", &D::_characterEye)
        .Add("_reactiveSprayPowerCurve", &D::_reactiveSprayPowerCurve)
        .Add("_ragDoll", &D::_ragDoll)
        .Add("_bottle", &D::_bottle)
        .Add("_partBodyBottle", &D::_partBodyBottle)
        .Add("_partHead", &D::_partHead)
        .Add("_glass", &D::_glass)
        .Add("_cap", &D::_cap)
        .Add("_capPivot", &D::_capPivot)
        .Add("_capFirePowerMin", &D::_capFirePowerMin)
        .Add("_capFirePowerMax", &D::_capFirePowerMax)
        .Add("_audioSource", &D::_audioSource);
}

void CharacterDeathBottleMan::Start() {
    // The base start subscribes to the character's events; without it OnDestroyPart and
    // OnDeadEvent would not be called.
    CharacterDeath::Start();
    if (auto* head = _partHead.Get())
        head->OnTakeDamageEvent.Add(*this, &CharacterDeathBottleMan::OnTakeDamageHeadEvent);
    if (auto* body = _partBodyBottle.Get())
        body->OnTakeDamageEvent.Add(*this, &CharacterDeathBottleMan::OnTakeDamageMainEvent);
}

// Without a bottle component the shake counts as 0, which gives the weakest cap shot and rules out
// the full-shake deaths.
float CharacterDeathBottleMan::Shake() const {
    CharacterBottle* b = _bottle.Get();
    return b ? b->ShakePercent : 0.0f;
}

float CharacterDeathBottleMan::CapPower() const {
    // With the default 1 and 5, a shake of 0.5 gives 3, and any shake above 1 stays at 5.
    return _capFirePowerMin + engine::math::Clamp01(Shake()) * (_capFirePowerMax - _capFirePowerMin);
}

void CharacterDeathBottleMan::Execute(bool isDeath, bool fireCap, bool explode, bool reactiveCap, bool ragDoll,
                                      bool reactiveBody) {
    if (IsShowed) return;
    // Must come before Death: OnDeadEvent bursts the glass of any body whose death is not yet
    // marked.
    ShowDeath(true);
    if (CharacterBottle* b = _bottle.Get()) b->LiquidAmount = 0;
    LevelItemCharacter* c = Character();
    if (isDeath && c) c->Death();
    // A ragdoll that will not fall is replaced by the glass burst, so the death still has
    // something to show.
    bool dropFailed = ragDoll && DropFailed();
    // The cap goes first: the burst hides the body, after which a cap would no longer fire.
    if (fireCap) MakeFireCup(reactiveCap);
    if (explode || dropFailed) MakeExplodeGlass();
    if (reactiveBody) MakeReactiveBody();
}

bool CharacterDeathBottleMan::DropFailed() {
    CharacterRagDoll* r = _ragDoll.Get();
    if (!r) return true;
    r->Drop(false);
    // The drop is judged by the state it leaves behind; a body that is getting up counts as failed
    // too.
    return r->CurrentState() != CharacterRagDoll::State::RagDoll || r->IsGettingUp();
}

void CharacterDeathBottleMan::OnTakeDamageHeadEvent(HitInformation& hit) {
    LevelCharacterPartSelfHealth* head = _partHead.Get();
    if (IsShowed || !head || head->Health() > 0) return;
    // Every shake below a full one fires the cap and makes a rocket, 0.7 included.
    if (!Heavy())
        Execute(true, false, true, false, false, false);
    else if (Shake() < 1)
        Execute(true, true, false, true, false, false);
    else
        Execute(true, true, true, false, false, false);
    StartRoutine(LatePush(hit.Direction));
}

// The direction is taken by value because the routine outlives the call that handled the hit.
engine::Routine CharacterDeathBottleMan::LatePush(engine::Vec3 direction) {
    LevelCharacterPartSelfHealth* head = _partHead.Get();
    if (!head || !head->GetObject().Parent()) co_return;
    engine::Ref<engine::Object> parent(head->GetObject().Parent());
    co_await engine::WaitSeconds(0.01f);
    // The parent is looked up again after the wait, as it may have been destroyed in the meantime.
    engine::Rigidbody* r = parent.Get() ? parent->GetComponent<engine::Rigidbody>() : nullptr;
    if (!r) co_return;
    r->SetVelocity(direction * LatePushSpeed);
    co_await engine::WaitSeconds(0.01f);
}

void CharacterDeathBottleMan::OnTakeDamageMainEvent(HitInformation& hit) {
    if (IsShowed) return;
    // A full shake makes any hit on the bottle part lethal, whatever health is left. Below that,
    // the hit only sprays blood back towards where it came from.
    if (Shake() >= 1) {
        Execute(true, false, false, false, true, true);
        return;
    }
    LevelItemCharacter* c = Character();
    if (LevelCharacterPartSelfHealth* body = _partBodyBottle.Get(); body && c)
        BottleDeath::PlaceEffectLooking(*c, "BloodSprayLong", 3, &body->GetObject(), hit.Place,
                                        hit.Place - hit.Direction);
}

void CharacterDeathBottleMan::OnPartTakeDamageEvent(LevelCharacterPart& part, HitInformation& hit) {
    SprayOnLimb(part, hit, false);
}

void CharacterDeathBottleMan::OnDestroyPart(LevelCharacterPart& part) {
    // Parts lost once the death is showed, such as those cut by the burst, must not choose a
    // second death.
    if (IsShowed) return;
    LevelItemCharacter* c = Character();
    if (!c) return;
    // Tested first, so a body without legs falls with its cap on even when the lost part is the
    // head or chest.
    if (c->IsNoLegs) {
        Execute(true, false, false, false, true, false);
    } else if (IsHeadBone(part.Bone) || IsChestBone(part.Bone)) {
        Execute(true, true, false, false, true, false);
    } else if (Seen()) {
        BurstAtLimb(*c, part);
    }
}

void CharacterDeathBottleMan::ExplodeEyes() {
    for (auto& e : _characterEye)
        if (CharacterEye* eye = e.Get()) eye->ExplodeEye();
}

void CharacterDeathBottleMan::PlayHeadshotSound() {
    LevelItemCharacter* c = Character();
    if (c && Seen()) BottleDeath::PlayHeadshotSound(*c, GetObject().Position());
}

void CharacterDeathBottleMan::MakeExplodeGlass() {
    LevelItemCharacter* c = Character();
    if (!c) return;
    // The chest is cut even out of sight; everything below is show and is skipped when nobody sees
    // the body.
    c->CutPart(BoneType::Chest);
    if (!Seen()) return;
    if (CharacterSounds* s = c->Sounds()) s->PlayAt(Vexmor::SoundNames::Bottleman_death_normal, c->Position());
    if (engine::Object* pivot = _capPivot.Get())
        BottleDeath::PlaceEffect(*c, "BloodExplosionBig", 3, nullptr, pivot->Position(), pivot->Up());
    if (Heavy()) {
        BottleDeath::BurstShards(GetWorld(), _glass, CapPower());
        ExplodeEyes();
        BottleDeath::BloodDecal(*c);
    } else {
        ExplodeEyes();
    }
    // Hidden last, once the effects have taken their place from the cap pivot.
    c->Show(false, true);
}

void CharacterDeathBottleMan::MakeFireCup(bool reactiveCap) {
    LevelItemCharacter* c = Character();
    if (!c) return;
    c->CutPart(BoneType::Head);
    if (!Seen()) return;
    // A body that is not Heavy gets the glass burst in place of a cap shot.
    if (!Heavy()) {
        MakeExplodeGlass();
        return;
    }
    if (CharacterRagDoll* r = _ragDoll.Get()) r->Drop(false);
    PlayHeadshotSound();
    engine::Object* pivot = _capPivot.Get();
    if (reactiveCap) {
        MakeReactiveCap();
    } else if (LevelCharacterPartSelfHealth* body = _partBodyBottle.Get(); body && pivot) {
        BottleDeath::PlaceEffect(*c, "BloodSprayMiddle", 3, &body->GetObject(), pivot->Position(), pivot->Up());
    }
    if (pivot) BottleDeath::FireCap(*c, _cap, *pivot, CapPower());
}

void CharacterDeathBottleMan::MakeReactiveCap() {
    LevelItemCharacter* c = Character();
    if (!c) return;
    c->CutPart(BoneType::Head);
    LevelCharacterPartSelfHealth* body = _partBodyBottle.Get();
    if (engine::Object* pivot = _capPivot.Get(); body && pivot)
        BottleDeath::PlaceEffect(*c, "BloodSprayBigReactive", 3, &body->GetObject(), pivot->Position(), pivot->Up());
    if (CharacterRagDoll* r = _ragDoll.Get()) r->Drop(false);
    // The flight is added to the bottle part itself, so a destroyed one gets neither the loop
    // sound nor the flight.
    if (!body || body->IsDestroyed()) return;
    BottleDeath::PlayOnSource(*c, Vexmor::SoundNames::Bottleman_death_loop, _audioSource.Get());
    // A living body is driven 20 times harder. With the default tuning, power is 50 when dead and
    // 1000 when alive, and torque 1.125 and 22.5.
    float k = c->IsDead ? 1.0f : 20.0f;
    auto& fly = body->GetObject().AddComponent<ReactiveFly>();
    fly.Tr = engine::Ref<engine::Object>(body->GetObject());
    fly.ReactiveSprayPowerCurve = _reactiveSprayPowerCurve;
    fly.Power = PowerReactiveCap * 1000 * k;
    fly.PowerTorque = TorqueReactiveCap * 45 * k;
    fly.MaxTorqueOffset = MaxTorqueOffset;
    fly.LifeTime = 3;
    fly.Delay = 0.5f;
    HipsAsTrigger();
}

void CharacterDeathBottleMan::HipsAsTrigger() {
    LevelItemCharacter* c = Character();
    LevelCharacterPart* hips = c ? c->GetLimb(BoneType::Hips) : nullptr;
    // As a trigger the hips' collider no longer blocks what it touches, the flying bottle
    // included.
    if (auto* col = hips ? hips->GetObject().GetComponent<engine::Collider>() : nullptr) col->SetTrigger(true);
}

void CharacterDeathBottleMan::MakeReactiveBody() {
    if (!Heavy() || !Seen()) {
        MakeExplodeGlass();
        return;
    }
    if (CharacterRagDoll* r = _ragDoll.Get()) r->Drop(false);
    // Scheduled before the checks below, so the late burst comes even if no spray can be placed.
    Invoke("LateDestroyExplosion", LateExplosionSeconds, [this] { LateDestroyExplosion(); });
    LevelCharacterPartSelfHealth* body = _partBodyBottle.Get();
    LevelItemCharacter* c = Character();
    if (!Heavy() || !body || body->IsDestroyed() || !c) return;
    HipsAsTrigger();
    if (HitInformation* last = c->LastHit())
        BottleDeath::PlaceEffect(*c, "BloodSpraySmallReactive", 2, &body->GetObject(), last->Place, -last->Direction);
}

void CharacterDeathBottleMan::LateDestroyExplosion() {
    // The late burst is dropped if the bottle part has gone during the wait.
    if (!_partBodyBottle.Get() || Shake() < 1) return;
    MakeExplodeGlass();
    MakeFireCup(false);
}

void CharacterDeathBottleMan::OnDeadEvent() {
    // Gets past this only when the character died without a hit handler having chosen a death.
    if (IsShowed) return;
    engine::Log::Debug("No animation death {}", GetObject().Name());
    MakeExplodeGlass();
    ShowDeath(true);
    // Out of sight MakeExplodeGlass returns before it hides the body, so it is hidden here as
    // well.
    if (LevelItemCharacter* c = Character()) c->Show(false, true);
}

void ReactiveFly::Start() { Begin(0.5); }

// Flies in two phases: powered flight with a new direction every 0.5 s, then a slowdown to rest.
// LifeTime shrinks while _tempLTime grows, so they meet halfway: a LifeTime of 3 gives about 1.5 s
// of powered flight and leaves 1.5 for the second phase.
void ReactiveFly::Update() {
    double now = GetWorld().Time().Time();
    engine::Rigidbody* r = _rigid.Get();
    if (now < _startDelay || !r) return;
    float dt = GetWorld().Time().DeltaTime();
    _tempLTime += dt;
    if (!_secondPhase) {
        // The share runs from 0 to about 1 over the powered phase: 1 s in, with a LifeTime of 3,
        // it is roughly 1 / 2. The lower bound avoids a division by zero.
        TotalPowerMultiplier = ReactiveSprayPowerCurve.Evaluate(_tempLTime / std::max(LifeTime, 1e-3f));
        LifeTime -= dt;
        // Zero means no direction has been chosen yet, so the first frame after the delay picks
        // one and spins the body without pushing it.
        if (Direction == engine::Vec3(0)) {
            Direction = SeedDirection(Tr.Get() ? *Tr.Get() : GetObject());
        } else {
            // The body moves against Direction, as a rocket moves against its jet.
            r->SetVelocity(-Direction * Power * TotalPowerMultiplier);
            if (now > ChangeDirectionTime) {
                ChangeDirectionTime = now + 0.5;
                Direction = GetWorld().Random().InsideUnitSphere();
            }
        }
        Spin(*r);
        if (_tempLTime > LifeTime) {
            _secondPhase = true;
            // The slowdown starts from five times the last speed, so the bottle leaps forward
            // before it fades.
            _secondPhaseVelocity = r->Velocity() * 5.0f;
        }
        return;
    }
    if (_tempRTime > LifeTime + 3) {
        // Destroys this component, after which the velocity is no longer overwritten each frame.
        GetWorld().Destroy(*this);
        return;
    }
    _tempRTime += dt;
    // With 1.5 left in LifeTime the fade takes 4.5 s, and the velocity is halved after 2.25 s.
    r->SetVelocity(glm::mix(_secondPhaseVelocity, engine::Vec3(0), engine::math::Clamp01(_tempRTime / (LifeTime + 3))));
}
