#pragma once
// How loud a clip is, and how well it loops: used to level clips on baking and to check them in tests.

#include <vector>

namespace bake {

// The highest absolute sample, in dB below full scale (0 dB).
float PeakDb(const std::vector<float>& samples);
// The loudest 100 ms, as RMS in dB; a looping clip's windows wrap round its end.
float LoudnessDb(const std::vector<float>& samples, int sampleRate, bool loop);
// The step from the last sample to the first, over the typical (99th percentile) step between neighbours:
// about 1 or less for a loop without a click.
float SeamRatio(const std::vector<float>& samples);

}  // namespace bake
