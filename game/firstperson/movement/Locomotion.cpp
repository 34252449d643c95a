/*
 * Turns input and ground contact into velocities, one slot per mechanic in the player's table.
 * Each mechanic finds the player in Awake, claims its slot in Start and then overwrites that slot
 * without reading the others. Collisions supplies the ground and slope data read along the way,
 * and its events clear what was built up in the air: heading, fall speed, jump velocity and spent
 * air jumps. PlayerState goes the other way and derives its flags from the player's velocity and
 * the chosen speed.
 */
#include "game/firstperson/movement/Locomotion.h"

#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/events/Messages.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/health/HealthManager.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/movement/Collisions.h"
#include "game/level/master/LevelMasterWrapper.h"

namespace FPC {

namespace {

// Near-zero input yields zero instead of dividing by a tiny length, so no movement stays no
// movement.
engine::Vec3 Normalised(engine::Vec3 v) {
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : engine::Vec3{0};
}

// Projects v onto the plane at right angles to axis, which need not be a unit vector because the
// result is divided by its squared length. A zero axis leaves v unchanged.
engine::Vec3 RemoveAlong(engine::Vec3 v, engine::Vec3 axis) {
    const float sq = glm::dot(axis, axis);
    if (sq < std::numeric_limits<float>::min()) return v;
    return v - axis * (glm::dot(v, axis) / sq);
}

}  // namespace

void OnJumpAndLand(LevelItemPlayer& player, engine::Component& owner, const std::function<void()>& jump,
                   const std::function<void()>& land) {
    if (player.jumping) OnEvent(player.jumping->OnJump, owner, jump);
    if (player.collisions) OnEvent(player.collisions->OnLand, owner, land);
}

void PlayerMechanic::Awake() { levelPlayerController = GetObject().GetComponent<LevelItemPlayer>(); }

void PlayerMechanic::Claim() {
    // The index test makes a repeated call harmless: a mechanic keeps the slot it first received.
    if (_mechanicIndex < 0 && levelPlayerController) _mechanicIndex = levelPlayerController->ClaimVelocitySlot();
}

void PlayerMechanic::SetVelocityVector(engine::Vec3 v) {
    // Writes made before Claim has succeeded are dropped, since -1 would index outside the table.
    if (levelPlayerController && _mechanicIndex >= 0)
        levelPlayerController->velocities[static_cast<size_t>(_mechanicIndex)] = v;
}

void PlayerState::Awake() { levelPlayerController = GetObject().GetComponent<LevelItemPlayer>(); }

void PlayerState::Update() {
    // These three states exclude the ordinary ones, so all four ordinary flags are cleared before
    // anything is measured. Crouching is independent and is left alone.
    if (sliding || climbing || slopeSliding) {
        running = inAir = idle = walking = false;
        return;
    }
    LevelItemPlayer* p = levelPlayerController.Get();
    const bool grounded = p && p->collisions && p->collisions->isGrounded;
    if (grounded && p->defaultMovement) {
        const DefaultMovement& m = *p->defaultMovement;
        // Vertical speed is left out, and rounding absorbs small losses: 3.97 becomes 4 and passes
        // a walkSpeed of 4, while 3.4 becomes 3 and fails.
        const float v = std::nearbyint(glm::length(engine::Vec2{p->playerVelocity.x, p->playerVelocity.z}));
        if (v >= m.walkSpeed) {
            inAir = idle = false;
            // Exact float comparison works because ChooseSpeed copies these very fields into
            // speed. A speed equal to neither leaves walking and running as they were.
            if (m.speed == m.walkSpeed) {
                walking = true;
                running = false;
            } else if (m.speed == m.runSpeed) {
                walking = false;
                running = true;
            }
            return;
        }
    }
    walking = running = false;
    // Idle means slower than walkSpeed on the ground, so crouched movement at speed 2 counts as
    // idle as well.
    idle = grounded;
    inAir = !grounded;
}

void DefaultMovement::Describe(engine::Fields<DefaultMovement>& f) {
    f.Add("runSpeed", &DefaultMovement::runSpeed)
        .Add("walkSpeed", &DefaultMovement::walkSpeed)
        .Add("strafeSpeed", &DefaultMovement::strafeSpeed)
        .Add("crouchSpeed", &DefaultMovement::crouchSpeed)
        .Add("crouchStrafeSpeed", &DefaultMovement::crouchStrafeSpeed)
        .Add("strafeControl", &DefaultMovement::strafeControl);
}

void DefaultMovement::Start() {
    _multiplier = 1;
    canRun = canDefaultMove = mechanicEnabled = true;
    Claim();
    if (levelPlayerController && levelPlayerController->collisions)
        OnEvent(levelPlayerController->collisions->OnLand, *this, [this] { ResetLastMoveVector(); });
}

void DefaultMovement::Update() {
    if (!levelPlayerController) return;
    // Rewritten every frame from the player's control flag, so a SetMechanic call on this mechanic
    // lasts no longer than its next Update.
    mechanicEnabled = !levelPlayerController->IsUnControlled;
    const float dt = GetWorld().Time().DeltaTime();
    if (_timeStopped)
        _lastMoveBeforeStopDir = glm::mix(_lastMoveBeforeStopDir, engine::Vec3{0}, glm::clamp(dt * 10, 0.0f, 1.0f));
    // A desktop key for crossing the map fast.
    _multiplier = GetWorld().Input().GetKey("Left Shift") ? 10.0f : 1.0f;
    // MoveVector runs first and so uses the speed and air heading computed on the previous frame.
    // Reordering these calls changes which frame's values reach the slot.
    MoveVector();
    ChooseSpeed();
    SteerInAir();
}

void DefaultMovement::MoveVector() {
    if (!mechanicEnabled) {
        _moveVector = _strafeMoveVector = engine::Vec3{0};
        SetVelocityVector(engine::Vec3{0});
        return;
    }
    const engine::Vec2 in =
        levelPlayerController->inputManager ? levelPlayerController->inputManager->moveInput : engine::Vec2{0};
    engine::Object& o = GetObject();
    moveDir = o.Right() * in.x + o.Forward() * in.y;
    const Collisions* c = levelPlayerController->collisions.Get();
    const engine::CharacterController* cc = levelPlayerController->characterController.Get();
    if (canDefaultMove) {
        engine::Vec3 d = moveDir;
        const float limit = cc ? cc->SlopeLimit() : 45.0f;
        // Within the slope limit the direction is bent along the surface, so the player follows
        // it. On steeper ground it is only flattened to the horizontal.
        if (c && c->slopeAngle > limit) {
            d = RemoveAlong(d, engine::Vec3{0, 1, 0});
        } else if (c) {
            d = RemoveAlong(d, c->slopeNormal);
        }
        _moveVector = Normalised(d) * speed;
    } else {
        _moveVector = engine::Vec3{0};
    }
    const bool grounded = c && c->isGrounded;
    const engine::Vec3 b = grounded ? _moveVector : _strafeMoveVector;
    // Input length scales the speed, so a half-tilted stick moves at half speed. With no input
    // that term vanishes and the carried direction, at most one unit long, is left as a short
    // glide.
    _moveVector = glm::length(in) * b + _lastMoveBeforeStopDir;
    SetVelocityVector(_moveVector * _multiplier);
}

void DefaultMovement::ChooseSpeed() {
    const engine::Vec2 in =
        levelPlayerController->inputManager ? levelPlayerController->inputManager->moveInput : engine::Vec2{0};
    if (glm::dot(in, in) < 1e-10f) {
        speed = walkSpeed;
        return;
    }
    const bool crouched = levelPlayerController->playerState && levelPlayerController->playerState->crouching;
    const Collisions* c = levelPlayerController->collisions.Get();
    if (c && c->isGrounded) {
        if (crouched) {
            speed = crouchSpeed;
        } else if (forceWalkSpeed || in.y < std::abs(in.x)) {
            speed = walkSpeed;
        } else {
            speed = runSpeed;
        }
    } else {
        speed = crouched ? crouchStrafeSpeed : strafeSpeed;
    }
}

void DefaultMovement::SteerInAir() {
    const Collisions* c = levelPlayerController->collisions.Get();
    // On the ground the heading follows the input directly, so a player who leaves the ground
    // keeps the last direction.
    if (c && c->isGrounded) _lastMoveDir = moveDir;
    // In the air the input only nudges the heading: with strafeControl 1, facing (0, 0, 1) and
    // steering (1, 0, 0) gives (0.1, 0, 1), a turn of about 6 degrees per call.
    _lastMoveDir = Normalised(_lastMoveDir + moveDir * strafeControl / 10.0f);
    _timeStopped = true;
    if (glm::length(_lastMoveBeforeStopDir) < glm::length(_lastMoveDir)) _lastMoveBeforeStopDir = _lastMoveDir;
    _strafeMoveVector = _lastMoveDir * speed;
}

void Gravity::Describe(engine::Fields<Gravity>& f) { f.Add("gravityForce", &Gravity::gravityForce); }

void Gravity::Start() {
    mechanicEnabled = true;
    Claim();
    // Every real landing ends the fall's speed, a landing on a ledge while rising included.
    if (levelPlayerController && levelPlayerController->collisions)
        OnEvent(levelPlayerController->collisions->OnGrounded, *this, [this] { OnLandResetGravity(); });
}

void Gravity::Update() {
    if (!levelPlayerController) return;
    if (!mechanicEnabled) {
        // Dropping the built-up speed here means that gravity starts from rest when it is enabled
        // again.
        _gravityVector = engine::Vec3{0};
        SetVelocityVector(engine::Vec3{0});
        return;
    }
    const Collisions* c = levelPlayerController->collisions.Get();
    if (c && c->isGrounded) {
        SetVelocityVector(engine::Vec3{0});
        return;
    }
    // Fall speed accumulates while airborne: at -20 it reaches -6 after 0.3 s, which matches the
    // default jumpVelocity. The jump's own slot keeps its take-off value meanwhile, so the arc
    // comes from this growth.
    _gravityVector += engine::Vec3{0, 1, 0} * gravityForce * GetWorld().Time().DeltaTime();
    SetVelocityVector(_gravityVector);
}

void Gravity::OnLandResetGravity() {
    _gravityVector = engine::Vec3{0};
    SetVelocityVector(engine::Vec3{0});
}

void Jumping::Describe(engine::Fields<Jumping>& f) {
    f.Add("airJumps", &Jumping::airJumps)
        .Add("jumpVelocity", &Jumping::jumpVelocity)
        .Add("jumpWhileCrouching", &Jumping::jumpWhileCrouching);
}

void Jumping::Start() {
    mechanicEnabled = true;
    jumpDirection = engine::Vec3{0, 1, 0};
    if (!levelPlayerController) return;
    if (auto* hub = levelPlayerController->inputManager.Get()) OnEvent(hub->onJumpInputDown, *this, [this] { Jump(); });
    Claim();
    _airJumps = airJumps;
    if (auto* health = levelPlayerController->healthManager.Get())
        OnEvent(health->OnDeath, *this, [this] { mechanicEnabled = false; });
    if (auto* c = levelPlayerController->collisions.Get()) OnEvent(c->OnGrounded, *this, [this] { ResetJumping(); });
}

void Jumping::Jump() {
    if (!levelPlayerController) return;
    // While disabled, the stored jump velocity is written again and no new jump begins, so no
    // event is raised.
    if (!mechanicEnabled) {
        SetVelocityVector(_jumpVector);
        return;
    }
    LevelItemPlayer& p = *levelPlayerController;
    if (p.playerState && p.playerState->crouching && !jumpWhileCrouching) return;
    const float s = p.characterController ? p.characterController->SkinWidth() : 0;
    // With a skin of 0.08 and an initial height of 2, at least 1.08 of free space above the head
    // is required.
    const bool room = p.collisions && p.collisions->aboveDistance >= s + p.CCInitialHeight * 0.5f;
    const bool grounded = p.collisions && p.collisions->isGrounded;
    // forceJump bypasses the head room and ground tests, but not the crouching check above.
    if ((room && grounded) || forceJump) {
        _jumpVector = jumpDirection * jumpVelocity;
        SetVelocityVector(_jumpVector);
        p.SetFallDamageImmunity(3);
        Vexmor::detail::Raise(OnJump, "a jump callback");
    } else if (room && _airJumps > 0) {
        // Clears the fall built up so far; otherwise a fall speed of -10 would outweigh an air
        // jump of 6.
        if (p.gravity) p.gravity->ResetGravity();
        _jumpVector = jumpDirection * jumpVelocity;
        SetVelocityVector(_jumpVector);
        --_airJumps;
        Vexmor::detail::Raise(OnJump, "a jump callback");
    } else {
        return;
    }
    // Reached by ground, forced and air jumps alike; a refused jump has already returned.
    if (auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld()))
        master->EventManager().Publish(Vexmor::LevelJump(master));
}

// Runs on OnGrounded, which fires once per contact. The frames just after take-off, when the
// ground cast may still touch, therefore do not wipe the new jump velocity. A changed airJumps
// takes effect here.
void Jumping::ResetJumping() {
    _jumpVector = engine::Vec3{0};
    _airJumps = airJumps;
    SetVelocityVector(engine::Vec3{0});
}

}  // namespace FPC
