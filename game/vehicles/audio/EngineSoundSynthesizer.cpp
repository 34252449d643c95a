/*
 * Turns engine speed, throttle and road speed into a layered engine loop and a wind loop.
 * EngineSoundDriver gathers the inputs each frame from the car's components further up the
 * hierarchy and passes them to Feed, which smooths the load and sets both sounds. The rpm comes
 * from the pitch of AudioSystem's engine source, so that source matters here even when it is not
 * heard.
 */
#include "game/vehicles/audio/EngineSoundSynthesizer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/LayeredLoopSound.h"
#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/vehicles/GearSystem.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/audio/AudioSystem.h"

namespace Dravik {

namespace {
constexpr float WindLowPitch = 0.8f, WindHighPitch = 1.4f;
}  // namespace

void EngineSoundSynthesizer::Describe(engine::Fields<EngineSoundSynthesizer>& f) {
    f.Add("_windClip", &EngineSoundSynthesizer::_windClip)
        .Add("_loadRise", &EngineSoundSynthesizer::_loadRise)
        .Add("_loadFall", &EngineSoundSynthesizer::_loadFall)
        .Add("_shiftRpmShare", &EngineSoundSynthesizer::_shiftRpmShare)
        .Add("_windTopSpeed", &EngineSoundSynthesizer::_windTopSpeed);
}

void EngineSoundSynthesizer::Awake() {
    _loops = GetComponent<engine::LayeredLoopSound>();
    auto& wind = GetObject().AddComponent<engine::AudioSource>();
    wind.SetClip(_windClip);
    wind.SetLoop(true);
    // Wind starts silent, as its volume is first set by Feed.
    wind.SetVolume(0);
    wind.SetSpatialBlend(1);
    wind.SetMinDistance(0.5f);
    _wind = wind;
    if (IsActiveAndEnabled()) wind.Play();
}

void EngineSoundSynthesizer::SetMaxDistance(float distance) {
    if (auto* loops = _loops.Get()) loops->SetMaxDistance(distance);
}

void EngineSoundSynthesizer::SetWindMaxDistance(float distance) {
    if (auto* wind = _wind.Get()) wind->SetMaxDistance(distance);
}

float EngineSoundSynthesizer::EngineVolume() const {
    const auto* loops = _loops.Get();
    return loops ? loops->TotalVolume() : 0.0f;
}

// Master volumes and the pitch multiplier are kept in fields and passed on at every call, so the
// call after a change carries it to the sources.
void EngineSoundSynthesizer::Feed(const Inputs& in, float deltaTime) {
    const bool loaded = in.gasPedal && !in.shifting;
    // The load glides between 0 and 1 instead of jumping: at a rate of 5 per second, a 0.02 s
    // frame moves it by 0.1. Rise and fall have their own rates.
    _load = engine::math::MoveTowards(_load, loaded ? 1.0f : 0.0f, (loaded ? _loadRise : _loadFall) * deltaTime);
    if (auto* loops = _loops.Get()) {
        // During a shift the loops get only a share of the rpm, which makes the revs dip and come
        // back afterwards.
        loops->SetSpeed(in.shifting ? in.rpm * _shiftRpmShare : in.rpm);
        loops->SetLoad(_load);
        loops->SetVolume(_masterVolume);
        loops->SetPitchMultiplier(_pitchMultiplier);
    }
    if (auto* wind = _wind.Get()) {
        wind->SetVolume(_windMasterVolume);
        // A top speed of 0 would divide by zero, so it leaves the wind at its low pitch.
        const float share = _windTopSpeed > 0 ? engine::math::Clamp01(std::abs(in.vehicleSpeed) / _windTopSpeed) : 0;
        wind->SetPitch(engine::math::Lerp(WindLowPitch, WindHighPitch, share));
    }
}

void EngineSoundDriver::Awake() {
    _synthesizer = GetComponent<EngineSoundSynthesizer>();
    _gearSystem = GetObject().GetComponentInParent<GearSystem>(true);
    _audioSystem = GetObject().GetComponentInParent<AudioSystem>(true);
    _model = GetObject().GetComponentInParent<PlayerCarController>(true);
}

// The engine source can be disabled, since its pitch is still read. The gear source is only turned
// down to 0, because Update needs it to keep playing to recognise a shift.
void EngineSoundDriver::Silence() {
    if (AudioSystem* audio = _audioSystem.Get()) {
        audio->SetEngineSoundActive(false);
        audio->SetGearSoundValue(0);
    }
}

void EngineSoundDriver::Update() {
    EngineSoundSynthesizer* synth = _synthesizer.Get();
    const AudioSystem* audio = _audioSystem.Get();
    if (!synth || !audio) return;
    const GearSystem* gears = _gearSystem.Get();
    const PlayerCarController* model = _model.Get();
    // A shift lasts as long as the gear clip sounds, so the clip's length sets how long the load
    // falls and the revs dip.
    const bool shifting = audio->GearSoundIsPlaying();
    EngineSoundSynthesizer::Inputs in;
    // Pitch is scaled to rpm and capped, so a high maxPitch cannot push the loops past RpmLimit.
    in.rpm = std::min(audio->EngineSoundPitch() * RpmPerPitch, RpmLimit);
    in.vehicleSpeed = gears ? gears->VehicleSpeed : 0.0f;
    // The throttle as it reaches the car: the keys' vertical axis on a desktop, the pedals on a phone.
    in.gasPedal = model && model->accelerationInput != 0 && !shifting;
    in.shifting = shifting;
    synth->Feed(in, GetWorld().Time().DeltaTime());
}

}  // namespace Dravik
