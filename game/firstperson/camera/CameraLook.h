#pragma once
// The first-person view: smoothed pitch on the camera and yaw on the body and the rig, the head point that follows
// the capsule, the field of view, the walking bob, the camera that falls loose at death, and labels that face it.

#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/input/TouchSwipeInput.h"
#include "game/tools/LevelToolsController.h"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

namespace FPC {

class InputManager;
class PlayerState;

class SetCameraReferencePosition : public engine::Component {
public:
    static void Describe(engine::Fields<SetCameraReferencePosition>& f);
    engine::Ref<engine::Object> cameraReference;

    void Awake() override;
    void Update() override;

private:
    engine::Ref<LevelItemPlayer> _player;
    engine::Ref<engine::CharacterController> _CC;
};

class CameraLook : public engine::Component {
public:
    static void Describe(engine::Fields<CameraLook>& f);

    float SensitivityMultiplier = 1;
    bool CanRotate = true;
    float _mobileSensitivity = 10;
    float _pcSensitivity = 3;
    float _smoothTime = 0.03f;
    engine::Ref<TouchSwipeInput> _swipeInput;
    engine::Ref<LevelToolsController> _levelToolsController;
    engine::Ref<engine::Object> _playerTransform;

    InputManager* GetInputManager() const;
    float TargetPitch() const { return _xRotation; }
    float Pitch() const { return _currentRotation.x; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    // A drag of the item tools holds its finger, if it has one, away from the look; a mouse drag changes nothing.
    void StartDragLockRotate(DraggedItem& item);
    void EndDragUnlockRotate(DraggedItem& item);

private:
    engine::Vec2 _currentRotation{0};
    engine::Vec2 _smoothVelocity{0};
    engine::Ref<LevelItemPlayer> _levelPlayerController;
    float _xRotation = 0;
    engine::Ref<engine::Object> _cameraPositionReference;
    float _sensitivity = 3;
};

class FieldOfView : public engine::Component {
public:
    static void Describe(engine::Fields<FieldOfView>& f);
    engine::Ref<engine::Camera> _mainCamera;
    float targetFOV = 60;
    float initialFOV = 60;

    void Start() override;
    void Update() override;
};

class CameraHeadbob : public engine::Component {
public:
    static void Describe(engine::Fields<CameraHeadbob>& f);
    engine::Ref<LevelItemPlayer> levelPlayerController;
    // The lengths of the "JumpHeadbob" and "LandHeadbob" clips, taken from the animator when it has them.
    float _jumpAnimationLength = 0.5f;
    float _landAnimationLength = 0.5f;

    void Start() override;
    void Update() override;
    void PlayJumpHeadbob();
    void PlayLandingHeadbob();
    int State() const { return _state; }
    float JumpAnimationLength() const { return _jumpAnimationLength; }

private:
    engine::Routine ClearAfter(float seconds, bool& flag);
    engine::Ref<PlayerState> _playerState;
    engine::Ref<engine::Animator> _headbobAnimator;
    bool _playJumpHeadbob = false;
    bool _playLandingHeadbob = false;
    engine::RoutineHandle _jumpTimer, _landTimer;
    int _state = 0;
};

class CameraDeathEffect : public engine::Component {
public:
    static void Describe(engine::Fields<CameraDeathEffect>& f);
    static constexpr float HeadSize = 0.5f;
    engine::Ref<CameraLook> _cameraLook;

    // Falls at the death of the looking player and comes back at its revival.
    void Start() override;
    void Activate();
    void Dectivate();

private:
    engine::Ref<engine::BoxCollider> _collider;
    engine::Ref<engine::Rigidbody> _rigidbody;
};

class BillBoard : public engine::Component {
public:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Object> _cameraTransform;
};

}  // namespace FPC
