/*
 * Drives a car through two endless routines: one runs each frame for inputs, wheel smoke, rudder
 * and lights, the other runs each physics step. A driver change starts them, except for a
 * non-player driver while the AI has the wheel, and an empty seat stops them. Start subscribes to
 * the driver and AI events, and OnDestroy takes the handlers off again. What depends on the car's
 * size, such as mass, spring length and wheel effects, is derived in ApplyScale, which runs in
 * Awake, on a change of scale and whenever the car is prepared for driving.
 */
#include "game/vehicles/PlayerCarController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/GearSystem.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/effects/CarLights.h"
#include "game/vehicles/effects/Skidmarks.h"
#include "game/vehicles/effects/WheelSkid.h"
#include "game/vehicles/parts/CarConfig.h"

namespace Dravik {

namespace {
// Hung on each wheel of a car whose scale is below 1.
constexpr const char* FlameTemplate = "CarElements/FlamethrowerCartoonyBlue";
// How far a car scaled up lowers its suspension mounts.
constexpr float ScaledHardPointDrop = -0.4f;
// A car scaled up weighs this much more than its scale alone says.
constexpr float ScaledMassFactor = 1.5f;
// Real seconds after the driver left before the car is stopped once more.
constexpr float DelayedStopSeconds = 10;
constexpr float DriveAngularDrag = 0.01f;
constexpr float DriveDrag = 0.18f;
// km/h above which the handbrake smokes.
constexpr float BrakeSmokeSpeed = 10;

// Equal but for float rounding: a scale written back unchanged is no rescale.
bool SameScale(float a, float b) {
    // The tolerance is relative: at scale 2 a difference below about 0.000002 counts as equal, so
    // 2.00001 is a rescale. The tiny floor is for two zeros, where a strict comparison of 0 with 0
    // would fail and Update would rescale every frame.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-30f);
}

// A system on the given object loses only its component, because that object is the wheel and has
// to stay. A system on a child takes the whole child with it.
void DestroyParticleSystems(engine::Object& under) {
    std::vector<engine::ParticleSystem*> systems;
    under.GetComponentsInChildren(systems, true);
    engine::World& world = under.GetWorld();
    for (engine::ParticleSystem* ps : systems) {
        engine::Object& o = ps->GetObject();
        // An object already on its way out, for instance through an earlier turn of this loop, is
        // not destroyed twice.
        if (o.IsDestroying()) continue;
        if (&o == &under)
            world.Destroy(*ps);
        else
            world.Destroy(o);
    }
}
}  // namespace

void PlayerCarController::Vehicle_Events::Describe(engine::Fields<Vehicle_Events>& f) {
    f.Add("OnTakeOff", &Vehicle_Events::OnTakeOff)
        .Add("OnGrounded", &Vehicle_Events::OnGrounded)
        .Add("OnGearChange", &Vehicle_Events::OnGearChange);
}

void PlayerCarController::Describe(engine::Fields<PlayerCarController>& f) {
    using P = PlayerCarController;
    // The strings are the keys, and they need not match the members: "WheelSkid" stands for
    // wheelSkidTemplate and "SkidMarkController" for skidMarkControllerTemplate. A member can be
    // renamed as long as its string stays.
    f.Add("springForce", &P::springForce)
        .Add("springDamper", &P::springDamper)
        .Add("MaxSpeed", &P::MaxSpeed)
        .Add("Acceleration", &P::Acceleration)
        .Add("AccelerationCurve", &P::AccelerationCurve)
        .Add("AccelerationCurveV2", &P::AccelerationCurveV2)
        .Add("UseV2AccelerationCurve", &P::UseV2AccelerationCurve)
        .Add("InclineAccelerationCurve", &P::InclineAccelerationCurve)
        .Add("MaxTurnAngle", &P::MaxTurnAngle)
        .Add("turnCurve", &P::turnCurve)
        .Add("RollingResistance", &P::RollingResistance)
        .Add("handbrakeChangeSpeed", &P::handbrakeChangeSpeed)
        .Add("handbrakeAcceleration", &P::handbrakeAcceleration)
        .Add("driftFactor", &P::driftFactor)
        .Add("maxDriftAngle", &P::maxDriftAngle)
        .Add("DriftFrictionCoefficient", &P::DriftFrictionCoefficient)
        .Add("DriftFrictionCoefficientMAX", &P::DriftFrictionCoefficientMAX)
        .Add("MinFrictionCoefficient", &P::MinFrictionCoefficient)
        .Add("MaxFrictionCoefficient", &P::MaxFrictionCoefficient)
        .Add("TorvelFrictionCoefficient", &P::TorvelFrictionCoefficient)
        .Add("TorvelFrictionCoefficient2", &P::TorvelFrictionCoefficient2)
        .Add("TorvelSense", &P::TorvelSense)
        .Add("slopeSlideAngle", &P::slopeSlideAngle)
        .Add("forwardFrictionCurve", &P::forwardFrictionCurve)
        .Add("CenterOfMass_air", &P::CenterOfMass_air)
        .Add("AutoCounterSteer", &P::AutoCounterSteer)
        .Add("airAngularDrag", &P::airAngularDrag)
        .Add("VehicleBody", &P::VehicleBody)
        .Add("forwardBodyTilt", &P::forwardBodyTilt)
        .Add("sidewaysBodyTilt", &P::sidewaysBodyTilt)
        .Add("wheelRadius", &P::wheelRadius)
        .Add("maxWheelTravel", &P::maxWheelTravel)
        .Add("WheelSkid", &P::wheelSkidTemplate)
        .Add("SkidMarkController", &P::skidMarkControllerTemplate)
        .Add("skidmarkWidth", &P::skidmarkWidth)
        .Add("HardPoints", &P::HardPoints)
        .Add("Wheels", &P::Wheels)
        .Add("VehicleEvents", &P::VehicleEvents)
        .Add("_idleCollider", &P::_idleCollider)
        .Add("QuickStop", &P::QuickStop)
        .Action("StopCarMovement", &P::StopCarMovement);
}

// An incomplete car logs the error and still collects its components; ApplyScale and
// HandlerDriverChanged ask Complete() again and leave out whatever needs the wheels.
void PlayerCarController::Awake() {
    if (!Complete())
        engine::Log::Error("'{}': a car needs four hard points and four wheels with one mesh each; it will not drive",
                           GetObject().Path());
    _carExternalControl = GetComponent<CarExternalControl>();
    _levelItemCar = GetComponent<LevelItemCar>();
    _rudder = GetObject().GetComponentInChildren<Reconstruction::RudderRotator>(true);
    gearSystem = GetComponent<GearSystem>();
    _carLights = GetComponent<CarLights>();
    rb = GetComponent<engine::Rigidbody>();
    // Comes last because it sets the mass through rb and hands _carExternalControl to the wheel
    // skids.
    ApplyScale();
}

void PlayerCarController::Start() {
    if (CarExternalControl* control = _carExternalControl.Get())
        control->OnDriverChanged.Add(*this, &PlayerCarController::HandlerDriverChanged);
    if (LevelItemCar* car = _levelItemCar.Get())
        car->OnAiEnableChanged.Add(*this, &PlayerCarController::HandlerAiEnableChanged);
    // The car begins parked, with its idle collider on and its lights and smoke off.
    StopCarMovement();
}

void PlayerCarController::Update() {
    // Polled, so a car resized from elsewhere gets its derived values within a frame. Only x is
    // compared: the scale is taken to be the same on all axes.
    if (!SameScale(GetObject().LocalScale().x, Scale)) ApplyScale();
}

void PlayerCarController::OnDestroy() {
    if (CarExternalControl* control = _carExternalControl.Get())
        control->OnDriverChanged.Remove(*this, &PlayerCarController::HandlerDriverChanged);
    if (LevelItemCar* car = _levelItemCar.Get())
        car->OnAiEnableChanged.Remove(*this, &PlayerCarController::HandlerAiEnableChanged);
    // The marks lie beside the car, under its parent: they go with it rather than outlive it.
    if (engine::Object* marks = _skidMarkController.Get()) GetWorld().Destroy(*marks);
}

// Without a gear system the speed reads 0, which also keeps the handbrake smoke off.
float PlayerCarController::SpeedKmh() const {
    const GearSystem* gears = gearSystem.Get();
    return gears ? gears->VehicleSpeed : 0.0f;
}

engine::Collider* PlayerCarController::IdleCollider() const { return _idleCollider.Get(); }

void PlayerCarController::SetIdleCollider(engine::Collider* collider) { _idleCollider = collider; }

// Guards all code that indexes the wheels from 0 to 3. The sizes are tested first, so the loop
// cannot run past a short list, and a wheel without a child counts as missing because its mesh
// hangs there.
bool PlayerCarController::Complete() const {
    if (HardPoints.size() != WheelCount || Wheels.size() != WheelCount) return false;
    for (int i = 0; i < WheelCount; ++i)
        if (!HardPoints[i] || !Wheels[i] || Wheels[i]->ChildCount() == 0) return false;
    return true;
}

bool PlayerCarController::IsRunning() const { return engine::Component::IsRunning(_stepRoutine); }

void PlayerCarController::SetGroundedProperty(bool grounded) {
    // Events go out on changes only: 100 grounded steps in a row raise OnGrounded once. The new
    // value is stored before the event, so a listener that calls back with the same value returns
    // here.
    if (grounded == tempGroundedProperty) return;
    tempGroundedProperty = grounded;
    if (grounded)
        VehicleEvents.OnGrounded.Invoke();
    else
        VehicleEvents.OnTakeOff.Invoke();
}

// Repeated calls do not pile up: the start mass and the idle collider's start scale are kept from
// the first reading, and effects are replaced. Mass and drive flags are set before the Complete()
// check and so apply to an incomplete car too; the rest needs all four wheels.
void PlayerCarController::ApplyScale() {
    engine::Object& car = GetObject();
    Scale = car.LocalScale().x;
    if (_firstScaling) {
        // Read once only, because StopCarMovement stretches this collider on a small car and a
        // later reading would take the stretched size for the original.
        if (engine::Collider* idle = _idleCollider.Get()) _idleColliderStartScale = idle->GetObject().LocalScale();
        _firstScaling = false;
    }
    if (engine::Rigidbody* body = rb.Get()) {
        // A negative start mass means not read yet. At scale 2 a body of 1000 gets 2 * 1000 * 1.5
        // = 3000, and since the start mass is always the base, further rescaling does not
        // compound.
        if (startMass < 0) startMass = body->Mass();
        // Scaling back down keeps the heavier mass: a car once enlarged stays that heavy.
        if (Scale > 1) body->SetMass(Scale * startMass * ScaledMassFactor);
    }
    CanDrive = true;
    CanAccelerate = true;
    lastVelocity = engine::Vec3{0.0f};
    if (!Complete()) return;
    MakeWheelEffects();
    if (Scale > 1)
        if (engine::Object* root = HardPoints[0]->Parent()) root->SetLocalPosition({0, ScaledHardPointDrop, 0});
    for (int i = 0; i < WheelCount; ++i) {
        engine::Object& wheel = *Wheels[i];
        const engine::Vec3 w = wheel.LocalPosition();
        // Each hard point is set over its wheel at height 0, which the spring length below builds
        // on.
        HardPoints[i]->SetLocalPosition({w.x, 0, w.z});
        // Replaced, not added to: a car dragged smaller is rescaled every frame.
        DestroyParticleSystems(wheel);
        if (Scale < 1) {
            if (engine::Object* flame = GetWorld().Instantiate(FlameTemplate, &wheel)) {
                flame->SetLocalPosition(engine::Vec3{0.0f});
                if (auto* ps = flame->GetComponent<engine::ParticleSystem>()) ps->Play();
            }
            tireVisual(true, wheel, *HardPoints[i], 0, i);
        }
    }
    const float r = wheelRadius * Scale;
    // The height is in local units and the radius is scaled. A wheel at y -0.3 with radius 0.35 at
    // scale 2 gives 0.3 + 0.1 + 0.7 = 1.1.
    MaxSpringDistance = std::abs(Wheels[0]->LocalPosition().y - HardPoints[0]->LocalPosition().y) + 0.1f + r;
    // World distances, so the car's scale is already in them. The order of Wheels matters: 0 to 2
    // has to span the length and 0 to 1 the width.
    wheelBase = glm::distance(Wheels[0]->Position(), Wheels[2]->Position());
    rearTrack = glm::distance(Wheels[0]->Position(), Wheels[1]->Position());
    engine::Vec3 sum{0.0f};
    for (int i = 0; i < WheelCount; ++i) sum += HardPoints[i]->LocalPosition();
    // The plain mean of the hard points: with x at 1 and -1 and z at 1.5 and -1.3, it lies at (0,
    // 0, 0.1).
    CentreOfMass_ground = sum / static_cast<float>(WheelCount);
    if (engine::Rigidbody* body = rb.Get()) body->SetCenterOfMass(CentreOfMass_ground);
}

// Effects that are already gone are skipped, but every reference is cleared, so a slot that is not
// filled again stays null.
void PlayerCarController::DestroyWheelEffects() {
    engine::World& world = GetWorld();
    if (engine::Object* marks = _skidMarkController.Get()) world.Destroy(*marks);
    _skidMarkController = nullptr;
    for (engine::Ref<WheelSkid>& skid : wheelSkids) {
        if (WheelSkid* s = skid.Get()) world.Destroy(s->GetObject());
        skid = nullptr;
    }
}

// The two templates are independent: without the marks template the skids are made with null
// marks, and without the skid template only the marks exist. Complete() must hold, as all four
// wheels are dereferenced.
void PlayerCarController::MakeWheelEffects() {
    DestroyWheelEffects();
    engine::World& world = GetWorld();
    Skidmarks* marks = nullptr;
    // Placed under the car's parent, since under the car itself the marks would move along with
    // it.
    if (!skidMarkControllerTemplate.empty())
        if (engine::Object* o = world.Instantiate(skidMarkControllerTemplate, GetObject().Parent())) {
            _skidMarkController = o;
            marks = o->GetComponent<Skidmarks>();
            if (marks) marks->SkidmarkWidth = skidmarkWidth;
        }
    if (wheelSkidTemplate.empty()) return;
    for (int i = 0; i < WheelCount; ++i) {
        engine::Object& wheel = *Wheels[i];
        engine::Object* o = world.Instantiate(wheelSkidTemplate, wheel.Parent());
        WheelSkid* skid = o ? o->GetComponent<WheelSkid>() : nullptr;
        if (!skid) continue;
        o->SetLocalPosition(wheel.LocalPosition());
        skid->carExternalControl = _carExternalControl;
        skid->skidmarks = marks;
        skid->radius = wheelRadius * Scale;
        // Below scale 1 the skids exist but are disabled and mute; UpdateWheelSmoke leaves them
        // alone by the same limit.
        skid->SetEnabled(Scale >= 1);
        if (Scale < 1)
            if (auto* source = o->GetComponent<engine::AudioSource>()) source->SetMute(true);
        wheelSkids[i] = skid;
    }
}

void PlayerCarController::UpdateWheelSmoke() {
    if (Scale < 1) return;
    const float speed = SpeedKmh();
    for (const engine::Ref<WheelSkid>& skid : wheelSkids)
        if (WheelSkid* s = skid.Get()) s->AdaptForSpeed(speed);
    const CarExternalControl* control = _carExternalControl.Get();
    // All conditions must hold, and exactly 10 km/h does not smoke yet. The result is applied
    // every frame, so the smoke is told to stop in the first frame in which one of them fails.
    const bool brakeSmoke =
        handbrakeInput != 0 && speed > BrakeSmokeSpeed && GroundedProperty() && control && control->HasDriver();
    for (const engine::Ref<WheelSkid>& skid : wheelSkids)
        if (WheelSkid* s = skid.Get()) brakeSmoke ? s->PlayBrakeSmoke() : s->StopBrakeSmoke();
}

void PlayerCarController::PrepareCar() {
    // Has to come first: it replaces the skids, so prewarming before it would reach only the ones
    // about to be destroyed.
    ApplyScale();
    for (const engine::Ref<WheelSkid>& skid : wheelSkids)
        if (WheelSkid* s = skid.Get()) s->SetPrewarm(true);
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetUseGravity(true);
        body->SetAngularDrag(DriveAngularDrag);
        body->SetDrag(DriveDrag);
    }
}

void PlayerCarController::SetIdleColliderOn(bool on) {
    if (engine::Collider* idle = _idleCollider.Get()) idle->SetEnabled(on);
}

// Can be called repeatedly, since each step sets a fixed state. The routines are stopped first, or
// their next turn could bring smoke and lights back. The rigidbody is not touched, so the car
// keeps the momentum it has.
void PlayerCarController::StopCarMovement() {
    StopRoutine(_frameRoutine);
    StopRoutine(_stepRoutine);
    // A stop that was still pending would otherwise land on whoever drives next.
    StopRoutine(_delayedStop);
    SetIdleColliderOn(true);
    localVehicleVelocity = engine::Vec3{0.0f};
    skidTotal.fill(0);
    for (const engine::Ref<WheelSkid>& skid : wheelSkids)
        if (WheelSkid* s = skid.Get()) s->StopAllSmoke();
    // A small car rests on a collider three times as tall: a start scale of (1, 1, 1) becomes (1,
    // 3, 1). Working from the stored scale keeps repeated stops from multiplying it.
    if (Scale < 1)
        if (engine::Collider* idle = _idleCollider.Get())
            idle->GetObject().SetLocalScale(_idleColliderStartScale * engine::Vec3{1, 3, 1});
    if (CarLights* lights = _carLights.Get()) lights->DisableAll();
}

// Null means the seat is empty: the car stops now and, unless QuickStop is set, once more after
// the delay. The player starts the routines even while the AI flag is on; any other driver is
// passed over then, and the car stays as it is.
void PlayerCarController::HandlerDriverChanged(LevelEntity* driver) {
    if (!driver) {
        const bool active = GetObject().ActiveInHierarchy();
        StopCarMovement();
        // An inactive car gets the immediate stop only, as the delayed one needs a routine running
        // on it.
        if (!active) return;
        if (QuickStop)
            StopCarMovement();
        else
            _delayedStop = StartRoutine(DelayedStop());
        return;
    }
    const LevelItemCar* car = _levelItemCar.Get();
    const bool aiDrives = car && car->AiIsEnable;
    if (!dynamic_cast<LevelItemPlayer*>(driver) && aiDrives) return;
    if (!Complete()) return;
    // The scale-dependent values and the drag have to be in place before the first physics step
    // runs.
    PrepareCar();
    StopRoutine(_delayedStop);
    SetIdleColliderOn(false);
    // Takes back the threefold height that a stop gives the collider of a small car.
    if (engine::Collider* idle = _idleCollider.Get()) idle->GetObject().SetLocalScale(_idleColliderStartScale);
    // A driver can change without a stop in between; without these checks a second pair of
    // routines would run beside the first and step the physics twice.
    if (!engine::Component::IsRunning(_frameRoutine)) _frameRoutine = StartRoutine(FrameRoutine());
    if (!engine::Component::IsRunning(_stepRoutine)) _stepRoutine = StartRoutine(StepRoutine());
}

// When the AI gives the wheel back, the car is prepared for driving but no routine starts; that
// waits for a driver change.
void PlayerCarController::HandlerAiEnableChanged(bool enable, AiCar::IAiInput* /*aiInput*/, float /*fastMode01*/) {
    if (!enable) {
        PrepareCar();
        return;
    }
    // The AI drives now: a stop still pending from the last driver would put the car on its idle collider.
    StopRoutine(_delayedStop);
}

engine::Routine PlayerCarController::DelayedStop() {
    // Counted in real time, so slowed or paused game time does not lengthen the wait.
    co_await engine::WaitRealSeconds(DelayedStopSeconds);
    // Emptied before the call below, which stops _delayedStop: with the handle still set, this
    // routine would stop itself while running.
    _delayedStop = {};
    StopCarMovement();
}

// With CanDrive off or no control the car is held by a full handbrake. CanAccelerate off takes
// away only the throttle; steering and handbrake still come through.
void PlayerCarController::CopyInputs() {
    const CarExternalControl* control = _carExternalControl.Get();
    if (!CanDrive || !control) {
        steerInput = 0;
        accelerationInput = 0;
        handbrakeInput = 1;
        return;
    }
    accelerationInput = CanAccelerate ? control->AccelerationInput : 0.0f;
    steerInput = control->SteerInput;
    handbrakeInput = control->HandbrakeInput;
}

engine::Routine PlayerCarController::FrameRoutine() {
    for (;;) {
        // Comes first because the wheel smoke reads the handbrake value of this same frame. The
        // rudder takes its steering straight from the control, so it turns even while CanDrive is
        // off.
        CopyInputs();
        UpdateWheelSmoke();
        if (Reconstruction::RudderRotator* rudder = _rudder.Get())
            if (const CarExternalControl* control = _carExternalControl.Get())
                rudder->RefreshSteer(control->SteerInput);
        if (CarLights* lights = _carLights.Get()) lights->DoPlayerCarLogic();
        co_await engine::WaitFrame();
    }
}

engine::Routine PlayerCarController::StepRoutine() {
    // Declared outside the loop so that it lives on from step to step; each newly started routine
    // begins again at 0.
    float changeTimer = 0;
    for (;;) {
        PhysicsStep(changeTimer);
        co_await engine::WaitStep();
    }
}

}  // namespace Dravik
