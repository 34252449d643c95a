#pragma once
// The sound card side: an OpenAL Soft device and context with a fixed pool of sources ("voices")
// and a buffer per clip. Sources sit at the listener's head and are steered by direction; the
// AudioSystem works out gain, pan and pitch itself.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/AudioClip.h"
#include "engine/math/Math.h"

namespace engine::detail {

struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    // Unit vector in the listener's axes (X right, Y up, Z forward).
    Vec3 direction{0, 0, 1};
    bool loop = false;
};

class OpenAlDevice final {
public:
    // The default output, or null when the machine has none.
    static std::unique_ptr<OpenAlDevice> OpenDefault(int voices);
    // A device that renders only when asked, for tests. Throws std::runtime_error when OpenAL cannot make one.
    static std::unique_ptr<OpenAlDevice> OpenLoopback(int voices, int sampleRate);

    ~OpenAlDevice();
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    // May be fewer than asked for when the device runs out of sources.
    int Voices() const { return static_cast<int>(_sources.size()); }
    int SampleRate() const { return _sampleRate; }

    void Start(int voice, const std::shared_ptr<const AudioClip>& clip, float offset, const VoiceParams& params);
    void Apply(int voice, const VoiceParams& params);
    void Seek(int voice, float offset);
    void Stop(int voice);
    // True while the source still plays out its buffer.
    bool IsSounding(int voice);
    // Frees the buffers of clips that no longer exist.
    void PruneBuffers();

    // Loopback only: renders that many seconds (carrying fractions of a frame) into the capture.
    void Render(float seconds);
    // Interleaved left, right floats rendered since the last call.
    std::vector<float> TakeRendered();

private:
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };
    using RenderFunction = void (*)(ALCdevice*, ALCvoid*, ALCsizei);

    OpenAlDevice(ALCdevice* device, ALCcontext* context, int voices, int sampleRate);
    void MakeCurrent() const;
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void Check(const char* what) const;

    ALCdevice* _device;
    ALCcontext* _context;
    int _sampleRate;
    std::vector<ALuint> _sources;
    // Each voice keeps its clip alive until it is stopped: a buffer cannot go while a source plays it.
    std::vector<std::shared_ptr<const AudioClip>> _voiceClips;
    std::map<uint64_t, Buffer> _buffers;  // by clip serial
    RenderFunction _render = nullptr;
    double _renderCarry = 0;
    std::vector<float> _rendered;
};

}  // namespace engine::detail
