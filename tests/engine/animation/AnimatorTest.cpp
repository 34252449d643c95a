/*
 * Steps the fixture's characters through frames and checks the pose, the state machine, animation
 * events, warnings and load errors. Expected numbers follow from frames of 1/16 s: eight of them
 * are half a second, which puts the walking hips at 0.5. Parameters and weights set between frames
 * show in the pose after the next Frames call, while Rebind acts at once. A few tests write extra
 * content of their own, and the one for bad data replaces the world after each case.
 */
#include "engine/animation/LookAtConstraint.h"
#include "tests/engine/animation/AnimationFixture.h"
#include "tests/engine/platform/LogCapture.h"

using namespace engine;
using enginetest::AnimationTest;
using enginetest::AnimFrame;

namespace {

TEST_F(AnimationTest, ClipsLoopOnTheGameClockOrTheRealOne) {
    Animator& game = MakeHero("Game");
    Animator& real = MakeHero("Real");
    real.SetRealTime(true);
    game.Play("Walk");
    real.Play("Walk");
    Frames(4, AnimFrame);
    EXPECT_FLOAT_EQ(HipsX(game), 0.25f);
    Frames(16, AnimFrame);  // one loop later
    EXPECT_FLOAT_EQ(HipsX(game), 0.25f);
    // The state's time counts whole loops: 20 frames over a 1 s clip are 1.25, though the pose is
    // that of 0.25.
    EXPECT_FLOAT_EQ(game.GetCurrentStateInfo(0).normalizedTime, 1.25f);

    // A stopped game clock freezes one character while the other goes on: 24 frames make 1.5 s,
    // which is 0.5 into the second loop.
    world->Time().SetTimeScale(0);
    Frames(4, AnimFrame);
    EXPECT_FLOAT_EQ(HipsX(game), 0.25f);
    EXPECT_FLOAT_EQ(HipsX(real), 0.5f);

    world->Time().SetTimeScale(1);
    game.SetSpeed(2);
    // At double speed two frames advance 2 * 2/16 = 0.25 s, from 0.25 to 0.5.
    Frames(2, AnimFrame);
    EXPECT_FLOAT_EQ(HipsX(game), 0.5f);
}

TEST_F(AnimationTest, OneDimensionalBlendSharesOneClock) {
    Animator& a = MakeHero();
    // The blended motions share one phase, and the cycle length is blended too. At speed 1.5 walk
    // and run count half each, so a cycle lasts 1.5 s; after 0.75 s walk is at 0.5 and the hips at
    // 0.5 * 0.5 + 0.5 * 10 = 5.25. Speed 9 lies beyond the last threshold, 2, and gives run alone.
    struct Case {
        float speed, seconds, hipsX;
    };
    // Idle holds 0, walk runs 0 to 1 over 1 s, run holds 10 over 2 s.
    for (Case c : {Case{0, 0.5f, 0}, Case{0.5f, 0.5f, 0.25f}, Case{1.5f, 0.75f, 5.25f}, Case{9, 1, 10}}) {
        // Puts the clock back to the start, so the time of one case does not run into the next.
        a.Rebind();
        a.SetFloat("Speed", c.speed);
        Frames(static_cast<int>(c.seconds / AnimFrame), AnimFrame);
        EXPECT_FLOAT_EQ(HipsX(a), c.hipsX) << "speed " << c.speed;
    }
}

TEST_F(AnimationTest, TwoDimensionalBlendIsExactOnAMotion) {
    Animator& a = MakeHero();
    a.Play("Plane");
    a.SetFloat("X", 1);
    Frames(1, AnimFrame);
    EXPECT_FLOAT_EQ(HipsX(a), 10);
    a.SetFloat("X", 0.5f);  // between idle and run, nearer them than walk
    Frames(1, AnimFrame);
    // Idle and run in equal shares would give 5. Walk may take a small share with an x near 0,
    // which lowers the result a little, so only a range is checked.
    EXPECT_GT(HipsX(a), 4);
    EXPECT_LT(HipsX(a), 5.1f);
}

TEST_F(AnimationTest, TriggerFiresOnceAndTheExitTransitionReturnsToTheDefaultState) {
    Animator& a = MakeHero();
    int heard = 0;
    a.OnAnimationEvent.AddCallback(a, [&](Animator&, const AnimationEvent& e) { heard += e.name == "Poke"; });
    // A second listener on the same object shows that the event reaches its components as well as
    // the callback.
    auto& recorder = a.GetObject().AddComponent<enginetest::Recorder>();
    recorder.label = "hero";
    Frames(1, AnimFrame);
    a.SetTrigger("Hit");
    // The transition has no duration, so one frame is enough to be in Flinch.
    Frames(1, AnimFrame);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Flinch"));
    EXPECT_FLOAT_EQ(a.CurrentClipLength(0), 1);
    Frames(9, AnimFrame);  // past the event at 0.5 s
    EXPECT_EQ(heard, 1);
    EXPECT_NE(journal.Joined().find("hero:poke"), std::string::npos);
    EXPECT_FLOAT_EQ(HipsX(a), 5);
    Frames(8, AnimFrame);  // the clip has ended: back to locomotion, and the used trigger does not fire again
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Locomotion"));
    // A trigger still set would enter Flinch again from any state within these frames.
    Frames(4, AnimFrame);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Locomotion"));
    EXPECT_EQ(heard, 1);
}

TEST_F(AnimationTest, ClipLengthIsAskedByTheClipsNameWhereverItPlays) {
    Animator& a = MakeHero();
    // Wave plays on a state and on the masked layer, Run in a blend: each is found by the last part of its path.
    EXPECT_FLOAT_EQ(a.ClipLength("Wave"), 1);
    EXPECT_FLOAT_EQ(a.ClipLength("Run"), 2);
    // Only the last part of the path counts as a name, so the full path gives 0, as do an unknown
    // clip and an animator without a controller.
    EXPECT_FLOAT_EQ(a.ClipLength("Anim/Run"), 0);
    EXPECT_FLOAT_EQ(a.ClipLength("Jump"), 0);
    EXPECT_FLOAT_EQ(MakeHero("Bare", false).ClipLength("Wave"), 0);
}

TEST_F(AnimationTest, IntegerAndBoolConditionsMustAllHold) {
    Animator& a = MakeHero();
    EXPECT_TRUE(a.GetBool("Grounded"));  // its starting value
    a.SetInteger("Mode", 2);
    // Mode alone is not enough: Grounded is still true, and the transition to Air needs it false.
    Frames(2, AnimFrame);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Locomotion"));
    a.SetBool("Grounded", false);
    Frames(1, AnimFrame);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Air"));
    // Air's own transition names no mode, which for a bool means it must be true. It leads to
    // Walk, not back to the default state.
    a.SetBool("Grounded", true);
    Frames(1, AnimFrame);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Walk"));
    // Unlike a trigger, an integer is not used up by the transition it allowed.
    EXPECT_EQ(a.GetInteger("Mode"), 2);
}

TEST_F(AnimationTest, CrossFadeBlendsTheTwoStatesOverItsTime) {
    Animator& a = MakeHero();
    Frames(1, AnimFrame);
    a.CrossFadeInFixedTime("Run", 1);
    Frames(8, AnimFrame);
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetNextStateInfo(0).IsName("Run"));
    EXPECT_FLOAT_EQ(a.NextClipLength(0), 2);
    // Half of the 1 s fade has passed: 0.5 * 0 from locomotion plus 0.5 * 10 from run.
    EXPECT_NEAR(HipsX(a), 5, 1e-4);
    Frames(8, AnimFrame);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_FLOAT_EQ(HipsX(a), 10);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 0);  // its speed parameter is 0
    // With the fade over there is no next state, and its clip length reads 0.
    EXPECT_FLOAT_EQ(a.NextClipLength(0), 0);
}

TEST_F(AnimationTest, MaskedLayerMovesOnlyItsBonesByItsWeight) {
    Animator& a = MakeHero();
    int arms = a.GetLayerIndex("Arms");
    ASSERT_EQ(arms, 1);
    // The third argument is a normalized start time. Nine frames later the wave would be at 0.5 +
    // 9/16, past its end at 1, and as it does not loop the arm stays at the last key.
    a.Play("Wave", arms, 0.5f);
    Frames(1, AnimFrame);
    EXPECT_FLOAT_EQ(ArmY(a), 0.5f);  // weight 0: the default pose
    a.SetLayerWeight(arms, 0.5f);
    Frames(8, AnimFrame);  // the wave at its end: arm at 1, half of it over the default 0.5
    EXPECT_FLOAT_EQ(ArmY(a), 0.75f);
    EXPECT_FLOAT_EQ(HipsX(a), 0);  // the wave's hips track is outside the mask
    a.SetLayerWeight(0, 0.2f);     // the base layer always counts fully
    EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1);
}

TEST_F(AnimationTest, ControllerIsSharedAndEachCharacterBindsItsOwnBones) {
    Animator& first = MakeHero("First");
    Animator& second = MakeHero("Second");
    auto& system = AnimationSystem::Of(*world);
    // Both loads must return the same controller, while the characters below keep their own state,
    // parameters and bones.
    EXPECT_EQ(system.LoadController("Anim/Hero"), system.LoadController("Anim/Hero"));
    first.Play("Walk");
    second.Play("Run");
    // Run's speed parameter is 0 by default; the value also gives Rebind something to reset.
    second.SetFloat("Speed", 1);
    Frames(4, AnimFrame);
    EXPECT_FLOAT_EQ(HipsX(first), 0.25f);
    EXPECT_FLOAT_EQ(HipsX(second), 10);

    // Head is found through the controller's entry for Skull, Spine by its own name, and a hand
    // the skeleton lacks gives null.
    EXPECT_EQ(first.GetBoneTransform(HumanBone::Head), first.GetObject().Find("Hips/Spine/Skull"));
    EXPECT_EQ(first.GetBoneTransform(HumanBone::Spine), first.GetObject().Find("Hips/Spine"));
    EXPECT_EQ(first.GetBoneTransform(HumanBone::LeftHand), nullptr);

    second.Rebind();  // default pose, state and parameters
    EXPECT_FLOAT_EQ(HipsX(second), 0);
    EXPECT_TRUE(second.GetCurrentStateInfo(0).IsName("Locomotion"));
    EXPECT_FLOAT_EQ(second.GetFloat("Speed"), 0);
}

TEST_F(AnimationTest, MisuseWarnsAndChangesNothing) {
    LogCapture log;
    Animator& a = MakeHero();
    // Four kinds of misuse, one warning each: an unknown state, a float written to a trigger, an
    // unknown parameter and a layer that does not exist.
    a.Play("Dance");
    a.SetFloat("Hit", 1);
    a.SetTrigger("Nope");
    a.Play("Walk", 7);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    a.SetLogWarnings(false);
    a.Play("Dance");
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Locomotion"));
}

TEST_F(AnimationTest, BadDataGivesOneErrorNamingTheFileAndPlace) {
    // A null clip means the controller itself is at fault. The last case breaks the clip with key
    // times that run backwards, from 1 to 0.5, and the error must name the clip's file, not the
    // controller's.
    struct Case {
        const char* controller;
        const char* clip;
        const char* expected;
    };
    for (
        Case c : {
            Case{
                R"({"layers": [{"states": [{"name": "A", "clip": "Anim/Idle", "transitions": [{"to": "B", "exitTime": 1}]}]}]})",
                nullptr, "Anim/Bad at /layers/0/states/0/transitions/0/to"},
            Case{R"({"layers": [{"states": [{"name": "A", "clip": "Anim/Gone"}]}]})", nullptr,
                 "Anim/Bad at /layers/0/states/0/clip"},
            Case{R"({"layers": [{"states": [{"name": "A", "clip": "Anim/Idle", "transitions": [{"to": "A"}]}]}]})",
                 nullptr, "transitions/0: a transition needs conditions or an exit time"},
            Case{R"({"layers": [{"states": [{"name": "A", "clip": "Anim/Broken"}]}]})",
                 R"({"tracks": [{"bone": "Hips", "position": [[1, 0, 0, 0], [0.5, 1, 0, 0]]}]})",
                 "Anim/Broken at /tracks/0/position/1"},
        }) {
        // Created anew for each case, so the count of one error is not mixed with earlier ones.
        LogCapture log;
        if (c.clip) Write("Anim/Broken.json", c.clip);
        Write("Anim/Bad.json", c.controller);
        Object& o = world->CreateObject("Bad");
        auto& a = o.AddComponent<Animator>();
        EXPECT_FALSE(a.SetController("Anim/Bad"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.expected;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.expected)) << c.expected;
        // An animator whose controller failed to load must still get through a frame.
        Frames(1, AnimFrame);
        // The object belongs to the world replaced on the next line, so it goes first.
        world->DestroyImmediate(o);
        world = std::make_unique<World>(WorldSettings{root.string(), 1});  // a fresh cache of controllers
    }
}

TEST_F(AnimationTest, AnimatorFromSceneDataLoadsItsControllerAtCreation) {
    // The controller comes from the component's data alone, without a call to SetController. The
    // prefab has only the hips; the bones it lacks must not stop the clip.
    Write("Prefabs/Hero.json", R"({"components": {"Animator": {"_controller": "Anim/Hero"}},
        "children": [{"name": "Hips"}]})");
    Object* hero = world->Instantiate("Prefabs/Hero");
    ASSERT_NE(hero, nullptr);
    auto* a = hero->GetComponent<Animator>();
    ASSERT_TRUE(a && a->HasController());
    a->Play("Walk");
    Frames(8, AnimFrame);
    EXPECT_FLOAT_EQ(hero->Find("Hips")->LocalPosition().x, 0.5f);
    a->SetEnabled(false);  // a disabled animator leaves the pose alone
    Frames(4, AnimFrame);
    EXPECT_FLOAT_EQ(hero->Find("Hips")->LocalPosition().x, 0.5f);
}

TEST_F(AnimationTest, EventHandlerMayDestroyTheCharacter) {
    Animator& a = MakeHero();
    // The handler destroys the animator that is raising the event, so the system must not touch it
    // once the callback returns.
    a.OnAnimationEvent.AddCallback(
        a, [&](Animator& self, const AnimationEvent&) { world->DestroyImmediate(self.GetObject()); });
    a.Play("Flinch");
    Frames(12, AnimFrame);
    // Looked up by name, since the reference a no longer refers to a living object after the event
    // at 0.5 s.
    EXPECT_EQ(world->Find("Hero"), nullptr);
    EXPECT_EQ(AnimationSystem::Of(*world).AnimatorCount(), 0);
}

TEST_F(AnimationTest, RotationTracksTurnTheBoneTheShortWay) {
    Write("Anim/Turn.json", R"({"length": 1, "tracks": [{"bone": "Spine", "rotation": [[0, 0, 350, 0], [1, 0, 80, 0]],
                                                          "scale": [[0, 1, 1, 1], [1, 2, 2, 2]]}]})");
    Write("Anim/Turner.json", R"({"layers": [{"states": [{"name": "Turn", "clip": "Anim/Turn"}]}]})");
    Animator& a = MakeHero("Turner", false);
    ASSERT_TRUE(a.SetController("Anim/Turner"));
    Object& spine = *a.GetObject().Find("Hips/Spine");
    Frames(8, AnimFrame);  // half way from 350 through 0 to 80 degrees
    // Blending the plain numbers would give 215. The short way is a turn of 90 degrees, and half
    // of it from 350 ends at 35.
    EXPECT_NEAR(spine.LocalEulerAngles().y, 35, 1e-2);
    EXPECT_FLOAT_EQ(spine.LocalScale().x, 1.5f);
    // Blended rotations have to stay unit length, or they would distort the bone.
    EXPECT_NEAR(glm::length(spine.LocalRotation()), 1, 1e-6);
}

TEST_F(AnimationTest, LookAtTurnsTheBoneAfterTheAnimatorByItsWeight) {
    Animator& a = MakeHero();
    Object& head = *a.GetObject().Find("Hips/Spine/Skull");
    Object& target = world->CreateObject("Target");
    target.SetPosition({10, 0, 0});
    auto& look = head.AddComponent<LookAtConstraint>();
    look.SetTarget(&target);
    Frames(1, AnimFrame);
    EXPECT_NEAR(glm::length(head.Forward() - Vec3{1, 0, 0}), 0, 1e-4);
    look.SetWeight(0.5f);
    // The full-weight look has already turned the head and no clip here moves it back. Reset to
    // face +z, it has 90 degrees to go, and half the weight gives 45.
    head.SetRotation(Quat{1, 0, 0, 0});
    Frames(1, AnimFrame);
    EXPECT_NEAR(math::Angle(head.Forward(), Vec3{0, 0, 1}), 45, 1e-2);
}

}  // namespace
