#include "engine/assets/Sound.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <sndfile.h>

#include "engine/assets/AssetFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// libsndfile reads from memory through these, so that the file is read once and its real size is known.
struct MemoryFile {
    const std::vector<std::uint8_t>* bytes;
    sf_count_t position = 0;
};

sf_count_t Length(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t size = Length(user);
    sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? f->position + offset : size + offset;
    f->position = std::clamp<sf_count_t>(to, 0, size);
    return f->position;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::clamp<sf_count_t>(Length(user) - f->position, 0, count);
    std::memcpy(out, f->bytes->data() + f->position, static_cast<size_t>(n));
    f->position += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->position; }

// libsndfile shortens a cut file to what is there and only notes it in its log: a WAV's data chunk says how long it
// "should be", an Ogg stream "ended unexpectedly".
bool LogSaysCutShort(SNDFILE* file) {
    std::string log(1 << 14, '\0');
    sf_command(file, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
    log.resize(std::strlen(log.c_str()));
    if (log.find("ended unexpectedly") != std::string::npos) return true;
    for (size_t at = log.find("data"); at != std::string::npos; at = log.find("data", at + 1)) {
        const size_t end = log.find('\n', at);
        if (log.substr(at, end - at).find("should be") != std::string::npos) return true;
    }
    return false;
}

// More than this is a damaged header, not a sound: an hour of 8 channels at 48 kHz.
constexpr size_t MaxSamples = size_t{3600} * 48000 * 8;

}  // namespace

std::optional<SoundData> LoadSound(const std::filesystem::path& path) {
    auto bytes = ReadAssetFile(path);
    if (!bytes) return std::nullopt;
    const std::string name = path.string();
    MemoryFile memory{&*bytes};
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) {
        Log::Error("{}: not a readable sound: {}", name, sf_strerror(nullptr));
        return std::nullopt;
    }
    SoundData sound;
    sound.sampleRate = info.samplerate;
    sound.channels = info.channels;
    std::string fault;
    if (info.channels <= 0 || info.samplerate <= 0) fault = "sound has no channels or no sample rate";
    // Read in blocks: the header's frame count may be unknown or wrong.
    std::vector<float> block(4096 * static_cast<size_t>(std::max(info.channels, 1)));
    while (fault.empty()) {
        const sf_count_t got = sf_readf_float(file, block.data(), 4096);
        if (got <= 0) break;
        sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + got * info.channels);
        if (sound.samples.size() > MaxSamples) fault = "sound is implausibly long";
    }
    if (fault.empty() && sf_error(file) != SF_ERR_NO_ERROR) fault = sf_strerror(file);
    if (fault.empty() && LogSaysCutShort(file)) fault = "sound file is cut short";
    if (fault.empty() && sound.samples.empty()) fault = "sound has no samples";
    sf_close(file);
    if (!fault.empty()) {
        Log::Error("{}: {}", name, fault);
        return std::nullopt;
    }
    return sound;
}

}  // namespace engine
