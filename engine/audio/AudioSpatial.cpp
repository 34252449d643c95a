/*
 * Turns the listener's pose and one source's settings into an attenuation, a panning direction and
 * a pitch factor. Spatialize calls RolloffGain for the distance part, then fades each result from
 * its 2D value towards the 3D one by the blend. The functions keep no state, so velocities must
 * come in with the arguments.
 */
#include "engine/audio/AudioSpatial.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RolloffGain(AudioRolloff rolloff, float distance, float minDistance, float maxDistance) {
    switch (rolloff) {
        case AudioRolloff::Logarithmic: {
            if (distance <= minDistance) return 1;
            // With min 1 and max 500, distance 4 gives 0.25 and distance 1000 gives 1/500. A
            // maximum below the minimum counts as the minimum, so the gain can't pass 1.
            float held = std::min(distance, std::max(maxDistance, minDistance));
            return minDistance / held;
        }
        case AudioRolloff::Linear:
            // With the maximum tested first, the division below is reached only when max is
            // greater than min.
            if (distance >= maxDistance) return 0;
            if (distance <= minDistance) return 1;
            return 1 - (distance - minDistance) / (maxDistance - minDistance);
    }
    return 1;
}

AudioSpatialMix Spatialize(const AudioListenerPose& listener, const AudioSpatialSettings& source,
                           const AudioDoppler& doppler) {
    AudioSpatialMix mix;
    float blend = math::Clamp01(source.spatialBlend);
    if (blend <= 0) return mix;

    Vec3 offset = source.position - listener.position;
    float distance = glm::length(offset);
    // A sound at no defined place is not heard, rather than poisoning the mix.
    if (!std::isfinite(distance)) {
        mix.attenuation = 0;
        return mix;
    }
    mix.attenuation =
        math::Lerp(1.0f, RolloffGain(source.rolloff, distance, source.minDistance, source.maxDistance), blend);

    Vec3 local = math::Normalized(glm::inverse(listener.rotation) * offset);
    if (local == Vec3{0, 0, 0}) local = math::Forward;
    mix.direction = math::Normalized(math::Lerp(math::Forward, local, blend));
    // A sound straight behind at blend 0.5 cancels out to zero, which has no direction.
    if (mix.direction == Vec3{0, 0, 0}) mix.direction = math::Forward;

    float scale = doppler.factor * source.dopplerLevel;
    if (distance > math::NormalizeEpsilon && scale > 0 && doppler.speedOfSound > 0) {
        Vec3 towardsListener = -offset / distance;
        float c = doppler.speedOfSound;
        // Approach speeds, each kept below the speed of sound.
        float listenerSpeed = std::clamp(-glm::dot(listener.velocity, towardsListener) * scale, -0.99f * c, 0.99f * c);
        float sourceSpeed = std::clamp(glm::dot(source.velocity, towardsListener) * scale, -0.99f * c, 0.99f * c);
        // At scale 1 and with a still listener, a source closing at 34.33 with c at 343.3 gives
        // 343.3 / 308.97, about 1.11. The speed limits above keep the divisor positive.
        float shift = std::clamp((c + listenerSpeed) / (c - sourceSpeed), 1 / MaxDopplerShift, MaxDopplerShift);
        mix.dopplerShift = math::Lerp(1.0f, shift, blend);
    }
    return mix;
}

}  // namespace engine
