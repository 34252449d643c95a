/*
 * Keeps a rev state for the car in the pitch of its engine source and sets the volumes of the
 * engine, gear and wind sounds. Awake clears old sources, and StartUp then makes the new ones,
 * subscribes to sound settings and driver events and applies the volumes. Each Update turns speed
 * into a target pitch, moves the engine pitch towards it and drifts the synthesizer's pitch
 * multiplier. EngineSoundDriver reads that engine pitch back as rpm and takes a playing gear sound
 * for a shift in progress.
 */
#include "game/vehicles/audio/AudioSystem.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Names.h"
#include "game/vehicles/GearSystem.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/audio/EngineSoundSynthesizer.h"

namespace Dravik {

namespace {
constexpr const char* EngineClip = Vexmor::SoundNames::Car_simple_rev;
constexpr const char* GearClip = Vexmor::SoundNames::Car_switch_gear;
constexpr int EffectsGroup = -1;
constexpr float MinDistance = 0.5f, MaxDistance = 100;
constexpr float SynthesizerDistance = 1000;
// The least input that counts as pressed, for the throttle and the handbrake alike.
constexpr float Throttled = 0.1f;
constexpr float Grounded = 1, Idle = 0.35f;
// Pitch per second relative to the frame: slow while catching up from above the idle band, fast otherwise.
constexpr float SlowRate = 0.1f, FastRate = 10;
constexpr float IdleBand = 0.5f;
constexpr float RevOnTheSpot = 5;
// Within the band below maxPitch the pitch is knocked back by the drop, like a rev limiter: with
// maxPitch 1.6, anything above 1.55 loses 0.2.
constexpr float LimiterBand = 0.05f, LimiterDrop = 0.2f;
constexpr float BigCarPitch = 0.5f, ToyCarPitch = 1.5f;
constexpr float NearTopSpeed = 10;
constexpr float PitchCreep = 0.05f, PitchFall = 0.5f;
}  // namespace

void AudioSystem::Describe(engine::Fields<AudioSystem>& f) {
    f.Add("EnginePitchMultiplier", &AudioSystem::EnginePitchMultiplier)
        .Add("synthesizer", &AudioSystem::synthesizer)
        .Add("minPitch", &AudioSystem::minPitch)
        .Add("maxPitch", &AudioSystem::maxPitch)
        .Action("PlayGearSound", &AudioSystem::PlayGearSound);
}

// The old sources must go here, before StartUp adds its own: the same sweep run later would take
// the new ones too.
void AudioSystem::Awake() {
    _gearSystem = GetComponent<GearSystem>();
    _playerCarController = GetComponent<PlayerCarController>();
    _levelItemCar = GetComponent<LevelItemCar>();
    // Sources left on the car from elsewhere would play over the ones made here.
    std::vector<engine::AudioSource*> stale;
    GetObject().GetComponents(stale);
    for (engine::AudioSource* s : stale) GetWorld().Destroy(*s);
}

void AudioSystem::Start() { StartRoutine(StartUp()); }

// Without an audio controller the source is still made, only without a clip, so the pitch and
// volume code has something to work on.
engine::AudioSource& AudioSystem::AddSource(const char* clipId, bool loop) {
    auto& s = GetObject().AddComponent<engine::AudioSource>();
    s.SetPlayOnAwake(false);
    if (auto* ac = _audioController.Get()) s.SetClip(ac->GetClip(clipId));
    s.SetLoop(loop);
    s.SetMinDistance(MinDistance);
    s.SetMaxDistance(MaxDistance);
    s.SetSpatialBlend(1);
    return s;
}

engine::Routine AudioSystem::StartUp() {
    // The last gear's speed is the first guess at the top speed; with no gears listed the field's
    // default stands. Update raises it if the car goes faster.
    if (const GearSystem* g = _gearSystem.Get(); g && !g->gearSpeeds.empty())
        _maxSpeed = static_cast<float>(g->gearSpeeds.back());
    // Has to come before AddSource, which fetches the clips through this controller.
    _audioController = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld());
    engine::AudioSource& engineSound = AddSource(EngineClip, true);
    engineSound.SetPitch(minPitch);
    _engineSound = engineSound;
    _gearSound = AddSource(GearClip, false);
    if (Vexmor::GameManager* m = Vexmor::GameManager::Of(GetWorld())) {
        _eventSubscriberLocal =
            std::make_unique<Vexmor::EventSubscriberMonoLocal<Vexmor::GameEvent>>(*this, m->GameEvents());
        _eventSubscriberLocal->Subscribe(Vexmor::EventHandler<Vexmor::ChangeSoundSettingsEvent>(
            [this](Vexmor::ChangeSoundSettingsEvent& e) { OnChangeSoundSettings(e); }));
    }
    // Runs once both sources exist, so that the group's volume reaches them without waiting for a
    // settings event.
    ApplySoundSettings();
    if (LevelItemCar* car = _levelItemCar.Get()) {
        car->OnDriverLeft.Add(*this, &AudioSystem::SynthesizerOff);
        car->OnDriverSat.Add(*this, &AudioSystem::SynthesizerOn);
        // Tells OnDestroy that the handlers were really added, since the car may be destroyed
        // before this routine gets here.
        _subscribed = true;
    }
    // The synthesizer's object is left as it stands for two frames and then switched off; a driver
    // who sits down later switches it on.
    co_await engine::WaitFrame();
    co_await engine::WaitFrame();
    SwitchSynthesizer(false);
}

void AudioSystem::OnDestroy() {
    // The subscription's handler captures this object, so it must end with it.
    if (_eventSubscriberLocal) _eventSubscriberLocal->Destroy();
    if (LevelItemCar* car = _levelItemCar.Get(); car && _subscribed) {
        car->OnDriverLeft.Remove(*this, &AudioSystem::SynthesizerOff);
        car->OnDriverSat.Remove(*this, &AudioSystem::SynthesizerOn);
    }
}

void AudioSystem::OnChangeSoundSettings(Vexmor::ChangeSoundSettingsEvent& /*e*/) { ApplySoundSettings(); }

void AudioSystem::ApplySoundSettings() {
    Vexmor::AudioController* ac = _audioController.Get();
    const float g = ac ? ac->GetVolumeByGroup(EffectsGroup) : 1.0f;
    const Vexmor::AudioClipData* gearRecord = ac ? ac->GetAudioData(GearClip) : nullptr;
    _globalVolumeEngine = g;
    // With the group at 0.5 and a clip record of 0.8, the gear source gets 0.4 and the engine
    // source 0.5. A missing record or controller counts as 1.
    _globalVolumeGear = (gearRecord ? gearRecord->Volume() : 1.0f) * g;
    // Each source sounds at its own volume times the group's: no division by the last group volume, which is 0
    // after sound was switched off.
    SetEngineSoundValue(_engineVolume);
    SetGearSoundValue(_gearVolume);
    if (EngineSoundSynthesizer* s = synthesizer.Get()) {
        s->SetMaxDistance(SynthesizerDistance);
        s->SetWindMaxDistance(SynthesizerDistance);
        s->SetMasterVolume(_globalVolumeEngine);
        // Wind stays silent until the next Update sets it from the speed.
        s->SetWindMasterVolume(0);
    }
}

void AudioSystem::SwitchSynthesizer(bool on) {
    if (EngineSoundSynthesizer* s = synthesizer.Get()) s->GetObject().SetActive(on);
}

namespace {
// The engine and the gear source answer the same questions; a source not made yet answers as silent.
float PitchOf(const engine::Ref<engine::AudioSource>& s, float none) { return s ? s->Pitch() : none; }
void SetPitchOf(const engine::Ref<engine::AudioSource>& s, float pitch) {
    if (auto* source = s.Get()) source->SetPitch(pitch);
}
bool IsPlaying(const engine::Ref<engine::AudioSource>& s) { return s && s->IsPlaying(); }
bool IsEnabled(const engine::Ref<engine::AudioSource>& s) { return s && s->Enabled(); }
void SetEnabledOf(const engine::Ref<engine::AudioSource>& s, bool on) {
    if (auto* source = s.Get()) source->SetEnabled(on);
}
void Play(const engine::Ref<engine::AudioSource>& s) {
    if (auto* source = s.Get()) source->Play();
}
}  // namespace

void AudioSystem::PlayEngineSound() { Play(_engineSound); }
void AudioSystem::StopEngineSound() {
    if (auto* s = _engineSound.Get()) s->Stop();
}
void AudioSystem::SetEngineSoundValue(float v) {
    _engineVolume = v;
    if (auto* s = _engineSound.Get()) s->SetVolume(_globalVolumeEngine * v);
}
// Before StartUp has made the source this answers minPitch, the pitch at standstill.
float AudioSystem::EngineSoundPitch() const { return PitchOf(_engineSound, minPitch); }
void AudioSystem::SetEngineSoundPitch(float pitch) { SetPitchOf(_engineSound, pitch); }
bool AudioSystem::EngineSoundIsPlaying() const { return IsPlaying(_engineSound); }
bool AudioSystem::EngineSoundActive() const { return IsEnabled(_engineSound); }
void AudioSystem::SetEngineSoundActive(bool active) { SetEnabledOf(_engineSound, active); }

void AudioSystem::SetGearSoundValue(float v) {
    _gearVolume = v;
    if (auto* s = _gearSound.Get()) s->SetVolume(_globalVolumeGear * v);
}
float AudioSystem::GearSoundPitch() const { return PitchOf(_gearSound, 1); }
void AudioSystem::SetGearSoundPitch(float pitch) { SetPitchOf(_gearSound, pitch); }
bool AudioSystem::GearSoundIsPlaying() const { return IsPlaying(_gearSound); }
bool AudioSystem::GearSoundActive() const { return IsEnabled(_gearSound); }
void AudioSystem::SetGearSoundActive(bool active) { SetEnabledOf(_gearSound, active); }
void AudioSystem::PlayGearSound() { Play(_gearSound); }

// The share of top speed drives both wind volume and engine pitch. At 110 of 220 it is 0.5, which
// with the default pitches gives a target of 0.2 + 0.5 * 1.4 = 0.9. Reversing counts by its
// absolute speed.
void AudioSystem::Update() {
    const float dt = GetWorld().Time().DeltaTime();
    const GearSystem* gears = _gearSystem.Get();
    const float speed = gears ? gears->VehicleSpeed : 0.0f;
    if (speed > _maxSpeed) _maxSpeed = speed;
    // The test avoids a division by zero when the last gear's speed is 0 and the car has not moved
    // yet.
    const float r = _maxSpeed > 0 ? engine::math::Clamp01(std::abs(speed) / _maxSpeed) : 0.0f;
    if (EngineSoundSynthesizer* s = synthesizer.Get()) s->SetWindMasterVolume(_globalVolumeEngine * r);
    UpdateEnginePitch(dt, engine::math::Lerp(minPitch, maxPitch, r));
    UpdateSynthesizerPitch(dt);
}

void AudioSystem::UpdateEnginePitch(float dt, float target) {
    const PlayerCarController* model = _playerCarController.Get();
    if (!model || !_engineSound) return;
    const bool throttle = std::abs(model->accelerationInput) > Throttled;
    const bool grounded = model->vehicleIsGrounded;
    float pitch = EngineSoundPitch();
    // A pitch of 0.6 under a target of 0.9 climbs slowly: on the ground, 0.1 * 2 * 0.02 = 0.004 in
    // a 0.02 s frame. A pitch above its target, or still in the idle band, moves a hundred times
    // faster.
    const float rate = pitch <= target && pitch > IdleBand ? SlowRate : FastRate;
    // Moves by one per second, so going from idle to full takes 0.65 s. The ramp runs on the
    // source's own volume, so a muted group does not disturb it.
    SetEngineSoundValue(engine::math::MoveTowards(EngineSoundValue(), throttle && grounded ? Grounded : Idle, dt));
    if (!grounded) {
        if (!throttle) {
            pitch = engine::math::MoveTowards(pitch, target, dt);
        } else {
            // With the wheels off the ground the throttle meets no load, so the revs head for
            // maxPitch whatever the speed. The limiter acts up to first gear or without a gear
            // system; in higher gears the pitch stays at the top.
            pitch = engine::math::MoveTowards(pitch, maxPitch, dt);
            const GearSystem* gears = _gearSystem.Get();
            if (pitch > maxPitch - LimiterBand && (!gears || gears->currentGear <= 1)) pitch -= LimiterDrop;
        }
    } else if (throttle && glm::length(model->localVehicleVelocity) < RevOnTheSpot &&
               std::abs(model->handbrakeInput) > Throttled) {
        // Throttle against the handbrake at low speed: the target from speed would be close to
        // minPitch, so the revs run up to the limiter instead.
        pitch = engine::math::MoveTowards(pitch, maxPitch, rate * dt);
        if (pitch > maxPitch - LimiterBand) pitch -= LimiterDrop;
    } else {
        pitch = engine::math::MoveTowards(pitch, target, rate * 2 * dt);
    }
    SetEngineSoundPitch(pitch);
}

void AudioSystem::UpdateSynthesizerPitch(float dt) {
    const float scale = GetObject().LocalScale().x;
    // A car scaled above 1 sounds deeper and one below 1 higher. The value is the floor for the
    // multiplier set below.
    _basePitch = scale > 1 ? BigCarPitch : scale < 1 ? ToyCarPitch : 1.0f;
    EngineSoundSynthesizer* s = synthesizer.Get();
    if (!s) return;
    const GearSystem* gears = _gearSystem.Get();
    const PlayerCarController* model = _playerCarController.Get();
    const float speed = gears ? gears->VehicleSpeed : 0.0f;
    const float top = model ? model->MaxSpeed : _maxSpeed;
    float m = s->PitchMultiplier();
    // With EnginePitchMultiplier at 1, 20 s near top speed lift the multiplier by 1, and 2 s below
    // that speed take it off again. EnginePitchMultiplier scales the rise and the fall alike.
    m += speed > top - NearTopSpeed ? dt * PitchCreep * EnginePitchMultiplier : -dt * PitchFall * EnginePitchMultiplier;
    s->SetPitchMultiplier(std::max(m, _basePitch));
}

}  // namespace Dravik
