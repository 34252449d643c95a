#pragma once
// The building blocks of sound recipes: a seeded random source, noise, band-limited tones, envelopes, filters.

#include <cstdint>
#include <vector>

namespace bake {

// Small, fast and the same on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t Next();
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint64_t _state;
};

enum class NoiseColor { White, Pink, Brown };

class Noise {
public:
    Noise(NoiseColor color, std::uint64_t seed) : _color(color), _rng(seed) {}
    // About -1 to 1 for every colour.
    float Next();

private:
    NoiseColor _color;
    Rng _rng;
    float _rows[8] = {};  // pink: octave rows, each redrawn half as often as the one before
    float _sum = 0;
    std::uint32_t _count = 0;
    float _brown = 0;
};

enum class Wave { Sine, Square, Saw, Triangle };

// A tone whose frequency may change every sample; square and saw are smoothed at their steps against aliasing.
class Oscillator {
public:
    Oscillator(Wave wave, float phase) : _wave(wave), _phase(phase) {}
    float Next(float frequency, float sampleRate);

private:
    Wave _wave;
    float _phase;  // 0 to 1
};

// Attack (linear), decay to the sustain level (falling 60 dB in decay seconds), hold, then release to silence.
struct Envelope {
    float attack = 0.002f;
    float decay = 0.1f;
    float sustain = 1;
    float release = 0.01f;

    // The level at t seconds after the start of a note that is let go at noteOff.
    float At(float t, float noteOff) const;
};

enum class FilterType { Lowpass, Highpass, Bandpass };

// A second-order filter; coefficients may change as it runs, for sweeps.
class Biquad {
public:
    void Set(FilterType type, float cutoff, float q, float sampleRate);
    float Process(float x);

private:
    float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    float _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// Soft clipping: the larger drive, the rounder and fuller the peaks; 1 still maps to 1.
float Drive(float x, float drive);

// Echoes: x plus mix times a copy time seconds late, fed back.
void AddDelay(std::vector<float>& samples, float sampleRate, float time, float feedback, float mix);

}  // namespace bake
