/*
 * Makes and shapes sound sample by sample. Noise, Oscillator and Biquad carry state from one
 * sample to the next, so call them once per sample, in order, and give a separate stream its own
 * object. The envelope and the drive remember nothing between calls. Echoes are added in place to
 * a whole buffer.
 */
#include "tools/bake/Synth.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace bake {
namespace {

constexpr float TwoPi = 6.28318530718f;
// ln(1000): falling 60 dB.
constexpr float Sixty = 6.90775527898f;

// Smooths a unit step at phase 0 over one sample on either side.
float PolyBlep(float t, float dt) {
    // Just after the step: t = dt / 2 gives -0.25, and its mirror before the step gives 0.25. With
    // dt = 0 neither branch is taken, so nothing is divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

}  // namespace

std::uint32_t Rng::Next() {
    // PCG32: a multiply, an add and a rotation.
    const std::uint64_t old = _state;
    _state = old * 6364136223846793005ull + 1442695040888963407ull;
    const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<int>(old >> 59u);
    return std::rotr(shifted, rot);
}

float Noise::Next() {
    const float white = _rng.Range(-1, 1);
    switch (_color) {
        case NoiseColor::White:
            return white;
        case NoiseColor::Pink: {
            // Each row is redrawn when its bit of the counter turns over, so row k changes every 2^k samples.
            const int row = std::min(std::countr_zero(++_count), 7);
            // Counts 1, 2, 3, 4 pick rows 0, 1, 0, 2. Swapping one row's old value for its new one
            // keeps the sum current without adding all eight.
            _sum -= _rows[row];
            _rows[row] = _rng.Range(-1, 1);
            _sum += _rows[row];
            return (_sum + white) / 3.0f;
        }
        case NoiseColor::Brown:
            // Integrated white noise with a leak, so that it wanders but does not drift away.
            _brown = (_brown + 0.02f * white) / 1.02f;
            return _brown * 3.5f;
    }
    return white;
}

float Oscillator::Next(float frequency, float sampleRate) {
    // The phase step: 441 Hz at 44100 is 0.01. The cap at 0.5 also means that one subtraction
    // below is enough to wrap the phase.
    const float dt = std::clamp(frequency / sampleRate, 0.0f, 0.5f);
    float out = 0;
    switch (_wave) {
        case Wave::Sine:
            out = std::sin(TwoPi * _phase);
            break;
        case Wave::Saw:
            out = 2 * _phase - 1 - PolyBlep(_phase, dt);
            break;
        case Wave::Square:
            // The wave rises at phase 0 and falls at 0.5, so the second correction is shifted half
            // a cycle and subtracted.
            out = (_phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(_phase, dt) - PolyBlep(std::fmod(_phase + 0.5f, 1.0f), dt);
            break;
        case Wave::Triangle:
            // Its overtones fall off fast enough that the plain shape does not alias audibly.
            out = 4 * std::abs(_phase - 0.5f) - 1;
            break;
    }
    _phase += dt;
    if (_phase >= 1) _phase -= 1;
    return out;
}

float Envelope::At(float t, float noteOff) const {
    auto held = [&](float u) {
        if (u < 0) return 0.0f;
        if (u < attack) return u / attack;
        return sustain + (1 - sustain) * std::exp(-Sixty * (u - attack) / std::max(decay, 1e-4f));
    };
    if (t < noteOff) return held(t);
    const float x = (t - noteOff) / std::max(release, 1e-4f);
    if (x >= 1) return 0;
    // Starts from the level reached at noteOff, so a note let go halfway up its attack falls from
    // 0.5 without a jump.
    return held(noteOff) * (1 - x) * (1 - x) * (1 - x);
}

void Biquad::Set(FilterType type, float cutoff, float q, float sampleRate) {
    // Held below half the sample rate, where the sine, and so alpha, stays positive.
    const float w = TwoPi * std::clamp(cutoff, 10.0f, sampleRate * 0.45f) / sampleRate;
    const float cw = std::cos(w), alpha = std::sin(w) / (2 * std::max(q, 0.05f));
    float b0, b1, b2;
    switch (type) {
        case FilterType::Lowpass:
            b0 = b2 = (1 - cw) / 2;
            b1 = 1 - cw;
            break;
        case FilterType::Highpass:
            b0 = b2 = (1 + cw) / 2;
            b1 = -(1 + cw);
            break;
        default:
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
    }
    const float a0 = 1 + alpha;
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = -2 * cw / a0;
    _a2 = (1 - alpha) / a0;
}

float Biquad::Process(float x) {
    const float y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return y;
}

// A drive of 0 would divide 0 by 0. At 4, an input of 0.25 comes out near 0.76.
float Drive(float x, float drive) { return drive > 0 ? std::tanh(drive * x) / std::tanh(drive) : x; }

void AddDelay(std::vector<float>& samples, float sampleRate, float time, float feedback, float mix) {
    const auto lag = static_cast<size_t>(std::max(1.0f, time * sampleRate));
    std::vector<float> echo(samples.size(), 0.0f);
    // This pass must read the dry samples, so the mix is added in a second one. A lag beyond the
    // buffer adds nothing.
    for (size_t i = lag; i < samples.size(); ++i) echo[i] = samples[i - lag] + feedback * echo[i - lag];
    for (size_t i = 0; i < samples.size(); ++i) samples[i] += mix * echo[i];
}

}  // namespace bake
