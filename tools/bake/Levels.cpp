/*
 * Measures a clip's peak, loudness and loop seam straight from its samples, keeping no state
 * between calls.
 */
#include "tools/bake/Levels.h"

#include <algorithm>
#include <cmath>

namespace bake {
namespace {

// Silence has no logarithm, so it gets a fixed floor; an amplitude of 0.5 gives about -6 dB.
float ToDb(double amplitude) { return amplitude > 0 ? static_cast<float>(20 * std::log10(amplitude)) : -200.0f; }

}  // namespace

float PeakDb(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return ToDb(peak);
}

float LoudnessDb(const std::vector<float>& samples, int sampleRate, bool loop) {
    const size_t n = samples.size();
    if (n == 0) return ToDb(0);
    const size_t window = std::min(n, static_cast<size_t>(sampleRate / 10));
    const size_t hop = std::max<size_t>(1, window / 10);
    // At 48000 Hz a window is 4800 samples and starts 480 after the one before. A loop may start
    // one anywhere and wrap; otherwise the last must end within the clip, and a clip shorter than
    // a window is measured whole.
    const size_t last = loop ? n : n - window + 1;
    double loudest = 0;
    for (size_t start = 0; start < last; start += hop) {
        double sum = 0;
        for (size_t i = 0; i < window; ++i) {
            const double s = samples[(start + i) % n];
            sum += s * s;
        }
        loudest = std::max(loudest, sum / static_cast<double>(window));
    }
    return ToDb(std::sqrt(loudest));
}

float SeamRatio(const std::vector<float>& samples) {
    if (samples.size() < 2) return 0;
    std::vector<float> steps;
    for (size_t i = 1; i < samples.size(); ++i) steps.push_back(std::abs(samples[i] - samples[i - 1]));
    const size_t at = steps.size() * 99 / 100;
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(at), steps.end());
    // The floor keeps a clip of constant value from dividing by zero.
    const float typical = std::max(steps[at], 1e-6f);
    return std::abs(samples.front() - samples.back()) / typical;
}

}  // namespace bake
