#pragma once
// The player's summary flags and the three mechanics every player has: walking and running, gravity, jumping.
// Each mechanic owns one slot of the player's velocity table and writes its whole velocity there.

#include <functional>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "framework/input/ClickHandler.h"

class LevelItemPlayer;

namespace FPC {

// Adds f to an event list; it runs for as long as its owner lives.
template <class F>
void OnEvent(Vexmor::Callbacks& list, engine::Component& owner, F f) {
    engine::Ref<engine::Component> self(&owner);
    list.emplace_back([self, f] {
        if (self.Get()) f();
    });
}

// Runs jump on each of the player's jumps and land on each landing, for as long as owner lives.
void OnJumpAndLand(LevelItemPlayer& player, engine::Component& owner, const std::function<void()>& jump,
                   const std::function<void()>& land);

class PlayerMechanic : public engine::Component {
public:
    bool mechanicEnabled = true;
    engine::Ref<LevelItemPlayer> levelPlayerController;

    void SetMechanic(bool on) { mechanicEnabled = on; }
    void Awake() override;
    int Slot() const { return _mechanicIndex; }

protected:
    void Claim();
    void SetVelocityVector(engine::Vec3 v);
    int _mechanicIndex = -1;
};

class PlayerState : public engine::Component {
public:
    engine::Ref<LevelItemPlayer> levelPlayerController;
    bool idle = true, walking = false, running = false, slopeSliding = false, sliding = false, climbing = false,
         crouching = false, inAir = false;

    void Awake() override;
    void Update() override;
};

class DefaultMovement : public PlayerMechanic {
public:
    static void Describe(engine::Fields<DefaultMovement>& f);

    // Whole numbers: the walking state compares the rounded measured speed with it.
    float runSpeed = 7, walkSpeed = 4, strafeSpeed = 4, crouchSpeed = 2, crouchStrafeSpeed = 2;
    float strafeControl = 1;
    float speed = 4;
    bool forceWalkSpeed = false;
    bool canRun = true;
    bool canDefaultMove = true;
    engine::Vec3 moveDir{0};

    void Start() override;
    void Update() override;
    void ResetLastMoveVector() { _lastMoveDir = engine::Vec3{0}; }

private:
    void MoveVector();
    void ChooseSpeed();
    void SteerInAir();

    engine::Vec3 _moveVector{0}, _strafeMoveVector{0}, _lastMoveDir{0}, _lastMoveBeforeStopDir{0};
    bool _timeStopped = false;
    float _multiplier = 1;
};

class Gravity : public PlayerMechanic {
public:
    static void Describe(engine::Fields<Gravity>& f);
    float gravityForce = -20;

    void Start() override;
    void Update() override;
    void OnLandResetGravity();
    void ResetGravity() { _gravityVector = engine::Vec3{0}; }
    engine::Vec3 GravityVector() const { return _gravityVector; }

private:
    engine::Vec3 _gravityVector{0};
};

class Jumping : public PlayerMechanic {
public:
    static void Describe(engine::Fields<Jumping>& f);
    int airJumps = 0;
    float jumpVelocity = 6;
    bool jumpWhileCrouching = false;
    engine::Vec3 jumpDirection{0, 1, 0};
    bool forceJump = false;
    Vexmor::Callbacks OnJump;

    void Start() override;
    void Jump();
    void ResetJumping();
    engine::Vec3 JumpVector() const { return _jumpVector; }

private:
    engine::Vec3 _jumpVector{0};
    int _airJumps = 0;
};

}  // namespace FPC
