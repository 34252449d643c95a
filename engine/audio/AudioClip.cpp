/*
 * Turns the bytes of a WAV or Ogg file into an immutable clip of 16-bit samples. TryLoad wraps
 * Load, Load reads the whole file and hands the bytes to Decode, and Decode checks them, opens
 * them with libsndfile through the memory callbacks and gathers the samples block by block. Faults
 * found in a file leave as AudioClipError, which TryLoad turns into a log line and null. The
 * constructor checks its own arguments again, because a clip can also be built directly from
 * samples.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>

#include <sndfile.h>

#include "engine/audio/detail/SoundFileCheck.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Atomic, so that clips built on different threads cannot get the same serial. Counting starts at
// 1, which leaves 0 free to mean no clip.
std::atomic<uint64_t> nextSerial{1};

// libsndfile reads through these from a span in memory.
struct MemoryFile {
    std::span<const std::byte> bytes;
    sf_count_t at = 0;
};

sf_count_t MemoryLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

// A seek outside the file is refused and leaves the position as it was, so at stays between 0 and
// the size. Landing exactly on the size is allowed: that is the end of the file.
sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t size = MemoryLength(user);
    sf_count_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? size : 0;
    sf_count_t to = base + offset;
    if (to < 0 || to > size) return -1;
    f->at = to;
    return f->at;
}

// Gives what is left when less than count remains: at byte 96 of 100, a request for 10 copies 4.
sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t n = std::min(count, MemoryLength(user) - f->at);
    if (n <= 0) return 0;
    std::memcpy(out, f->bytes.data() + f->at, static_cast<size_t>(n));
    f->at += n;
    return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemoryTell(void* user) { return static_cast<MemoryFile*>(user)->at; }

// Compares the container only: the mask drops the sample encoding, so whatever encoding a WAV
// holds passes here.
bool IsWavOrOgg(int format) {
    int major = format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_OGG;
}

struct SndFileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples)
    : _name(std::move(name)),
      _channels(channels),
      _sampleRate(sampleRate),
      _samples(std::move(samples)),
      _serial(nextSerial++) {
    // The messages use _name because name has already been moved from. The channel check must come
    // before the modulo below, which would divide by zero for 0 channels.
    if (channels < 1 || channels > MaxChannels) {
        throw std::invalid_argument(fmt::format("sound '{}': {} channels, want 1 or 2", _name, channels));
    }
    if (sampleRate < 1 || sampleRate > MaxSampleRate) {
        throw std::invalid_argument(fmt::format("sound '{}': sample rate {} is out of range", _name, sampleRate));
    }
    if (_samples.size() % static_cast<size_t>(channels) != 0) {
        throw std::invalid_argument(fmt::format("sound '{}': {} samples do not make whole frames of {} channels", _name,
                                                _samples.size(), channels));
    }
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path, std::string name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AudioClipError(fmt::format("{}: cannot open the sound file", path));
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw AudioClipError(fmt::format("{}: cannot read the sound file", path));
    return Decode(std::as_bytes(std::span(raw)), path, std::move(name));
}

std::shared_ptr<const AudioClip> AudioClip::TryLoad(const std::string& path, std::string name) {
    // Only AudioClipError is caught; anything else, such as running out of memory, still reaches
    // the caller.
    try {
        return Load(path, std::move(name));
    } catch (const AudioClipError& e) {
        Log::Error("{}", e.what());
        return nullptr;
    }
}

std::shared_ptr<const AudioClip> AudioClip::Decode(std::span<const std::byte> bytes, std::string_view fileName,
                                                   std::string name) {
    if (auto damage = detail::FindSoundFileDamage(bytes)) {
        throw AudioClipError(fmt::format("{}: {}", fileName, *damage));
    }
    // filled owns any replacement bytes, file points into them, and sf reads through file until it
    // is closed. Declared in this order they are destroyed in reverse, so the handle closes while
    // its bytes still exist.
    const std::optional<std::vector<std::byte>> filled = detail::WithWaveSizesFilledIn(bytes);
    MemoryFile file{filled ? std::span<const std::byte>(*filled) : bytes};
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> sf(sf_open_virtual(&io, SFM_READ, &info, &file));
    if (!sf) throw AudioClipError(fmt::format("{}: not a readable sound file ({})", fileName, sf_strerror(nullptr)));
    if (!IsWavOrOgg(info.format)) throw AudioClipError(fmt::format("{}: not a WAV or Ogg file", fileName));
    if (info.channels < 1 || info.channels > MaxChannels) {
        throw AudioClipError(fmt::format("{}: {} channels, only mono and stereo play", fileName, info.channels));
    }
    if (info.samplerate < 1 || info.samplerate > MaxSampleRate) {
        throw AudioClipError(fmt::format("{}: sample rate {} is out of range", fileName, info.samplerate));
    }
    // Read in blocks up to the end rather than trusting the header's frame count with the allocation.
    constexpr sf_count_t BlockFrames = 16384;
    std::vector<int16_t> samples;
    std::vector<int16_t> block(static_cast<size_t>(BlockFrames * info.channels));
    sf_count_t got = 0;
    // got counts frames, not samples: a full stereo block is 16384 frames and 32768 samples.
    while ((got = sf_readf_short(sf.get(), block.data(), BlockFrames)) > 0) {
        samples.insert(samples.end(), block.begin(), block.begin() + got * info.channels);
    }
    // The loop stops the same way at the end of the sound and at a fault, so the handle's error
    // tells them apart.
    if (sf_error(sf.get()) != SF_ERR_NO_ERROR) {
        throw AudioClipError(fmt::format("{}: decoding failed after {} frames ({})", fileName,
                                         samples.size() / static_cast<size_t>(info.channels), sf_strerror(sf.get())));
    }
    auto frames = static_cast<sf_count_t>(samples.size()) / info.channels;
    if (frames == 0) throw AudioClipError(fmt::format("{}: holds no sound that can be decoded", fileName));
    // The decoder gives the largest count there is when the file does not say its length.
    if (info.frames != SF_COUNT_MAX && frames < info.frames) {
        throw AudioClipError(
            fmt::format("{}: truncated: the sound ends after {} of {} frames", fileName, frames, info.frames));
    }
    // Read block by block, the samples took up to twice their room; a clip is kept for as long as its sound may play.
    samples.shrink_to_fit();
    return std::make_shared<const AudioClip>(std::move(name), info.channels, info.samplerate, std::move(samples));
}

}  // namespace engine
