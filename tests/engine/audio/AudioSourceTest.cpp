// Sound placed by scene data: sources and the listener as components, driven by the world's frame.
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "AudioTestClips.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "tests/engine/scene/SceneFixture.h"

using namespace engine;
using audiotest::Sine;
using audiotest::SineClip;
using audiotest::Wav;

namespace {

struct ErrorLog {
    std::vector<std::string> lines;
    int id = Log::AddListener([this](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) lines.emplace_back(m);
    });
    ~ErrorLog() { Log::RemoveListener(id); }
    std::string Joined() const {
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        return all;
    }
};

class AudioScene : public enginetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterAudioTypes();
        audio = &world->AddSystem<AudioSystem>(AudioSettings{mode});
    }
    void WriteBytes(const std::string& path, const std::vector<std::byte>& bytes) {
        auto file = root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A one-second tone at 8 kHz.
    void WriteTone(const std::string& path) { WriteBytes(path, Wav(Sine(8000, 1.0f), 1, 8000)); }

    AudioMode mode = AudioMode::Silent;
    AudioSystem* audio = nullptr;
};

}  // namespace

TEST_F(AudioScene, ASourceTakesItsSettingsAndClipFromData) {
    WriteTone("Game/Audio/hum.wav");
    Write("Props/Radio.json", R"({"components": {"AudioSource": {
        "clip": "Game/Audio/hum", "volume": 0.5, "pitch": 2, "loop": true, "mute": false, "spatialBlend": 1,
        "minDistance": 2, "maxDistance": 30, "rolloffMode": "Linear", "dopplerLevel": 0}}})");
    Object* radio = world->Instantiate("Props/Radio", Vec3{3, 0, 0}, Quat{1, 0, 0, 0});
    ASSERT_NE(radio, nullptr);
    auto* source = radio->GetComponent<AudioSource>();
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_EQ(source->Clip()->Name(), "Game/Audio/hum");
    EXPECT_FLOAT_EQ(source->Clip()->Length(), 1.0f);

    const AudioEmitter& e = *source->Emitter();
    EXPECT_EQ(e.Clip(), source->Clip());
    EXPECT_FLOAT_EQ(e.Volume(), 0.5f);
    EXPECT_FLOAT_EQ(e.Pitch(), 2);
    EXPECT_TRUE(e.Loop());
    EXPECT_FLOAT_EQ(e.SpatialBlend(), 1);
    EXPECT_FLOAT_EQ(e.MinDistance(), 2);
    EXPECT_FLOAT_EQ(e.MaxDistance(), 30);
    EXPECT_EQ(e.Rolloff(), AudioRolloff::Linear);
    EXPECT_FLOAT_EQ(e.DopplerLevel(), 0);
    EXPECT_EQ(e.Position(), (Vec3{3, 0, 0}));

    // Play on awake is on by default; the played-clips log names the resource path.
    EXPECT_TRUE(source->IsPlaying());
    Frames(1, 0.25f);
    EXPECT_EQ(audio->TakePlayedClips(), std::vector<std::string>{"Game/Audio/hum"});
    // Twice the pitch, looping: 0.75 s of frames is 1.5 s into a 1 s clip.
    Frames(3, 0.25f);
    EXPECT_NEAR(source->Time(), 0.5f, 1e-4f);
    EXPECT_TRUE(source->IsPlaying());

    // The same clip named twice is decoded once.
    Object* second = world->Instantiate("Props/Radio");
    EXPECT_EQ(second->GetComponent<AudioSource>()->Clip(), source->Clip());
}

TEST_F(AudioScene, BadSoundDataNamesTheFileAndPlace) {
    WriteTone("Game/Audio/hum.wav");
    auto tone = Wav(Sine(8000, 1.0f), 1, 8000);
    WriteBytes("Game/Audio/cut.wav", std::vector<std::byte>(tone.begin(), tone.begin() + 600));
    struct Case {
        const char* fields;
        const char* says;
    };
    const Case refused[] = {
        {R"("clip": "Game/Audio/none")", "no sound 'Game/Audio/none'"},
        {R"("clip": "../outside")", "leaves the content folder"},
        {R"("clip": 5)", "expected the resource path of a sound"},
        {R"("rolloffMode": "Steep")", "Steep"},
        {R"("volume": "loud")", "expected"},
    };
    int n = 0;
    for (const auto& c : refused) {
        // Templates are cached by path: each case has its own.
        std::string path = "Props/Bad" + std::to_string(n++);
        Write(path + ".json", std::string(R"({"components": {"AudioSource": {)") + c.fields + "}}}");
        ErrorLog errors;
        EXPECT_EQ(world->Instantiate(path), nullptr) << c.fields;
        ASSERT_EQ(errors.lines.size(), 1u) << errors.Joined();
        EXPECT_NE(errors.lines[0].find(path), std::string::npos) << errors.lines[0];
        EXPECT_NE(errors.lines[0].find("/components/AudioSource/"), std::string::npos) << errors.lines[0];
        EXPECT_NE(errors.lines[0].find(c.says), std::string::npos) << errors.lines[0];
    }

    // A damaged sound is reported with its file, and the object is built without it.
    Write("Props/Broken.json", R"({"components": {"AudioSource": {"clip": "Game/Audio/cut"}}})");
    ErrorLog errors;
    Object* broken = world->Instantiate("Props/Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetComponent<AudioSource>()->Clip(), nullptr);
    EXPECT_FALSE(broken->GetComponent<AudioSource>()->IsPlaying());
    ASSERT_EQ(errors.lines.size(), 1u) << errors.Joined();
    EXPECT_NE(errors.lines[0].find("Game/Audio/cut.wav"), std::string::npos) << errors.lines[0];
}

TEST_F(AudioScene, ClipsByPathAreReadOnceQuietWhenMissingAndListedByFolder) {
    WriteTone("Game/Audio/Steps/a.wav");
    WriteTone("Game/Audio/Steps/b.wav");
    Write("Game/Audio/Steps/notes.txt", "not a sound");
    WriteBytes("Game/Audio/Steps/cut.wav", std::vector<std::byte>(40, std::byte{0}));
    auto& resources = world->Resources();
    ErrorLog errors;
    auto a = LoadClip(resources, "Game/Audio/Steps/a");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(LoadClip(resources, "Game/Audio/Steps/a.wav"), nullptr);  // a full file name will do too
    EXPECT_EQ(LoadClip(resources, "Game/Audio/Steps/a"), a);
    EXPECT_EQ(LoadClip(resources, "Game/Audio/Steps/none"), nullptr);
    EXPECT_TRUE(errors.lines.empty()) << errors.Joined();
    // A damaged file is reported once, however often it is asked for.
    EXPECT_EQ(LoadClip(resources, "Game/Audio/Steps/cut"), nullptr);
    EXPECT_EQ(LoadClip(resources, "Game/Audio/Steps/cut"), nullptr);
    EXPECT_EQ(errors.lines.size(), 1u) << errors.Joined();
    EXPECT_EQ(ListClips(resources, "Game/Audio/Steps"),
              (std::vector<std::string>{"Game/Audio/Steps/a", "Game/Audio/Steps/b", "Game/Audio/Steps/cut"}));
}

TEST_F(AudioScene, PlaybackKeepsTheEnginesClock) {
    Object& o = world->CreateObject("Speaker");
    auto& source = o.AddComponent<AudioSource>();
    source.SetClip(SineClip("second", 1.0f, 8000));
    EXPECT_FALSE(source.IsPlaying());  // play on awake found no clip at creation

    source.PlayDelayed(0.5f);
    EXPECT_TRUE(source.IsPlaying());
    Frames(1, 0.25f);  // the frame that asked: its time passed before the call
    Frames(2, 0.25f);
    EXPECT_EQ(source.Time(), 0);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(source.Time(), 0.25f);

    // Paused time stands still and the source reads as not playing; Play resumes where it was.
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(source.Time(), 0.25f);
    source.Play();
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(source.Time(), 0.5f);
    EXPECT_TRUE(source.IsPlaying());

    // Game time scaled to zero does not hold sound: it runs on the frame's real length.
    world->Time().SetTimeScale(0);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(source.Time(), 0.75f);
    world->Time().SetTimeScale(1);

    // A frame that is not drawn still sounds: a run without a window hears and logs its clips.
    world->SetDrawing(false);
    audio->TakePlayedClips();
    source.PlayOneShot(SineClip("knock", 0.5f, 8000));
    Frames(1, 0.25f);
    EXPECT_EQ(audio->TakePlayedClips(), std::vector<std::string>{"knock"});
    world->SetDrawing(true);

    // One-shots overlap the clip and outlast its stop only if played after it.
    source.PlayOneShot(SineClip("click", 0.5f, 8000));
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.PlayOneShot(SineClip("click", 0.5f, 8000));
    Frames(1, 0.25f);
    EXPECT_TRUE(source.IsPlaying());
    Frames(2, 0.25f);
    EXPECT_FALSE(source.IsPlaying());

    // Disabling stops; enabling plays again when play on awake is set.
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    source.SetPlayOnAwake(false);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_FALSE(source.IsPlaying());

    // A switched-off source does not start behind its disable: neither its clip nor a one-shot.
    source.SetEnabled(false);
    source.Play();
    source.PlayDelayed(0.1f);
    source.PlayOneShot(SineClip("click", 0.5f, 8000));
    EXPECT_FALSE(source.IsPlaying());
    source.SetEnabled(true);
    o.SetActive(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    o.SetActive(true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioScene, ClonesKeepTheirClipAndDestroyedSourcesFallSilent) {
    Object& o = world->CreateObject("Speaker");
    auto& source = o.AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(SineClip("made in code", 1.0f, 8000));
    source.SetVolume(3);  // clamped like the emitter's
    EXPECT_FLOAT_EQ(source.Volume(), 1);
    Object* copy = world->Instantiate(o);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<AudioSource>();
    EXPECT_EQ(copied->Clip(), source.Clip());
    EXPECT_NE(copied->Emitter(), source.Emitter());

    copied->Play();
    Frames(1);
    EXPECT_EQ(audio->TakePlayedClips(), std::vector<std::string>{"made in code"});
    EXPECT_EQ(audio->VoicesInUse(), 1);
    world->Destroy(*copy);
    Frames(2);
    EXPECT_EQ(audio->VoicesInUse(), 0);
}

namespace {
class NoAudioScene : public enginetest::SceneTest {};
}  // namespace

TEST_F(NoAudioScene, ASourceWithoutTheSystemIsSilentAndHarmless) {
    Object& o = world->CreateObject("Speaker");
    auto& source = o.AddComponent<AudioSource>();
    source.SetClip(SineClip("second", 1.0f, 8000));
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Emitter(), nullptr);
    Frames(2);
}

namespace {

// The listener's object and a source's object, heard through OpenAL's loopback device.
class AudioLoopbackScene : public AudioScene {
protected:
    void SetUp() override {
        mode = AudioMode::Loopback;
        AudioScene::SetUp();
        ASSERT_EQ(audio->Mode(), AudioMode::Loopback);
        Object& ears = world->CreateObject("Ears");
        ears.AddComponent<AudioListener>();
        listener = &ears;
        Object& speaker = world->CreateObject("Speaker");
        source = &speaker.AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(SineClip("tone", 1.0f));
        source->SetLoop(true);
        source->SetSpatialBlend(1);
        source->Play();
    }

    // Left and right RMS over a tenth of a second, after the device has settled on a change.
    std::pair<double, double> Hear() {
        // A frame renders before it applies what moved; OpenAL then ramps the change over about 43 ms.
        Frames(2, 0.05f);
        audio->TakeRendered();
        Frames(2, 0.05f);
        auto s = audio->TakeRendered();
        double l = 0, r = 0;
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            l += double(s[i]) * s[i];
            r += double(s[i + 1]) * s[i + 1];
        }
        double n = std::max<double>(1, static_cast<double>(s.size()) / 2);
        return {std::sqrt(l / n), std::sqrt(r / n)};
    }

    Object* listener = nullptr;
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(AudioLoopbackScene, TheListenerAndSourcesFollowTheirObjects) {
    source->GetObject().SetPosition({-2, 0, 0});
    auto [l1, r1] = Hear();
    EXPECT_GT(l1, 0.05);
    EXPECT_LT(r1, l1 * 0.05);

    // The listener turns round: the same place is now on its right.
    listener->SetRotation(math::Euler(0, 180, 0));
    auto [l2, r2] = Hear();
    EXPECT_LT(l2, r2 * 0.05);
    EXPECT_NEAR(r2, l1, l1 * 0.05);

    // Linear roll-off set in the data falls to silence at the maximum distance as the object moves away.
    listener->SetRotation(Quat{1, 0, 0, 0});
    source->SetRolloffMode(AudioRolloff::Linear);
    source->SetMinDistance(1);
    source->SetMaxDistance(5);
    source->GetObject().SetPosition({3, 0, 0});
    auto [l3, r3] = Hear();
    // Halfway from 1 to 5 m gives half, as the logarithmic fall gave at 2 m.
    EXPECT_NEAR(r3, l1, l1 * 0.06);
    EXPECT_LT(l3, r3 * 0.05);
    source->GetObject().SetPosition({6, 0, 0});
    auto [l4, r4] = Hear();
    EXPECT_LT(std::max(l4, r4), 1e-4);
}
