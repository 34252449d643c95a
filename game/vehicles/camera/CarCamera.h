#pragma once
// The rig that follows a driven car: behind it or from the driver's seat, with a field of view that widens with
// speed, a short widening kick when the driver accelerates again, shakes at high speed, on crashes and on landings,
// and broken-glass overlays on crashes. The rig is Center (following the car), Outer (its child: offset and orbit)
// and the camera object carrying this component, which stays at Outer's origin except while shaking. It moves on
// the unscaled frame time, so it keeps its pace in slow motion and keeps smoothing in pause.

#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class AudioListener;
class Image;
class Rigidbody;
class Sequence;
}  // namespace engine
class CameraAroundCarRotation;
class CarExternalControl;

class CarCamera : public engine::Component {
public:
    static void Describe(engine::Fields<CarCamera>& f);

    enum ViewMode { Seat = 0, Behind = 1 };

    // The orbit input, set in the scene.
    engine::Ref<CameraAroundCarRotation> AroundCarRotation;
    engine::Ref<engine::AudioListener> AudioListener;

    engine::Object* Center() const { return _center.Get(); }
    engine::Object* Outer() const { return _outer.Get(); }
    engine::Camera* Camera() const { return _camera.Get(); }
    engine::Object* Target() const { return _target.Get(); }
    // A car's root, or none; a new car always starts behind.
    void SetTarget(engine::Object* target);
    // Between behind the car and the driver's seat.
    void SwitchViewMode();
    int CurrentViewMode() const { return _viewMode; }

    void ShowDamageEffect(float value);
    void ShowGroundedEffect(float value);
    void ShowMaxSpeedEffect(float value);
    void ShowShakeEffect(float strength, bool showGlass, float multiplier);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The unscaled frame time.
    float DeltaTime() const;
    void Unhook();
    void ApplyAccelerationEffect(float dt);
    float SpeedFieldOfView() const;
    void SmoothVehicleSpeed(float dt);
    // The orbit input held, or springing back three seconds after release.
    void FollowOrbit(float dt);
    struct Rig {
        engine::Object& car;
        engine::Object& center;
        engine::Object& outer;
    };
    // The car and the rig's two transforms, while all three live.
    std::optional<Rig> Parts() const;
    // The orbit at zero, Outer at its offset and Center on the car, looking along it.
    void StartFollowing(const Rig& rig, engine::Vec3 outerShift);
    // What the behind-the-car view keeps between frames.
    struct BehindState {
        // Seconds since the car last had ground below it.
        float flyTime = 0;
        // Outer's offset for this car.
        engine::Vec3 shift{0.0f};
        float additionalAngle = 0;
    };
    BehindState StartBehind(const Rig& rig);
    // The follow routine of a view mode: a first placement, then a step each frame until the car or the rig goes.
    engine::Routine Follow(int viewMode);
    void StepBehind(const Rig& rig, BehindState& state, float dt);
    void StepSeat(const Rig& rig, float dt);
    engine::Routine AccelerationEffect();
    engine::Routine MaxSpeed();
    void ShowBrokenGlass();

    // Crack overlays, and the places they may appear at.
    std::vector<engine::Ref<engine::Image>> _brokenGlassView;
    std::vector<engine::Vec2> _brokenGlassPoints;
    float _maxVehicleSpeed = 250;
    // Outer's local position in the driver's seat.
    engine::Vec3 _seatShift{-0.44f, 0.44f, -0.17f};

    engine::Ref<engine::Object> _center, _outer;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Object> _target;
    engine::Ref<engine::Rigidbody> _body;
    engine::Ref<CarExternalControl> _carExternalControl;
    engine::Ref<engine::Sequence> _showBrokenGlassSequence, _showMaxSpeedEffect, _showShakeEffect;
    engine::RoutineHandle _accelerationEffect, _followCoroutine, _maxSpeed;
    uint32_t _groundMask = 0;
    float _vehicleSpeed = 0;
    bool _canShowAccelerationEffect = false;
    float _cameraRotationDurationTime = 0;
    // Degrees: x pitch, y yaw, z roll.
    engine::Vec3 _rotateAroundAngles{0.0f};
    engine::Vec3 _startOuterShift{0.0f};
    int _viewMode = Seat;
};
