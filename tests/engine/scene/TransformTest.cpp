// World poses through a hierarchy, as they are worked out again after each change.

#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "tests/engine/scene/SceneFixture.h"

using engine::Object;
using engine::Quat;
using engine::Vec3;
using enginetest::SceneTest;
namespace math = engine::math;

namespace {

void ExpectNear(Quat a, Quat b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f); }
void ExpectNear(Vec3 a, Vec3 b) { EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f); }

class PoseListener : public engine::Component {
public:
    int heard = 0;
    void OnTransformChanged() override { ++heard; }
};

// A grandchild follows each change above it, read straight after the change and after a read in between, and its
// inverse transform stays the inverse of its world transform.
TEST_F(SceneTest, WorldPosesFollowEveryChangeAbove) {
    Object& top = world->CreateObject("Top");
    Object& middle = world->CreateObject("Middle");
    Object& leaf = world->CreateObject("Leaf");
    middle.SetParent(&top, false);
    leaf.SetParent(&middle, false);
    middle.SetLocalPosition({0, 2, 0});
    leaf.SetLocalPosition({1, 0, 0});

    const Quat turn = math::AngleAxis(90, math::Up);
    top.SetRotation(turn);
    ExpectNear(leaf.Rotation(), turn);
    ExpectNear(leaf.Position(), turn * Vec3{1, 2, 0});

    const Quat tilt = math::AngleAxis(30, math::Right);
    middle.SetLocalRotation(tilt);
    ExpectNear(leaf.Rotation(), turn * tilt);
    top.SetPosition({5, 0, 0});
    top.SetRotation(Quat(1, 0, 0, 0));
    ExpectNear(leaf.Rotation(), tilt);
    ExpectNear(leaf.Position(), Vec3{5, 2, 0} + tilt * Vec3{1, 0, 0});
    ExpectNear(Vec3(leaf.WorldToLocal() * engine::Vec4(leaf.Position(), 1)), Vec3{0, 0, 0});

    // Keeping its world pose under a new parent.
    const Quat before = leaf.Rotation();
    const Vec3 at = leaf.Position();
    leaf.SetParent(&top, true);
    ExpectNear(leaf.Rotation(), before);
    ExpectNear(leaf.Position(), at);
    middle.SetLocalRotation(Quat(1, 0, 0, 0));
    ExpectNear(leaf.Rotation(), before);
}

// A branch already stale is not marked again, yet whatever was read or left unread in it, its poses follow every
// write above, a listener below it hears each one, and every version below a write changes.
TEST_F(SceneTest, StaleBranchesFollowEveryWriteAbove) {
    Object& top = world->CreateObject("Top");
    Object& hips = world->CreateObject("Hips", &top);
    Object& chest = world->CreateObject("Chest", &hips);
    Object& head = world->CreateObject("Head", &chest);
    Object& limb = world->CreateObject("Limb", &top);
    Object& hand = world->CreateObject("Hand", &limb);
    auto& counter = hand.AddComponent<PoseListener>();
    chest.SetLocalPosition({0, 1, 0});
    head.SetLocalPosition({0, 1, 0});

    const Quat turn = math::AngleAxis(90, math::Up);
    struct Step {
        const char* what;
        Object* read;  // read before the writes, so that the branch below it is stale and the rest fresh
        Vec3 topAt;
        Quat hipsTurn;
    };
    const Step steps[] = {
        {"all read", &head, {1, 0, 0}, turn},
        {"nothing read", nullptr, {2, 0, 0}, Quat(1, 0, 0, 0)},
        {"the middle read", &hips, {3, 0, 0}, turn},
        {"a leaf read", &hand, {4, 0, 0}, Quat(1, 0, 0, 0)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.read) step.read->Position();
        const uint64_t headVersion = head.TransformVersion(), handVersion = hand.TransformVersion();
        const int heard = counter.heard;
        top.SetPosition(step.topAt);
        EXPECT_NE(head.TransformVersion(), headVersion);
        EXPECT_NE(hand.TransformVersion(), handVersion);
        hips.SetLocalRotation(step.hipsTurn);
        top.SetPosition(step.topAt + Vec3{0, 0, 1});
        EXPECT_EQ(counter.heard, heard + 2);
        ExpectNear(head.Position(), step.topAt + Vec3{0, 0, 1} + step.hipsTurn * Vec3{0, 2, 0});
        ExpectNear(head.Rotation(), step.hipsTurn);
        ExpectNear(hand.Position(), step.topAt + Vec3{0, 0, 1});
    }

    // Moved under a parent written once less than its old one, it still reads as changed.
    Object& often = world->CreateObject("Often");
    Object& seldom = world->CreateObject("Seldom");
    for (int i = 1; i <= 3; ++i) often.SetLocalPosition({0, static_cast<float>(i), 0});
    for (int i = 1; i <= 2; ++i) seldom.SetLocalPosition({0, static_cast<float>(i), 0});
    Object& moved = world->CreateObject("Moved", &often);
    const uint64_t version = moved.TransformVersion();
    moved.SetParent(&seldom, false);
    EXPECT_NE(moved.TransformVersion(), version);
}

// The children of a body moved again and again, which nobody reads, are not visited at each move; yet they follow
// it when read in between, when its own listener reads them as it hears of a move, and a listener added below
// since hears the next move.
TEST_F(SceneTest, UnreadChildrenOfAMovedBodyFollowIt) {
    struct Reader : PoseListener {
        Object* read = nullptr;
        void OnTransformChanged() override {
            ++heard;
            if (read) read->Position();
        }
    };
    Object& body = world->CreateObject("Body");
    Object& mesh = world->CreateObject("Mesh", &body);
    Object& eye = world->CreateObject("Eye", &mesh);
    eye.SetLocalPosition({0, 1, 0});
    auto& own = body.AddComponent<Reader>();
    for (int i = 1; i <= 3; ++i) body.SetPosition({static_cast<float>(i), 0, 0});
    ExpectNear(eye.Position(), {3, 1, 0});
    body.SetPosition({4, 0, 0});
    body.SetPosition({5, 0, 0});
    ExpectNear(eye.Position(), {5, 1, 0});
    own.read = &eye;
    body.SetPosition({6, 0, 0});
    own.read = nullptr;
    body.SetPosition({7, 0, 0});
    ExpectNear(eye.Position(), {7, 1, 0});
    body.SetPosition({8, 0, 0});
    auto& below = eye.AddComponent<PoseListener>();
    body.SetPosition({9, 0, 0});
    EXPECT_EQ(below.heard, 1);
    EXPECT_EQ(own.heard, 9);
    ExpectNear(mesh.Position(), {9, 0, 0});
}

// Each object knows how deep it hangs, from its making and through moves of its branch.
TEST_F(SceneTest, DepthFollowsTheHierarchy) {
    Object& top = world->CreateObject("Top");
    Object& middle = world->CreateObject("Middle", &top);
    Object& leaf = world->CreateObject("Leaf", &middle);
    EXPECT_EQ(top.Depth(), 0);
    EXPECT_EQ(leaf.Depth(), 2);
    Object& other = world->CreateObject("Other");
    other.SetParent(&leaf);
    EXPECT_EQ(other.Depth(), 3);
    middle.SetParent(nullptr);
    EXPECT_EQ(middle.Depth(), 0);
    EXPECT_EQ(leaf.Depth(), 1);
    EXPECT_EQ(other.Depth(), 2);
}

}  // namespace
