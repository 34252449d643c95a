#pragma once
// The car's engine and gear-shift sources, and the engine-sound synthesizer that the player actually hears: the
// engine source's pitch follows speed, throttle and ground contact, and the synthesizer takes it as engine speed.
// Volumes follow the sound-effects group: each source keeps its own base volume, and the group multiplies it.

#include <memory>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "framework/audio/AudioController.h"

class LevelItemCar;

namespace Dravik {

class EngineSoundSynthesizer;
class GearSystem;
class PlayerCarController;

class AudioSystem : public engine::Component {
public:
    static void Describe(engine::Fields<AudioSystem>& f);

    // Speed of the synthesizer's pitch drift near the top speed; the car's engine part sets it.
    float EnginePitchMultiplier = 1;
    engine::Ref<EngineSoundSynthesizer> synthesizer;
    // Engine pitch at standstill and at the top speed.
    float minPitch = 0.2f;
    float maxPitch = 1.6f;

    void PlayEngineSound();
    void StopEngineSound();
    // The engine source's own volume, before the group's.
    float EngineSoundValue() const { return _engineVolume; }
    void SetEngineSoundValue(float v);
    float EngineSoundPitch() const;
    void SetEngineSoundPitch(float pitch);
    bool EngineSoundIsPlaying() const;
    bool EngineSoundActive() const;
    void SetEngineSoundActive(bool active);

    // The gear source's own volume, before the group's and the clip record's.
    float GearSoundValue() const { return _gearVolume; }
    void SetGearSoundValue(float v);
    float GearSoundPitch() const;
    void SetGearSoundPitch(float pitch);
    bool GearSoundIsPlaying() const;
    bool GearSoundActive() const;
    void SetGearSoundActive(bool active);
    void PlayGearSound();

    void OnChangeSoundSettings(Vexmor::ChangeSoundSettingsEvent& e);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    void ApplySoundSettings();
    void SynthesizerOn() { SwitchSynthesizer(true); }
    void SynthesizerOff() { SwitchSynthesizer(false); }
    void SwitchSynthesizer(bool on);
    void UpdateEnginePitch(float dt, float target);
    void UpdateSynthesizerPitch(float dt);
    engine::AudioSource& AddSource(const char* clipId, bool loop);

    engine::Ref<LevelItemCar> _levelItemCar;
    engine::Ref<GearSystem> _gearSystem;
    engine::Ref<PlayerCarController> _playerCarController;
    engine::Ref<Vexmor::AudioController> _audioController;
    engine::Ref<engine::AudioSource> _engineSound, _gearSound;
    std::unique_ptr<Vexmor::EventSubscriberMonoLocal<Vexmor::GameEvent>> _eventSubscriberLocal;
    float _globalVolumeEngine = 1;
    float _globalVolumeGear = 1;
    // What callers set; the sources sound at these times the group volume, so a muted group comes back.
    float _engineVolume = 1;
    float _gearVolume = 1;
    float _basePitch = 1;
    float _maxSpeed = 220;
    bool _subscribed = false;
};

}  // namespace Dravik
