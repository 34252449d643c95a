#pragma once
// Sounds read from WAV, Ogg and the other formats libsndfile reads, as float PCM.

#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

struct SoundData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, -1 to 1

    size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
    float Seconds() const { return sampleRate > 0 ? static_cast<float>(Frames()) / sampleRate : 0.0f; }
};

// On failure (also a file cut short) logs an error naming the file and returns none.
std::optional<SoundData> LoadSound(const std::filesystem::path& path);

}  // namespace engine
