#pragma once
// The car's heard engine: loops recorded at several engine speeds (a LayeredLoopSound on the same object), fed the
// engine speed and the gas pedal, with a wind loop that rises with the car's speed. Louder and rougher while the
// pedal is down; the load falls away during a gear change, which is how the shift is heard.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
class LayeredLoopSound;
}  // namespace engine

namespace Dravik {

class EngineSoundSynthesizer : public engine::Component {
public:
    static void Describe(engine::Fields<EngineSoundSynthesizer>& f);

    struct Inputs {
        float rpm = 0;
        // km/h.
        float vehicleSpeed = 0;
        bool gasPedal = false;
        bool shifting = false;
    };
    // Once a frame: moves the load toward the pedal and hands everything to the loops.
    void Feed(const Inputs& inputs, float deltaTime);

    void SetMasterVolume(float volume) { _masterVolume = volume; }
    float MasterVolume() const { return _masterVolume; }
    void SetWindMasterVolume(float volume) { _windMasterVolume = volume; }
    float WindMasterVolume() const { return _windMasterVolume; }
    void SetMaxDistance(float distance);
    void SetWindMaxDistance(float distance);
    void SetPitchMultiplier(float multiplier) { _pitchMultiplier = multiplier; }
    float PitchMultiplier() const { return _pitchMultiplier; }
    // 0 coasting to 1 under full throttle, as last fed.
    float Load() const { return _load; }
    // How loud the engine loops are together, before distance.
    float EngineVolume() const;

    void Awake() override;

private:
    engine::Ref<engine::LayeredLoopSound> _loops;
    engine::Ref<engine::AudioSource> _wind;
    std::shared_ptr<const engine::AudioClip> _windClip;
    // Load per second toward a pressed and a released pedal.
    float _loadRise = 4;
    float _loadFall = 6;
    // The engine speed sags to this share while a gear goes in.
    float _shiftRpmShare = 0.85f;
    // km/h at which the wind reaches its highest pitch.
    float _windTopSpeed = 200;
    float _masterVolume = 1;
    float _windMasterVolume = 0;
    float _pitchMultiplier = 1;
    float _load = 0;
};

// The synthesizer's driver on the same object: takes the car's gearbox and audio, silences the car's own engine
// and gear sources so that the synthesizer alone is heard, and feeds it every frame.
class EngineSoundDriver : public engine::Component {
public:
    static constexpr float RpmPerPitch = 4500;
    static constexpr float RpmLimit = 9200;

    void Awake() override;
    // Again at each switch-on: the car makes its sources at its start, which may come after this one's.
    void Start() override { Silence(); }
    void OnEnable() override { Silence(); }
    void Update() override;

private:
    // The car's engine source off and its gear source muted.
    void Silence();

    engine::Ref<EngineSoundSynthesizer> _synthesizer;
    engine::Ref<class GearSystem> _gearSystem;
    engine::Ref<class AudioSystem> _audioSystem;
    engine::Ref<class PlayerCarController> _model;
};

}  // namespace Dravik
