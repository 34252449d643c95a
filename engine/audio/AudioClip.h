#pragma once
// Decoded sound: 16-bit PCM frames in memory, mono or stereo, from WAV or Ogg files.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A sound file that cannot be used; the message names the file and the place.
class AudioClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioClip final {
public:
    static constexpr int MaxChannels = 2;
    static constexpr int MaxSampleRate = 384000;

    // Samples interleaved by channel. Throws std::invalid_argument when they do not make whole frames.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples);

    // Reads and decodes a WAV or Ogg file. Throws AudioClipError naming the file.
    static std::shared_ptr<const AudioClip> Load(const std::string& path, std::string name);
    // As Load, but logs the error and gives null, so that the game goes on without the sound.
    static std::shared_ptr<const AudioClip> TryLoad(const std::string& path, std::string name);
    // Decodes a file already in memory; fileName is only for messages.
    static std::shared_ptr<const AudioClip> Decode(std::span<const std::byte> bytes, std::string_view fileName,
                                                   std::string name);

    // The caller's id for the sound: what the played-clips log reports.
    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    int64_t Frames() const { return static_cast<int64_t>(_samples.size()) / _channels; }
    float Length() const { return static_cast<float>(static_cast<double>(Frames()) / _sampleRate); }
    const std::vector<int16_t>& Samples() const { return _samples; }
    // Unique for the run: a key for device buffers that outlives no clip.
    uint64_t Serial() const { return _serial; }

private:
    std::string _name;
    int _channels;
    int _sampleRate;
    std::vector<int16_t> _samples;
    uint64_t _serial;
};

}  // namespace engine
