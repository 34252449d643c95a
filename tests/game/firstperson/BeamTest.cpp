// The gravity beam's free end; seizing, carrying, pausing and releasing are played in the real game
// (tests/play/FirstPersonPlayTest.cpp).

#include "engine/render/scene/LineRenderer.h"
#include "game/firstperson/beam/LevelPlayerItemDragger.h"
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

}  // namespace
