/*
 * Finds what the middle of the view points at and lets the player use it. Each update casts one
 * ray whose hits serve three ends: damageable things under the crosshair are told while fire is
 * held, the nearest hit is kept, and the hits within reach are searched for something usable. What
 * is found goes to the interact button, and the hub's interact press then uses it. The order
 * matters: RaycastFront must settle Interactable before the rest of Update reads it.
 */
#include "game/firstperson/interaction/CameraRayCast.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/items/ItemData.h"
#include "game/firstperson/ui/TouchButtons.h"
#include "game/firstperson/ui/UIManager.h"
#include "game/level/items/LevelItemEquip.h"

namespace FPC {

// IInteractable wins over LevelItemEquip when an object has both. With neither, or with no object,
// the result is empty.
Usable Usable::Of(engine::Object* o) {
    Usable u;
    if (!o) return u;
    if (auto* i = o->GetComponent<IInteractable>()) {
        u._component = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(i));
    } else if (auto* e = o->GetComponent<LevelItemEquip>()) {
        u._component = engine::Ref<engine::Component>(e);
    }
    return u;
}

bool Usable::IsCanInteract() const {
    engine::Component* c = _component.Get();
    if (auto* i = dynamic_cast<IInteractable*>(c)) return i->IsCanInteract();
    if (auto* e = dynamic_cast<LevelItemEquip*>(c)) return e->IsCanInteract();
    return false;
}

void Usable::Interact(LevelItemPlayer* player) const {
    engine::Component* c = _component.Get();
    if (auto* i = dynamic_cast<IInteractable*>(c)) {
        i->Interact(player);
    } else if (auto* e = dynamic_cast<LevelItemEquip*>(c)) {
        e->Interact(player);
    }
}

void CameraRayCast::Describe(engine::Fields<CameraRayCast>& f) {
    f.Add("_player", &CameraRayCast::_player)
        .Add("interactDistance", &CameraRayCast::interactDistance)
        .Add("raycastIgnoredLayers", &CameraRayCast::raycastIgnoredLayers);
}

UIManager* CameraRayCast::Screen() const { return _uiManager.Get(); }

void CameraRayCast::Start() {
    // The screen may still be hidden while the level starts, so hidden objects count.
    GetWorld().ForEachObject([this](engine::Object& o) {
        if (!_uiManager && o.CompareTag(UIManager::Tag))
            _uiManager = engine::Ref<UIManager>(o.GetComponent<UIManager>());
    });
    LevelItemPlayer* p = _player.Get();
    if (!p || !p->inputManager) return;
    engine::Ref<CameraRayCast> self(this);
    p->inputManager->onInteractInputDown.emplace_back([self] {
        if (auto* s = self.Get()) s->InteractInputDown();
    });
}

void CameraRayCast::Update() {
    LevelItemPlayer* p = _player.Get();
    // The player's death and revival switch the offer off and on.
    if (p) DetectInteractableObjects = p->DetectInteractableObjects;
    _fireKeyPressed = p && p->inputManager && p->inputManager->fire;
    RaycastFront();
    SetInteractUI();
    if (!DetectInteractableObjects) return;
    // SetInteractUI has already run, so the prompt appears or goes on the update after the find
    // changes.
    _interactableDetected = Interactable.Exists();
    InteractButton* button = _uiManager ? _uiManager->interactButton.Get() : nullptr;
    if (!Interactable.Exists()) {
        if (button) button->SetText(std::string(), 0, false, InteractButton::IconType::Hand);
        return;
    }
    if (!InteractableObjTransform) return;
    const auto* settings = InteractableObjTransform->GetComponent<InteractableSettings>();
    // Without settings there is no text or price to show, so the object is withdrawn and an
    // interact press finds nothing.
    if (!settings) {
        engine::Log::Warning("No settigns for {}", InteractableObjTransform->Name());
        Interactable = Usable{};
        return;
    }
    const auto icon =
        settings->interactInfo == "Drive" ? InteractButton::IconType::CarDoor : InteractButton::IconType::Hand;
    if (button) button->SetText(settings->interactInfo, settings->TicketCost, settings->NeedToBuy, icon);
}

void CameraRayCast::RaycastFront() {
    auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
    auto* camera = GetObject().GetComponent<engine::Camera>();
    if (!physics) return;
    const engine::Vec3 origin =
        camera ? camera->ViewportPointToRay(engine::Vec2{0.5f, 0.5f}).origin : GetObject().Position();
    const engine::Vec3 dir =
        camera ? camera->ViewportPointToRay(engine::Vec2{0.5f, 0.5f}).direction : GetObject().Forward();
    // The complement of the ignored bits masks those layers out: ignoring bits 0b100 leaves out
    // layer 2 alone. The order of the hits is not relied on; the nearest is picked and the near
    // ones are sorted below.
    std::vector<engine::RaycastHit> hits =
        physics->RaycastAll(origin, dir, 200, engine::AllLayers & ~raycastIgnoredLayers.bits);
    NearestHit = engine::RaycastHit{};
    MarkAimed(hits);
    Direction = dir;
    if (!hits.empty())
        NearestHit = *std::min_element(hits.begin(), hits.end(),
                                       [](const auto& a, const auto& b) { return a.distance < b.distance; });
    Hits.clear();
    for (const auto& h : hits)
        if (glm::distance(h.point, origin) < interactDistance) Hits.push_back(h);
    std::sort(Hits.begin(), Hits.end(), [&](const auto& a, const auto& b) {
        return glm::distance(a.point, origin) < glm::distance(b.point, origin);
    });
    // An injected usable is kept only while detection is on; the loop below then stops at once and
    // leaves Hit empty.
    if (!ExternalInteractableInjected || !DetectInteractableObjects) Interactable = Usable{};
    Hit = engine::RaycastHit{};
    for (const auto& h : Hits) {
        if (Interactable.Exists()) break;
        Hit = h;
        if (!DetectInteractableObjects || !h.collider) continue;
        Offer(*h.collider, h.rigidbody.Get());
    }
    if (!Interactable.Exists() && DetectInteractableObjects && !Hits.empty()) OfferNear(origin, dir);
}

// Overwrites Interactable whatever the outcome. On true, Interactable and InteractableObjTransform
// belong together; on false, Interactable is empty and InteractableObjTransform keeps its former
// object, so test Interactable first.
bool CameraRayCast::Offer(engine::Collider& collider, engine::Rigidbody* body) {
    engine::Object* o = &collider.GetObject();
    // A parked car's idle body offers nothing; the next hit in reach still may.
    Interactable = o->Name() == "CarIdleCollider" ? Usable{} : Usable::Of(o);
    // A collider on a child of a body stands for the body: a driven car is used through its body's collider.
    if (!Interactable.Exists() && body && o->Name() != "CarIdleCollider") {
        o = &body->GetObject();
        Interactable = Usable::Of(o);
    }
    // Something that refuses just now counts as nothing, and its body is not tried in its place.
    if (Interactable.Exists() && Interactable.IsCanInteract()) {
        InteractableObjTransform = engine::Ref<engine::Object>(*o);
        return true;
    }
    Interactable = Usable{};
    return false;
}

void CameraRayCast::OfferNear(engine::Vec3 origin, engine::Vec3 dir) {
    // A small thing, a pistol on the ground, is hard to keep under the crosshair: what is usable within a hand's
    // breadth of the spot the ray rests on is offered too, the nearest to the ray first.
    constexpr float AimSlack = 0.15f;
    auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
    if (!physics) return;
    // The caller makes sure that Hits is not empty; being sorted, its front is the nearest spot
    // the ray struck.
    const engine::Vec3 rest = Hits.front().point;
    std::vector<engine::Collider*> near =
        physics->OverlapSphere(rest, AimSlack, engine::AllLayers & ~raycastIgnoredLayers.bits);
    // The length of the cross product with a unit direction is the distance from the ray's line:
    // an offset of (0.1, 0, 2) and a direction of (0, 0, 1) give 0.1.
    auto offAxis = [&](const engine::Vec3& p) { return glm::length(glm::cross(p - origin, dir)); };
    std::vector<std::pair<float, engine::Collider*>> byAxis;
    for (engine::Collider* c : near) {
        if (!c) continue;
        const engine::Vec3 p = c->ClosestPoint(rest);
        if (glm::distance(p, origin) >= interactDistance) continue;
        byAxis.emplace_back(offAxis(p), c);
    }
    std::sort(byAxis.begin(), byAxis.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [off, c] : byAxis) {
        if (!Offer(*c, c->AttachedRigidbody())) continue;
        const engine::Vec3 p = c->ClosestPoint(rest);
        // An overlap yields no ray hit, so one is put together here, facing back along the ray,
        // for readers of Hit.
        Hit = engine::RaycastHit{engine::Ref<engine::Collider>(*c),
                                 engine::Ref<engine::Rigidbody>(c->AttachedRigidbody()), p, -dir,
                                 glm::distance(p, origin)};
        return;
    }
}

IWeaponDamageable* CameraRayCast::Mark::Damageable() const {
    engine::Object* o = owner.Get();
    return o ? o->GetComponent<IWeaponDamageable>() : nullptr;
}

// Keeps _aimed as the owners under the crosshair while fire is held, so that Aimed(false) reaches
// those that leave it. The full list of the 200-long ray is used, not just the hits in reach.
void CameraRayCast::MarkAimed(const std::vector<engine::RaycastHit>& hits) {
    if (!_fireKeyPressed) {
        for (Mark& m : _aimed)
            if (IWeaponDamageable* d = m.Damageable()) d->Aimed(false);
        _aimed.clear();
        return;
    }
    std::vector<Mark> fresh;
    for (const auto& h : hits) {
        if (!h.collider) continue;
        engine::Object* struck = h.rigidbody ? &h.rigidbody->GetObject() : &h.collider->GetObject();
        auto* d = struck->GetComponent<IWeaponDamageable>();
        if (!d) continue;
        engine::Object* owner = d->GetOwner();
        auto* ownerDamageable = owner ? owner->GetComponent<IWeaponDamageable>() : nullptr;
        if (!ownerDamageable) continue;
        // One mark for each owner: a ray through an arm and the chest of the same character calls
        // Aimed(true) once.
        if (std::any_of(fresh.begin(), fresh.end(), [&](const Mark& m) { return m.owner.Get() == owner; })) continue;
        d->Aimed(true);
        fresh.push_back(Mark{engine::Ref<engine::Object>(owner)});
    }
    // With A and B marked before and B and C now, A is told false, B is kept and C was told true
    // above. An owner without an entity is told false even if it is still hit.
    for (Mark& m : _aimed) {
        IWeaponDamageable* d = m.Damageable();
        if (!d) continue;
        const bool still =
            std::any_of(fresh.begin(), fresh.end(), [&](const Mark& n) { return n.owner.Get() == m.owner.Get(); });
        if (!still || !d->GetEntity()) d->Aimed(false);
    }
    _aimed = std::move(fresh);
}

void CameraRayCast::SetInteractUI() {
    engine::Object* ui = _uiManager ? _uiManager->interactUI.Get() : nullptr;
    if (!DetectInteractableObjects) {
        if (ui) ui->SetActive(false);
        _interactButtonEnabled = false;
        return;
    }
    // Only a change is passed on; _interactButtonEnabled remembers what the interface was last
    // told.
    if (!_interactButtonEnabled && _interactableDetected) {
        _interactButtonEnabled = true;
        if (ui) ui->SetActive(true);
    } else if (_interactButtonEnabled && !_interactableDetected) {
        _interactButtonEnabled = false;
        if (ui) ui->SetActive(false);
    }
}

void CameraRayCast::InteractInputDown() {
    // Both are tested because _interactableDetected keeps its old value while detection is off,
    // whereas RaycastFront empties Interactable.
    if (_interactableDetected && Interactable.Exists()) Interactable.Interact(_player.Get());
}

}  // namespace FPC
