#include "game/firstperson/movement/Posture.h"

#include "engine/physics/CharacterController.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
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

}  // namespace FPC
