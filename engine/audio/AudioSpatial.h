#pragma once
// How a sound reaches the listener: roll-off with distance, the 2D to 3D blend, direction and Doppler shift.
// Worked out here rather than by the device so that every mode hears the same numbers.

#include "engine/math/Math.h"

namespace engine {

enum class AudioRolloff {
    // min / distance, held at its value at the maximum distance: audible however far.
    Logarithmic,
    // Full up to the minimum distance, falling straight to silence at the maximum.
    Linear,
};

struct AudioListenerPose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 velocity{0, 0, 0};
};

struct AudioSpatialSettings {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    // 0 plays as 2D (no panning, no roll-off, no Doppler), 1 fully 3D.
    float spatialBlend = 0;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;
    float dopplerLevel = 1;
};

struct AudioSpatialMix {
    // Distance factor on the gain, after the blend.
    float attenuation = 1;
    // Unit vector in the listener's axes (X right, Y up, Z forward) that the sound pans towards.
    Vec3 direction = math::Forward;
    // Factor on the pitch.
    float dopplerShift = 1;
};

struct AudioDoppler {
    float factor = 1;
    float speedOfSound = 343.3f;
};

// The shift is held within an octave each way, so that a teleport does not shriek for a frame.
inline constexpr float MaxDopplerShift = 2.0f;

float RolloffGain(AudioRolloff rolloff, float distance, float minDistance, float maxDistance);

AudioSpatialMix Spatialize(const AudioListenerPose& listener, const AudioSpatialSettings& source,
                           const AudioDoppler& doppler);

}  // namespace engine
