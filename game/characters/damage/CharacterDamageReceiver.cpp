/*
 * Forwards hits, pushes and aiming from a collider's object to a character or to one of its parts.
 * The receiver hands everything to the character and switches its own object on or off as the
 * character changes state, through events subscribed in Start. The reflector multiplies the damage
 * first and hands it to a single part. With the target reference empty, the forwarded calls have
 * no effect on any character.
 */
#include "game/characters/damage/CharacterDamageReceiver.h"

#include "engine/scene/Object.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"

void CharacterDamageReceiver::Describe(engine::Fields<CharacterDamageReceiver>& f) {
    f.Add("_targetTransform", &CharacterDamageReceiver::_targetTransform)
        .Add("_character", &CharacterDamageReceiver::_character);
}

// The ragdoll is optional: without one, only death switches this object.
void CharacterDamageReceiver::Start() {
    LevelItemCharacter* c = _character.Get();
    if (!c) return;
    c->OnDeadEvent.Add(*this, &CharacterDamageReceiver::OnDead);
    if (CharacterRagDoll* r = c->RagDoll()) r->OnChangeStateEvent.Add(*this, &CharacterDamageReceiver::OnRagDollState);
}

void CharacterDamageReceiver::OnDead() { GetObject().SetActive(false); }

// The object is active only in the Animated state. The death check keeps a later state change from
// switching it back on after OnDead.
void CharacterDamageReceiver::OnRagDollState(CharacterRagDoll::State state) {
    LevelItemCharacter* c = _character.Get();
    if (c && !c->IsDead) GetObject().SetActive(state == CharacterRagDoll::State::Animated);
}

void CharacterDamageReceiver::Damage(HitInformation& hit) {
    if (LevelItemCharacter* c = _character.Get()) c->TakeDamageFromReciever(hit);
}

void CharacterDamageReceiver::Push(engine::Vec3 dir) {
    if (LevelItemCharacter* c = _character.Get()) c->Push(dir);
}

LevelEntity* CharacterDamageReceiver::GetEntity() { return _character.Get(); }

LevelEntity* CharacterDamageReceiver::GetAttackEntity() {
    LevelItemCharacter* c = _character.Get();
    return c ? c->GetAttackEntity() : nullptr;
}

engine::Object* CharacterDamageReceiver::GetOwner() {
    LevelItemCharacter* c = _character.Get();
    return c ? &c->GetObject() : nullptr;
}

// Prefers the body part the character picks for the given point, and falls back to the fixed
// target when there is no character or no such part.
engine::Object* CharacterDamageReceiver::GetTargetTransform(engine::Vec3 pl) {
    LevelItemCharacter* c = _character.Get();
    engine::Object* part = c ? c->GetClosesPartOnBody(pl) : nullptr;
    return part ? part : _targetTransform.Get();
}

void CharacterDamageReceiver::Aimed(bool a) {
    if (LevelItemCharacter* c = _character.Get()) c->Aimed(a);
}

void CharacterDamageReflector::Describe(engine::Fields<CharacterDamageReflector>& f) {
    f.Add("_character", &CharacterDamageReflector::_character)
        .Add("_reflectTo", &CharacterDamageReflector::_reflectTo)
        .Add("_multiply", &CharacterDamageReflector::_multiply);
}

void CharacterDamageReflector::Damage(HitInformation& hit) {
    // Changes the caller's record, not a copy: with _multiply 3, a damage of 10 becomes 30 and
    // stays 30 after the call, even when there is no part to take it.
    hit.Damage *= _multiply;
    if (LevelCharacterPartSelfHealth* p = _reflectTo.Get()) p->TakeDamage(hit);
}

void CharacterDamageReflector::Push(engine::Vec3 dir) {
    if (LevelCharacterPartSelfHealth* p = _reflectTo.Get()) p->Push(dir);
}

LevelEntity* CharacterDamageReflector::GetEntity() { return _reflectTo.Get(); }

// The distance follows the character's size setting, or is 1 without a character.
float CharacterDamageReflector::GetMinAttackDistance() {
    LevelItemCharacter* c = _character.Get();
    return c ? c->Settings().Size : 1.0f;
}

void CharacterDamageReflector::Aimed(bool a) {
    if (LevelCharacterPartSelfHealth* p = _reflectTo.Get()) p->Aimed(a);
}
