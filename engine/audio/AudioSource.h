#pragma once
// A sound in the scene: the object's place is where it sounds from. Its settings are data fields; playing goes
// through the world's AudioSystem, which follows the object each frame. Without that system it stays silent.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSpatial.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSystem;

class AudioSource final : public Component {
public:
    static void Describe(Fields<AudioSource>& fields);

    // Stops the source's own clip; one-shots go on.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }

    // Setters clamp as AudioEmitter's do.
    void SetVolume(float volume);
    float Volume() const { return _volume; }
    void SetPitch(float pitch);
    float Pitch() const { return _pitch; }
    void SetLoop(bool loop);
    bool Loop() const { return _loop; }
    void SetMute(bool mute);
    bool Mute() const { return _mute; }
    // Plays the clip each time the source becomes enabled on an active object, the first time included.
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetSpatialBlend(float blend);
    float SpatialBlend() const { return _spatialBlend; }
    void SetMinDistance(float distance);
    float MinDistance() const { return _minDistance; }
    void SetMaxDistance(float distance);
    float MaxDistance() const { return _maxDistance; }
    void SetRolloffMode(AudioRolloff rolloff);
    AudioRolloff RolloffMode() const { return _rolloff; }
    void SetDopplerLevel(float level);
    float DopplerLevel() const { return _dopplerLevel; }

    // Nothing while the source is disabled or its object inactive.
    void Play();
    void PlayDelayed(float seconds);
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    // Seconds into the clip.
    float Time() const;
    void SetTime(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The emitter that sounds for this source; null before creation and without an AudioSystem.
    AudioEmitter* Emitter() const;

private:
    void Apply(AudioEmitter& e) const;

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    float _spatialBlend = 0;
    float _minDistance = 1;
    float _maxDistance = 500;
    AudioRolloff _rolloff = AudioRolloff::Logarithmic;
    float _dopplerLevel = 1;

    AudioSystem* _system = nullptr;  // lives longer than any component: systems go after the scenes
    AudioEmitterId _id;
};

// The ears: the first active listener in the world gives the AudioSystem its pose each frame.
class AudioListener final : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
