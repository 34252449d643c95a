// The hands' bob on jumps and landings, and the weapon's sway against the look.

#include "engine/animation/Animator.h"
#include "game/firstperson/items/ViewModelMotion.h"
#include "tests/game/firstperson/FirstPersonFixture.h"

namespace {

// Checks the two motions of the view model: FirstPersonItemHeadbob plays jump and landing clips on
// the hands' Animator, and FirstPersonSway turns the weapon with the look. Each fixture opens the
// play scene, hangs its object under the look and sets the component up by hand, after which the
// tests drive it and Step frame by frame. The bob is read from its playing flags and the
// Animator's State integer, the sway from the object's local rotation. Frame counts assume 60
// frames to the second.
class ViewMotionTest : public fptest::FirstPersonTest {
protected:
    void OpenHands() {
        // The three clips differ in length, so a length read from the wrong clip shows up at once.
        Write("Anim/Rest.json", R"({"$type": "AnimationClip", "length": 1, "loop": true})");
        Write("Anim/Jump.json", R"({"$type": "AnimationClip", "length": 0.5})");
        Write("Anim/Land.json", R"({"$type": "AnimationClip", "length": 0.25})");
        Write("Anim/Hands.json", R"({"$type": "AnimatorController",
            "parameters": [{"name": "State", "type": "Int"}],
            "layers": [{"name": "Base", "states": [{"name": "Rest", "clip": "Anim/Rest"},
                {"name": "Jump", "clip": "Anim/Jump"}, {"name": "Land", "clip": "Anim/Land"}]}]})");
        OpenPlay();
        engine::Object& hands = world->CreateObject("Hands", &Look().GetObject());
        // Off while the controller and the player are being set, so that the components first run
        // with everything in place.
        hands.SetActive(false);
        anim = &hands.AddComponent<engine::Animator>();
        anim->SetController("Anim/Hands");
        bob = &hands.AddComponent<FPC::FirstPersonItemHeadbob>();
        bob->_levelPlayerController = engine::Ref<LevelItemPlayer>(Player());
        hands.SetActive(true);
        Step(2);
    }
    engine::Animator* anim = nullptr;
    FPC::FirstPersonItemHeadbob* bob = nullptr;
};

TEST_F(ViewMotionTest, ALandingBobsTheHandsForTheLandClipButNotWhileAiming) {
    OpenHands();
    EXPECT_FLOAT_EQ(bob->JumpClipLength(), 0.5f);
    EXPECT_FLOAT_EQ(bob->LandClipLength(), 0.25f);
    bob->PlayLandingHeadbob();
    Step(1);
    EXPECT_EQ(anim->GetInteger("State"), FPC::FirstPersonItemHeadbob::LandState);
    EXPECT_TRUE(bob->PlayingLand());
    Step(16);  // past the clip's 0.25 s of game time
    EXPECT_FALSE(bob->PlayingLand());
    // The flag falls first; the frame after it gives the bob a chance to write the resting state
    // to the Animator.
    Step(1);
    EXPECT_EQ(anim->GetInteger("State"), 0) << "a player standing still rests the hands";

    // With Aiming set, both requests are dropped outright: neither flag rises and State stays at
    // rest.
    bob->Aiming = true;
    bob->PlayLandingHeadbob();
    bob->PlayJumpHeadbob();
    Step(1);
    EXPECT_FALSE(bob->PlayingLand());
    EXPECT_FALSE(bob->PlayingJump());
    EXPECT_EQ(anim->GetInteger("State"), 0);
}

TEST_F(ViewMotionTest, ASecondJumpLeavesTheFirstTimerToEndTheBob) {
    OpenHands();
    bob->PlayJumpHeadbob();
    Step(18);  // 0.3 s
    bob->PlayJumpHeadbob();
    // 18 + 13 frames are about 0.52 s after the first jump and 0.22 s after the second, whose own
    // timer would run until 0.8 s.
    Step(13);  // past the first timer's 0.5 s, well before the second's
    EXPECT_FALSE(bob->PlayingJump());
}

class SwayTest : public fptest::FirstPersonTest {
protected:
    void OpenSway() {
        OpenPlay();
        // The look input is set by hand: the mouse would write it every frame.
        world->Find("Level/Play/Hub/Mouse")->SetActive(false);
        engine::Object& model = world->CreateObject("Model", &Look().GetObject());
        sway = &model.AddComponent<FPC::FirstPersonSway>();
        sway->swayAmount = 1;
        sway->rotationClamp = 2;
        // So fast that one frame covers the whole way to the target, which lets the tests compare
        // exact angles after a single Step.
        sway->lerpSpeed = 1000;
        sway->xSwayMultiplier = 1;
        sway->ySwayMultiplier = 1;
        // Differs from the yaw factor so that roll and yaw can be told apart: a look of 2 yaws by
        // 2 and rolls by 1.
        sway->zSwayMultiplier = 0.5f;
        Step(1);
    }
    engine::Vec3 Angles() const { return glm::degrees(glm::eulerAngles(sway->GetObject().LocalRotation())); }
    FPC::FirstPersonSway* sway = nullptr;
};

TEST_F(SwayTest, TheLookIsClampedBeforeEasingAndTheHeldAimSnapsTheWeaponStraight) {
    OpenSway();
    // Length 3 against a clamp of 2: the full ease lands on length 2.
    Hub().cameraInput = {0, 3};
    Step(1);
    EXPECT_NEAR(sway->TargetRotation().y, 2, 1e-4);
    EXPECT_NEAR(Angles().y, 2, 1e-3) << "the horizontal look yaws";
    EXPECT_NEAR(Angles().z, 1, 1e-3) << "and rolls by its own factor";
    // Length 1.5 is under the clamp of 2, so it passes unchanged.
    Hub().cameraInput = {1.5f, 0};
    Step(1);
    EXPECT_NEAR(Angles().x, -1.5f, 1e-3) << "the vertical look pitches against it";

    // At this speed one frame eases only a small part of the way, so reaching zero in one Step
    // proves a snap.
    sway->lerpSpeed = 1;
    sway->AimSway(true);
    EXPECT_FLOAT_EQ(sway->swayMultiplier, sway->aimSwayMultiplier);
    Hub().aim = true;
    Step(1);
    EXPECT_EQ(sway->TargetRotation(), engine::Vec2{0}) << "no easing while the aim is held";
    EXPECT_NEAR(glm::length(Angles()), 0, 1e-3);
}

}  // namespace
