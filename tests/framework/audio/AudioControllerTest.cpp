/*
 * Tests AudioController together with the sources, tracks and subscribers it drives. The fixture
 * writes short clips and a data file, then installs the controller on a manager object. The tests
 * compare volumes and ranges on the real AudioSource components, and read the order of played
 * clips from the silent sound system.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "framework/audio/AudioController.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Vexmor;

namespace {
class AudioTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::Types::Global().RegisterComponent<AudioController>("AudioController");
        engine::Types::Global().RegisterComponent<AudioSource>("AudioSource");
        engine::Types::Global().RegisterComponent<AudioControllerSubscriber>("AudioControllerSubscriber");
        for (const char* n : {"a", "b", "c", "d", "boom", "named"})
            Write(std::string("Game/Audio/Clips/") + n + ".wav", fwtest::Wav(0.1f));
        // Clips a to d have no record here, so they show the defaults, while boom and named show
        // what a record changes.
        Write("Game/Audio/AudioData.json", R"({ "_clipFolder": "Game/Audio/Clips/", "_clipsData": [
            { "_name": "boom", "_clipId": "boom", "_volume": 0.5, "_range": 40 },
            { "_name": "named", "_volume": 0.8 } ] })");
        engine::Object& m = world->CreateObject("Manager");
        manager = &m.AddComponent<GameManager>();
        // The settings are handed over before Install, which finds the data file and the starting
        // group volumes in them.
        AudioController::AudioControllerSettings s;
        s._data = "Game/Audio/AudioData";
        s._volumeByGroup = {{0.7f, 3}};
        audioController = &manager->AddController<AudioController>();
        audioController->SetSettings(s).Install();
    }
    // Both are owned by the world; the fixture just points at them.
    GameManager* manager = nullptr;
    AudioController* audioController = nullptr;
};
}  // namespace

TEST_F(AudioTest, MissingClipsPlayNothingAndAreLookedForOnce) {
    int before = audioController->ClipLoads();
    audioController->PlayOneShot("nothing");
    audioController->PlayOneShot("nothing");
    // Two requests cost one load, so the failed lookup is remembered.
    EXPECT_EQ(audioController->ClipLoads(), before + 1);
    EXPECT_FALSE(audioController->CommonTrack()->IsPlaying());
    EXPECT_EQ(audioController->GetClip(""), nullptr);
    audioController->PlayOneShot("a");
    EXPECT_TRUE(audioController->CommonTrack()->IsPlaying());
    EXPECT_EQ(audioController->GetAudioData("named")->Volume(), 0.8f);
}

TEST_F(AudioTest, GroupVolumesReachTheTracksAtOnce) {
    AudioSource* common = audioController->CommonTrack()->Source.Get();
    EXPECT_EQ(common->Volume(), 1.0f);
    // The common track belongs to group -1. No frame runs between the call and the check, so the
    // change must reach the source directly.
    audioController->SetVolumeByGroup(-1, 0);
    EXPECT_EQ(common->Volume(), 0.0f);
    audioController->SetVolumeByGroup(-1, 1);
    EXPECT_EQ(common->Volume(), 1.0f);
    // Group 5 was not given a volume and reads as 1.
    EXPECT_EQ(audioController->GetVolumeByGroup(5), 1.0f);
    audioController->SetVolumeByGroup(3, 0.2f);
    EXPECT_EQ(audioController->GetVolumeByGroup(3), 0.2f);

    // A track made from a clip with a record keeps the record's factor through refreshes.
    auto* music = audioController->CreateTrack("boom", 0, true);
    // The trip through zero matters: a refresh that scaled the current volume would stay at 0,
    // while one that starts from the record gives 0.5 * 1 = 0.5.
    audioController->SetVolumeByGroup(0, 0);
    audioController->SetVolumeByGroup(0, 1);
    EXPECT_FLOAT_EQ(music->Source->Volume(), 0.5f);
    // The track has to outlive the scene change and still be reached through its group, which
    // takes it from 0.5 to 0.
    audioController->OnSceneChange("A", "B");
    audioController->SetVolumeByGroup(0, 0);
    EXPECT_FLOAT_EQ(music->Source->Volume(), 0.0f);
}

TEST_F(AudioTest, ThreeDSoundsTakeTheRecordsRangeOrTheirOwn) {
    auto distance = [](engine::Object* o) { return o->GetComponent<AudioSource>()->MaxDistance(); };
    // The record's range of 40 wins for boom. Without a record the result is 1.1 by default and
    // also when 1.0 is asked for, while 1.5 is kept, so 1.1 acts as a lower bound.
    EXPECT_FLOAT_EQ(distance(audioController->PlayOneShotInPlace3D("boom", engine::Vec3(1))), 40);
    EXPECT_FLOAT_EQ(distance(audioController->PlayOneShotInPlace3D("a", engine::Vec3(1))), 1.1f);
    EXPECT_FLOAT_EQ(distance(audioController->PlayOneShot3D("a", engine::Vec3(0), 1.0f)), 1.1f);
    EXPECT_FLOAT_EQ(distance(audioController->PlayOneShot3D("a", engine::Vec3(0), 1.5f)), 1.5f);
    engine::Object* o = audioController->PlayOneShotInPlace3D("boom", engine::Vec3(2));
    EXPECT_EQ(o->Name(), "AudioClipboom");
    EXPECT_FLOAT_EQ(o->GetComponent<AudioSource>()->Volume(), 0.5f);
    // Half a second is well past the 0.1 s clip, so the objects made for boom must have removed
    // themselves; one left over from the first call would be found by the same name.
    Frames(10, 0.05f);
    EXPECT_EQ(world->Find("AudioClipboom"), nullptr);
}

TEST_F(AudioTest, SubscriberFollowsItsGroup) {
    engine::Object& o = world->CreateObject("Radio");
    auto& source = o.AddComponent<AudioSource>();
    source.SetVolume(0.5f);
    auto& sub = o.AddComponent<AudioControllerSubscriber>();
    // Init leaves the volume alone until the next frame. Then the source's own 0.5 is multiplied
    // by the record's 0.8 and the group's 1, which gives 0.4. Later group changes apply without
    // waiting for a frame.
    sub.Init("named", -1);
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(source.Volume(), 0.4f);
    audioController->SetVolumeByGroup(-1, 0);
    EXPECT_FLOAT_EQ(source.Volume(), 0.0f);
}

TEST_F(AudioTest, LoopingSequencePlaysTheStartOnceAndRepeatsTheSameOrder) {
    // Discards whatever was played before, so that the first entry read below belongs to the
    // sequence.
    audio->TakePlayedClips();
    audioController->AddAndPlayTrackSequence({"b", "c", "d"}, 0, true, "a");
    // Five seconds leave ample room for the start clip and two rounds of three, which last about
    // 0.7 s.
    Frames(100, 0.05f);
    std::vector<std::string> played = audio->TakePlayedClips();
    ASSERT_GE(played.size(), 7u);
    EXPECT_EQ(played[0], "a");
    // Entry 0 is the start clip, 1 to 3 the first round and 4 to 6 the second. The rounds must
    // match each other, but the order within a round is free, hence the sort before comparing with
    // b, c, d.
    std::vector<std::string> first(played.begin() + 1, played.begin() + 4);
    std::vector<std::string> second(played.begin() + 4, played.begin() + 7);
    EXPECT_EQ(first, second);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(std::count(played.begin(), played.end(), "a"), 1);
}

TEST_F(AudioTest, TheListenerGoesOnTheControllersObjectOnce) {
    engine::Object& o = audioController->GetObject();
    EXPECT_EQ(o.GetComponent<engine::AudioListener>(), nullptr);
    audioController->AddListener();
    audioController->AddListener();
    std::vector<engine::AudioListener*> ears;
    o.GetComponents(ears);
    EXPECT_EQ(ears.size(), 1u);
    audioController->RemoveListener();
    // The listener is looked for after a frame, so the test does not ask for it to vanish during
    // the call itself.
    Frames(1);
    EXPECT_EQ(o.GetComponent<engine::AudioListener>(), nullptr);
}
