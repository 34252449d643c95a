// The stand-alone pose and body pieces: copying a hierarchy's pose, replaying a recorded pose onto bodies, the
// self-contained ragdoll's push and tearing, and the lines along a skeleton's bones.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/LineRenderer.h"
#include "game/characters/animation/AnimationDataConverter.h"
#include "game/characters/animation/CopyAvatar.h"
#include "game/characters/body/RagDoll.h"
#include "tests/game/level/LevelFixture.h"

namespace {

using engine::Object;
using engine::Vec3;

// Loads small hierarchies from JSON and moves them by hand or by physics steps, then compares
// transforms, bodies and lines with what the component on the root should have made of them. Each
// hierarchy gets one frame before a test touches it, so its components have started. Positions,
// masses and object lists are read straight from the scene.
class PoseTest : public leveltest::LevelTest {
protected:
    Object& Make(const std::string& name, const std::string& json) {
        Write("Pose/" + name + ".json", json);
        Object* o = world->Instantiate("Pose/" + name);
        EXPECT_NE(o, nullptr);
        Frames(1);
        return *o;
    }
};

TEST_F(PoseTest, ACopyFollowsItsTargetTransformByTransformStoppingAtTheShorterListAndSparingIgnoredBones) {
    // The target has two transforms, itself and Arm, while the copy has four. Two pairs are
    // therefore copied, and Hand and Leg have no partner.
    Object& pair = Make("Pair", R"({"children": [
        {"name": "Target", "children": [{"name": "Arm", "position": [0, 1, 0]}]},
        {"name": "Copy", "components": {"CopyAvatar": {"Target": "@../Target"}},
         "children": [{"name": "Arm", "children": [{"name": "Hand", "position": [0, -0.3, 0]}]}, {"name": "Leg"}]}]})");
    Object& target = *pair.Find("Target");
    Object& copy = *pair.Find("Copy");
    target.SetPosition({5, 0, 0});
    target.Find("Arm")->SetLocalRotation(engine::math::Euler(0, 0, 45));
    Frames(1);
    EXPECT_LT(glm::distance(copy.Find("Arm")->Position(), Vec3(5, 1, 0)), 1e-4f);
    EXPECT_LT(glm::distance(copy.Position(), Vec3(5, 0, 0)), 1e-4f);
    // Past the target's two transforms nothing is copied, and nothing fails.
    EXPECT_LT(glm::distance(copy.Find("Arm/Hand")->LocalPosition(), Vec3(0, -0.3f, 0)), 1e-4f);

    auto& avatar = *copy.GetComponent<CopyAvatar>();
    avatar.DisableBone({copy.Find("Leg")}, false);
    EXPECT_TRUE(avatar.Ignored().empty()) << "letting go of bones never held changes nothing";
    avatar.DisableBone({copy.Find("Arm")}, true);
    // Holding the same bone twice leaves one entry, so the single release further down is enough
    // to let it follow again.
    avatar.DisableBone({copy.Find("Arm")}, true);
    EXPECT_EQ(avatar.Ignored().size(), 1u);
    // The arm held at height 1 must not follow to 2 until it is released.
    target.Find("Arm")->SetLocalPosition({0, 2, 0});
    Frames(1);
    EXPECT_LT(glm::distance(copy.Find("Arm")->Position(), Vec3(5, 1, 0)), 1e-4f) << "an ignored bone stays";
    avatar.DisableBone({copy.Find("Arm")}, false);
    Frames(1);
    EXPECT_LT(glm::distance(copy.Find("Arm")->Position(), Vec3(5, 2, 0)), 1e-4f);
}

TEST_F(PoseTest, WithoutARecordingNothingIsReplayedAndAnyBodyKeepsItsWeight) {
    Object& rig = Make("Empty", R"({"components": {"AnimationDataConverter": {}},
        "children": [{"name": "Hips", "components": {"Rigidbody": {"mass": 3}}}]})");
    auto& body = *rig.Find("Hips")->GetComponent<engine::Rigidbody>();
    // Time enough for a replay to begin; with no frames recorded the body keeps its mass of 3 and
    // its gravity.
    Frames(5);
    EXPECT_TRUE(rig.GetComponent<AnimationDataConverter>()->Weights().empty());
    EXPECT_EQ(body.Mass(), 3);
    EXPECT_TRUE(body.UseGravity());
}

TEST_F(PoseTest, ARecordingLoopsOverItsFramesPosingBonesAndDrivingTheBodiesNamedLikeThem) {
    // The recorded Hips is a bare bone, and the body of the same name sits in another branch, so
    // the two can be joined only by name. Loose has no bone of its name.
    Object& rig = Make("Rig", R"({"components": {"AnimationDataConverter": {"Weight": 1}},
        "children": [{"name": "Bones", "children": [{"name": "Hips"}]},
                     {"name": "Body", "children": [
                        {"name": "Hips", "components": {"Rigidbody": {"mass": 3}, "SphereCollider": {"radius": 0.1}}},
                        {"name": "Loose", "components": {"Rigidbody": {"mass": 3}, "SphereCollider": {"radius": 0.1}}}]}]})");
    auto& converter = *rig.GetComponent<AnimationDataConverter>();
    Object& bone = *rig.Find("Bones/Hips");
    converter.State.Name = "Walk";
    for (float y : {1.0f, 2.0f, 3.0f}) {
        AnimationDataConverter::Frame frame;
        frame.Bones.push_back({engine::Ref<Object>(bone), {0, y, 0}, engine::math::Euler(0, 90, 0), 0});
        converter.State.Frames.push_back(frame);
    }
    // The argument does not choose the recording: the frames in State are played though its name
    // is "Walk".
    converter.PlayAnimation("ignored");
    ASSERT_EQ(converter.Weights().size(), 2u);
    // Both bodies are made light and weightless for the replay, including the one that no bone
    // drives.
    for (const char* name : {"Body/Hips", "Body/Loose"}) {
        auto& body = *rig.Find(name)->GetComponent<engine::Rigidbody>();
        EXPECT_FLOAT_EQ(body.Mass(), AnimationDataConverter::ReplayMass) << name;
        EXPECT_FALSE(body.UseGravity()) << name;
    }
    std::vector<float> heights;
    // Each frame lasts exactly one physics step, so the replay moves on by one recorded frame a
    // turn. Height 1 was set at the start, so the readings begin at 2, reach 3 and wrap round to
    // 1.
    for (int step = 0; step < 7; ++step) {
        world->Frame(world->Time().FixedDeltaTime());
        heights.push_back(bone.LocalPosition().y);
    }
    // One frame a physics step, round and round; the first was posed when the replay started.
    EXPECT_EQ(heights, (std::vector<float>{2, 3, 1, 2, 3, 1, 2}));
    // The named body turns with its bone; the other is left to itself.
    EXPECT_LT(glm::angle(rig.Find("Body/Hips")->Rotation() * glm::inverse(bone.Rotation())), 0.01f);
    EXPECT_LT(glm::angle(rig.Find("Body/Loose")->Rotation()), 0.01f);
}

TEST_F(PoseTest, TheRagDollIgnoresPushesWhenToldAndTearsLooseOnceWithoutTyingAJointToItsOwnBody) {
    Object& doll = Make("Doll", R"({"components": {"RagDoll": {"CanPush": false}, "Rigidbody": {"isKinematic": true}},
        "children": [
          {"name": "Chest", "components": {"Rigidbody": {"mass": 2, "useGravity": false}, "BoxCollider": {}}},
          {"name": "Arm", "position": [1, 0, 0], "components": {
             "Rigidbody": {"mass": 2, "useGravity": false}, "BoxCollider": {},
             "HingeJoint": {"connectedBody": "@../Chest"}}}]})");
    auto& ragdoll = *doll.GetComponent<RagDoll>();
    EXPECT_EQ(ragdoll.Parts.size(), 2u) << "the bodies below it, not its own";
    // With pushing off, the object passed in comes back unchanged as the answer.
    EXPECT_EQ(ragdoll.Push({1, 0, 0}, {1, 0, 0}, &doll), &doll);
    ragdoll.CanPush = true;
    // The place at x = 0.9 is 0.1 from Arm at x = 1 and 0.9 from Chest at the origin.
    EXPECT_EQ(ragdoll.Push({0.9f, 0, 0}, {1, 0, 0}, &doll), doll.Find("Arm")) << "the piece nearest the place";
    EXPECT_EQ(ragdoll.CurrentLerp, 0);

    // The frame that follows lets the joint's removal take effect before it is looked up again.
    // The bodies have no gravity, so the arm's upward speed comes from the tearing.
    ragdoll.TearIntoPieces();
    Frames(1);
    EXPECT_EQ(doll.Find("Arm")->GetComponent<engine::HingeJoint>(), nullptr);
    const Vec3 thrown = doll.Find("Arm")->GetComponent<engine::Rigidbody>()->Velocity();
    EXPECT_GE(thrown.y, 4.0f);
    ragdoll.Free();
    // Stopped by hand first, so that a second throw would show as any speed at all. Velocity is
    // read before another frame runs.
    doll.Find("Arm")->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
    ragdoll.TearIntoPieces();
    EXPECT_EQ(doll.Find("Arm")->GetComponent<engine::Rigidbody>()->Velocity(), Vec3(0)) << "once only";
}

TEST_F(PoseTest, BoneLinesFollowEachBoneAndGoWithIt) {
    // A root without children has no bones to join, yet the holder of the lines is still made, and
    // stays empty.
    Object& lonely = Make("Lonely", R"({"components": {"CharacterBoneLiner": {"_root": "@Root"}},
        "children": [{"name": "Root"}]})");
    ASSERT_NE(lonely.Find("Lines"), nullptr);
    EXPECT_EQ(lonely.Find("Lines")->ChildCount(), 0);

    // Lines run from parent to child: Hips to Spine, Spine to Head and Hips to Leg, three in all.
    Object& body = Make("Body", R"({"components": {"CharacterBoneLiner": {"_root": "@Hips"}},
        "children": [{"name": "Hips", "children": [
            {"name": "Spine", "position": [0, 1, 0], "children": [{"name": "Head", "position": [0, 1, 0]}]},
            {"name": "Leg", "position": [0, -1, 0]}]}]})");
    auto& liner = *body.GetComponent<CharacterBoneLiner>();
    EXPECT_EQ(liner.RouteCount(), 3);
    Frames(1);
    // Point 1 is the far end of the line, here the Spine one metre above the Hips; had Leg come
    // first it would be at -1.
    const auto* first = body.Find("Lines")->Child(0).GetComponent<engine::LineRenderer>();
    EXPECT_EQ(first->GetPosition(1), Vec3(0, 1, 0)) << "hips to spine first, depth first";
    // Losing Head ends the one line that reached it; the two others remain.
    world->Destroy(*body.Find("Hips/Spine/Head"));
    Frames(2);
    EXPECT_EQ(liner.RouteCount(), 2);
}

}  // namespace
