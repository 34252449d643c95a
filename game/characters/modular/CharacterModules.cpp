/*
 * Carries hits and pushes from a collider to a modular character, and plays its clips. The trigger
 * forwards to the damage handler, which shows the effect, lowers the health and then pushes; the
 * ragdoll module answers the first push by spawning loose pieces and destroying the character. The
 * modules find each other through the owner in OnInitialize or at the time of use, and do without
 * those that are absent.
 */
#include "game/characters/modular/CharacterModules.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/modular/CharacterModularModel.h"

void CharacterModuleModel::Describe(engine::Fields<CharacterModuleModel>& f) {
    f.Add("_characterModularModel", &CharacterModuleModel::_characterModularModel);
}

void CharacterAnimationModule::OnInitialize() {
    if (LevelEntity* owner = Owner()) _mCharacterModuleModel = owner->GetModule<CharacterModuleModel>();
}

void CharacterAnimationModule::PlayAnimation(const std::string& key, std::function<void()> onComplete) {
    CharacterModuleModel* module = _mCharacterModuleModel.Get();
    CharacterModularModel* model = module ? module->Model() : nullptr;
    if (!model) {
        engine::Log::Error("Model is null {}", Owner() ? Owner()->GetObject().Path() : GetObject().Path());
        return;
    }
    const CharacterModularModel::AnimationModularClip* clip = model->GetAnimation(key);
    if (!clip) {
        engine::Log::Error("Animation is null");
        return;
    }
    // The test is by clip, not by key: with two clips under one key, a repeated request may draw
    // the other and fade to it.
    if (model->IsPlaying(*clip)) return;
    model->Play(*clip, FadeSeconds, std::move(onComplete));
}

void CharacterModuleHealth::Describe(engine::Fields<CharacterModuleHealth>& f) {
    f.Add("Health", &CharacterModuleHealth::Health).Add("HealthMax", &CharacterModuleHealth::HealthMax);
}

// Overrides whatever values the described fields were given.
void CharacterModuleHealth::OnInitialize() {
    HealthMax = 100;
    // A walker starts whole, so that its hits count down and are announced.
    Health = HealthMax;
}

void CharacterModuleHealth::TakeDamage(const HitInformation& hit) {
    if (Health <= 0) return;
    // The health may end below zero: 10 less a hit of 30 is -20. That last hit is still announced,
    // with the health already lowered; later ones return above.
    Health -= hit.Damage;
    OnTakeDamageEvent(hit);
}

void CharacterModuleRagDoll::Describe(engine::Fields<CharacterModuleRagDoll>& f) {
    f.Add("_ragDoll", &CharacterModuleRagDoll::_ragDoll).Add("_pushed", &CharacterModuleRagDoll::_pushed);
}

void CharacterModuleRagDoll::OnInitialize() {
    if (LevelEntity* owner = Owner()) _mCharacterModuleModel = owner->GetModule<CharacterModuleModel>();
}

// The flag is set first, so a second push makes no second ragdoll. The ragdoll is made before the
// character is destroyed because it takes its position and rotation from it. Without a ragdoll to
// spawn, the character is destroyed all the same.
void CharacterModuleRagDoll::Push(engine::Vec3 dir) {
    if (_pushed) return;
    _pushed = true;
    CreateRagDoll(dir);
    if (CharacterModular* c = Character()) GetWorld().Destroy(c->GetObject());
}

engine::Object* CharacterModuleRagDoll::CreateRagDoll(engine::Vec3 dir) {
    LevelEntity* owner = Owner();
    if (_ragDoll.empty() || !owner) return nullptr;
    engine::World& world = GetWorld();
    engine::Object* ragdoll = world.Instantiate(_ragDoll, owner->GetObject().Position(), owner->GetObject().Rotation());
    if (!ragdoll) return nullptr;
    std::vector<engine::Rigidbody*> bodies;
    ragdoll->GetComponentsInChildren(bodies);
    for (engine::Rigidbody* r : bodies) {
        // A push of length 1 gives each piece 2.5 along the push and 2 upwards.
        r->SetVelocity(dir * PushSpeed + engine::math::Up * UpSpeed);
        // The spin grows with the square of the push: length 1 gives 50, length 2 gives 200.
        r->SetAngularVelocity(dir * SpinScale * glm::length(dir));
    }
    std::vector<engine::Collider*> colliders;
    ragdoll->GetComponentsInChildren(colliders);
    // The pieces ignore one another, so that parts that touch or overlap do not drive each other
    // apart. Starting j after i takes each pair once: four colliders make six pairs.
    if (auto* physics = world.GetSystem<engine::PhysicsSystem>())
        for (size_t i = 0; i < colliders.size(); ++i)
            for (size_t j = i + 1; j < colliders.size(); ++j) physics->IgnoreCollision(*colliders[i], *colliders[j]);
    world.Destroy(*ragdoll, LifeSeconds);
    return ragdoll;
}

void CharacterModuleDamageHandler::Describe(engine::Fields<CharacterModuleDamageHandler>& f) {
    f.Add("_hitEffect", &CharacterModuleDamageHandler::_hitEffect);
}

void CharacterModuleDamageHandler::OnInitialize() {
    if (LevelEntity* owner = Owner()) _health = owner->GetModule<CharacterModuleHealth>();
}

void CharacterModuleDamageHandler::Damage(HitInformation& hit) {
    LevelEntity* owner = Owner();
    if (!_hitEffect.empty() && owner) {
        const engine::Vec3 dir = engine::math::Normalized(hit.Direction);
        // A hit without a direction gives no axis to turn to, so its effect stays unturned.
        const engine::Quat turn =
            glm::length(dir) > 0 ? engine::math::FromToRotation(engine::math::Up, dir) : engine::Quat(1, 0, 0, 0);
        if (engine::Object* effect = GetWorld().Instantiate(_hitEffect, owner->CenterPosition(), turn))
            GetWorld().Destroy(*effect, EffectSeconds);
    }
    if (CharacterModuleHealth* health = _health.Get()) health->TakeDamage(hit);
    // Only the direction counts here, not the damage: with a ragdoll module present, even a hit
    // that leaves health replaces the character.
    Push(engine::math::Normalized(hit.Direction) * HitPush);
}

void CharacterModuleDamageHandler::Push(engine::Vec3 dir) {
    LevelEntity* owner = Owner();
    if (!owner) return;
    if (auto* ragdoll = owner->GetModule<CharacterModuleRagDoll>()) ragdoll->Push(dir);
    if (CharacterModular* c = Character()) c->Push(dir);
}

void CharacterModuleDamageHandlerTrigger::Describe(engine::Fields<CharacterModuleDamageHandlerTrigger>& f) {
    f.Add("_owner", &CharacterModuleDamageHandlerTrigger::_owner);
}

void CharacterModuleDamageHandlerTrigger::Damage(HitInformation& hit) {
    if (CharacterModuleDamageHandler* h = _owner.Get()) h->Damage(hit);
}

void CharacterModuleDamageHandlerTrigger::Push(engine::Vec3 dir) {
    if (CharacterModuleDamageHandler* h = _owner.Get()) h->Push(dir);
}

// Null without a handler, or when the handler's owner is not a modular character; GetOwner and
// GetTargetTransform then give null as well.
LevelEntity* CharacterModuleDamageHandlerTrigger::GetEntity() {
    CharacterModuleDamageHandler* h = _owner.Get();
    return h ? h->Character() : nullptr;
}

engine::Object* CharacterModuleDamageHandlerTrigger::GetOwner() {
    LevelEntity* e = GetEntity();
    return e ? &e->GetObject() : nullptr;
}
