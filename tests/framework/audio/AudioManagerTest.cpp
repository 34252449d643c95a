/*
 * Takes AudioManager through clip folders, music fades, missing tracks and the stored sound volume
 * in one test. Its steps build on each other: the folder chosen early decides where later names
 * are found, and the piece left playing is the one the next fade starts from.
 */
#include <gtest/gtest.h>

#include "framework/audio/AudioManager.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Vexmor;

class AudioManagerTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Write("Game/Audio/Menu/theme.wav", fwtest::Wav(2));
        Write("Game/Audio/Menu/other.wav", fwtest::Wav(2));
        Write("Game/Audio/click.wav", fwtest::Wav(0.1f));
    }
};

TEST_F(AudioManagerTest, FoldersFadesAndMissingTracks) {
    auto* m = AudioManager::Of(*world);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->GetClip("click"), nullptr);
    m->SetFolder("Menu");
    EXPECT_NE(m->GetClip("theme"), nullptr);
    EXPECT_EQ(m->GetClip("click"), m->GetClip("click"));

    // Even the first piece waits out a fade of half the volume in seconds.
    m->PlayMusic("theme");
    // 30 * 0.02 = 0.6 s, just past the fade of 0.5 s.
    Frames(30, 0.02f);
    EXPECT_TRUE(m->IsMusicPlaying());
    EXPECT_EQ(m->MusicSource()->Volume(), 1.0f);
    m->PlayMusic("theme");
    EXPECT_EQ(m->MusicSource()->Clip()->Name(), "theme");
    m->PlayMusic("other");
    // At 0.3 s the fade is still under way, so the old piece plays on more quietly. Another 0.3 s
    // completes it, and the new piece is at full volume.
    Frames(15, 0.02f);
    EXPECT_LT(m->MusicSource()->Volume(), 1.0f);
    EXPECT_EQ(m->MusicSource()->Clip()->Name(), "theme");
    Frames(15, 0.02f);
    EXPECT_EQ(m->MusicSource()->Clip()->Name(), "other");
    EXPECT_EQ(m->MusicSource()->Volume(), 1.0f);

    LogCapture log;
    // The second miss reports its error again but does not repeat the load.
    int before = m->ClipLoads();
    EXPECT_EQ(m->LoadTrack("gone"), nullptr);
    EXPECT_EQ(m->LoadTrack("gone"), nullptr);
    EXPECT_EQ(m->ClipLoads(), before + 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Not exist clip gone"));

    m->SetSound(0.5f);
    // The volume is stored as text and reaches the source in the same call.
    EXPECT_EQ(preferences->GetText("SoundVolume"), "0.5");
    EXPECT_EQ(m->SoundSource()->Volume(), 0.5f);
}
