/*
 * Turns look input into a smoothed view and layers the other camera effects on top. CameraLook
 * computes angles in Update and applies them in LateUpdate, pitch to its own object and yaw to the
 * player and to the rig two levels up, then puts the rig on the head point that
 * SetCameraReferencePosition moves in Update. The field of view, the bob and the billboards run on
 * their own, each easing or copying one value per frame. The death effect takes the camera over by
 * disabling CameraLook and gives it back on restore.
 */
#include "game/firstperson/camera/CameraLook.h"

#include <exception>

#include "engine/animation/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/firstperson/health/HealthManager.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/movement/Collisions.h"
#include "game/firstperson/movement/Locomotion.h"

namespace FPC {

void SetCameraReferencePosition::Describe(engine::Fields<SetCameraReferencePosition>& f) {
    f.Add("cameraReference", &SetCameraReferencePosition::cameraReference);
}

void SetCameraReferencePosition::Awake() {
    _player = GetObject().GetComponent<LevelItemPlayer>();
    _CC = GetObject().GetComponent<engine::CharacterController>();
}

void SetCameraReferencePosition::Update() {
    engine::Object* ref = cameraReference.Get();
    if (!ref || !_CC) return;
    // The view sits just under the top of the capsule and follows a crouch with a short lag.
    const engine::Vec3 target = GetObject().Position() + engine::Vec3{0, _CC->Height() * 0.5f - 0.1f, 0};
    // The share of the remaining way covered this frame: 0.02 s gives 0.5, half the gap, and from
    // 0.04 s on the point lands on the target. The clamp keeps a long frame from overshooting.
    const float k = glm::clamp(GetWorld().Time().DeltaTime() * 25, 0.0f, 1.0f);
    ref->SetPosition(glm::mix(ref->Position(), target, k));
}

void CameraLook::Describe(engine::Fields<CameraLook>& f) {
    f.Add("_mobileSensitivity", &CameraLook::_mobileSensitivity)
        .Add("_pcSensitivity", &CameraLook::_pcSensitivity)
        .Add("_smoothTime", &CameraLook::_smoothTime)
        .Add("_swipeInput", &CameraLook::_swipeInput)
        .Add("_levelToolsController", &CameraLook::_levelToolsController)
        .Add("_playerTransform", &CameraLook::_playerTransform);
}

InputManager* CameraLook::GetInputManager() const {
    // Null until Awake has found the player, and also when that player has no input manager;
    // Update then reads the look as zero.
    return _levelPlayerController ? _levelPlayerController->inputManager.Get() : nullptr;
}

void CameraLook::Awake() {
    engine::Object* player = _playerTransform.Get();
    _levelPlayerController = player ? player->GetComponent<LevelItemPlayer>() : nullptr;
    if (player) {
        if (auto* ref = player->GetComponent<SetCameraReferencePosition>())
            _cameraPositionReference = ref->cameraReference.Get();
        // The body takes the heading of the camera's parent, because later turns are relative and
        // would preserve any starting difference.
        if (engine::Object* parent = GetObject().Parent()) player->SetForward(parent->Forward());
    }
    // Chosen once, so later changes to the two platform values have no effect;
    // SensitivityMultiplier is read every frame and is the one to change during play.
    _sensitivity = GetWorld().Platform().IsPhone() ? _mobileSensitivity : _pcSensitivity;
}

void CameraLook::Update() {
    if (!CanRotate) return;
    InputManager* hub = GetInputManager();
    const engine::Vec2 look = hub ? hub->cameraInput : engine::Vec2{0};
    // With a sensitivity of 3 and a multiplier of 1, a look.x of 2 lowers the pitch target by 6
    // degrees.
    const float a = _sensitivity * SensitivityMultiplier;
    // The pitch target moves even in pause; the view catches up when time runs again.
    _xRotation = glm::clamp(_xRotation - look.x * a, -90.0f, 90.0f);
    const engine::Clock& clock = GetWorld().Time();
    // Leaving here also keeps SmoothDamp from running while time stands still.
    if (clock.TimeScale() == 0) return;
    // The smoothing time shrinks with the time scale: at half speed 0.03 becomes 0.015, so slow
    // motion does not make the look sluggish.
    const float t = clock.TimeScale() == 1 ? _smoothTime : _smoothTime * clock.TimeScale();
    _currentRotation.x =
        engine::math::SmoothDamp(_currentRotation.x, _xRotation, _smoothVelocity.x, t, clock.DeltaTime());
    // Unlike pitch, yaw has no accumulated target. This is the turn for one frame, so it eases
    // back to zero when the input stops.
    _currentRotation.y =
        engine::math::SmoothDamp(_currentRotation.y, look.y * a, _smoothVelocity.y, t, clock.DeltaTime());
}

void CameraLook::LateUpdate() {
    // The rig is the grandparent of the camera and is null if either level of the hierarchy is
    // absent.
    engine::Object* rig = GetObject().Parent() ? GetObject().Parent()->Parent() : nullptr;
    if (CanRotate && GetWorld().Time().TimeScale() != 0) {
        GetObject().SetLocalEulerAngles(engine::Vec3{_currentRotation.x, 0, 0});
        if (engine::Object* player = _playerTransform.Get()) {
            // The same turn goes to body and rig, about the player's up axis, so the two keep a
            // common heading. Pitch stays on the camera alone and never tilts the body.
            const engine::Quat turn = glm::angleAxis(glm::radians(_currentRotation.y), player->Up());
            player->SetRotation(turn * player->Rotation());
            if (rig) rig->SetRotation(turn * rig->Rotation());
        }
    }
    // Outside the rotation check on purpose: the rig must keep following the head while looking is
    // locked or time is stopped. LateUpdate places it after the reference point has moved in
    // Update.
    if (rig && _cameraPositionReference) rig->SetPosition(_cameraPositionReference->Position());
}

void CameraLook::OnEnable() {
    if (auto* tools = _levelToolsController.Get()) {
        tools->OnStartDrag.Add(*this, &CameraLook::StartDragLockRotate);
        tools->OnEndDrag.Add(*this, &CameraLook::EndDragUnlockRotate);
    }
}

void CameraLook::OnDisable() {
    if (auto* tools = _levelToolsController.Get()) {
        // Mirrors OnEnable, so that enabling again does not subscribe the handlers twice.
        tools->OnStartDrag.Remove(*this, &CameraLook::StartDragLockRotate);
        tools->OnEndDrag.Remove(*this, &CameraLook::EndDragUnlockRotate);
    }
}

void CameraLook::StartDragLockRotate(DraggedItem& item) {
    if (!item.Touch) return;
    // The finger is claimed by its id, and EndDragUnlockRotate frees it by the same id.
    if (auto* s = _swipeInput.Get()) s->OccupiedFinger(item.Touch->TouchSource.fingerId);
}

void CameraLook::EndDragUnlockRotate(DraggedItem& item) {
    if (!item.Touch) return;
    if (auto* s = _swipeInput.Get()) s->RestFinger(item.Touch->TouchSource.fingerId);
}

void FieldOfView::Describe(engine::Fields<FieldOfView>& f) { f.Add("_mainCamera", &FieldOfView::_mainCamera); }

void FieldOfView::Start() {
    // The camera's own setting replaces the default of 60 in both fields. Only targetFOV is
    // followed afterwards; initialFOV keeps the starting value.
    if (auto* c = _mainCamera.Get()) targetFOV = initialFOV = c->FieldOfView();
}

void FieldOfView::Update() {
    engine::Camera* c = _mainCamera.Get();
    if (!c) return;
    const engine::Clock& clock = GetWorld().Time();
    // Any time scale other than 0 or 1 widens the view by 10 degrees, so a target of 60 eases
    // toward 70. The extra is never written into targetFOV and vanishes once the scale is normal.
    const float extra = clock.TimeScale() == 1 || clock.TimeScale() == 0 ? 0.0f : 10.0f;
    const float k = glm::clamp(clock.DeltaTime() * 20, 0.0f, 1.0f);
    c->SetFieldOfView(glm::mix(c->FieldOfView(), targetFOV + extra, k));
}

void CameraHeadbob::Describe(engine::Fields<CameraHeadbob>& f) {
    f.Add("levelPlayerController", &CameraHeadbob::levelPlayerController)
        .Add("_jumpAnimationLength", &CameraHeadbob::_jumpAnimationLength)
        .Add("_landAnimationLength", &CameraHeadbob::_landAnimationLength);
}

void CameraHeadbob::Start() {
    _headbobAnimator = GetObject().GetComponent<engine::Animator>();
    // The bob's own clips say how long a jump and a landing hold it.
    if (_headbobAnimator) {
        if (const float jump = _headbobAnimator->ClipLength("JumpHeadbob"); jump > 0) _jumpAnimationLength = jump;
        if (const float land = _headbobAnimator->ClipLength("LandHeadbob"); land > 0) _landAnimationLength = land;
    }
    LevelItemPlayer* p = levelPlayerController.Get();
    if (!p) return;
    _playerState = p->playerState;
    OnJumpAndLand(
        *p, *this, [this] { PlayJumpHeadbob(); }, [this] { PlayLandingHeadbob(); });
}

// The flag is held by reference across the wait, so it must outlive the routine; both callers pass
// fields of this component.
engine::Routine CameraHeadbob::ClearAfter(float seconds, bool& flag) {
    co_await engine::WaitSeconds(seconds);
    flag = false;
}

void CameraHeadbob::PlayJumpHeadbob() {
    // A timer left from an earlier jump would clear the flag too soon: with a 0.5 s clip, a second
    // jump 0.3 s later would be held for just 0.2 s.
    StopRoutine(_jumpTimer);
    _jumpTimer = StartRoutine(ClearAfter(_jumpAnimationLength, _playJumpHeadbob));
    _playJumpHeadbob = true;
}

void CameraHeadbob::PlayLandingHeadbob() {
    StopRoutine(_landTimer);
    _landTimer = StartRoutine(ClearAfter(_landAnimationLength, _playLandingHeadbob));
    _playLandingHeadbob = true;
}

void CameraHeadbob::Update() {
    if (_playJumpHeadbob && !_playLandingHeadbob) {
        _state = 3;
    } else if (_playJumpHeadbob && _playLandingHeadbob) {
        // A landing beats a jump. The jump flag is dropped and the animator is left alone until
        // the landing timer runs out, so it keeps the last state it was given.
        _playJumpHeadbob = false;
        return;
    } else if (_playLandingHeadbob) {
        return;
    } else if (_playerState) {
        const PlayerState& s = *_playerState;
        // Later checks win when several flags are set: running over walking, and walking over the
        // resting states.
        if (s.idle || s.inAir || s.climbing || s.sliding) _state = 0;
        if (s.walking) _state = 1;
        if (s.running) _state = 2;
    }
    if (_headbobAnimator) _headbobAnimator->SetInteger("State", _state);
}

void CameraDeathEffect::Describe(engine::Fields<CameraDeathEffect>& f) {
    f.Add("_cameraLook", &CameraDeathEffect::_cameraLook);
}

void CameraDeathEffect::Start() {
    CameraLook* look = _cameraLook.Get();
    engine::Object* body = look ? look->_playerTransform.Get() : nullptr;
    auto* player = body ? body->GetComponent<LevelItemPlayer>() : nullptr;
    HealthManager* health = player ? player->healthManager.Get() : nullptr;
    if (!health) return;
    OnEvent(health->OnDeath, *this, [this] { Activate(); });
    OnEvent(health->OnRestore, *this, [this] { Dectivate(); });
}

void CameraDeathEffect::Activate() {
    try {
        auto* look = _cameraLook.Get();
        // The look must stop first, or its LateUpdate would keep overwriting the rotation and
        // position of the fall.
        if (look) look->SetEnabled(false);
        engine::Object& o = GetObject();
        auto& box = o.AddComponent<engine::BoxCollider>();
        // About a head's size, and blind to the body it falls from.
        box.SetSize(engine::Vec3{HeadSize});
        // Stored at once, so Dectivate can still remove the collider if a later step throws.
        _collider = engine::Ref<engine::BoxCollider>(box);
        engine::Object* player = look ? look->_playerTransform.Get() : nullptr;
        auto* capsule = player ? player->GetComponent<engine::CharacterController>() : nullptr;
        if (auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>(); physics && capsule)
            physics->IgnoreCollision(box, *capsule);
        auto& body = o.AddComponent<engine::Rigidbody>();
        _rigidbody = engine::Ref<engine::Rigidbody>(body);
        body.SetAngularDrag(1);
        // An even chance of rolling to the left or to the right about the view axis.
        const float sign = GetWorld().Random().Value() >= 0.5f ? 1.0f : -1.0f;
        body.AddTorque(o.Forward() * 10.0f * sign);
    } catch (const std::exception&) {
        // The fall is decoration: a camera that cannot fall simply stays.
    }
}

void CameraDeathEffect::Dectivate() {
    // Also runs on a restore without a death, when both references are empty and there is nothing
    // to remove. The parts go before the position is reset, so that physics no longer moves the
    // camera.
    if (auto* c = _collider.Get()) GetWorld().DestroyImmediate(*c);
    if (auto* b = _rigidbody.Get()) GetWorld().DestroyImmediate(*b);
    _collider = {};
    _rigidbody = {};
    GetObject().SetLocalPosition(engine::Vec3{0});
    // Rotation needs no reset here, as CameraLook writes the local angles again in its LateUpdate.
    if (auto* look = _cameraLook.Get()) look->SetEnabled(true);
}

void BillBoard::Awake() {
    // Looked up once; if there is no main camera at this moment, the label keeps its own
    // orientation.
    if (auto* c = engine::Camera::Main(GetWorld())) _cameraTransform = engine::Ref<engine::Object>(c->GetObject());
}

void BillBoard::LateUpdate() {
    engine::Object* cam = _cameraTransform.Get();
    if (!cam) return;
    // Copies the view direction instead of aiming at the camera's position, so all labels stay
    // parallel to the screen.
    GetObject().SetForward(cam->Forward());
}

}  // namespace FPC
