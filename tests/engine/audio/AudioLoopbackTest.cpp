// What the listener hears, rendered by OpenAL's loopback device: no sound card needed.
#include <cmath>

#include <gtest/gtest.h>

#include "AudioTestClips.h"
#include "engine/audio/AudioSystem.h"

using namespace engine;
using audiotest::SineClip;

namespace {

// The step of engine time given to each Update; 0.15 s is rendered in three of them.
constexpr float Frame = 0.05f;
// OpenAL ramps a gain change over its mixing block of 2048 frames (43 ms at 48 kHz): levels are read after it.
constexpr float Settle = 0.05f;

// Root mean square level of each ear. Both averages the power, not the levels: 0.3 and 0.4 give
// the root of 0.125, about 0.354.
struct Level {
    double left = 0, right = 0;
    double Both() const { return std::sqrt((left * left + right * right) / 2); }
};

// Starts each test with a looping, fully spatial tone already playing. The members must stay in
// this order, since the emitter is created from audio and the reference is looked up by id.
struct Loopback : ::testing::Test {
    AudioSystem audio{{AudioMode::Loopback}};
    AudioEmitterId id = audio.CreateEmitter();
    AudioEmitter& emitter = audio.Emitter(id);

    void SetUp() override {
        ASSERT_EQ(audio.Mode(), AudioMode::Loopback);
        emitter.SetClip(SineClip("tone", 1.0f));
        emitter.SetLoop(true);
        emitter.SetSpatialBlend(1);
        emitter.Play();
        audio.Update(0);
    }

    // Renders that many seconds, a frame at a time, and gives back the samples.
    std::vector<float> Render(float seconds) {
        // Throws away what earlier updates rendered, so that time 0 of the result is now.
        audio.TakeRendered();
        // The small tolerance keeps rounding in the summed steps from adding one frame too many.
        for (float t = 0; t < seconds - 1e-4f; t += Frame) audio.Update(Frame);
        return audio.TakeRendered();
    }

    // Samples are interleaved left, right. Doubling after the cast keeps the start even, so it
    // falls on a left sample: 0.05 s at 48 kHz is frame 2400, index 4800. An end past the data is
    // clamped.
    Level Rms(const std::vector<float>& s, float from, float to) const {
        auto rate = static_cast<float>(audio.SampleRate());
        auto begin = static_cast<size_t>(from * rate) * 2;
        auto end = std::min(static_cast<size_t>(to * rate) * 2, s.size());
        Level l;
        for (size_t i = begin; i + 1 < end; i += 2) {
            l.left += double(s[i]) * s[i];
            l.right += double(s[i + 1]) * s[i + 1];
        }
        double n = std::max(1.0, static_cast<double>(end - begin) / 2);
        return {std::sqrt(l.left / n), std::sqrt(l.right / n)};
    }

    // Renders 0.15 s at the new place and measures only the last 0.1 s, after the gain ramp. The
    // emitter stays there for later calls.
    Level At(Vec3 position) {
        emitter.SetPosition(position);
        audio.Update(0);
        return Rms(Render(Settle + 0.1f), Settle, Settle + 0.1f);
    }
};

}  // namespace

TEST_F(Loopback, PansToTheSideTheSourceIsOn) {
    Level left = At({-2, 0, 0});
    EXPECT_GT(left.left, 0.05);
    EXPECT_LT(left.right, left.left * 0.05);

    Level right = At({2, 0, 0});
    EXPECT_LT(right.left, right.right * 0.05);
    // Mirrored places must be equally loud in the opposite ears.
    EXPECT_NEAR(right.right, left.left, left.left * 0.02);

    // Turned right, the listener has what lies ahead of the world on its left.
    audio.SetListener({0, 0, 0}, math::Euler(0, 90, 0));
    Level ahead = At({0, 0, 2});
    EXPECT_LT(ahead.right, ahead.left * 0.05);
}

TEST_F(Loopback, LogarithmicRolloffFallsWithDistanceButNotToSilence) {
    emitter.SetRolloff(AudioRolloff::Logarithmic);
    double near = At({0, 0, 1}).Both();
    // The level goes as one over the distance: a half at 2 and a quarter at 4, relative to 1.
    EXPECT_NEAR(At({0, 0, 2}).Both() / near, 0.5, 0.02);
    EXPECT_NEAR(At({0, 0, 4}).Both() / near, 0.25, 0.02);

    // A range as small as callers pass: past it the sound holds at what it was there.
    emitter.SetMaxDistance(1.1f);
    EXPECT_NEAR(At({0, 0, 1.1f}).Both() / near, 1 / 1.1, 0.02);
    EXPECT_NEAR(At({0, 0, 50}).Both() / near, 1 / 1.1, 0.02);
}

TEST_F(Loopback, LinearRolloffIsSilentFromTheMaximumOn) {
    emitter.SetRolloff(AudioRolloff::Linear);
    emitter.SetMaxDistance(11);
    double near = At({0, 0, 1}).Both();
    EXPECT_GT(near, 0.05);
    // Halfway between 1 and 11 the gain is (11 - 6) / (11 - 1) = 0.5.
    EXPECT_NEAR(At({0, 0, 6}).Both() / near, 0.5, 0.02);
    EXPECT_LT(At({0, 0, 11}).Both(), 1e-5);
    EXPECT_LT(At({0, 0, 30}).Both(), 1e-5);
}

TEST_F(Loopback, TwoDimensionalSoundIgnoresPlaceAndTheMasterVolumeScalesAll) {
    emitter.SetSpatialBlend(0);
    Level near = At({-1, 0, 0});
    Level far = At({-100, 0, 50});
    EXPECT_GT(near.left, 0.05);
    EXPECT_NEAR(near.left, near.right, near.left * 0.01);
    EXPECT_NEAR(far.left, near.left, near.left * 0.01);
    EXPECT_NEAR(far.right, near.right, near.right * 0.01);

    audio.SetMasterVolume(0.5f);
    EXPECT_NEAR(At({-1, 0, 0}).left / near.left, 0.5, 0.01);
}

TEST_F(Loopback, TheQuietestSoundIsTheOneNotHeard) {
    // Three emitters are added to a system set to 2, and one of them is expected to go unheard.
    AudioSystem two({AudioMode::Loopback, 2});
    auto clip = SineClip("tone", 1.0f);
    auto add = [&](float volume, Vec3 at) {
        auto e = two.CreateEmitter();
        auto& emitter = two.Emitter(e);
        emitter.SetClip(clip);
        emitter.SetLoop(true);
        emitter.SetSpatialBlend(1);
        emitter.SetVolume(volume);
        emitter.SetPosition(at);
        emitter.Play();
        return e;
    };
    add(1.0f, {3, 0, 0});
    // The only sound on the left, so the left level alone tells whether it is heard; all three are
    // equally far away.
    auto quiet = add(0.2f, {-3, 0, 0});
    add(0.6f, {3, 0, 0});
    auto hear = [&] {
        // Applies the changes without passing time, then drops the old output before three fresh
        // frames are rendered.
        two.Update(0);
        two.TakeRendered();
        for (int i = 0; i < 3; ++i) two.Update(Frame);
        return Rms(two.TakeRendered(), Settle, 3 * Frame);
    };
    Level l = hear();
    EXPECT_GT(l.right, 0.05);
    EXPECT_LT(l.left, l.right * 0.05);

    // At 0.9 it now outranks the 0.6 one on the right.
    two.Emitter(quiet).SetVolume(0.9f);
    l = hear();
    EXPECT_GT(l.left, 0.05);
}

TEST_F(Loopback, TheDeviceKeepsTheEnginesClock) {
    emitter.Stop();
    emitter.SetLoop(false);
    emitter.SetClip(SineClip("half", 0.5f));
    emitter.SetPosition({0, 0, 1});
    emitter.PlayDelayed(0.25f);
    audio.Update(0);
    auto s = Render(1.0f);
    // The half-second clip should sound from 0.25 to 0.75 s. The three windows keep clear of both
    // edges, so block-sized ramps do not upset them.
    EXPECT_LT(Rms(s, 0, 0.2f).Both(), 1e-5);
    EXPECT_GT(Rms(s, 0.3f, 0.7f).Both(), 0.05);
    EXPECT_LT(Rms(s, 0.8f, 1.0f).Both(), 1e-5);
    EXPECT_FALSE(emitter.IsPlaying());
}

TEST_F(Loopback, DopplerRaisesTheToneOfAnApproachingSource) {
    // Sign changes of the left channel per second: twice the frequency heard.
    auto crossingRate = [&](const std::vector<float>& s) {
        int n = 0;
        for (size_t i = 2; i < s.size(); i += 2) n += (s[i - 2] < 0) != (s[i] < 0);
        // Two samples make a frame, so size / 2 / rate is the length in seconds.
        return n / (static_cast<double>(s.size()) / 2 / audio.SampleRate());
    };
    emitter.SetMinDistance(200);  // loud enough to count at any distance here
    emitter.SetPosition({0, 0, 100});
    audio.Update(0);
    Render(Frame);
    double still = crossingRate(Render(0.5f));
    // A 440 Hz tone changes sign twice a cycle, 880 times a second.
    EXPECT_NEAR(still, 880, 5);

    const float speed = audio.Doppler().speedOfSound * 0.1f;
    audio.SetDoppler({1, audio.Doppler().speedOfSound});
    Vec3 at{0, 0, 100};
    audio.TakeRendered();
    for (int i = 0; i < 11; ++i) {
        // Moves the source towards the listener in steps that match the time rendered, so its pace
        // is a tenth of the speed of sound.
        at.z -= speed * Frame;
        emitter.SetPosition(at);
        audio.Update(Frame);
    }
    auto s = audio.TakeRendered();
    // Drops the first two frames of 0.05 s while the pitch settles. Rounding before doubling keeps
    // the count even, so left samples stay at even indices: 9600 samples at 48 kHz.
    s.erase(s.begin(), s.begin() + 2 * std::lround(2 * Frame * static_cast<float>(audio.SampleRate())));
    // An approaching source is heard at 1 / (1 - 0.1) times its pitch, about 1.11.
    EXPECT_NEAR(crossingRate(s) / still, 1 / 0.9, 0.01);
}
