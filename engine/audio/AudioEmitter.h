#pragma once
// One place that sounds: a clip with its volume, pitch, loop and 3D settings, plus overlapping one-shots.
// Plain state: the AudioSystem advances it on the engine's clock and gives its sounds voices.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSpatial.h"
#include "engine/math/Math.h"

namespace engine {

// Slot and generation of an emitter in its AudioSystem; the zero generation names none.
struct AudioEmitterId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const AudioEmitterId&) const = default;
};

namespace detail {

// One sounding of a clip: the emitter's own clip or a one-shot.
struct AudioPlayback {
    std::shared_ptr<const AudioClip> clip;
    float time = 0;         // seconds into the clip
    float delay = 0;        // seconds of engine time before it starts
    float startSlack = 0;   // how late the start fell inside a frame: the device starts that much behind
    float volumeScale = 1;  // a one-shot's own factor
    bool oneShot = false;
    bool stopped = false;    // to be dropped at the next update
    bool ended = false;      // stopped by reaching its end, so a device voice may play out its last samples
    bool fresh = true;       // made since the last update, which therefore does not advance it
    bool seek = false;       // time was set: a sounding voice must jump there
    bool announced = false;  // reported to the played-clips log
    uint64_t order = 0;      // start order across the system, for ties between equally loud sounds
    int voice = -1;          // device voice, or -1 while virtual
    float gain = 0;          // at the listener, as of the last update
};

}  // namespace detail

class AudioEmitter final {
public:
    static constexpr float MaxPitch = 3;
    static constexpr float MaxDopplerLevel = 5;

    // Stops the emitter's own sound; one-shots go on.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }

    // Clamped to [0, 1].
    void SetVolume(float volume);
    float Volume() const { return _volume; }
    // Playback rate, clamped to [0, MaxPitch]; 0 holds the sound where it is.
    void SetPitch(float pitch);
    float Pitch() const { return _pitch; }
    void SetLoop(bool loop) { _loop = loop; }
    bool Loop() const { return _loop; }
    // A muted sound keeps its time but gives up its voice.
    void SetMute(bool mute) { _mute = mute; }
    bool Mute() const { return _mute; }

    // Clamped to [0, 1]. Stereo clips keep their channels: roll-off applies to them, panning does not.
    void SetSpatialBlend(float blend);
    float SpatialBlend() const { return _spatial.spatialBlend; }
    void SetRolloff(AudioRolloff rolloff) { _spatial.rolloff = rolloff; }
    AudioRolloff Rolloff() const { return _spatial.rolloff; }
    // Distances below zero count as zero.
    void SetMinDistance(float distance);
    float MinDistance() const { return _spatial.minDistance; }
    void SetMaxDistance(float distance);
    float MaxDistance() const { return _spatial.maxDistance; }
    // Clamped to [0, MaxDopplerLevel].
    void SetDopplerLevel(float level);
    float DopplerLevel() const { return _spatial.dopplerLevel; }
    // World position, written each frame by whoever moves it; velocity for Doppler follows from it.
    void SetPosition(Vec3 position) { _spatial.position = position; }
    Vec3 Position() const { return _spatial.position; }

    // Starts the clip from Time(), restarting it when it plays; a paused emitter resumes instead. Without a clip,
    // nothing happens.
    void Play();
    // As Play, after that many seconds of engine time.
    void PlayDelayed(float seconds);
    // Plays a clip once over whatever else sounds here, at volumeScale times the emitter's volume.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    // Stops the clip and every one-shot.
    void Stop();
    // Holds the clip and every one-shot where they are, delays included, until UnPause or Play; Stop still ends them.
    void Pause();
    void UnPause();
    bool Paused() const { return _paused; }

    // True from a play call, waiting out a delay included, until the clip and every one-shot have ended; false
    // while paused.
    bool IsPlaying() const;
    // Seconds into the emitter's own clip.
    float Time() const;
    // Jumps within the playing clip, or sets where the next Play starts. Clamped to the clip's length.
    void SetTime(float seconds);

private:
    friend class AudioSystem;

    detail::AudioPlayback* Main();
    const detail::AudioPlayback* Main() const;
    void StartMain(float delay);
    // Moves every sound on by dt of engine time; marks those that end.
    void Advance(float dt);

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    bool _mute = false;
    bool _paused = false;
    float _startTime = 0;
    AudioSpatialSettings _spatial;
    Vec3 _lastPosition{0, 0, 0};
    bool _hasLastPosition = false;
    AudioSpatialMix _mix;  // as of the last update
    std::vector<detail::AudioPlayback> _playbacks;
};

}  // namespace engine
