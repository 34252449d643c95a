/*
 * Hands trigger contacts and calls on to the object they stand for. InteractableTrigger writes the
 * camera ray's public fields on entry and resets them on exit, with the injected flag set in
 * between. The two forwarders cast their owner again at each call, so an owner that is unset or of
 * another type turns the call into a no-op, or into false or null where a result is due.
 */
#include "game/firstperson/interaction/Triggers.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

namespace FPC {

namespace {
constexpr const char* DetectColliderName = "Detect Collider";
}  // namespace

void InteractableTrigger::Describe(engine::Fields<InteractableTrigger>& f) {
    f.Add("_cameraRayCast", &InteractableTrigger::_cameraRayCast);
}

void InteractableTrigger::OnTriggerEnter(engine::Collider& other) {
    CameraRayCast* ray = _cameraRayCast.Get();
    engine::Object& o = other.GetObject();
    if (!ray || o.Name() != DetectColliderName) return;
    const Usable here = Usable::Of(&o);
    if (!here.Exists() || !here.IsCanInteract()) return;
    ray->ExternalInteractableInjected = true;
    // The check above reads the collider's own object, but what is offered is the usable on its
    // parent.
    ray->Interactable = Usable::Of(o.Parent());
    ray->InteractableObjTransform = engine::Ref<engine::Object>(o.Parent());
}

void InteractableTrigger::OnTriggerExit(engine::Collider& other) {
    CameraRayCast* ray = _cameraRayCast.Get();
    engine::Object& o = other.GetObject();
    // IsCanInteract is not asked here, so a thing that became unusable while the player stood in
    // its zone is still withdrawn.
    if (!ray || o.Name() != DetectColliderName || !Usable::Of(&o).Exists()) return;
    ray->ExternalInteractableInjected = false;
    ray->Interactable = Usable{};
    ray->InteractableObjTransform = {};
}

void IInteractiveTrigger::Describe(engine::Fields<IInteractiveTrigger>& f) {
    f.Add("_owner", &IInteractiveTrigger::_owner);
}

void IInteractiveTrigger::Interact(LevelItemPlayer* player) {
    if (auto* owner = dynamic_cast<IInteractable*>(_owner.Get())) owner->Interact(player);
}

void IDamageTrigger::Describe(engine::Fields<IDamageTrigger>& f) { f.Add("_owner", &IDamageTrigger::_owner); }

void IDamageTrigger::Damage(HitInformation& hit) {
    if (auto* o = Owner()) o->Damage(hit);
}

void IDamageTrigger::Push(engine::Vec3 force) {
    if (auto* o = Owner()) o->Push(force);
}

bool IDamageTrigger::CanAutoFire() {
    auto* o = Owner();
    return o && o->CanAutoFire();
}

LevelEntity* IDamageTrigger::GetEntity() {
    auto* o = Owner();
    return o ? o->GetEntity() : nullptr;
}

void IDamageTrigger::Aimed(bool aimed) {
    if (auto* o = Owner()) o->Aimed(aimed);
}

}  // namespace FPC
