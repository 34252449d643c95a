/*
 * Passes forces and turns to the character's body and object, and ties modules to their owner.
 */
#include "game/characters/modular/CharacterModular.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"

void CharacterModular::AddForce(engine::Vec3 force, engine::ForceMode mode) {
    if (engine::Rigidbody* r = Rigid.Get()) r->AddForce(force, mode);
}

void CharacterModular::LookAt(engine::Vec3 dir) {
    GetObject().SetRotation(engine::math::LookRotation(dir, engine::math::Up));
}

void CharacterModular::SetVelocity(engine::Vec3 /*velocity*/) {
    if (engine::Rigidbody* r = Rigid.Get()) r->SetVelocity(engine::Vec3(0));
}

// Any other kind of owner makes the cast null, so users of Character() must test it.
void CharacterModule::OnSetOwner() { _character = dynamic_cast<CharacterModular*>(Owner()); }
