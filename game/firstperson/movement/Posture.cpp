/*
 * Turns player input and collision results into crouch height, slides, the pull of steep slopes
 * and wall climbing. A crouch press reaches both Crouching::Crouch and Sliding::CheckForSlide, and
 * a slide on the ground ends as soon as the crouching flag in the player state is off. The
 * PlayerMechanic classes hand on their motion through SetVelocityVector. Sliding switches the
 * default movement off while it runs; Climbing does the same to the default movement, gravity,
 * SlopeSliding and Sliding. Event handlers are added in Start and hold a Ref, so a handler whose
 * component is gone does nothing.
 */
#include "game/firstperson/movement/Posture.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/input/ClickHandler.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/health/HealthManager.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/movement/Collisions.h"

namespace FPC {

void Crouching::Describe(engine::Fields<Crouching>& f) {
    f.Add("crouchMode", &Crouching::crouchMode)
        .Add("crouchingSpeed", &Crouching::crouchingSpeed)
        .Add("crouchHeight", &Crouching::crouchHeight);
}

void Crouching::Awake() { levelPlayerController = GetObject().GetComponent<LevelItemPlayer>(); }

// The heights all begin at the controller's initial height, so FixedUpdate sees no change until
// the first crouch. Without a LevelItemPlayer no handler is added.
void Crouching::Start() {
    mechanicEnabled = true;
    LevelItemPlayer* p = levelPlayerController.Get();
    if (!p) return;
    _refHeight = _lastRefHeight = _CCInitialHeight = _targetHeight = p->CCInitialHeight;
    engine::Ref<Crouching> self(this);
    if (p->inputManager) {
        // A press flips the state in Hold mode too; the release is then noticed by
        // CancelHoldCrouch.
        p->inputManager->onCrouchInputDown.emplace_back([self] {
            if (auto* s = self.Get()) s->Crouch(!s->_isCrouching);
        });
    }
    if (p->healthManager) {
        p->healthManager->OnDeath.emplace_back([self] {
            if (auto* s = self.Get()) s->mechanicEnabled = false;
        });
    }
}

// Sets the goal and the flags only; FixedUpdate moves the capsule towards _targetHeight over the
// following steps. With the mechanic off, either value leads to standing and the headroom test is
// skipped.
void Crouching::Crouch(bool value) {
    LevelItemPlayer* p = levelPlayerController.Get();
    if (!p) return;
    if (!mechanicEnabled) {
        _targetHeight = _CCInitialHeight;
        _isCrouching = false;
        if (p->playerState) p->playerState->crouching = false;
        return;
    }
    // With an initial height of 2 and a skin width of 0.1, a crouched player needs an
    // aboveDistance of at least 1.1 to rise.
    const float s = p->characterController ? p->characterController->SkinWidth() : 0;
    // No room to stand: the player stays down.
    if (_isCrouching && p->collisions && p->collisions->aboveDistance < s + _CCInitialHeight * 0.5f) return;
    _isCrouching = value;
    _targetHeight = value ? crouchHeight : _CCInitialHeight;
    if (p->playerState) p->playerState->crouching = value;
}

// Eases the height by a share of the gap that is left. At crouchingSpeed 10 and a step of 0.02 the
// share is 0.2, so from 2 towards 1 the height goes to 1.8, then 1.64. The clamp to 1 stops a long
// step from overshooting the goal. mechanicEnabled is not asked here, so a change already begun
// runs on to its end.
void Crouching::FixedUpdate() {
    LevelItemPlayer* p = levelPlayerController.Get();
    if (!p || !p->characterController) return;
    _refHeight += (_targetHeight - _refHeight) * glm::clamp(crouchingSpeed * GetWorld().Time().DeltaTime(), 0.0f, 1.0f);
    // The difference is added to the controller's height, which is adjusted and not replaced. For
    // a change of -0.2 a grounded player also moves down by 0.1.
    const float change = _refHeight - _lastRefHeight;
    _lastRefHeight = _refHeight;
    if (change == 0) return;
    p->characterController->SetHeight(p->characterController->Height() + change);
    // The feet stay on the ground while the capsule changes about its centre.
    if (p->collisions && p->collisions->isGrounded)
        GetObject().SetPosition(GetObject().Position() + engine::Vec3{0, change * 0.5f, 0});
}

// Runs from LateUpdate, so when a low ceiling makes Crouch refuse, it is tried again on the next
// frame until there is room.
void Crouching::CancelHoldCrouch() {
    LevelItemPlayer* p = levelPlayerController.Get();
    if (crouchMode != CrouchMode::Hold || !p || !p->inputManager) return;
    if (!p->inputManager->crouch && _isCrouching) Crouch(false);
}

void SlopeSliding::Start() {
    mechanicEnabled = true;
    Claim();
}

// Builds the pull up gradually while the slope is steeper than the controller's limit, but drops
// it at once when it no longer is.
void SlopeSliding::Update() {
    LevelItemPlayer* p = levelPlayerController.Get();
    if (!p || !p->collisions || !p->characterController) return;
    if (!mechanicEnabled) {
        SetVelocityVector(engine::Vec3{0});
        return;
    }
    const engine::Vec3 n = p->collisions->slopeNormal;
    const engine::Vec3 up{0, 1, 0};
    if (p->collisions->slopeAngle > p->characterController->SlopeLimit()) {
        // The double cross product lies in the slope and points down it. For the normal (0.6, 0.8,
        // 0) it is (0.48, -0.36, 0), with length 0.6, so the goal is a pull of 12; flatter slopes
        // give less. At a frame time of 0.02, k is 0.04 and the vector covers 4 percent of the
        // remaining gap.
        const float k = glm::clamp(2 * GetWorld().Time().DeltaTime(), 0.0f, 1.0f);
        _SlopeMoveVector = glm::mix(_SlopeMoveVector, 20.0f * glm::cross(glm::cross(up, n), n), k);
        if (p->playerState) p->playerState->slopeSliding = true;
    } else {
        _SlopeMoveVector = engine::Vec3{0};
        if (p->playerState) p->playerState->slopeSliding = false;
    }
    SetVelocityVector(_SlopeMoveVector);
}

void Sliding::Describe(engine::Fields<Sliding>& f) {
    f.Add("slidingVelocity", &Sliding::slidingVelocity)
        .Add("slideDuration", &Sliding::slideDuration)
        .Add("slidingSpeedThreshold", &Sliding::slidingSpeedThreshold)
        .Add("timeBetweenSlides", &Sliding::timeBetweenSlides)
        .Add("endOfSlideCancelsCrouch", &Sliding::endOfSlideCancelsCrouch);
}

// The timer starts full, so the first slide needs no wait.
void Sliding::Start() {
    mechanicEnabled = true;
    _slideDuration = slideDuration;
    _slideTimer = timeBetweenSlides;
    LevelItemPlayer* p = levelPlayerController.Get();
    if (!p) return;
    engine::Ref<Sliding> self(this);
    if (p->collisions) {
        p->collisions->OnLand.emplace_back([self] {
            if (auto* s = self.Get()) s->CancelSlide();
        });
    }
    if (p->inputManager) {
        p->inputManager->onCrouchInputDown.emplace_back([self] {
            if (auto* s = self.Get()) s->CheckForSlide();
        });
    }
    Claim();
}

void Sliding::CheckForSlide() {
    LevelItemPlayer* p = levelPlayerController.Get();
    if (!p || !mechanicEnabled || _slide || (p->collisions && p->collisions->frontCollision) ||
        _slideTimer < timeBetweenSlides)
        return;
    // The wait restarts before speed and ground are tested, so a press that fails those tests uses
    // it up too.
    _slideTimer = 0;
    // Vertical speed is left out, so a fast fall does not count. Reaching the threshold is not
    // enough: with 5, a velocity of (3, 0, 4) has length 5 and starts nothing.
    const engine::Vec3 h{p->playerVelocity.x, 0, p->playerVelocity.z};
    if (glm::length(h) <= slidingSpeedThreshold) {
        _slide = false;
        return;
    }
    _slide = p->collisions && p->collisions->isGrounded;
    if (_slide) Vexmor::detail::Raise(OnSlide, "a slide callback");
}

// Also runs with no slide under way, since a landing calls it, so it must leave a state of rest:
// flags off, time refilled, velocity zero. With endOfSlideCancelsCrouch set it also asks a
// crouched player to stand, which Crouch may refuse for lack of room.
void Sliding::CancelSlide() {
    _slide = false;
    LevelItemPlayer* p = levelPlayerController.Get();
    if (p && p->playerState) p->playerState->sliding = false;
    _slideDuration = slideDuration;
    auto* crouching = p ? p->GetObject().GetComponent<Crouching>() : nullptr;
    if (crouching && crouching->IsCrouching() && endOfSlideCancelsCrouch) crouching->Crouch(false);
    SetVelocityVector(engine::Vec3{0});
}

void Sliding::Update() {
    LevelItemPlayer* p = levelPlayerController.Get();
    if (!p) return;
    if (!mechanicEnabled) {
        SetVelocityVector(engine::Vec3{0});
        return;
    }
    const float dt = GetWorld().Time().DeltaTime();
    const engine::Object& o = p->GetObject();
    const engine::Vec2 input = p->inputManager ? p->inputManager->moveInput : engine::Vec2{0};
    // The slide keeps the last move direction from before it.
    if (glm::length(input) > 0 && !_slide) {
        const engine::Vec3 d = o.Right() * input.x + o.Forward() * input.y;
        _slideDirection = glm::length(d) <= 1e-5f ? engine::Vec3{0} : glm::normalize(d);
    }
    const bool grounded = p->collisions && p->collisions->isGrounded;
    const bool crouched = p->playerState && p->playerState->crouching;
    if (!_slide && p->playerState) p->playerState->sliding = false;
    // Slide time runs down on the ground only; in the air the time left, and with it the speed, is
    // kept.
    if (_slide && grounded) {
        if (crouched) {
            _slideDuration -= dt;
            if (p->playerState) p->playerState->sliding = true;
            if (_slideDuration <= 0) CancelSlide();
        } else {
            _slideDuration = 0;
            CancelSlide();
        }
    }
    // The default movement is given back once after a slide. Switching it on every frame would
    // undo a switch-off made by other code.
    if (p->defaultMovement) {
        if (_slide) {
            _reset = false;
            p->defaultMovement->mechanicEnabled = false;
        } else if (!_reset) {
            _reset = true;
            p->defaultMovement->mechanicEnabled = true;
        }
    }
    // A wall ahead ends the slide after the switch above has run, so the default movement comes
    // back on the next Update.
    if (_slide && p->collisions && p->collisions->frontCollision) CancelSlide();
    if (_slideTimer < timeBetweenSlides) _slideTimer += dt;
    // Speed fades with the time left: at slidingVelocity 10 and slideDuration 0.8, a slide with
    // 0.4 left moves at 5. If the slide ended above, CancelSlide has already written zero.
    if (_slide) SetVelocityVector(_slideDirection * slidingVelocity * (_slideDuration / slideDuration));
}

void Climbing::Describe(engine::Fields<Climbing>& f) {
    f.Add("canClimb", &Climbing::canClimb)
        .Add("climbingSpeed", &Climbing::climbingSpeed)
        .Add("climbingLayerMask", &Climbing::climbingLayerMask);
}

// This override hides the base class's Awake, so that one is called by hand first.
void Climbing::Awake() {
    PlayerMechanic::Awake();
    _playerState = GetObject().GetComponent<PlayerState>();
    _collisions = GetObject().GetComponent<Collisions>();
}

void Climbing::Start() {
    mechanicEnabled = canClimb = true;
    if (_collisions) {
        engine::Ref<Climbing> self(this);
        _collisions->OnLand.emplace_back([self] {
            if (auto* s = self.Get()) s->ResetClimbingVelocity();
        });
    }
    Claim();
}

void Climbing::Update() {
    if (!levelPlayerController || !_collisions) return;
    if (!mechanicEnabled) {
        SetVelocityVector(engine::Vec3{0});
        _climbing = false;
        return;
    }
    // The move and the switch act on the climb of the last frame; the test below decides this frame's.
    if (_climbing) ClimbMove();
    SetVelocityVector(_climbing ? _climbingMovement : engine::Vec3{0});
    SwitchMechanics();
    ClimbTest();
}

void Climbing::ClimbMove() {
    LevelItemPlayer& p = *levelPlayerController;
    const engine::Vec2 in = p.inputManager ? p.inputManager->moveInput : engine::Vec2{0};
    _input = engine::Vec3{in.x, in.y, 0};
    const engine::Object& o = GetObject();
    const engine::Vec3 right = o.Right();
    // Across a wall that faces the player, right x normal points up: forward input climbs, sideways moves along.
    engine::Vec3 m = glm::cross(right, _collisions->frontHit.normal) * in.y + right * in.x;
    // Keeps diagonal input no faster than straight input, while a half-pushed stick stays slow.
    // Input (1, 1) is cut to about 0.71 each way, which climbingSpeed 3 turns into about 2.1.
    if (glm::length(m) > 1) m = glm::normalize(m);
    _climbingMovement = m * climbingSpeed;
    // A jump pushes off the wall.
    if (p.jumping) p.jumping->jumpDirection = engine::math::Up - o.Forward();
}

// Acts when the climb begins or ends, not on each frame. Both flags start false, so the first call
// without a climb runs the release branch once and switches the other mechanics on.
void Climbing::SwitchMechanics() {
    LevelItemPlayer& p = *levelPlayerController;
    const auto setOthers = [&p](bool on) {
        if (p.defaultMovement) p.defaultMovement->mechanicEnabled = on;
        if (p.gravity) p.gravity->mechanicEnabled = on;
        if (auto* slope = p.GetObject().GetComponent<SlopeSliding>()) slope->mechanicEnabled = on;
        if (auto* slide = p.GetObject().GetComponent<Sliding>()) slide->mechanicEnabled = on;
    };
    if (_climbing && !_managedMechanics) {
        _resetMechanics = false;
        _managedMechanics = true;
        setOthers(false);
        if (p.jumping) {
            p.jumping->ResetJumping();
            p.jumping->forceJump = true;
        }
        if (_playerState) _playerState->climbing = true;
    } else if (!_climbing && !_resetMechanics) {
        setOthers(true);
        _resetMechanics = true;
        _managedMechanics = false;
        if (_playerState) _playerState->climbing = false;
        // ClimbMove aimed the jump away from the wall; without this reset, later jumps would keep
        // that direction.
        if (p.jumping) {
            p.jumping->jumpDirection = engine::math::Up;
            p.jumping->forceJump = false;
        }
    }
}

// Decides whether the next Update climbs. The layer test looks at one bit: a wall on layer 6 needs
// the bit of value 64 in the mask.
void Climbing::ClimbTest() {
    const engine::Collider* wall = _collisions->FrontCollider();
    // A player without control (dead, held by the police) lets go of the wall and falls.
    if (!_collisions->frontCollision || !wall || (climbingLayerMask.bits & (1u << wall->GetObject().Layer())) == 0 ||
        !canClimb || levelPlayerController->IsUnControlled) {
        _climbing = false;
        return;
    }
    LevelItemPlayer& p = *levelPlayerController;
    const engine::Vec2 in = p.inputManager ? p.inputManager->moveInput : engine::Vec2{0};
    _input = engine::Vec3{in.x, in.y, 0};
    const engine::Object& o = GetObject();
    engine::Vec3 d = o.Right() * in.x + o.Forward() * in.y;
    // With no input the last direction is used, so a player who lets go of the stick stays on the
    // wall. It is kept in world space, so turning without input does not alter it.
    if (glm::dot(d, d) < 1e-10f) d = _lastMoveDir;
    _lastMoveDir = d;
    // Pushing into the wall climbs; turning or stepping away lets go.
    _climbing = engine::math::Angle(d, _collisions->frontHit.normal) > 90 && !(_playerState && _playerState->crouching);
}

}  // namespace FPC
