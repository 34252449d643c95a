/*
 * Ties an ability to its owner's ragdoll and "Ability" animation layer, and holds the small steps
 * the derived abilities share. Start needs _owner already set, because it subscribes to the
 * ragdoll and looks the layer up just once. From then on a change to the RagDoll state runs the
 * derived Stop, until OnDestroy takes the subscription back.
 */
#include "game/ai/abilities/CharacterAbility.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "framework/common/Layers.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/animation/AnimationLayer.h"
#include "game/characters/body/CharacterMovement.h"

namespace {
constexpr float GroundRay = 100;
}

void CharacterAbility::Start() {
    LevelItemCharacter* owner = _owner.Get();
    if (!owner) return;
    if (CharacterRagDoll* r = owner->RagDoll()) {
        r->OnChangeStateEvent.Add(*this, &CharacterAbility::OnRagDollState);
        // Kept so that OnDestroy unsubscribes from this same ragdoll without asking the owner, who
        // may be gone by then.
        _subscribed = engine::Ref<CharacterRagDoll>(r);
    }
    if (AnimationController* a = owner->AnimatorController())
        _ability = engine::Ref<AnimationLayer>(a->GetByName("Ability"));
}

void CharacterAbility::OnDestroy() {
    if (CharacterRagDoll* r = _subscribed.Get()) r->OnChangeStateEvent.Remove(*this, &CharacterAbility::OnRagDollState);
    _subscribed = {};
}

void CharacterAbility::OnRagDollState(CharacterRagDoll::State state) {
    // This can arrive while the ability is idle, so a derived Stop must cope with having nothing
    // to end.
    if (state == CharacterRagDoll::State::RagDoll) Stop();
}

CharacterAi* CharacterAbility::OwnerAi() const {
    LevelItemCharacter* owner = _owner.Get();
    return owner ? dynamic_cast<CharacterAi*>(owner->AiHost()) : nullptr;
}

bool CharacterAbility::OwnerLost() const {
    LevelItemCharacter* owner = _owner.Get();
    return !owner || owner->IsDead;
}

void CharacterAbility::PlayAbility(const std::string& key) {
    if (AnimationLayer* layer = _ability.Get()) layer->Play(key, nullptr);
}

void CharacterAbility::TurnToTarget() {
    LevelItemCharacter* owner = _owner.Get();
    LevelEntity* target = owner ? owner->LookAtEntity() : nullptr;
    // The target is null whenever the owner is, so testing the target covers both.
    if (target && owner->Movement()) owner->Movement()->SetRotateAndLookTargetInstant(target->CenterPosition());
}

void CharacterAbility::Stun(bool on) {
    LevelItemCharacter* owner = _owner.Get();
    if (!owner) return;
    if (on)
        owner->AddStatus(LevelItemCharacter::Status::Stun);
    else
        owner->RemoveStatus(LevelItemCharacter::Status::Stun);
}

double CharacterAbility::Now() const { return GetWorld().Time().Time(); }

// The ground below the point raised by lift, or the point itself when there is none within reach.
engine::Vec3 CharacterAbility::Ground(engine::Vec3 above, float lift) const {
    // Starting lift above the point also finds ground somewhat higher than it. With a lift of 10
    // the ray of 100 reaches 90 below the point.
    const auto hit = engine::PhysicsSystem::Of(GetWorld())
                         .Raycast(above + engine::Vec3(0, lift, 0), engine::Vec3(0, -1, 0), GroundRay,
                                  Vexmor::Layers::Bit(Vexmor::Layers::LayersEnum::Ground));
    return hit ? hit->point : above;
}
