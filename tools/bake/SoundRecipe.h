#pragma once
// Sound recipes: layers of noise and tones, each shaped by an envelope, filters, drive and echoes, mixed, levelled
// and, for a loop, wrapped so that its end runs into its start.

#include <cstdint>
#include <vector>

#include "tools/bake/RecipeFile.h"

namespace bake {

inline constexpr int SampleRate = 44100;

struct Clip {
    std::vector<float> samples;  // mono, -1 to 1
    bool loop = false;
};

// Fails with a RecipeError naming the file and the place.
Clip BakeSound(const RecipeFile& recipe);
// 16-bit mono PCM WAV at SampleRate.
std::vector<std::uint8_t> WriteWav(const Clip& clip);

}  // namespace bake
