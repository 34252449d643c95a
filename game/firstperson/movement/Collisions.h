#pragma once
// What the world around the player is like this frame: ground, slope, a wall ahead, head room, and landings.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayerTable.h"
#include "framework/input/ClickHandler.h"

class LevelItemPlayer;

namespace FPC {

class Collisions : public engine::Component {
public:
    static void Describe(engine::Fields<Collisions>& f);

    engine::Ref<LevelItemPlayer> levelPlayerController;
    engine::LayerMaskField groundLayer{engine::AllLayers};
    engine::LayerMaskField ignoredLayers;
    bool isGrounded = false;
    bool frontCollision = false;
    float slopeAngle = 0;
    float aboveDistance = 0;
    engine::Vec3 slopeNormal{0};
    engine::RaycastHit frontHit, aboveHit, downHit, groundHit;
    // The fall height, in metres, of a landing lower than its fall began.
    std::vector<std::function<void(float)>> onFall;
    // A landing lower than the fall began.
    Vexmor::Callbacks OnLand;
    // Every first frame on the ground after being in the air, a rise onto a ledge included.
    Vexmor::Callbacks OnGrounded;

    // The collider of the front hit, or null once it is gone: the hit record's own pointer may outlive it.
    engine::Collider* FrontCollider() const { return _frontCollider.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Collider> _frontCollider;
    float _lastYPos = 0;
    float _initialHeight = 2;
    bool _landed = false;
    bool _fallingStarted = false;
    engine::Vec3 _castPos{0};
    engine::Ref<engine::CharacterController> _CC;
};

}  // namespace FPC
