#pragma once
// Using things by looking at them: the contract of usable things, the camera ray that offers the nearest usable
// thing in reach, publishes the aim for the gun and marks what the player fires at, and the trigger forwarders.

#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayerTable.h"
#include "game/characters/damage/IWeaponDamageable.h"

class LevelItemPlayer;

namespace FPC {

class UIManager;

class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual bool IsCanInteract() = 0;
    virtual void Interact(LevelItemPlayer* player) = 0;
};

// The usable thing on an object: an interactable component, or an equip item of the level's model, which is
// usable by the same two operations.
class Usable {
public:
    static Usable Of(engine::Object* o);
    bool Exists() const { return _component.Get() != nullptr; }
    bool IsCanInteract() const;
    void Interact(LevelItemPlayer* player) const;
    bool operator==(const Usable& other) const { return _component.Get() == other._component.Get(); }
    engine::Component* Component() const { return _component.Get(); }

private:
    engine::Ref<engine::Component> _component;
};

class CameraRayCast : public engine::Component {
public:
    static void Describe(engine::Fields<CameraRayCast>& f);

    bool DetectInteractableObjects = true;
    Usable Interactable;
    bool ExternalInteractableInjected = false;
    engine::Ref<engine::Object> InteractableObjTransform;
    engine::Vec3 Direction{0, 0, 1};
    engine::RaycastHit Hit;
    engine::RaycastHit NearestHit;
    engine::Ref<LevelItemPlayer> _player;
    float interactDistance = 3;
    engine::LayerMaskField raycastIgnoredLayers;
    std::vector<engine::RaycastHit> Hits;
    // The owners marked as aimed at, each by the damageable first struck on it.
    size_t AimedCount() const { return _aimed.size(); }

    void Start() override;
    void Update() override;
    void InteractInputDown();
    void SetFireKeyPressed(bool b) { _fireKeyPressed = b; }
    UIManager* Screen() const;

private:
    void RaycastFront();
    // Offers the thing of this collider when it is usable; false, and nothing offered, otherwise.
    bool Offer(engine::Collider& collider, engine::Rigidbody* body);
    void OfferNear(engine::Vec3 origin, engine::Vec3 dir);
    void MarkAimed(const std::vector<engine::RaycastHit>& hits);
    void SetInteractUI();

    // The first-person screen, which holds the interact button.
    engine::Ref<UIManager> _uiManager;
    bool _interactableDetected = false;
    bool _fireKeyPressed = false;
    bool _interactButtonEnabled = true;
    // An owner marked as aimed at; its damageable is found again at each use, so one gone reads as none.
    struct Mark {
        engine::Ref<engine::Object> owner;
        IWeaponDamageable* Damageable() const;
    };
    std::vector<Mark> _aimed;
};

}  // namespace FPC
