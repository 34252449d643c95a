#pragma once
// Sounds written as files in memory, for the tools that make the game's sounds.

#include <cstdint>
#include <vector>

namespace engine {

// 16-bit PCM WAV of interleaved samples. Throws std::runtime_error when the file cannot be made.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int channels, int sampleRate);

}  // namespace engine
