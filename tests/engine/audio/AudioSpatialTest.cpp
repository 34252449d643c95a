#include <gtest/gtest.h>

#include "engine/audio/AudioSpatial.h"

using namespace engine;

TEST(AudioSpatial, RolloffCurves) {
    struct Case {
        AudioRolloff rolloff;
        float distance, min, max, gain;
    };
    const Case cases[] = {
        {AudioRolloff::Logarithmic, 0.5f, 1, 500, 1},
        {AudioRolloff::Logarithmic, 2, 1, 500, 0.5f},
        {AudioRolloff::Logarithmic, 8, 2, 500, 0.25f},
        // Held at its value at the maximum: a range of 1.1 stays audible far off.
        {AudioRolloff::Logarithmic, 1.1f, 1, 1.1f, 1 / 1.1f},
        {AudioRolloff::Logarithmic, 50, 1, 1.1f, 1 / 1.1f},
        // A maximum below the minimum leaves the sound whole.
        {AudioRolloff::Logarithmic, 50, 1, 0, 1},
        {AudioRolloff::Linear, 1, 1, 11, 1},
        {AudioRolloff::Linear, 6, 1, 11, 0.5f},
        {AudioRolloff::Linear, 11, 1, 11, 0},
        {AudioRolloff::Linear, 50, 1, 1.1f, 0},
        {AudioRolloff::Linear, 0.5f, 1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(RolloffGain(c.rolloff, c.distance, c.min, c.max), c.gain, 1e-5f)
            << static_cast<int>(c.rolloff) << " at " << c.distance << " in [" << c.min << ", " << c.max << "]";
    }
}

TEST(AudioSpatial, DirectionFollowsTheListenersTurnAndTheBlend) {
    AudioListenerPose listener;
    AudioSpatialSettings source;
    source.spatialBlend = 1;
    source.position = {3, 0, 0};
    EXPECT_NEAR(Spatialize(listener, source, {}).direction.x, 1, 1e-5f);

    // Turned right by 90 degrees, the listener faces +X; what lay ahead (+Z) is now on the left.
    listener.rotation = math::Euler(0, 90, 0);
    source.position = {0, 0, 5};
    EXPECT_NEAR(Spatialize(listener, source, {}).direction.x, -1, 1e-5f);
    source.position = {5, 0, 0};
    EXPECT_NEAR(Spatialize(listener, source, {}).direction.z, 1, 1e-5f);

    // Half 2D: pulled halfway to the front, and half the distance loss.
    listener.rotation = Quat{1, 0, 0, 0};
    source.position = {-4, 0, 0};
    source.spatialBlend = 0.5f;
    auto mix = Spatialize(listener, source, {});
    EXPECT_NEAR(mix.direction.x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(mix.direction.z, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(mix.attenuation, (1 + 0.25f) / 2, 1e-5f);

    source.spatialBlend = 0;
    mix = Spatialize(listener, source, {});
    EXPECT_EQ(mix.direction, math::Forward);
    EXPECT_EQ(mix.attenuation, 1);

    // A broken transform silences the sound and leaves its pitch alone, so that it still ends on time.
    source.spatialBlend = 1;
    source.position = {NAN, 0, 0};
    mix = Spatialize(listener, source, {});
    EXPECT_EQ(mix.attenuation, 0);
    EXPECT_EQ(mix.dopplerShift, 1);
}

TEST(AudioSpatial, DopplerRaisesApproachingAndLowersReceding) {
    AudioListenerPose listener;
    AudioSpatialSettings source;
    source.spatialBlend = 1;
    source.position = {0, 0, 100};
    AudioDoppler doppler{1, 340};

    source.velocity = {0, 0, -34};  // towards the listener
    EXPECT_NEAR(Spatialize(listener, source, doppler).dopplerShift, 340.0f / 306.0f, 1e-4f);
    source.velocity = {0, 0, 34};
    EXPECT_NEAR(Spatialize(listener, source, doppler).dopplerShift, 340.0f / 374.0f, 1e-4f);
    source.velocity = {0, 0, 0};
    listener.velocity = {0, 0, 34};  // the listener runs towards it
    EXPECT_NEAR(Spatialize(listener, source, doppler).dopplerShift, 374.0f / 340.0f, 1e-4f);

    // Passing sideways shifts nothing; a teleport is held to an octave; level 0 and 2D turn it off.
    listener.velocity = {0, 0, 0};
    source.velocity = {50, 0, 0};
    EXPECT_NEAR(Spatialize(listener, source, doppler).dopplerShift, 1, 1e-5f);
    source.velocity = {0, 0, -5000};
    EXPECT_FLOAT_EQ(Spatialize(listener, source, doppler).dopplerShift, MaxDopplerShift);
    source.dopplerLevel = 0;
    EXPECT_EQ(Spatialize(listener, source, doppler).dopplerShift, 1);
    source.dopplerLevel = 1;
    source.spatialBlend = 0;
    EXPECT_EQ(Spatialize(listener, source, doppler).dopplerShift, 1);
}
