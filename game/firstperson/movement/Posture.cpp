#include "game/firstperson/movement/Posture.h"

#include "engine/physics/CharacterController.h"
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

void Crouching::Start() {
    mechanicEnabled = true;
    LevelItemPlayer* p = levelPlayerController;
    if (!p) return;
    _refHeight = _lastRefHeight = _CCInitialHeight = _targetHeight = p->CCInitialHeight;
    engine::Ref<Crouching> self(this);
    if (p->inputManager) {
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

void Crouching::Crouch(bool value) {
    LevelItemPlayer* p = levelPlayerController;
    if (!p) return;
    if (!mechanicEnabled) {
        _targetHeight = _CCInitialHeight;
        _isCrouching = false;
        if (p->playerState) p->playerState->crouching = false;
        return;
    }
    const float s = p->characterController ? p->characterController->SkinWidth() : 0;
    // No room to stand: the player stays down.
    if (_isCrouching && p->collisions && p->collisions->aboveDistance < s + _CCInitialHeight * 0.5f) return;
    _isCrouching = value;
    _targetHeight = value ? crouchHeight : _CCInitialHeight;
    if (p->playerState) p->playerState->crouching = value;
}

void Crouching::FixedUpdate() {
    LevelItemPlayer* p = levelPlayerController;
    if (!p || !p->characterController) return;
    _refHeight += (_targetHeight - _refHeight) * glm::clamp(crouchingSpeed * GetWorld().Time().DeltaTime(), 0.0f, 1.0f);
    const float change = _refHeight - _lastRefHeight;
    _lastRefHeight = _refHeight;
    if (change == 0) return;
    p->characterController->SetHeight(p->characterController->Height() + change);
    // The feet stay on the ground while the capsule changes about its centre.
    if (p->collisions && p->collisions->isGrounded)
        GetObject().SetPosition(GetObject().Position() + engine::Vec3{0, change * 0.5f, 0});
}

void Crouching::CancelHoldCrouch() {
    LevelItemPlayer* p = levelPlayerController;
    if (crouchMode != CrouchMode::Hold || !p || !p->inputManager) return;
    if (!p->inputManager->crouch && _isCrouching) Crouch(false);
}

void SlopeSliding::Start() {
    mechanicEnabled = true;
    Claim();
}

void SlopeSliding::Update() {
    LevelItemPlayer* p = levelPlayerController;
    if (!p || !p->collisions || !p->characterController) return;
    if (!mechanicEnabled) {
        SetVelocityVector(engine::Vec3{0});
        return;
    }
    const engine::Vec3 n = p->collisions->slopeNormal;
    const engine::Vec3 up{0, 1, 0};
    if (p->collisions->slopeAngle > p->characterController->SlopeLimit()) {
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

void Sliding::Start() {
    mechanicEnabled = true;
    _slideDuration = slideDuration;
    _slideTimer = timeBetweenSlides;
    LevelItemPlayer* p = levelPlayerController;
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
    LevelItemPlayer* p = levelPlayerController;
    if (!p || !mechanicEnabled || _slide || (p->collisions && p->collisions->frontCollision) ||
        _slideTimer < timeBetweenSlides)
        return;
    _slideTimer = 0;
    const engine::Vec3 h{p->playerVelocity.x, 0, p->playerVelocity.z};
    if (glm::length(h) <= slidingSpeedThreshold) {
        _slide = false;
        return;
    }
    _slide = p->collisions && p->collisions->isGrounded;
    if (_slide) Vexmor::detail::Raise(OnSlide, "a slide callback");
}

void Sliding::CancelSlide() {
    _slide = false;
    LevelItemPlayer* p = levelPlayerController;
    if (p && p->playerState) p->playerState->sliding = false;
    _slideDuration = slideDuration;
    auto* crouching = p ? p->GetObject().GetComponent<Crouching>() : nullptr;
    if (crouching && crouching->IsCrouching() && endOfSlideCancelsCrouch) crouching->Crouch(false);
    SetVelocityVector(engine::Vec3{0});
}

void Sliding::Update() {
    LevelItemPlayer* p = levelPlayerController;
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
    if (p->defaultMovement) {
        if (_slide) {
            _reset = false;
            p->defaultMovement->mechanicEnabled = false;
        } else if (!_reset) {
            _reset = true;
            p->defaultMovement->mechanicEnabled = true;
        }
    }
    if (_slide && p->collisions && p->collisions->frontCollision) CancelSlide();
    if (_slideTimer < timeBetweenSlides) _slideTimer += dt;
    if (_slide) SetVelocityVector(_slideDirection * slidingVelocity * (_slideDuration / slideDuration));
}

}  // namespace FPC
