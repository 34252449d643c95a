// The view: pitch and yaw by look input, through pause and slow motion; the head point; the field of view.

#include "tests/game/firstperson/FirstPersonFixture.h"

namespace {

using engine::InputEvent;
using fptest::FirstPersonTest;

TEST_F(FirstPersonTest, TheMouseTurnsTheBodyAndPitchesTheCamera) {
    OpenPlay();
    Hub().GetObject().Find("Mouse")->SetActive(false);
    // Ten units up with the desktop's sensitivity of 3: thirty degrees up, which is negative pitch.
    Hub().cameraInput = engine::Vec2{10, 0};
    Step(1);
    Hub().cameraInput = engine::Vec2{0};
    EXPECT_FLOAT_EQ(Look().TargetPitch(), -30.0f);
    Step(30);
    EXPECT_NEAR(Look().Pitch(), -30.0f, 0.5f);
    Hub().cameraInput = engine::Vec2{100, 0};
    Step(1);
    EXPECT_FLOAT_EQ(Look().TargetPitch(), -90.0f);

    Hub().cameraInput = engine::Vec2{0, 5};
    Step(60);
    Hub().cameraInput = engine::Vec2{0};
    Step(10);
    const float yaw = Player().GetObject().EulerAngles().y;
    EXPECT_GT(std::abs(engine::math::DeltaAngle(0, yaw)), 30.0f);
    // The rig turns with the body and sits at the head.
    const engine::Object& rig = *Named<FPC::LevelInputPlayerController>("Play")->_playerCameraMain.Get();
    EXPECT_NEAR(engine::math::DeltaAngle(rig.EulerAngles().y, yaw), 0.0f, 0.01f);
    EXPECT_NEAR(rig.Position().y, Pos().y + 0.8f, 0.05f);
}

TEST_F(FirstPersonTest, InPauseTheLookAimsAndAfterItTheViewCatchesUp) {
    OpenPlay();
    Hub().GetObject().Find("Mouse")->SetActive(false);
    world->Time().SetTimeScale(0);
    Hub().cameraInput = engine::Vec2{-5, 0};
    Step(1);
    Hub().cameraInput = engine::Vec2{0};
    Step(5);
    EXPECT_FLOAT_EQ(Look().TargetPitch(), 15.0f);
    EXPECT_FLOAT_EQ(Look().Pitch(), 0.0f);
    world->Time().SetTimeScale(1);
    Step(30);
    EXPECT_NEAR(Look().Pitch(), 15.0f, 0.5f);
}

TEST_F(FirstPersonTest, SlowMotionWidensTheViewAndNormalTimeNarrowsItAgain) {
    OpenPlay();
    engine::Camera& camera = *Look().GetObject().GetComponent<engine::Camera>();
    const float normal = camera.FieldOfView();
    world->Time().SetTimeScale(0.1f);
    Step(300);
    EXPECT_NEAR(camera.FieldOfView(), normal + 10, 0.5f);
    world->Time().SetTimeScale(1);
    Step(60);
    EXPECT_NEAR(camera.FieldOfView(), normal, 0.1f);
}

}  // namespace
