// The gravity beam's free end and its wait after a held item was destroyed; seizing, carrying, pausing and releasing
// are played in the real game (tests/play/FirstPersonPlayTest.cpp).

#include "engine/render/scene/LineRenderer.h"
#include "engine/scene/World.h"
#include "game/firstperson/beam/LevelPlayerItemDragger.h"
#include "game/level/items/LevelItem.h"
#include "tests/game/firstperson/FirstPersonFixture.h"

namespace {

class BeamTest : public fptest::FirstPersonTest {
protected:
    void Open() {
        OpenPlay();
        engine::Object& camera = Look().GetObject();
        engine::Object& o = world->CreateObject("Beam", &camera);
        line = &o.AddComponent<engine::LineRenderer>();
        beam = &o.AddComponent<LevelPlayerItemDragger>();
        beam->_playerCamera = engine::Ref<engine::Object>(&camera);
        beam->_render = engine::Ref<engine::LineRenderer>(line);
        beam->Activate(true);
        Step(2);
    }
    // The view turns with its rig; the camera itself keeps only the pitch.
    void Turn(float yaw) { Look().GetObject().Parent()->Parent()->SetRotation(engine::math::Euler({0, yaw, 0})); }
    LevelPlayerItemDragger* beam = nullptr;
    engine::LineRenderer* line = nullptr;
};

TEST_F(BeamTest, PressedAtTheSkyTheBeamEndsTenMetresAheadAndSeizesNothing) {
    Open();
    Turn(180);
    Key("R", true);
    Step(2);
    EXPECT_TRUE(beam->Pressed());
    EXPECT_EQ(beam->DraggedItem(), nullptr);
    EXPECT_NEAR(glm::length(beam->RayCastPoint() - beam->CastFrom()), LevelPlayerItemDragger::FreeEndDistance, 1e-3f);
    EXPECT_EQ(line->Positions().size(), 2u);
    Key("R", false);
    Step(1);
    EXPECT_FALSE(beam->Pressed());
    EXPECT_TRUE(line->Positions().empty());
}

TEST_F(BeamTest, AfterTheHeldItemIsDestroyedTheKeyWaitsForANewPressAndATouchPressEndsTheWait) {
    // A crate with a body, so that the beam can seize it.
    Write("Game/Prefabs/Level/Items/Probs/Crate.json",
          R"({"components": {"LevelItem": {"_data": "Crate"}, "UniqueID": {}, "Rigidbody": {"mass": 5},
              "BoxCollider": {}}})");
    Open();
    engine::Object& camera = Look().GetObject();
    const engine::Vec3 ahead = camera.Position() + camera.Forward() * 4.0f;
    for (bool touch : {false, true}) {
        LevelItem& crate = Place("Crate", ahead);
        Step(2);
        if (touch)
            beam->Press(true);
        else
            Key("R", true);
        Step(2);
        ASSERT_EQ(beam->DraggedItem(), &crate) << touch;
        world->Destroy(crate.GetObject());
        Step(2);
        EXPECT_EQ(beam->DraggedItem(), nullptr);
        EXPECT_TRUE(beam->WaitsForNewPress());
        EXPECT_FALSE(beam->Pressed());
        if (touch) {
            // The beam's touch control has no key: its next press ends the wait and the beam works again.
            beam->Press(false);
            beam->Press(true);
            Step(1);
            EXPECT_FALSE(beam->WaitsForNewPress());
            EXPECT_TRUE(beam->Pressed());
            beam->Press(false);
        } else {
            // Holding R on does nothing; only a new press of R ends the wait.
            Step(3);
            EXPECT_TRUE(beam->WaitsForNewPress());
            Key("R", false);
            Step(1);
            Key("R", true);
            Step(1);
            EXPECT_FALSE(beam->WaitsForNewPress());
            Key("R", false);
            Step(1);
        }
    }
}

}  // namespace
