#pragma once
// The car body's friction: low while the car is on its wheels or touches low down, higher when it scrapes along on
// its upper body in the air.

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
}

namespace Dravik {

class PlayerCarController;

class CustomBodyFriction : public engine::Component {
public:
    static void Describe(engine::Fields<CustomBodyFriction>& f);

    engine::Ref<PlayerCarController> _playerCarController;
    engine::Ref<engine::Collider> bodyCollider;
    float LowerBodyFriction = 0;
    float UpperBodyFriction = 0.5f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    void resetFrictionMatProperties();
    const engine::PhysicsMaterial& Material() const { return bodyFrictionMaterial; }

private:
    void SetFriction(float friction);

    engine::PhysicsMaterial bodyFrictionMaterial;
    int _groundedListener = 0;
};

}  // namespace Dravik
