/*
 * Declares the mechanics that change the player's stance or take over from walking, with their
 * settings and running state. Crouching is a plain component that works on the capsule in
 * FixedUpdate; the others derive from PlayerMechanic and supply a velocity in Update. Sliding
 * calls Crouching to end a crouch, and Climbing switches SlopeSliding and Sliding, so
 * mechanicEnabled is also written from outside its own class.
 */
#pragma once
// The posture mechanics: crouching lowers the capsule, a crouch press at speed slides, a slope steeper than the
// controller may walk pulls the player down it, and pushing into a wall of a climbable layer climbs it.

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/scene/LayerTable.h"
#include "game/firstperson/movement/Locomotion.h"

namespace FPC {

class Collisions;

class Crouching : public engine::Component {
public:
    // Hold ends the crouch when the input is released, Toggle on a second press.
    enum class CrouchMode { Hold = 0, Toggle = 1 };
    static void Describe(engine::Fields<Crouching>& f);

    bool mechanicEnabled = true;
    engine::Ref<LevelItemPlayer> levelPlayerController;
    CrouchMode crouchMode = CrouchMode::Toggle;
    float crouchingSpeed = 10;
    float crouchHeight = 1;

    bool IsCrouching() const { return _isCrouching; }
    void SetMechanic(bool on) { mechanicEnabled = on; }
    void EnableMovementMechanic(bool on) { mechanicEnabled = on; }
    void Crouch(bool value);
    void CancelHoldCrouch();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override { CancelHoldCrouch(); }

private:
    // _refHeight eases towards _targetHeight, and _lastRefHeight keeps its value from the step
    // before to give the difference.
    float _targetHeight = 2, _refHeight = 2, _lastRefHeight = 2, _CCInitialHeight = 2;
    bool _isCrouching = false;
};

class Sliding : public PlayerMechanic {
public:
    static void Describe(engine::Fields<Sliding>& f);

    float slidingVelocity = 10;
    float slideDuration = 0.8f;
    float slidingSpeedThreshold = 5;
    // Counted from the press that tried to slide, not from the end of the slide.
    float timeBetweenSlides = 1;
    bool endOfSlideCancelsCrouch = false;
    // Raised when a slide starts.
    Vexmor::Callbacks OnSlide;

    bool IsSliding() const { return _slide; }
    void EnableMovementMechanic(bool on) { mechanicEnabled = on; }
    void CheckForSlide();
    void CancelSlide();

    void Start() override;
    void Update() override;

private:
    bool _slide = false;
    // False from the start of a slide until the default movement has been switched back on.
    bool _reset = true;
    // Time left in the present slide; its share of slideDuration also scales the speed.
    float _slideDuration = 0;
    float _slideTimer = 0;
    engine::Vec3 _slideDirection{0};
};

class SlopeSliding : public PlayerMechanic {
public:
    void EnableMovementMechanic(bool on) { mechanicEnabled = on; }
    void Start() override;
    void Update() override;

private:
    engine::Vec3 _SlopeMoveVector{0};
};

class Climbing : public PlayerMechanic {
public:
    static void Describe(engine::Fields<Climbing>& f);

    bool canClimb = true;
    float climbingSpeed = 3;
    // The layers whose walls can be climbed.
    engine::LayerMaskField climbingLayerMask;

    bool IsClimbing() const { return _climbing; }
    void EnableMovementMechanic(bool on) { mechanicEnabled = on; }
    void ResetClimbingVelocity() { SetVelocityVector(engine::Vec3{0}); }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ClimbMove();
    void SwitchMechanics();
    void ClimbTest();

    engine::Ref<PlayerState> _playerState;
    engine::Ref<Collisions> _collisions;
    bool _climbing = false;
    // These two record which switch-over was done last, so that each is done once per climb.
    bool _resetMechanics = false;
    bool _managedMechanics = false;
    engine::Vec3 _climbingMovement{0};
    engine::Vec3 _input{0};
    // World direction of the last real input, used while there is none.
    engine::Vec3 _lastMoveDir{0};
};

}  // namespace FPC
