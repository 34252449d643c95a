/*
 * Carries a hit on one limb through the body. TakeDamage passes the hit to the connected parts by
 * their silent path, then lets the health take it, pushes the body by the hit's type, raises the
 * part's event, has the hit displayed and tells the character. One HitInformation travels the
 * whole way by reference, so a change to its damage reaches the later steps. The self-health kind
 * overrides the steps that touch health: a direct hit drains the part's own store, and an empty
 * store gets the part cut off. Without a character a part takes no damage.
 */
#include "game/characters/damage/LevelCharacterPart.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterRagDoll.h"
#include "game/characters/damage/Blast.h"
#include "game/characters/damage/CharacterHealthSystem.h"
#include "game/characters/damage/CharacterHitDamageModificator.h"
#include "game/firstperson/LevelItemPlayer.h"

namespace {
constexpr float GunPush = 20;
constexpr float MeleePush = 50;
constexpr float PlayerCarPush = 100;
}  // namespace

void LevelCharacterPart::Describe(engine::Fields<LevelCharacterPart>& f) {
    f.Add("_targetVisual", &LevelCharacterPart::_targetVisual)
        .Add("_connectedParts", &LevelCharacterPart::_connectedParts)
        .Add("_character", &LevelCharacterPart::_character)
        .Add("_disableOnDestroy", &LevelCharacterPart::_disableOnDestroy)
        .Add("_isCanDestroySeparately", &LevelCharacterPart::_isCanDestroySeparately)
        .Add("_hitBulletPushChance", &LevelCharacterPart::_hitBulletPushChance)
        .Add("_hitMeleePushChance", &LevelCharacterPart::_hitMeleePushChance)
        .Add("BoneType", &LevelCharacterPart::Bone)
        .Add("IsDestroyed", &LevelCharacterPart::_isDestroyed);
}

LevelItemCharacter* LevelCharacterPart::Character() const { return _character.Get(); }

void LevelCharacterPart::SetCharacter(LevelItemCharacter* c) { _character = engine::Ref<LevelItemCharacter>(c); }

void LevelCharacterPart::SetDamageModificator(CharacterHitDamageModificator* m) {
    _damageModificator = engine::Ref<CharacterHitDamageModificator>(m);
}

void LevelCharacterPart::OnAwake() {
    LevelEntity::OnAwake();
    _rigid = engine::Ref<engine::Rigidbody>(GetObject().GetComponent<engine::Rigidbody>());
    if (!_character.Get() || !_rigid.Get()) engine::Log::Debug("{} AAAAAA", GetObject().Name());
    if (!_character.Get()) engine::Log::Error("No character! {}", GetObject().Name());
}

engine::Rigidbody* LevelCharacterPart::Rigid() {
    // The body is looked up again while none is held, so a rigidbody added after OnAwake is still
    // found.
    if (!_rigid.Get()) _rigid = engine::Ref<engine::Rigidbody>(GetObject().GetComponent<engine::Rigidbody>());
    return _rigid.Get();
}

// The deadline must lie strictly ahead: immortality set at time 10 for 1 second is over at 11, and
// the default of 0 means none.
bool LevelCharacterPart::IsImmortal() const { return _immortal > GetWorld().Time().Time(); }

// A new call replaces the old deadline, so a short span can cut a longer one off.
void LevelCharacterPart::SetImmortal(int seconds) { _immortal = GetWorld().Time().Time() + seconds; }

// Death is not asked here: TakeDamage goes on for a dead character, so its body can still be
// pushed, while the silent path checks IsDead itself.
bool LevelCharacterPart::CharacterTakesHits() const {
    LevelItemCharacter* c = _character.Get();
    return c && c->IsReady && !c->IsImmortal();
}

int LevelCharacterPart::GetTotalDamage(const HitInformation& info) const {
    if (const CharacterHitDamageModificator* m = _damageModificator.Get()) return m->GetDamage(info);
    return info.Damage;
}

void LevelCharacterPart::TakeDamage(HitInformation& info) {
    if (_isDestroyed || _isDestroying) return;
    if (!Rigid()) return;
    if (_ignoreDamage) return;
    if (!CharacterTakesHits()) {
        // An immortal character takes nothing from the hit, but its AI still learns who struck it: hunters answer.
        LevelItemCharacter* c = _character.Get();
        if (c && c->IsReady && !c->IsDead && c->IsImmortal()) c->OnHitEvent(info);
        return;
    }
    // An immortal part loses only the damage; the push, the events and the hit display still run.
    // The zero is written into the shared record, so the connected parts and the caller see it
    // too.
    if (IsImmortal()) info.Damage = 0;

    // Connected parts may list each other. While the flag is up this part refuses both the loud
    // and the silent path, so the same hit cannot come round to it again.
    _ignoreDamage = true;
    for (size_t i = 0; i < _connectedParts.size(); ++i) {
        LevelCharacterPart* p = _connectedParts[i].Get();
        if (!p || p->IsDestroyed()) continue;
        try {
            p->TakeDamageSilent(info);
        } catch (const std::exception& e) {
            // Going on after a failure gives the remaining parts their share and lets the flag be
            // lowered below; left up, it would make this part ignore later hits.
            engine::Log::Debug("{}: a connected part's share failed: {}", GetObject().Name(), e.what());
        }
    }
    _ignoreDamage = false;
    // Handling a connected part's share can end in the destruction of this one, so the state is
    // checked again.
    if (_isDestroyed) return;

    OnTakeDamage(info);
    PushByType(info);
    OnTakeDamageEvent(info);
    OnTakeDamageEnd(info);
    if (LevelItemCharacter* c = _character.Get()) c->OnPartTakeDamageEvent(*this, info);
    // Cleared last, so that listeners of both events can still read it and the next hit starts
    // with effects on.
    _noEffect = false;
}

void LevelCharacterPart::PushByType(HitInformation& info) {
    LevelItemCharacter* c = _character.Get();
    if (!c) return;
    // A draw wins above 100 - chance: with a chance of 7 it must exceed 93, and a chance of 0
    // cannot win.
    auto drawWins = [&](int chance) { return GetWorld().Random().Range(0, 100) > 100 - chance; };
    switch (info.Type) {
        case HitInformation::HitType::Gun:
            if (drawWins(_hitBulletPushChance)) {
                if (CharacterRagDoll* r = c->RagDoll()) r->Drop(false);
                c->PlayDropSound();
            }
            // A bullet pushes whether or not the draw threw the body down; the melee kinds below
            // push only on a win.
            Push(info.Direction * GunPush);
            break;
        case HitInformation::HitType::CarPush:
            // An empty owner fails the cast as well and takes the milder branch.
            if (dynamic_cast<LevelItemPlayer*>(info.Owner.Get())) {
                c->ShowVisualState(LevelItemCharacter::VisualState::Heavy, true, true);
                if (CharacterRagDoll* r = c->RagDoll()) r->ForceDrop();
                c->PlayDropSound();
                Push(info.Direction * PlayerCarPush);
            } else {
                Push(info.Direction * GunPush);
            }
            break;
        case HitInformation::HitType::KnifeStrike:
        case HitInformation::HitType::HandStrike:
            if (drawWins(_hitMeleePushChance)) {
                if (CharacterRagDoll* r = c->RagDoll()) r->Drop(false);
                c->PlayDropSound();
                Push(info.Direction * MeleePush);
            }
            break;
        // Explosion, fire and blunt hits push nothing here; a blast throws the body down in
        // TakeBlast instead.
        default:
            break;
    }
}

void LevelCharacterPart::TakeDamageSilent(HitInformation& info) {
    Rigid();
    LevelItemCharacter* c = _character.Get();
    // CharacterTakesHits must stand before c->IsDead, because it is what rules out a null
    // character.
    if (_ignoreDamage || !CharacterTakesHits() || c->IsDead || _isDestroyed) return;
    OnTakeDamageSilent(info);
    // This runs once per connected part: a hit on a plain part with two live neighbours can hand
    // the record to the character's health three times, twice here and once in OnTakeDamage.
    if (CharacterHealthSystem* h = c->HealthSystem()) h->TakeDamage(info);
    c->OnPartTakeDamageEvent(*this, info);
    OnTakeDamageEvent(info);
}

void LevelCharacterPart::OnTakeDamage(HitInformation& info) {
    if (LevelItemCharacter* c = _character.Get())
        if (CharacterHealthSystem* h = c->HealthSystem()) h->TakeDamage(info);
}

void LevelCharacterPart::OnTakeDamageEnd(HitInformation& info) {
    if (LevelItemCharacter* c = _character.Get())
        if (CharacterHealthSystem* h = c->HealthSystem()) h->ShowHitInfo(info, GetTotalDamage(info));
}

HitInformation LevelCharacterPart::PercentHit(float fraction, int healthMax, HitInformation::HitType type) const {
    HitInformation hit;
    hit.Direction = engine::Vec3(0, 1, 0);
    // Halves go to the even number in the default rounding mode: 0.25 of 90 is 22.5 and gives 22,
    // 0.25 of 110 is 27.5 and gives 28.
    hit.Damage = static_cast<int>(std::nearbyint(fraction * static_cast<float>(healthMax)));
    hit.Type = type;
    if (LevelItemCharacter* c = _character.Get()) hit.Place = c->Position();
    return hit;
}

void LevelCharacterPart::TakeDamagePercent(float fraction, HitInformation::HitType type) {
    LevelItemCharacter* c = _character.Get();
    CharacterHealthSystem* h = c ? c->HealthSystem() : nullptr;
    if (!h) return;
    HitInformation hit = PercentHit(fraction, h->HealthMax, type);
    // Going through TakeDamage makes the loss act like a struck blow: connected parts share it and
    // immortality can zero it.
    TakeDamage(hit);
}

void LevelCharacterPart::Push(engine::Vec3 dir) {
    if (LevelItemCharacter* c = _character.Get()) c->AddForce(dir, Rigid());
}

void LevelCharacterPart::TakeBlast(const Blast& blast, HitInformation& hit) {
    // Parts on shared health leave before the knock-down, so a blast that spares that health does
    // not drop the body through them.
    if (!blast.HurtsSharedHealth && !HasOwnHealth()) return;
    if (LevelItemCharacter* c = _character.Get(); c && blast.KnocksDown)
        if (CharacterRagDoll* r = c->RagDoll()) r->Drop(false);
    TakeDamage(hit);
}

const engine::Object& LevelCharacterPart::BlastBody() const {
    LevelItemCharacter* c = _character.Get();
    return c ? c->GetObject() : GetObject();
}

engine::Object* LevelCharacterPart::GetOwner() {
    LevelItemCharacter* c = _character.Get();
    return c ? &c->GetObject() : nullptr;
}

float LevelCharacterPart::GetMinAttackDistance() {
    LevelItemCharacter* c = _character.Get();
    return c ? c->Settings().Size : 1.0f;
}

engine::Object* LevelCharacterPart::GetTargetTransform(engine::Vec3 /*pl*/) {
    if (engine::Object* t = _targetVisual.Get()) return t;
    return &GetObject();
}

void LevelCharacterPart::Aimed(bool a) {
    if (LevelItemCharacter* c = _character.Get()) c->Aimed(a);
}

void LevelCharacterPart::DestroyPart() {
    if (_isDestroyed) return;
    // Both flags go up first, so a nested call returns at once and later hits are refused even
    // when the part stays on the body.
    _isDestroyed = _isDestroying = true;
    if (_disableOnDestroy.empty()) return;
    ShowGraphic(false);
    if (engine::Object* t = _targetVisual.Get()) t->SetActive(false);
    for (auto& o : _disableOnDestroy)
        if (engine::Object* obj = o.Get()) obj->SetActive(false);
    GetWorld().Destroy(GetObject());
}

void LevelCharacterPartSelfHealth::Describe(engine::Fields<LevelCharacterPartSelfHealth>& /*f*/) {}

void LevelCharacterPartSelfHealth::Install() {
    LevelItemCharacter* c = Character();
    // The character has to be set before this runs; otherwise no health system is found and Health
    // reads 0.
    if (!c) return;
    _healthSystem = engine::Ref<CharacterPartsHealthSystem>(
        c->GetObject().GetComponentInChildren<CharacterPartsHealthSystem>(true));
}

int LevelCharacterPartSelfHealth::Health() const {
    CharacterPartsHealthSystem* h = _healthSystem.Get();
    return h ? h->GetPartHealth(this) : 0;
}

float LevelCharacterPartSelfHealth::HealthPercent() const {
    CharacterPartsHealthSystem* h = _healthSystem.Get();
    auto* r = h ? h->GetPart(this) : nullptr;
    // The result is a fraction, not a number up to 100: 30 of 120 gives 0.25.
    return r ? static_cast<float>(r->Health) / static_cast<float>(r->HealthMax) : 0.0f;
}

// A share drains the part's own health and, as the base silent path continues, goes to the
// character's health too. A direct hit hands the damage to the part's own health alone.
void LevelCharacterPartSelfHealth::OnTakeDamageSilent(HitInformation& info) { OnTakeDamage(info); }

void LevelCharacterPartSelfHealth::OnTakeDamage(HitInformation& info) {
    if (CharacterPartsHealthSystem* h = _healthSystem.Get()) h->TakeDamage(*this, info);
}

void LevelCharacterPartSelfHealth::OnTakeDamageEnd(HitInformation& info) {
    LevelCharacterPart::OnTakeDamageEnd(info);
    // A part without a health system reads 0 and takes the cutting branch as well. The silent path
    // does not pass through here, so this cut follows direct hits only.
    if (Health() > 0) {
        TakeDamageEffect(info);
    } else if (LevelItemCharacter* c = Character(); c && IsCanDestroySeparately()) {
        c->CutPart(Bone);
    }
}

void LevelCharacterPartSelfHealth::TakeDamagePercent(float fraction, HitInformation::HitType type) {
    CharacterPartsHealthSystem* h = _healthSystem.Get();
    if (!h) return;
    HitInformation hit = PercentHit(fraction, h->HealthMax, type);
    TakeDamage(hit);
}
