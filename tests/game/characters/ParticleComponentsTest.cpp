// The effects' small parts: a motion amplitude that decays at rest and caps when shaken, and a spray that freezes
// at the end of its flight and goes 10 s later, or at once when one of its systems was taken away.
#include <gtest/gtest.h>

#include "engine/render/scene/ParticleSystem.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Object.h"
#include "game/characters/CharacterTypes.h"
#include "game/characters/effects/ParticleComponents.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/scene/SceneFixture.h"

namespace {

// Registers the engine's and the characters' component types so that prefabs can name them, then
// runs small effect objects frame by frame. The tests read a component's value, or the particle
// system it steers, at chosen moments. Object lifetimes are watched through references that turn
// false on destruction.
class ParticleComponentsTest : public enginetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::RegisterEngineTypes();
        RegisterCharacterTypes();
    }
};

TEST_F(ParticleComponentsTest, MotionAmplitudeDecaysAtRestAndCapsWhenShaken) {
    // The prefab starts at an amplitude of 1; decay alone would leave about 0.96 after a second,
    // so reading 0 proves the reset.
    Write("Fx/Motion.json", R"({"components": {"MotionDetect": {"maxAmplitude": 2, "amp": 1}}})");
    engine::Object& o = *world->Instantiate("Fx/Motion");
    auto& m = *o.GetComponent<MotionDetect>();
    Frames(60);
    EXPECT_NEAR(m.Amplitude(), 0, 1e-6f) << "start resets it";
    // A jump of ten metres each frame, kept up for two seconds, pushes the amplitude against its
    // limit of 2.
    for (int i = 0; i < 120; ++i) {
        o.SetPosition({i % 2 ? 5.0f : -5.0f, 0, 0});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(m.Amplitude(), 2);
    Frames(60);
    EXPECT_NEAR(m.Amplitude(), 2 - 0.04f, 1e-3f) << "0.2 squared a second at rest";
}

TEST_F(ParticleComponentsTest, AReactiveSprayFreezesAfterItsFlightAndIsGoneTenSecondsLater) {
    Write("Fx/Spray.json", R"({"components": {"ReactiveParticleSystem": {"_flyTime": 3, "_power": 3,
                                 "_curve": {"keys": [[0, 1, 0, 0], [1, 0, 0, 0]]}}},
                               "children": [{"name": "Jet", "components": {"ParticleSystem": {"looping": true}}}]})");
    engine::Ref<engine::Object> spray(*world->Instantiate("Fx/Spray"));
    auto* jet = spray->Find("Jet")->GetComponent<engine::ParticleSystem>();
    // The curve starts at 1 and the power is 3, hence a speed near 3. Looping was on in the prefab
    // and has been switched off by the spray.
    Frames(2);
    EXPECT_FALSE(jet->Looping());
    EXPECT_NEAR(jet->SimulationSpeed(), 3, 0.1f) << "fast at first";
    Frames(3 * 60);
    EXPECT_NEAR(jet->SimulationSpeed(), 0, 1e-4f) << "frozen at the curve's end";
    // Now about 12 s in, short of 3 s of flight plus 10 s of rest; the next two seconds pass that
    // mark.
    Frames(9 * 60);
    EXPECT_TRUE(spray);
    Frames(2 * 60);
    EXPECT_FALSE(spray);

    engine::Ref<engine::Object> broken(*world->Instantiate("Fx/Spray"));
    Frames(1);
    LogCapture log;
    // Removed at once, so the next frame already finds the system missing. Two frames run, yet one
    // error is expected.
    world->DestroyImmediate(*broken->Find("Jet"));
    Frames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "wrong!"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(broken);
}

}  // namespace
