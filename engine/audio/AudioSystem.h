#pragma once
// The game's sound: a listener, emitters, a master volume and a fixed number of voices.
// Every mode keeps time on the engine's clock (the caller's dt), so a silent run sounds for as
// long as one with a sound card would. As a world's system it follows the scene's listener and sources
// each frame and advances by the frame's real length, which a play test simulates.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSpatial.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/scene/System.h"

namespace engine {

namespace detail {
class OpenAlDevice;
}
class AudioSource;
class AudioListener;

enum class AudioMode {
    // The machine's sound output; Silent when it has none.
    Device,
    // No output at all: play tests, and machines without sound.
    Silent,
    // OpenAL renders into memory, a dt's worth at each update: tests listen to it.
    Loopback,
};

struct AudioSettings {
    AudioMode mode = AudioMode::Device;
    // Sounds that can be heard at once; the quietest beyond these go on silently.
    int voices = 32;
    int loopbackSampleRate = 48000;
};

class AudioSystem final : public System {
public:
    explicit AudioSystem(AudioSettings settings = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // What runs: Silent when a device was asked for and none could be opened.
    AudioMode Mode() const { return _mode; }
    int VoiceLimit() const { return static_cast<int>(_voices.size()); }

    AudioEmitterId CreateEmitter();
    // Stops its sounds at once. An id that names nothing is ignored.
    void DestroyEmitter(AudioEmitterId id);
    bool Contains(AudioEmitterId id) const;
    // Throws std::out_of_range for an id that names nothing. The reference lasts until the emitter is destroyed.
    AudioEmitter& Emitter(AudioEmitterId id);
    const AudioEmitter& Emitter(AudioEmitterId id) const;

    // The ears' pose, written each frame; velocity for Doppler follows from it.
    void SetListener(Vec3 position, Quat rotation);
    const AudioListenerPose& Listener() const { return _listener; }
    // Clamped to [0, 1]; scales every sound.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _masterVolume; }
    void SetDoppler(AudioDoppler doppler) { _doppler = doppler; }
    const AudioDoppler& Doppler() const { return _doppler; }

    using System::Update;
    // Once a frame with the engine time since the last call: advances every sound, hands out the voices
    // by loudness at the listener and brings the device up to date.
    void Update(float deltaTime);

    // True when some sound of the emitter held a voice after the last update.
    bool HasVoice(AudioEmitterId id) const;
    int VoicesInUse() const;
    // Names of the clips that started since the last call, in start order within an update.
    std::vector<std::string> TakePlayedClips();

    // Loopback only: interleaved left, right samples rendered since the last call.
    std::vector<float> TakeRendered();
    // Of the device, or 0 when silent.
    int SampleRate() const;

    // ---- In a world ----
    // Sources and listeners sign on at creation and off when destroyed.
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    // After everything has moved, drawn or not (a run without a window still sounds and logs what played): the
    // first active listener's pose, each source's place, then Update.
    void EndFrame(World& world) override;

private:
    struct Slot {
        uint32_t generation = 1;
        std::unique_ptr<AudioEmitter> emitter;
    };
    struct Voice {
        bool busy = false;
        bool draining = false;  // its sound has ended on the engine's clock; the device plays out its last samples
    };
    struct Candidate {
        detail::AudioPlayback* playback;
        AudioEmitter* emitter;
    };

    AudioEmitter* Find(AudioEmitterId id) const;
    void Release(detail::AudioPlayback& p);
    void DropStopped(AudioEmitter& emitter);
    void UpdateVelocities(float dt);
    void Announce(AudioEmitter& emitter);
    std::vector<Candidate> Audible();
    int TakeVoice();
    void Sync(std::vector<Candidate>& audible);

    AudioMode _mode;
    std::unique_ptr<detail::OpenAlDevice> _device;
    std::vector<Voice> _voices;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    AudioListenerPose _listener;
    Vec3 _lastListenerPosition{0, 0, 0};
    bool _hasLastListenerPosition = false;
    float _masterVolume = 1;
    AudioDoppler _doppler;
    uint64_t _nextOrder = 1;
    std::vector<std::string> _played;
    std::vector<Ref<AudioSource>> _sources;
    std::vector<Ref<AudioListener>> _listeners;
};

}  // namespace engine
