#include <gtest/gtest.h>

#include "AudioTestClips.h"
#include "engine/audio/AudioSystem.h"

using namespace engine;
using audiotest::SineClip;

namespace {

// A silent system driven by whole quarter seconds, which floats add up exactly.
struct SilentAudio : ::testing::Test {
    AudioSystem audio{{AudioMode::Silent}};
    AudioEmitterId id = audio.CreateEmitter();
    AudioEmitter& emitter = audio.Emitter(id);
    std::shared_ptr<const AudioClip> second = SineClip("second", 1.0f, 8000);

    void Run(float seconds, float step = 0.25f) {
        for (float t = 0; t < seconds; t += step) audio.Update(step);
    }
};

}  // namespace

TEST_F(SilentAudio, AClipEndsAfterItsLengthOfEngineTime) {
    emitter.SetClip(second);
    emitter.Play();
    EXPECT_TRUE(emitter.IsPlaying());
    audio.Update(1.0f / 60);  // the frame that called Play: its time passed before the call
    EXPECT_EQ(emitter.Time(), 0);
    Run(0.75f);
    EXPECT_TRUE(emitter.IsPlaying());
    EXPECT_FLOAT_EQ(emitter.Time(), 0.75f);
    Run(0.25f);
    EXPECT_FALSE(emitter.IsPlaying());
    EXPECT_EQ(emitter.Time(), 0);
}

TEST_F(SilentAudio, DelayPitchLoopAndStartTime) {
    emitter.SetClip(second);
    emitter.PlayDelayed(0.5f);
    audio.Update(0);
    Run(0.5f);
    EXPECT_TRUE(emitter.IsPlaying());  // waiting counts as playing
    EXPECT_EQ(emitter.Time(), 0);
    Run(0.75f);
    EXPECT_FLOAT_EQ(emitter.Time(), 0.75f);
    Run(0.25f);
    EXPECT_FALSE(emitter.IsPlaying());

    // A delay that ends inside a frame starts the clip there, not at the frame's end.
    emitter.PlayDelayed(0.1f);
    audio.Update(0);
    Run(0.25f);
    EXPECT_NEAR(emitter.Time(), 0.15f, 1e-6f);

    emitter.SetPitch(2);
    emitter.Play();
    audio.Update(0);
    Run(0.25f);
    EXPECT_FLOAT_EQ(emitter.Time(), 0.5f);
    Run(0.25f);
    EXPECT_FALSE(emitter.IsPlaying());

    emitter.SetPitch(1);
    emitter.SetLoop(true);
    emitter.SetTime(0.5f);  // before Play: where it starts
    emitter.Play();
    audio.Update(0);
    Run(2.75f);
    EXPECT_TRUE(emitter.IsPlaying());
    EXPECT_FLOAT_EQ(emitter.Time(), 0.25f);
    emitter.SetTime(0.75f);  // while playing: a jump
    Run(0.25f);
    EXPECT_FLOAT_EQ(emitter.Time(), 0);
    emitter.Stop();
    EXPECT_FALSE(emitter.IsPlaying());
}

TEST_F(SilentAudio, OneShotsOverlapAndEndEachOnItsOwn) {
    auto half = SineClip("half", 0.5f, 8000);
    emitter.SetClip(second);
    emitter.SetLoop(true);
    emitter.Play();
    emitter.PlayOneShot(half);
    audio.Update(0);
    Run(0.25f);
    emitter.PlayOneShot(half);
    emitter.PlayOneShot(nullptr);  // a missing sound plays nothing
    audio.Update(0.25f);
    EXPECT_EQ(audio.TakePlayedClips(), (std::vector<std::string>{"second", "half", "half"}));

    emitter.SetClip(nullptr);  // the own clip stops; one-shots go on
    EXPECT_TRUE(emitter.IsPlaying());
    Run(0.25f);
    EXPECT_TRUE(emitter.IsPlaying());
    Run(0.25f);
    EXPECT_FALSE(emitter.IsPlaying());

    emitter.PlayOneShot(half);
    emitter.PlayOneShot(half);
    emitter.Stop();
    EXPECT_FALSE(emitter.IsPlaying());
}

TEST_F(SilentAudio, PlayedClipsAreReportedOnceWhenTheyStart) {
    auto other = SineClip("other", 0.5f, 8000);
    emitter.SetClip(second);
    emitter.PlayDelayed(0.5f);
    audio.Emitter(audio.CreateEmitter()).PlayOneShot(other);
    audio.Update(0);
    EXPECT_EQ(audio.TakePlayedClips(), std::vector<std::string>{"other"});
    EXPECT_TRUE(audio.TakePlayedClips().empty());
    Run(0.5f);
    EXPECT_EQ(audio.TakePlayedClips(), std::vector<std::string>{"second"});
    // Stopped before the next update, it still started.
    emitter.PlayOneShot(other);
    emitter.Stop();
    audio.Update(0);
    EXPECT_EQ(audio.TakePlayedClips(), std::vector<std::string>{"other"});
}

TEST(AudioSystem, TheQuietestLosesItsVoiceAndKeepsItsTime) {
    AudioSystem audio({AudioMode::Silent, 2});
    auto clip = SineClip("loop", 1.0f, 8000);
    std::vector<AudioEmitterId> ids;
    for (float volume : {1.0f, 0.2f, 0.6f}) {
        ids.push_back(audio.CreateEmitter());
        auto& e = audio.Emitter(ids.back());
        e.SetClip(clip);
        e.SetLoop(true);
        e.SetVolume(volume);
        e.Play();
    }
    audio.Update(0);
    EXPECT_TRUE(audio.HasVoice(ids[0]));
    EXPECT_FALSE(audio.HasVoice(ids[1]));
    EXPECT_TRUE(audio.HasVoice(ids[2]));
    EXPECT_EQ(audio.VoicesInUse(), 2);

    audio.Update(0.5f);
    EXPECT_TRUE(audio.Emitter(ids[1]).IsPlaying());
    EXPECT_FLOAT_EQ(audio.Emitter(ids[1]).Time(), 0.5f);

    // Loudness at the listener decides, distance included: the far loud one is now the quietest.
    for (auto id : ids) audio.Emitter(id).SetSpatialBlend(1);
    audio.Emitter(ids[0]).SetPosition({0, 0, 20});
    audio.Update(0);
    EXPECT_FALSE(audio.HasVoice(ids[0]));
    EXPECT_TRUE(audio.HasVoice(ids[1]));

    // A muted sound needs no voice, so the far one gets its own back.
    audio.Emitter(ids[2]).SetMute(true);
    audio.Update(0);
    EXPECT_TRUE(audio.HasVoice(ids[0]));
    EXPECT_FALSE(audio.HasVoice(ids[2]));
    EXPECT_TRUE(audio.Emitter(ids[2]).IsPlaying());
}

TEST(AudioSystem, EmitterIdsGoStaleWhenDestroyed) {
    AudioSystem audio({AudioMode::Silent});
    auto id = audio.CreateEmitter();
    audio.Emitter(id).SetClip(SineClip("a", 1.0f, 8000));
    audio.Emitter(id).Play();
    audio.Update(0);
    EXPECT_EQ(audio.VoicesInUse(), 1);
    audio.DestroyEmitter(id);
    EXPECT_EQ(audio.VoicesInUse(), 0);
    EXPECT_FALSE(audio.Contains(id));
    EXPECT_THROW(audio.Emitter(id), std::out_of_range);
    audio.DestroyEmitter(id);  // twice is harmless
    auto reused = audio.CreateEmitter();
    EXPECT_EQ(reused.slot, id.slot);
    EXPECT_FALSE(audio.Contains(id));
    EXPECT_TRUE(audio.Contains(reused));
    EXPECT_THROW(audio.Emitter(AudioEmitterId{}), std::out_of_range);
}
