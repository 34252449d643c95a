/*
 * Plays clips through a fixed pool of OpenAL sources, addressed by voice index. Start uploads a
 * clip on first use, attaches its buffer to the voice's source and plays it; Apply then changes
 * gain, pitch, looping and direction while it sounds. Voices share ownership of their clips while
 * the buffer cache only watches them, so PruneBuffers can tell which buffers are no longer needed.
 * On a loopback device sound advances only through Render, which appends to a capture that
 * TakeRendered empties.
 */
#include "engine/audio/detail/OpenAlDevice.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <AL/alext.h>

#include "engine/core/Log.h"

namespace engine::detail {
namespace {

// OpenAL's listener looks down -Z in a right-handed frame; ours looks down +Z in a left-handed one.
void SetDirection(ALuint source, Vec3 direction) {
    alSource3f(source, AL_POSITION, direction.x, direction.y, -direction.z);
}

ALenum FormatOf(const AudioClip& clip) { return clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

// Turns seconds into a frame index inside the clip: 0.5 s at 44100 Hz gives 22050. Negative
// offsets become 0, offsets past the end become the last frame, and an empty clip gives 0.
ALint SampleOffset(const AudioClip& clip, float seconds) {
    auto frame = static_cast<int64_t>(std::floor(static_cast<double>(seconds) * clip.SampleRate()));
    return static_cast<ALint>(std::clamp<int64_t>(frame, 0, std::max<int64_t>(clip.Frames() - 1, 0)));
}

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenDefault(int voices) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    ALCint rate = 0;
    // No rate was asked for, so the one the device chose is read back.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context, voices, rate));
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int voices, int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        throw std::runtime_error("audio: OpenAL has no loopback device");
    }
    // Extension functions are not linked directly; they are looked up by name at run time and may
    // come back null.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device || !supported || !render) throw std::runtime_error("audio: cannot open a loopback device");
    if (!supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        throw std::runtime_error(fmt::format("audio: the loopback device cannot render stereo at {} Hz", sampleRate));
    }
    // Plain stereo panning: a head-related filter would blur the left and right that tests measure.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        throw std::runtime_error("audio: cannot create a loopback context");
    }
    auto result = std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context, voices, sampleRate));
    // A set render function is what marks the device as loopback: without it Render does nothing.
    result->_render = render;
    return result;
}

OpenAlDevice::OpenAlDevice(ALCdevice* device, ALCcontext* context, int voices, int sampleRate)
    : _device(device), _context(context), _sampleRate(sampleRate) {
    MakeCurrent();
    // Distance, Doppler and the listener's pose are applied per source by the AudioSystem.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0);
    // Clears any earlier error, so that the check in the loop sees only what alGenSources reports.
    alGetError();
    for (int i = 0; i < voices; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;
        // A relative source's position is taken from the listener, so the direction vector given
        // as position acts purely as a bearing.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0);
        _sources.push_back(source);
    }
    // One clip slot for each source actually obtained, so a voice index is valid in both vectors
    // or in neither.
    _voiceClips.resize(_sources.size());
    if (static_cast<int>(_sources.size()) < voices) {
        Log::Warning("audio: the device gave {} of {} voices", _sources.size(), voices);
    }
}

OpenAlDevice::~OpenAlDevice() {
    MakeCurrent();
    // Teardown runs from user to used: sources go before the buffers attached to them, and the
    // context goes before its device. The context must stop being current before it is destroyed.
    for (ALuint source : _sources) alSourceStop(source);
    alDeleteSources(static_cast<ALsizei>(_sources.size()), _sources.data());
    for (auto& [serial, buffer] : _buffers) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

void OpenAlDevice::MakeCurrent() const {
    // Several systems may live at once (tests do): the current context is process-wide.
    if (alcGetCurrentContext() != _context) alcMakeContextCurrent(_context);
}

void OpenAlDevice::Check(const char* what) const {
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) Log::Error("audio: {} failed: {}", what, alGetString(error));
}

// Uploads a clip once and finds it again by serial, so voices playing the same clip share a
// buffer. The caller must have made the context current.
ALuint OpenAlDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = _buffers.find(clip->Serial());
    if (it != _buffers.end()) return it->second.id;
    ALuint id = 0;
    alGenBuffers(1, &id);
    const auto& samples = clip->Samples();
    alBufferData(id, FormatOf(*clip), samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 clip->SampleRate());
    Check("uploading a sound");
    _buffers.emplace(clip->Serial(), Buffer{clip, id});
    return id;
}

void OpenAlDevice::Start(int voice, const std::shared_ptr<const AudioClip>& clip, float offset,
                         const VoiceParams& params) {
    MakeCurrent();
    ALuint source = _sources.at(static_cast<size_t>(voice));
    // OpenAL refuses a new buffer on a source that is playing, so the source is stopped first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
    _voiceClips[static_cast<size_t>(voice)] = clip;
    Apply(voice, params);
    // The offset counts frames of the attached buffer, so it is set after the buffer; on a stopped
    // source it takes effect at the next play.
    alSourcei(source, AL_SAMPLE_OFFSET, SampleOffset(*clip, offset));
    alSourcePlay(source);
    Check("starting a sound");
}

void OpenAlDevice::Apply(int voice, const VoiceParams& params) {
    MakeCurrent();
    ALuint source = _sources.at(static_cast<size_t>(voice));
    alSourcef(source, AL_GAIN, params.gain);
    alSourcef(source, AL_PITCH, params.pitch);
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    SetDirection(source, params.direction);
}

void OpenAlDevice::Seek(int voice, float offset) {
    const auto& clip = _voiceClips.at(static_cast<size_t>(voice));
    // A voice without a clip has nothing to seek in, so the call is ignored.
    if (!clip) return;
    MakeCurrent();
    alSourcei(_sources[static_cast<size_t>(voice)], AL_SAMPLE_OFFSET, SampleOffset(*clip, offset));
}

void OpenAlDevice::Stop(int voice) {
    MakeCurrent();
    ALuint source = _sources.at(static_cast<size_t>(voice));
    alSourceStop(source);
    // The buffer is detached before the clip is let go. Once the last reference is dropped
    // PruneBuffers may delete the buffer, which OpenAL refuses while a source still has it
    // attached.
    alSourcei(source, AL_BUFFER, 0);
    _voiceClips[static_cast<size_t>(voice)].reset();
}

bool OpenAlDevice::IsSounding(int voice) {
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(_sources.at(static_cast<size_t>(voice)), AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlDevice::PruneBuffers() {
    MakeCurrent();
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        // A clip held by a voice cannot have expired, so a buffer in use is kept even when nothing
        // else refers to its clip.
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenAlDevice::Render(float seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (!_render || !(seconds > 0)) return;
    MakeCurrent();
    // The fraction of a frame left over goes into the next call, so short renders do not drift. At
    // 44100 Hz, 1/128 s is 344.53125 frames: the first call renders 344, the second 345 and
    // carries 0.0625.
    _renderCarry += static_cast<double>(seconds) * _sampleRate;
    auto frames = static_cast<ALCsizei>(std::floor(_renderCarry));
    _renderCarry -= frames;
    if (frames <= 0) return;
    size_t at = _rendered.size();
    _rendered.resize(at + static_cast<size_t>(frames) * 2);
    // The pointer is taken after the resize, which may have moved the samples.
    _render(_device, _rendered.data() + at, frames);
}

std::vector<float> OpenAlDevice::TakeRendered() { return std::exchange(_rendered, {}); }

}  // namespace engine::detail
