/*
 * Moves the car camera through routines that SetTarget starts: one repeats the speed shake, the
 * other places the rig and then steps it every frame for the current view. A follow step updates
 * the field of view first, then reads the orbit angles and moves Center and Outer; shakes move the
 * camera object below them, so both can run together. The car's damage and landing events start a
 * stronger shake, which holds off the speed shake. The stored tween and routine handles decide
 * which effect may start. Awake has to find both parents before a view can follow.
 */
#include "game/vehicles/camera/CarCamera.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/common/Layers.h"
#include "framework/managers/GameManager.h"
#include "framework/time/TimeController.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/CarFlyRotation.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/camera/CameraAroundCarRotation.h"
#include "game/vehicles/camera/CarCameraSettings.h"
#include "game/vehicles/effects/CarDamageVisualization.h"

namespace {
namespace math = engine::math;

// Degrees of field of view at rest, and what full speed adds.
constexpr float RestFieldOfView = 60;
constexpr float SpeedFieldOfViewRange = 30;
// Per second: how fast the smoothed speed follows the car's.
constexpr float SpeedSmoothing = 0.7f;
// km/h above which easing off and pressing the throttle again fires a kick.
constexpr float KickSpeed = 40;
// The kick widens the view for KickTime at KickRate degrees a second, then eases back over KickReturn.
constexpr float KickTime = 0.4f, KickRate = 25, KickReturn = 1;
// km/h: the max-speed shake starts at ShakeSpeed and is strongest at FullShakeSpeed.
constexpr float ShakeSpeed = 100, FullShakeSpeed = 200;
// The repeat is slightly longer than the shake, so one shake can end before the next is asked for.
constexpr float ShakeRepeat = 0.095f, ShakeTime = 0.09f, ShakeReach = 0.075f;
constexpr float CrashShakeTime = 1;
constexpr float GlassIn = 0.25f, GlassOut = 1;
constexpr float GlassScaleMin = 0.8f, GlassScaleMax = 1.6f;
// Seconds without ground below after which the view follows the flight, and the orbit's spring-back delay.
constexpr float FlyTime = 0.3f;
constexpr float OrbitReturnDelay = 3, OrbitReturnRate = 2;
// The view follows the car's nose whose rise is capped, unless the car is tilted past this.
constexpr float NoseRiseCap = 0.2f, SteepTilt = 60;
// Seconds the view takes to turn after the car on the ground (times 2.5 in the air), and in the seat.
constexpr float TurnTime = 0.2f, AirMultiplier = 2.5f, SeatTurnTime = 0.1f;
// Per second: the rig's height follows the car at least this fast, and the camera into its clearance.
constexpr float MinHeightRate = 10, ClearanceRate = 10;
// Metres the camera stays in front of what blocks its view, and the ground probe's length per unit of car scale.
constexpr float WallGap = 0.5f, GroundProbe = 4;

// Maps an angle to the range from -180 up to but not including 180, so that a small turn stays
// small: 350 becomes 530 after the shift, 170 after the repeat, and -10 at the end.
float Wrapped(float degrees) { return math::Repeat(degrees + 180, 360) - 180; }
engine::Vec3 Wrapped(engine::Vec3 v) { return {Wrapped(v.x), Wrapped(v.y), Wrapped(v.z)}; }
}  // namespace

void CarCamera::Describe(engine::Fields<CarCamera>& f) {
    f.Add("AroundCarRotation", &CarCamera::AroundCarRotation)
        .Add("AudioListener", &CarCamera::AudioListener)
        .Add("_brokenGlassView", &CarCamera::_brokenGlassView)
        .Add("_brokenGlassPoints", &CarCamera::_brokenGlassPoints)
        .Add("_maxVehicleSpeed", &CarCamera::_maxVehicleSpeed)
        .Add("_seatShift", &CarCamera::_seatShift)
        .Add("_target", &CarCamera::_target)
        .Add("_viewMode", &CarCamera::_viewMode)
        .Add("_vehicleSpeed", &CarCamera::_vehicleSpeed)
        .Action("SwitchViewMode", &CarCamera::SwitchViewMode);
}

// Relies on the scene's nesting: the parent is Outer and the grandparent is Center. Outer's
// placement is kept as the base offset for the view from behind, because later steps overwrite it.
// Without a parent, Parts returns nothing and no view runs.
void CarCamera::Awake() {
    _camera = GetComponent<engine::Camera>();
    engine::Object* outer = GetObject().Parent();
    _outer = outer;
    if (outer) {
        _startOuterShift = outer->LocalPosition();
        _center = outer->Parent();
    }
    _groundMask = Vexmor::Layers::Bit(Vexmor::Layers::LayersEnum::Ground);
}

void CarCamera::OnDestroy() { Unhook(); }

// The time controller's unscaled time wins when there is one; the world's own is the fallback.
float CarCamera::DeltaTime() const {
    engine::World& world = const_cast<CarCamera*>(this)->GetWorld();
    if (const auto* time = Vexmor::GameManager::FindController<Vexmor::TimeController>(world))
        return time->CurrentUnscaledDeltaTime();
    return world.Time().UnscaledDeltaTime();
}

void CarCamera::Update() {
    if (GetWorld().Input().GetKeyDown("L")) SwitchViewMode();
}

// Needs the old target and its control still in place, so it runs before SetTarget replaces them.
// Without it the previous car's events would go on shaking this camera.
void CarCamera::Unhook() {
    if (!_target) return;
    if (CarExternalControl* control = _carExternalControl.Get()) {
        if (CarFlyRotation* fly = control->GetCarFlyRotation())
            fly->OnGrounded.Remove(*this, &CarCamera::ShowGroundedEffect);
        if (CarDamageVisualization* dents = control->DamageVisualization())
            dents->OnDamaged.Remove(*this, &CarCamera::ShowDamageEffect);
    }
}

void CarCamera::SetTarget(engine::Object* target) {
    // Setting the same car again changes nothing, so the view mode and running effects survive.
    if (target == _target.Get()) return;
    Unhook();
    _target = target;
    // With no car, the follow routine ends by itself at its next step, when Parts comes back
    // empty.
    if (!target) return;
    _body = target->GetComponent<engine::Rigidbody>();
    _carExternalControl = target->GetComponent<CarExternalControl>();
    if (CarExternalControl* control = _carExternalControl.Get()) {
        if (CarFlyRotation* fly = control->GetCarFlyRotation())
            fly->OnGrounded.Add(*this, &CarCamera::ShowGroundedEffect);
        if (CarDamageVisualization* dents = control->DamageVisualization())
            dents->OnDamaged.Add(*this, &CarCamera::ShowDamageEffect);
    }
    // Seat is set only so that SwitchViewMode below flips it to Behind. All routines stop before
    // that, or the old car's kick and follow would run on beside the new ones.
    _viewMode = Seat;
    GetObject().SetLocalPositionAndRotation(engine::Vec3{0.0f}, engine::Quat{1, 0, 0, 0});
    StopAllRoutines();
    _maxSpeed = StartRoutine(MaxSpeed());
    SwitchViewMode();
}

void CarCamera::SwitchViewMode() {
    _viewMode = _viewMode != Behind ? Behind : Seat;
    // Stopped before the new one starts, since two follow routines would both move Center and
    // Outer. Without a target the mode still flips, but nothing starts.
    StopRoutine(_followCoroutine);
    if (!_target) return;
    _followCoroutine = StartRoutine(Follow(_viewMode));
}

// ---- Field of view ----

float CarCamera::SpeedFieldOfView() const {
    // With a maximum of 250, a steady 125 km/h gives a share of 0.5 and a view of 75 degrees.
    // Reversing keeps the resting 60.
    return RestFieldOfView + (_vehicleSpeed < 0 ? 0.0f : math::Clamp01(_vehicleSpeed)) * SpeedFieldOfViewRange;
}

void CarCamera::SmoothVehicleSpeed(float dt) {
    const CarExternalControl* control = _carExternalControl.Get();
    const float speed = control ? control->Speed() : 0.0f;
    // _vehicleSpeed holds a share of the maximum speed, not km/h. A frame of 0.02 s closes 1.4
    // percent of the gap, so the view widens well after the car speeds up.
    _vehicleSpeed = math::Lerp(_vehicleSpeed, speed / _maxVehicleSpeed, math::Clamp01(SpeedSmoothing * dt));
    if (engine::Camera* camera = _camera.Get()) camera->SetFieldOfView(SpeedFieldOfView());
}

void CarCamera::ApplyAccelerationEffect(float dt) {
    // Smoothing also sets the field of view, so it pauses during a kick; otherwise it would
    // overwrite the widening each frame.
    if (IsRunning(_accelerationEffect)) return;
    const CarExternalControl* control = _carExternalControl.Get();
    if (!control) return;
    // Arms the kick while the throttle is not full above KickSpeed, and fires it once on a later
    // press. Above that speed only full throttle gets past this first test: at 80 km/h an input of
    // 0.5 keeps arming, and 1 fires. At or below it, any positive input fires an armed kick.
    if (control->AccelerationInput < 1 && control->Speed() > KickSpeed) {
        _canShowAccelerationEffect = true;
    } else if (control->AccelerationInput > 0 && _canShowAccelerationEffect) {
        _canShowAccelerationEffect = false;
        // The kick sets the view itself from here on.
        _accelerationEffect = StartRoutine(AccelerationEffect());
        return;
    }
    SmoothVehicleSpeed(dt);
}

engine::Routine CarCamera::AccelerationEffect() {
    // The frame that starts the kick returns before its own smoothing, so that step is done here.
    SmoothVehicleSpeed(DeltaTime());
    // Adds up small steps to the current view, about 10 degrees in all (25 a second for 0.4 s).
    for (float t = 0; t < KickTime; t += DeltaTime()) {
        if (engine::Camera* camera = _camera.Get())
            camera->SetFieldOfView(camera->FieldOfView() + KickRate * DeltaTime());
        co_await engine::WaitEndOfFrame();
    }
    const float start = _camera ? _camera->FieldOfView() : RestFieldOfView;
    for (float left = KickReturn; left > 0;) {
        left = std::max(0.0f, left - DeltaTime());
        // Blends from the widest view to the one the speed calls for. From 80 degrees toward 70,
        // half the time left gives 75, and at zero it lands exactly on the speed's view.
        if (engine::Camera* camera = _camera.Get())
            camera->SetFieldOfView(SpeedFieldOfView() + left / KickReturn * (start - SpeedFieldOfView()));
        co_await engine::WaitEndOfFrame();
    }
}

// ---- Shakes ----

engine::Routine CarCamera::MaxSpeed() {
    for (;;) {
        const CarExternalControl* control = _carExternalControl.Get();
        const float speed = control ? control->Speed() : 0.0f;
        if (speed >= ShakeSpeed) {
            // The strength starts at half, not zero: 100 km/h passes 0.5, 150 passes 0.75, and 200
            // or more passes 1.
            ShowMaxSpeedEffect(std::min(speed, FullShakeSpeed) / FullShakeSpeed);
            co_await engine::WaitSeconds(ShakeRepeat);
        }
        co_await engine::WaitFrame();
    }
}

namespace {
// Replaces whatever tween runs on the camera. A shake killed midway would leave the camera
// displaced, and the follow steps move only Center and Outer, so the position is reset here.
engine::Sequence& Shake(engine::Object& camera, float duration, engine::Vec3 strength, bool fadeOut) {
    camera.SetLocalPosition(engine::Vec3{0.0f});
    engine::tween::Kill(camera);
    engine::ShakeTween::Settings settings;
    settings.strength = strength;
    settings.vibrato = 10;
    settings.randomness = 90;
    settings.snapping = false;
    settings.fadeOut = fadeOut;
    return engine::tween::NewSequence(camera).Append(
        engine::tween::Shake(camera, engine::tween::Channel::Position, duration, settings));
}
}  // namespace

void CarCamera::ShowMaxSpeedEffect(float value) {
    // Starting would kill the stronger crash or landing shake on the same object, and a crash at speed would not
    // shake at all.
    if (_showMaxSpeedEffect || _showShakeEffect) return;
    // Only sideways and up and down, with no depth: at 150 km/h the reach is 0.075 times 0.75,
    // about 0.056.
    const float reach = ShakeReach * value;
    _showMaxSpeedEffect = &Shake(GetObject(), ShakeTime, {reach, reach, 0}, false);
}

void CarCamera::ShowShakeEffect(float strength, bool showGlass, float multiplier) {
    // The first crash or landing shake runs to its end, and further ones are dropped along with
    // their glass. A speed shake does not block this one; Shake kills it.
    if (_showShakeEffect) return;
    _showShakeEffect = &Shake(GetObject(), CrashShakeTime, engine::Vec3{multiplier * strength}, true);
    if (showGlass) ShowBrokenGlass();
}

void CarCamera::ShowBrokenGlass() {
    // A copy, because each place used is erased from it so that no two overlays take the same
    // entry, while the member list stays whole for the next crash.
    std::vector<engine::Vec2> points = _brokenGlassPoints;
    std::vector<engine::Image*> shown;
    engine::Random& random = GetWorld().Random();
    for (const engine::Ref<engine::Image>& ref : _brokenGlassView) {
        engine::Image* overlay = ref.Get();
        // More overlays than places: the surplus stays hidden.
        if (!overlay || points.empty()) continue;
        const size_t i = static_cast<size_t>(random.Range(0, static_cast<int>(points.size())));
        const engine::Vec2 p = points[i];
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
        const float r = random.Range(GlassScaleMin, GlassScaleMax);
        overlay->GetObject().SetLocalPosition({p.x, p.y, 0});
        overlay->GetObject().SetLocalScale({r, r, 0});
        overlay->SetColor({1, 1, 1, 0});
        shown.push_back(overlay);
    }
    // The earlier fade must go first, since it would keep writing the alpha of overlays that the
    // new one also drives.
    if (engine::Sequence* running = _showBrokenGlassSequence.Get()) running->Kill();
    if (shown.empty()) return;
    engine::Sequence& sequence = engine::tween::NewSequence(*this);
    const auto fade = [](engine::Image& image, float to, float duration) -> engine::Tween& {
        // The getter and setter hold a reference that can turn empty, so an image destroyed during
        // the fade is skipped.
        engine::Ref<engine::Image> ref(image);
        return engine::tween::To<float>(
            image, [ref] { return ref ? ref->GetColor().a : 0.0f; },
            [ref](const float& a) {
                if (!ref) return;
                engine::Color c = ref->GetColor();
                c.a = a;
                ref->SetColor(c);
            },
            to, duration);
    };
    // The first fade opens a stage and the others join it, so all cracks appear together in 0.25 s
    // and then vanish together over 1 s.
    for (size_t i = 0; i < shown.size(); ++i) {
        engine::Tween& in = fade(*shown[i], 1, GlassIn);
        i == 0 ? sequence.Append(in) : sequence.Join(in);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        engine::Tween& out = fade(*shown[i], 0, GlassOut);
        i == 0 ? sequence.Append(out) : sequence.Join(out);
    }
    _showBrokenGlassSequence = &sequence;
}

void CarCamera::ShowDamageEffect(float value) {
    if (!_target) return;
    ShowShakeEffect(value, true, 0.5f);
}

void CarCamera::ShowGroundedEffect(float value) {
    if (!_target) return;
    // A landing value of 50 becomes 0.5 and, doubled, a strength of 1. Values below 1.5 are too
    // light to shake, and those above 100 count as 100.
    const float v = std::clamp(value, 0.0f, 100.0f) / 100;
    if (v < 0.015f) return;
    ShowShakeEffect(v, false, 2);
}

// ---- Following ----

void CarCamera::FollowOrbit(float dt) {
    CameraAroundCarRotation* orbit = AroundCarRotation.Get();
    if (orbit && orbit->IsPressed()) {
        // A held drag overrides the angles at once and restarts the wait before the spring-back.
        _rotateAroundAngles = orbit->RotateAroundAngles;
        _cameraRotationDurationTime = 0;
        return;
    }
    _cameraRotationDurationTime += dt;
    if (_cameraRotationDurationTime <= OrbitReturnDelay) return;
    _rotateAroundAngles = math::Lerp(_rotateAroundAngles, engine::Vec3{0.0f}, math::Clamp01(OrbitReturnRate * dt));
    // Written back to the input so that the next drag goes on from the angle on screen instead of
    // jumping to where the last one ended.
    if (orbit) orbit->RotateAroundAngles = _rotateAroundAngles;
}

// The result holds plain references, valid only while the objects live, so Follow asks again after
// each wait instead of keeping one.
std::optional<CarCamera::Rig> CarCamera::Parts() const {
    engine::Object* car = _target.Get();
    engine::Object* center = _center.Get();
    engine::Object* outer = _outer.Get();
    if (!car || !center || !outer) return std::nullopt;
    return Rig{*car, *center, *outer};
}

void CarCamera::StartFollowing(const Rig& rig, engine::Vec3 outerShift) {
    if (CameraAroundCarRotation* orbit = AroundCarRotation.Get()) orbit->RotateAroundAngles = engine::Vec3{0.0f};
    _rotateAroundAngles = engine::Vec3{0.0f};
    // Clears the turn that the seat view leaves on Outer; the view from behind turns Center only
    // and would otherwise stay skewed.
    rig.outer.SetLocalPositionAndRotation(outerShift, engine::Quat{1, 0, 0, 0});
    rig.center.SetRotation(math::LookRotation(rig.car.Forward()));
    rig.center.SetPosition(rig.car.Position());
}

CarCamera::BehindState CarCamera::StartBehind(const Rig& rig) {
    GetObject().SetLocalPositionAndRotation(engine::Vec3{0.0f}, engine::Quat{1, 0, 0, 0});
    BehindState state;
    // Cars scaled above 1 push the camera out in proportion, and smaller ones keep the base
    // offset: scale 2 doubles it, 0.5 leaves it. Height and Distance then multiply that result.
    state.shift = _startOuterShift * std::max(rig.car.LocalScale().x, 1.0f);
    const CarCameraSettings* settings = rig.car.GetComponent<CarCameraSettings>();
    state.shift.y *= settings ? settings->Height : 1.0f;
    state.shift.z *= settings ? settings->Distance : 1.0f;
    // A car without settings still gets an angle of 1, stored as -1 for the turn about the right
    // axis.
    state.additionalAngle = -(settings ? settings->Angle : 1.0f);
    StartFollowing(rig, state.shift);
    return state;
}

engine::Routine CarCamera::Follow(int viewMode) {
    const std::optional<Rig> first = Parts();
    if (!first) co_return;
    BehindState behind;
    if (viewMode == Behind)
        behind = StartBehind(*first);
    else
        StartFollowing(*first, _seatShift);
    co_await engine::WaitFrame();
    for (;;) {
        const std::optional<Rig> rig = Parts();
        if (!rig) co_return;
        const float dt = DeltaTime();
        ApplyAccelerationEffect(dt);
        if (viewMode == Behind)
            StepBehind(*rig, behind, dt);
        else
            StepSeat(*rig, dt);
        co_await engine::WaitFrame();
    }
}

void CarCamera::StepBehind(const Rig& rig, BehindState& state, float dt) {
    const engine::Rigidbody* body = _body.Get();
    const engine::Vec3 velocity = body ? body->Velocity() : engine::Vec3{0.0f};
    const engine::Vec3 carAt = rig.car.Position();
    // Height lags while x and z follow exactly, which softens bumps. In a 0.02 s frame a level car
    // closes 0.2 of the gap; one falling at 20 closes 0.8, so the camera keeps up with a drop.
    const float rise = math::Clamp01(std::max(2 * std::abs(velocity.y), MinHeightRate) * dt);
    rig.center.SetPosition({carAt.x, math::Lerp(rig.center.Position().y, carAt.y, rise), carAt.z});

    auto& physics = engine::PhysicsSystem::Of(GetWorld());
    const bool ground = physics
                            .Raycast(carAt, -rig.car.Up(), GroundProbe * rig.car.LocalScale().x, _groundMask,
                                     engine::TriggerRule::Ignore, body)
                            .has_value();
    // Any frame with ground in reach resets the count, so short hops under 0.3 s keep the ground
    // view.
    state.flyTime = ground ? 0.0f : state.flyTime + dt;
    const float tilt = math::Angle(math::Up, rig.car.Up());

    const bool inAir = state.flyTime >= FlyTime;
    engine::Quat look;
    if (!inAir) {
        engine::Vec3 f = rig.car.Forward();
        // On a steep ramp a forward y of 0.5 is cut to 0.2, which keeps the view from tipping up
        // to the sky. Downhill values are negative and pass unchanged.
        if (tilt <= SteepTilt) f.y = std::min(f.y, NoseRiseCap);
        look = math::LookRotation(f) * math::AngleAxis(state.additionalAngle, math::Right);
    } else {
        const engine::Vec3 v = math::Normalized(velocity);
        // Follows the direction of travel, not the nose, so a spinning car does not spin the view.
        // It stays level while rising; otherwise the full -1 aims it below the actual path to show
        // the landing.
        look = math::LookRotation({v.x, v.y > 0 ? 0.0f : -1.0f, v.z});
    }

    FollowOrbit(dt);
    // In the air the orbit counts 2.5 times for this frame only; written back, it would grow every frame.
    const float m = inAir ? AirMultiplier : 1.0f;
    const engine::Vec3 orbit = Wrapped(_rotateAroundAngles * m);
    // The share is capped at 1 so that a long frame cannot overshoot. At 0.02 s the view closes
    // 0.1 of the turn on the ground and 0.04 in the air.
    rig.center.SetRotation(
        math::Slerp(rig.center.Rotation(), look * math::Euler(orbit), std::min(dt / (TurnTime * m), 1.0f)));

    // Has to come after Center's move and turn, as the wanted place is worked out from its new
    // transform.
    const engine::Vec3 from = rig.center.Position();
    const engine::Vec3 wanted = rig.center.TransformPoint(state.shift);
    const engine::Vec3 d = math::Normalized(wanted - from);
    const auto block =
        physics.Raycast(from, d, glm::length(wanted - from), _groundMask, engine::TriggerRule::Ignore, body);
    // When ground blocks the way, Outer eases to 0.5 short of the hit; once clear, it returns to
    // its offset in one step.
    if (block)
        rig.outer.SetPosition(
            math::Lerp(rig.outer.Position(), block->point - WallGap * d, math::Clamp01(ClearanceRate * dt)));
    else
        rig.outer.SetLocalPosition(state.shift);
}

// Here the orbit turns Outer and the car's heading turns Center, so the driver looks around from a
// seat that stays fixed to the car.
void CarCamera::StepSeat(const Rig& rig, float dt) {
    FollowOrbit(dt);
    rig.center.SetPosition(rig.car.Position());
    // The orbit's yaw comes as 0 to 360. Wrapped, 350 becomes -10, and the spring-back toward zero
    // takes the short way round.
    _rotateAroundAngles = Wrapped(_rotateAroundAngles);
    const float t = std::min(dt / SeatTurnTime, 1.0f);
    rig.outer.SetLocalRotation(math::Slerp(rig.outer.LocalRotation(), math::Euler(_rotateAroundAngles), t));
    rig.center.SetRotation(math::Slerp(rig.center.Rotation(), math::LookRotation(rig.car.Forward()), t));
}
