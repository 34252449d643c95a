// A machine heard through loops recorded at several speeds: which loops sound how loud at what pitch, and what
// the listener then hears.
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "AudioTestClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/LayeredLoopSound.h"
#include "tests/engine/scene/SceneFixture.h"

using namespace engine;

namespace {

// Coasting loops at 1000, 3000 and 6000, loaded ones at 1000 and 6000.
const std::vector<LoopLayer> Layers{
    {nullptr, 1000, 0}, {nullptr, 3000, 0}, {nullptr, 6000, 0}, {nullptr, 1000, 1}, {nullptr, 6000, 1}};

}  // namespace

TEST(LoopLayerMix, NeighboursCrossFadeAtEqualPowerAndEachLoopIsPitchedToTheSpeed) {
    const float half = std::sqrt(0.5f);
    struct Case {
        float speed, load;
        std::vector<float> gains;
    };
    // Coasting is 0.6 as loud; half load is halfway in loudness, shared at equal power between the two loads.
    const Case cases[] = {
        {1000, 0, {0.6f, 0, 0, 0, 0}},
        {2000, 0, {0.6f * half, 0.6f * half, 0, 0, 0}},
        {3000, 0, {0, 0.6f, 0, 0, 0}},
        {500, 0, {0.6f, 0, 0, 0, 0}},
        {9000, 0, {0, 0, 0.6f, 0, 0}},
        {3500, 1, {0, 0, 0, half, half}},
        {1000, 0.5f, {0.8f * half, 0, 0, 0.8f * half, 0}},
        {1000, 7, {0, 0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        auto mix = MixLoopLayers(Layers, c.speed, c.load, 0.6f);
        ASSERT_EQ(mix.size(), Layers.size());
        for (size_t i = 0; i < mix.size(); ++i) {
            EXPECT_NEAR(mix[i].gain, c.gains[i], 1e-5f) << c.speed << " " << c.load << " layer " << i;
            EXPECT_NEAR(mix[i].pitch, std::min(c.speed / Layers[i].speed, AudioEmitter::MaxPitch), 1e-5f);
        }
        // Equal power: a fade between loops is as loud as the loops it joins.
        float power = 0;
        for (const auto& m : mix) power += m.gain * m.gain;
        float loudness = 0.6f + 0.4f * std::min(c.load, 1.0f);
        EXPECT_NEAR(power, loudness * loudness, 1e-5f) << c.speed << " " << c.load;
    }
    // One load recorded serves every load; no layers, no sound.
    auto coastOnly = MixLoopLayers(std::span(Layers).first(3), 3000, 1, 0.6f);
    EXPECT_NEAR(coastOnly[1].gain, 1, 1e-5f);
    EXPECT_TRUE(MixLoopLayers({}, 1000, 1, 0.6f).empty());
}

namespace {

class LayeredLoopScene : public enginetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterAudioTypes();
        audio = &world->AddSystem<AudioSystem>(AudioSettings{AudioMode::Loopback});
        ASSERT_EQ(audio->Mode(), AudioMode::Loopback);
        world->CreateObject("Ears").AddComponent<AudioListener>();
        // A 100 Hz tone for each load, as if recorded at 1000 rpm.
        for (const char* name : {"Game/Audio/coast.wav", "Game/Audio/load.wav"}) {
            auto bytes = audiotest::Wav(audiotest::Sine(8000, 1.0f, 100), 1, 8000);
            auto file = root / name;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        Write("Machine.json", R"({"components": {"LayeredLoopSound": {"_spatialBlend": 0, "_layers": [
            {"clip": "Game/Audio/coast", "speed": 1000, "load": 0},
            {"clip": "Game/Audio/load", "speed": 1000, "load": 1}]}}})");
        machine = world->Instantiate("Machine")->GetComponent<LayeredLoopSound>();
    }

    // What the listener hears over a fifth of a second once the device has settled on a change.
    std::vector<float> Hear() {
        Frames(2, 0.05f);
        audio->TakeRendered();
        Frames(4, 0.05f);
        return audio->TakeRendered();
    }
    static double Rms(const std::vector<float>& s) {
        double sum = 0;
        for (float v : s) sum += double(v) * v;
        return std::sqrt(sum / std::max<double>(1, static_cast<double>(s.size())));
    }
    // Hz, from the left channel's rising zero crossings.
    double Frequency(const std::vector<float>& s) const {
        int rising = 0;
        for (size_t i = 2; i < s.size(); i += 2)
            if (s[i - 2] < 0 && s[i] >= 0) ++rising;
        return rising / (static_cast<double>(s.size()) / 2 / audio->SampleRate());
    }

    AudioSystem* audio = nullptr;
    LayeredLoopSound* machine = nullptr;
};

}  // namespace

TEST_F(LayeredLoopScene, TheMixedOutputIsLouderUnderLoadAndFollowsTheSpeed) {
    machine->SetSpeed(1000);
    const auto coasting = Hear();
    EXPECT_GT(Rms(coasting), 0.05);
    EXPECT_NEAR(Frequency(coasting), 100, 3);

    machine->SetLoad(1);
    const auto loaded = Hear();
    EXPECT_NEAR(Rms(loaded) / Rms(coasting), 1 / 0.6, 0.05);

    // Half again as fast sounds a fifth higher; the pitch multiplier lifts it further.
    machine->SetSpeed(1500);
    EXPECT_NEAR(Frequency(Hear()), 150, 4);
    machine->SetPitchMultiplier(2);
    EXPECT_NEAR(Frequency(Hear()), 300, 6);

    // Switched off, the loops stop; switched on again, they sound where they were left.
    machine->GetObject().SetActive(false);
    EXPECT_LT(Rms(Hear()), 1e-4);
    machine->GetObject().SetActive(true);
    EXPECT_NEAR(Rms(Hear()), Rms(loaded), Rms(loaded) * 0.05);
}
