/*
 * Turns an AI's drive input into motor torque, brake torque and steer angles on four wheel
 * colliders, and hands the car over between those wheels and the player-car parts as drivers
 * change. HandlerAiEnableChanged stores the input and starts two routines: one runs StepMovement
 * at the physics steps, the other swaps the body's drag between ground and air. Both routines idle
 * while CanMove is false, and RefreshEnableAi sets that from the level's mode. The AI can be
 * enabled before Start has run, so Start repeats the part of the work that needs the audio sources
 * and the level master.
 */
#include "game/vehicles/ai/AiCarEngine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Layers.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/CarFlyRotation.h"
#include "game/vehicles/CustomBodyFriction.h"
#include "game/vehicles/GearSystem.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/ai/IAiInput.h"
#include "game/vehicles/audio/AudioSystem.h"
#include "game/vehicles/audio/CollisionSpark.h"
#include "game/vehicles/audio/EngineSoundSynthesizer.h"
#include "game/vehicles/effects/CarDamageVisualization.h"
#include "game/vehicles/effects/CarLights.h"
#include "game/vehicles/effects/WheelSkid.h"

namespace AiCar {

namespace {
constexpr const char* LoopClip = "CarBotEngineLoop";
constexpr const char* CrashClip = "CarCrashSound";
constexpr int SoundsGroup = -1;
constexpr float SourceMaxDistance = 1.1f;
constexpr float GroundCheckPeriod = 0.1f;
// Least seconds between two crash sounds, so that a tumbling car with many contacts in a row does
// not restart the clip at each one.
constexpr double CrashSoundPause = 1;
// A hit must be stronger than this to be heard; an impulse of exactly 1000 stays silent.
constexpr float CrashImpulse = 1000;
// Blend rate per second for the visible wheels: a step of 0.02 s turns them 0.2 of the way to the
// collider's pose.
constexpr float WheelBlend = 10;
constexpr float KmhPerMs = 3.6f;
// Reverse is one short gear whose revs run out at about 20 km/h, well below the town pace forwards. Without it a car
// backing pitches onto its driven front wheels, whose grip then takes the motor's whole push: it backs off at
// 25 m/s with its rear wheels in the air, where forwards the unloaded front wheels spin and hold it to 10.
constexpr float ReverseTopSpeed = 6;

// The last value is the same for both friction directions, so callers vary just the slips and the
// grip at them.
engine::WheelFrictionCurve Curve(float extremumSlip, float extremumValue, float asymptoteSlip, float asymptoteValue) {
    return {extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, 3};
}
}  // namespace

// Ties the settings' names to their members. The names are plain strings, so renaming a member
// does not rename its field.
void AiCarEngine::Describe(engine::Fields<AiCarEngine>& f) {
    using A = AiCarEngine;
    f.Add("_motorForce", &A::_motorForce)
        .Add("_breakForce", &A::_breakForce)
        .Add("_maxSteerAngle", &A::_maxSteerAngle)
        .Add("_groundCheckDistance", &A::_groundCheckDistance)
        .Add("_angularDragGround", &A::_angularDragGround)
        .Add("_dragGround", &A::_dragGround)
        .Add("_dragAir", &A::_dragAir)
        .Add("FrontLeftWheelCollider", &A::FrontLeftWheelCollider)
        .Add("FrontRightWheelCollider", &A::FrontRightWheelCollider)
        .Add("RearLeftWheelCollider", &A::RearLeftWheelCollider)
        .Add("RearRightWheelCollider", &A::RearRightWheelCollider)
        .Add("FrontLeftWheelTransform", &A::FrontLeftWheelTransform)
        .Add("FrontRightWheelTransform", &A::FrontRightWheelTransform)
        .Add("RearLeftWheelTransform", &A::RearLeftWheelTransform)
        .Add("RearRightWheelTransform", &A::RearRightWheelTransform)
        .Add("CenterOfMassAir", &A::CenterOfMassAir);
}

// Looks up the car's other parts once. Any of them may be missing, which is why the later uses
// test the reference before they touch the part.
void AiCarEngine::Awake() {
    _rigidbody = GetComponent<engine::Rigidbody>();
    _carExternalControl = GetComponent<CarExternalControl>();
    _levelItemCar = GetComponent<LevelItemCar>();
    _collisionSpark = GetComponent<Dravik::CollisionSpark>();
    _audioSystem = GetComponent<Dravik::AudioSystem>();
    _carLights = GetComponent<CarLights>();
    _carDamageVisualization = GetComponent<CarDamageVisualization>();
    _carFlyRotation = GetComponent<CarFlyRotation>();
    _gearSystem = GetComponent<Dravik::GearSystem>();
    _customBodyFriction = GetComponent<Dravik::CustomBodyFriction>();
    _playerCarController = GetComponent<Dravik::PlayerCarController>();
    if (auto* synth = GetObject().GetComponentInChildren<Dravik::EngineSoundSynthesizer>(true))
        _sounds = synth->GetObject();
    // Listened to from the wake-up: a spawner hands a new car to the AI before the car's first start.
    if (CarExternalControl* control = _carExternalControl.Get())
        control->OnDriverChanged.Add(*this, &AiCarEngine::HandlerDriverChanged);
    if (LevelItemCar* car = _levelItemCar.Get())
        car->OnAiEnableChanged.Add(*this, &AiCarEngine::HandlerAiEnableChanged);
}

// The order matters: the wheel radius is read before the wheels are set up with it, the audio
// controller is found before the loop asks it for a clip, and the level master before its mode is
// applied.
void AiCarEngine::Start() {
    if (const Dravik::PlayerCarController* p = _playerCarController.Get()) _wheelRadius = p->wheelRadius;
    _audioController = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld());

    // Two sources, because PlaySound swaps the clip of the one it plays on: a crash sound on the
    // loop's source would cut the engine off.
    auto& oneShot = GetObject().AddComponent<engine::AudioSource>();
    oneShot.SetSpatialBlend(1);
    oneShot.SetMaxDistance(SourceMaxDistance);
    oneShot.SetPlayOnAwake(false);
    _audioSource = oneShot;
    auto& loop = GetObject().AddComponent<engine::AudioSource>();
    loop.SetSpatialBlend(1);
    loop.SetMaxDistance(SourceMaxDistance);
    loop.SetLoop(true);
    loop.SetPlayOnAwake(false);
    if (Vexmor::AudioController* ac = _audioController.Get()) loop.SetClip(ac->GetClip(LoopClip));
    _audioSourceLoop = loop;

    // The marker gives a world position and the body wants a local one, hence the conversion.
    // Without a marker the body keeps the centre of mass it has.
    if (engine::Rigidbody* body = _rigidbody.Get())
        if (const engine::Object* com = CenterOfMassAir.Get())
            body->SetCenterOfMass(GetObject().InverseTransformPoint(com->Position()));

    // The radius set here comes from the player-car controller, or stays at the field's default of
    // 0.35 when the car has none.
    for (const auto& w :
         {FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider, RearRightWheelCollider})
        if (engine::WheelCollider* c = w.Get()) SetupWheelCollider(*c);

    _levelMaster = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());

    if (Vexmor::GameManager* m = Vexmor::GameManager::Of(GetWorld())) {
        _soundSubscription =
            std::make_unique<Vexmor::EventSubscriberMonoLocal<Vexmor::GameEvent>>(*this, m->GameEvents());
        _soundSubscription->Subscribe(Vexmor::EventHandler<Vexmor::ChangeSoundSettingsEvent>(
            [this](Vexmor::ChangeSoundSettingsEvent& e) { OnChangeSoundSettings(e); }));
    }
    // Called once by hand, since the event reports later changes and the loop needs a volume now.
    ChangeSoundSettings();
    _started = true;
    // The AI took the wheel before this start: what needed the start comes now.
    if (_aiEnable) {
        // Does nothing when the handler already found the level master and subscribed;
        // _modeSubscribed keeps the count at one.
        SubscribeModeChange(true);
        // The mode event tells of changes to come, so the present mode is applied here; until then
        // CanMove may still be false.
        if (const LevelMasterWrapper* master = _levelMaster.Get()) RefreshEnableAi(master->GameMode);
        loop.SetPlayOnAwake(true);
        loop.Play();
    }
}

// Forward grip peaks at slip 0.4 and falls to half at 0.8; sideways grip peaks earlier, at 0.2,
// and keeps three quarters at 0.5. Whatever the colliders held before is overwritten.
void AiCarEngine::SetupWheelCollider(engine::WheelCollider& collider) const {
    collider.radius = _wheelRadius;
    collider.forwardFriction = Curve(0.4f, 1, 0.8f, 0.5f);
    collider.sidewaysFriction = Curve(0.2f, 1, 0.5f, 0.75f);
    collider.suspensionSpring = {30000, 3000, 0.5f};
    collider.suspensionDistance = 0.125f;
}

// Worked numbers: 10 m/s with drag 0.2 gives 10 * 0.8 * 3.6 = 28.8, so 29. The same speed with the
// default ground drag of 2 gives -36, which HandleMotor has a case for. Without a body the speed
// is 0.
int AiCarEngine::GetSpeedInKmh() const {
    const engine::Rigidbody* body = _rigidbody.Get();
    if (!body) return 0;
    return engine::math::RoundToInt(glm::length(body->Velocity()) * (1.0f - body->Drag()) * KmhPerMs);
}

// One source serves these sounds, so a new one replaces a sound still playing. Before Start has
// made the source the call does nothing.
void AiCarEngine::PlaySound(const std::string& soundName) {
    engine::AudioSource* source = _audioSource.Get();
    Vexmor::AudioController* ac = _audioController.Get();
    if (!source || !ac) return;
    source->SetClip(ac->GetClip(soundName));
    source->SetVolume(ac->GetVolumeByGroup(SoundsGroup));
    source->Play();
}

// Example: 0.6 gives torque factor 0.6 and ground drag 0.2 + 1.8 * 0.4 = 0.92, while 1 gives the
// lowest drag, 0.2. At 0 the motor gives no torque at all. Values outside 0..1 are clamped.
void AiCarEngine::SetFastMode01(float fastMode01) {
    const float f = engine::math::Clamp01(fastMode01);
    _accelerationMultiplier = f;
    _dragGround = 0.2f + 1.8f * (1 - f);
    // In the air the new drag is just stored; GroundCheckCoroutine puts it on the body at the
    // landing.
    if (engine::Rigidbody* body = _rigidbody.Get(); body && _isGrounded) body->SetDrag(_dragGround);
}

// A time of zero or below pushes within this call, without waiting for a physics step.
void AiCarEngine::ApplyBoost(float force, float time) {
    if (time > 0)
        StartRoutine(BoostAfter(force, time));
    else
        Push(force);
}

engine::Routine AiCarEngine::BoostAfter(float force, float time) {
    co_await engine::WaitSeconds(time);
    // The timed wait ends between physics steps, so one more wait brings the push into step with
    // the physics.
    co_await engine::WaitStep();
    Push(force);
}

// The direction is read at the moment of the push: a car that turned during BoostAfter's wait is
// pushed the way it faces by then.
void AiCarEngine::Push(float force) {
    if (engine::Rigidbody* body = _rigidbody.Get()) body->AddForce(GetObject().Forward() * force);
}

// ---- Taking and giving up the wheel ----

void AiCarEngine::HandlerAiEnableChanged(bool enable, IAiInput* aiInput, float fastMode01) {
    LevelItemCar* car = _levelItemCar.Get();
    engine::Rigidbody* body = _rigidbody.Get();
    // Switching off undoes the switching on: the idle collider comes back, both routines stop, the
    // mode event is dropped and the loop falls silent. The input pointer stays stored, but
    // StepMovement returns at _aiEnable before it would use it.
    if (!enable) {
        _aiEnable = false;
        if (car)
            if (engine::Collider* idle = car->IdleCollider()) idle->SetEnabled(true);
        StopRoutine(_movementRoutine);
        StopRoutine(_groundRoutine);
        // Cleared handles let StartRoutines begin new routines when the AI comes back.
        _movementRoutine = {};
        _groundRoutine = {};
        SubscribeModeChange(false);
        if (engine::AudioSource* loop = _audioSourceLoop.Get()) loop->Stop();
        // A driver who stays is the player-car physics' to drive from now on.
        if (car && car->Driver()) HandlerDriverChanged(car->Driver());
        return;
    }
    _aiEnable = true;
    _aiInput = aiInput;
    // The idle collider and the AI exclude each other: it is off from here until the AI is
    // switched off.
    if (car)
        if (engine::Collider* idle = car->IdleCollider()) idle->SetEnabled(false);
    if (body) body->SetAngularDrag(_angularDragGround);
    // Also puts the ground drag on the body at once when the car counts as grounded, which it does
    // from the beginning.
    SetFastMode01(fastMode01);
    if (Dravik::PlayerCarController* p = _playerCarController.Get())
        for (const auto& skid : p->wheelSkids) {
            if (!skid) break;
            skid->SetPrewarm(false);
        }
    // Skipped on an inactive object; for a car that has already started, OnEnable starts the
    // routines when the object comes back.
    if (GetObject().ActiveInHierarchy()) StartRoutines();
    SubscribeModeChange(true);
    // Sets CanMove and the kinematic state for the present mode, as the subscription above reports
    // later changes.
    if (const LevelMasterWrapper* master = _levelMaster.Get()) RefreshEnableAi(master->GameMode);
    if (CarDamageVisualization* dents = _carDamageVisualization.Get()) dents->ResetVisualChanges();
    // Before Start there is no loop source yet; Start then plays it itself on seeing _aiEnable.
    if (engine::AudioSource* loop = _audioSourceLoop.Get()) {
        loop->SetPlayOnAwake(true);
        loop->Play();
    }
    // A driver seated before the AI took over is the AI's to drive now, on its own wheels. A car with no one in it
    // that the AI takes (one left standing, sent off at random) drives on them too: left off, it could not move.
    if (car && car->Driver())
        HandlerDriverChanged(car->Driver());
    else
        SetAiWheelsActive(true);
}

// Can be called repeatedly with the same value: the flag keeps at most one handler on the event,
// where a second would run RefreshEnableAi twice per change. The level master is looked up here
// too, because the AI may be enabled before Start. If none is found the flag stays as it was, so a
// later call can still subscribe.
void AiCarEngine::SubscribeModeChange(bool subscribe) {
    if (!_levelMaster) _levelMaster = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    LevelMasterWrapper* master = _levelMaster.Get();
    if (!master || subscribe == _modeSubscribed) return;
    if (subscribe)
        master->OnChangeModeEvent.Add(*this, &AiCarEngine::RefreshEnableAi);
    else
        master->OnChangeModeEvent.Remove(*this, &AiCarEngine::RefreshEnableAi);
    _modeSubscribed = subscribe;
}

// Outside Play the body becomes kinematic, so forces no longer move it and the car holds its
// place, while CanMove stops the input and the ground check.
void AiCarEngine::RefreshEnableAi(GameModeE mode) {
    CanMove = mode == GameModeE::Play;
    if (engine::Rigidbody* body = _rigidbody.Get()) body->SetKinematic(!CanMove);
}

void AiCarEngine::HandlerDriverChanged(LevelEntity* driver) {
    // A driver other than the player whose car's AI is off (the editor's seat key) is driven by the player-car
    // physics, which needs its parts; the AI's wheels would only fight it.
    const LevelItemCar* car = _levelItemCar.Get();
    // The car's own flag decides here, not _aiEnable, so the outcome depends on that flag being up
    // to date when the handler is called.
    const bool aiDrives = car && car->AiIsEnable;
    // A player gets the player-car parts even while the AI is on; another driver gets them when it
    // is off.
    if (dynamic_cast<LevelItemPlayer*>(driver) || (driver && !aiDrives)) {
        SwitchPlayerParts(true);
        SetAiWheelsActive(false);
        return;
    }
    // Reached with an AI driver or with an empty seat. The lights are put out before
    // SwitchPlayerParts turns their component off.
    if (CarLights* lights = _carLights.Get()) lights->DisableAll();
    SwitchPlayerParts(false);
    // An empty seat leaves the wheels as they were; HandlerAiEnableChanged turns them on itself
    // for a car with no driver.
    if (driver) SetAiWheelsActive(true);
}

// The player's set goes on or off as a whole, and parts the car lacks are passed over. The AI's
// wheels are not touched, so callers pair this with SetAiWheelsActive where those must change too.
void AiCarEngine::SwitchPlayerParts(bool on) {
    if (auto* c = _collisionSpark.Get()) c->SetEnabled(on);
    if (auto* c = _carLights.Get()) c->SetEnabled(on);
    if (auto* c = _audioSystem.Get()) c->SetEnabled(on);
    if (auto* c = _carFlyRotation.Get()) c->SetEnabled(on);
    if (auto* c = _gearSystem.Get()) {
        c->SetEnabled(on);
        // A gearbox switched off reads no more speed: a parked car must not keep the last one and ram with it.
        if (!on) c->VehicleSpeed = 0;
    }
    if (auto* c = _customBodyFriction.Get()) c->SetEnabled(on);
    if (engine::Object* s = _sounds.Get()) s->SetActive(on);
}

// Switches the objects that carry the colliders, not just the components, so the colliders must
// sit on objects of their own and not on the car's.
void AiCarEngine::SetAiWheelsActive(bool active) {
    for (const auto& w :
         {FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider, RearRightWheelCollider})
        if (engine::WheelCollider* c = w.Get()) c->GetObject().SetActive(active);
}

// ---- Driving ----

void AiCarEngine::StartRoutines() {
    // The running check keeps one routine of each kind; a second movement routine would read the
    // input and blend the wheels twice per step.
    if (!IsRunning(_movementRoutine)) _movementRoutine = StartRoutine(CarMovementFixedUpdateCoroutine());
    if (!IsRunning(_groundRoutine)) _groundRoutine = StartRoutine(GroundCheckCoroutine());
}

engine::Routine AiCarEngine::CarMovementFixedUpdateCoroutine() {
    while (true) {
        // The wait comes first, so a car just taken over reads its first input at the next physics
        // step.
        co_await engine::WaitStep();
        StepMovement(GetWorld().Time().FixedDeltaTime());
    }
}

// The input comes first because the motor, the brakes and the steering work from the three values
// it fills in. The visible wheels come last and take this step's steer angle.
void AiCarEngine::StepMovement(float dt) {
    if (!_aiEnable || !CanMove) return;
    // Without an input object the last values stay in force.
    if (_aiInput) _aiInput->GetInput(horizontalInput, verticalInput, isBreaking);
    HandleMotor();
    ApplyBreaking();
    HandleSteering();
    UpdateWheels(dt);
}

// Example: factor 0.8, half steer, full throttle, force 30000 and 50 km/h give 0.8 * 0.75 * 1 *
// 30000 * 0.75 = 13500, with the random multiplier and ReverseGear at 1. Steering takes up to half
// of the torque away, and so does speed.
void AiCarEngine::HandleMotor() {
    const float x = static_cast<float>(GetSpeedInKmh()) / 100;
    // Falls evenly from 1 at standstill to 0.5 at 100 km/h and stays there. The negative speed
    // that a drag above 1 gives counts as standstill.
    const float falloff = x < 0 ? 1 : 1 - std::min(x, 1.0f) * 0.5f;
    _motorTorque = _accelerationMultiplier * (1 - std::abs(horizontalInput) * 0.5f) * verticalInput * _motorForce *
                   RandomMotorForceMultipler * falloff * ReverseGear();
    for (const auto& w : {FrontLeftWheelCollider, FrontRightWheelCollider})
        if (engine::WheelCollider* c = w.Get()) c->motorTorque = _motorTorque;
}

float AiCarEngine::ReverseGear() const {
    const engine::Rigidbody* body = _rigidbody.Get();
    if (verticalInput >= 0 || !body) return 1;
    // Only movement against the car's forward direction counts. Backing at 3 m/s leaves half the
    // torque and 6 m/s or more leaves none, while a car still rolling forward keeps the full
    // torque to slow down with.
    const float backing = std::max(0.0f, -glm::dot(body->Velocity(), GetObject().Forward()));
    return std::max(0.0f, 1 - backing / ReverseTopSpeed);
}

void AiCarEngine::ApplyBreaking() {
    // Written at each driven step, so letting go of the brake sets the wheels back to 0. Braking
    // does not cut the motor torque, which HandleMotor has just set.
    currentbreakForce = isBreaking ? _breakForce : 0;
    for (const auto& w :
         {FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider, RearRightWheelCollider})
        if (engine::WheelCollider* c = w.Get()) c->brakeTorque = currentbreakForce;
}

// Half input gives 10 degrees with the default maximum of 20. The input is not clamped here, so it
// must lie in -1..1 for the angle to stay within the maximum.
void AiCarEngine::HandleSteering() {
    currentSteerAngle = _maxSteerAngle * horizontalInput;
    for (const auto& w : {FrontLeftWheelCollider, FrontRightWheelCollider})
        if (engine::WheelCollider* c = w.Get()) c->steerAngle = currentSteerAngle;
}

void AiCarEngine::UpdateWheels(float dt) {
    UpdateSingleWheel(FrontLeftWheelCollider.Get(), FrontLeftWheelTransform.Get(), true, dt);
    UpdateSingleWheel(FrontRightWheelCollider.Get(), FrontRightWheelTransform.Get(), true, dt);
    UpdateSingleWheel(RearRightWheelCollider.Get(), RearRightWheelTransform.Get(), false, dt);
    UpdateSingleWheel(RearLeftWheelCollider.Get(), RearLeftWheelTransform.Get(), false, dt);
}

void AiCarEngine::UpdateSingleWheel(engine::WheelCollider* collider, engine::Object* wheel, bool front, float dt) {
    if (!collider || !wheel) return;
    engine::Vec3 position;
    engine::Quat rotation;
    collider->GetWorldPose(position, rotation);
    // Clamped so that a long step, 0.1 s or more, lands on the target and does not overshoot it.
    const float t = engine::math::Clamp01(WheelBlend * dt);
    wheel->SetRotation(glm::slerp(wheel->Rotation(), rotation, t));
    // The position is taken over at once and just the rotation is eased; a lagging position would
    // leave the wheel trailing behind the body.
    wheel->SetPosition(position);
    // Front wheels get a second blend, starting from the rotation just set: their local rotation
    // is drawn towards the plain steer angle about the up axis.
    if (front) {
        const engine::Quat steer = glm::angleAxis(glm::radians(collider->steerAngle), engine::math::Up);
        wheel->SetLocalRotation(glm::slerp(wheel->LocalRotation(), steer, t));
    }
}

// Finds out whether the car stands on the ground and changes the body's drag when the answer
// changes.
engine::Routine AiCarEngine::GroundCheckCoroutine() {
    while (true) {
        const LevelItemCar* car = _levelItemCar.Get();
        if (!car || car->ActiveStatus() != LevelItemCar::ActiveStatusType::BaseActive || !CanMove) {
            // Without this wait the loop would spin forever within one frame while the car may not
            // move.
            co_await engine::WaitFrame();
            continue;
        }
        co_await engine::WaitSeconds(GroundCheckPeriod);
        // The ray goes down in the world, not along the car's own axis, so a car on its side or
        // roof can still count as grounded.
        const auto hit = engine::PhysicsSystem::Of(GetWorld())
                             .Raycast(GetObject().Position(), -engine::math::Up, _groundCheckDistance,
                                      Vexmor::Layers::Bit(Vexmor::Layers::LayersEnum::Ground));
        const bool grounded = hit.has_value();
        // Drag is written on a change alone. A new ground drag set between two changes reaches the
        // body through SetFastMode01.
        if (grounded == _isGrounded) continue;
        _isGrounded = grounded;
        if (engine::Rigidbody* body = _rigidbody.Get()) body->SetDrag(grounded ? _dragGround : _dragAir);
    }
}

// ---- Sounds ----

void AiCarEngine::OnCollisionEnter(const engine::Collision& collision) {
    const LevelItemCar* car = _levelItemCar.Get();
    if (!car || !car->AiIsEnable || car->ActiveStatus() != LevelItemCar::ActiveStatusType::BaseActive) return;
    // The last-played time starts far in the past, at -1000, so a crash in the first second is
    // heard too.
    const double now = GetWorld().Time().Time();
    if (now - _carCrashPlaySoundTime < CrashSoundPause || glm::length(collision.impulse) <= CrashImpulse) return;
    // Kept for hits that sound, so weak knocks do not lengthen the pause.
    _carCrashPlaySoundTime = now;
    PlaySound(CrashClip);
}

void AiCarEngine::OnChangeSoundSettings(Vexmor::ChangeSoundSettingsEvent& /*e*/) { ChangeSoundSettings(); }

// The clip's own volume times its group's: 0.5 and 0.8 give 0.4. A missing factor counts as 1, so
// the loop is still heard without audio data.
void AiCarEngine::ChangeSoundSettings() {
    engine::AudioSource* loop = _audioSourceLoop.Get();
    if (!loop) return;
    Vexmor::AudioController* ac = _audioController.Get();
    const Vexmor::AudioClipData* data = ac ? ac->GetAudioData(LoopClip) : nullptr;
    loop->SetVolume((data ? data->Volume() : 1.0f) * (ac ? ac->GetVolumeByGroup(SoundsGroup) : 1.0f));
}

// ---- Lifecycle ----

void AiCarEngine::OnEnable() {
    // Restarts the routines that OnDisable let go of. On the first enable, before Start, it leaves
    // the starting to HandlerAiEnableChanged.
    if (_started && _aiEnable) StartRoutines();
}

void AiCarEngine::OnDisable() {
    // With the handles empty, StartRoutines sees nothing running and begins new routines at the
    // next enable.
    _movementRoutine = {};
    _groundRoutine = {};
}

void AiCarEngine::OnDestroy() {
    // Takes back the handlers added in Awake and later. An event that kept one would call into a
    // destroyed component.
    if (CarExternalControl* control = _carExternalControl.Get())
        control->OnDriverChanged.Remove(*this, &AiCarEngine::HandlerDriverChanged);
    if (LevelItemCar* car = _levelItemCar.Get())
        car->OnAiEnableChanged.Remove(*this, &AiCarEngine::HandlerAiEnableChanged);
    SubscribeModeChange(false);
    if (_soundSubscription) _soundSubscription->Destroy();
    _soundSubscription.reset();
}

}  // namespace AiCar
