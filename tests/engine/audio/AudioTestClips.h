/*
 * Generates sine tones as 16-bit samples, which SineClip hands straight to an AudioClip and Wav
 * turns into file bytes for tests that load sounds by path. Wav only appends through the Put
 * helpers, so the order of its calls is the layout of the file.
 */
#pragma once
// Sounds made in the test: sine clips in memory and WAV bytes written by hand, so that a header can be bent.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

// Channels are interleaved and carry the same value. Keep amplitude between 0 and 1: above that,
// peaks no longer fit int16_t.
inline std::vector<int16_t> Sine(int rate, float seconds, float hz = 440, int channels = 1, float amplitude = 0.5f) {
    auto frames = static_cast<size_t>(std::lround(seconds * static_cast<float>(rate)));
    std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        double phase = 2 * 3.141592653589793 * hz * static_cast<double>(i) / rate;
        auto v = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(phase)));
        for (int c = 0; c < channels; ++c) samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = v;
    }
    return samples;
}

inline std::shared_ptr<const engine::AudioClip> SineClip(std::string name, float seconds, int rate = 48000) {
    return std::make_shared<const engine::AudioClip>(std::move(name), 1, rate, Sine(rate, seconds));
}

// Lowest byte first, as RIFF needs: 8000 (0x1F40) goes out as 40 1F 00 00.
inline void Put32(std::vector<std::byte>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xff));
}
inline void Put16(std::vector<std::byte>& out, uint16_t v) {
    out.push_back(static_cast<std::byte>(v & 0xff));
    out.push_back(static_cast<std::byte>(v >> 8));
}
inline void PutTag(std::vector<std::byte>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>(tag[i]));
}

// A 16-bit PCM WAV file.
inline std::vector<std::byte> Wav(const std::vector<int16_t>& samples, int channels, int rate) {
    std::vector<std::byte> out;
    auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    PutTag(out, "RIFF");
    // Counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
    // then the samples. One second of mono at 8000 Hz gives 36 + 16000 = 16036.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate * channels * 2));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace audiotest
