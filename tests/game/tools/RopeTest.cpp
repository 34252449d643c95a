// Ropes made by the rope tool: their segments, their ends and how they part.
#include <gtest/gtest.h>

#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/scene/MeshRenderer.h"
#include "game/tools/Rope3D.h"
#include "game/tools/Rope3DMeshRender.h"
#include "tests/game/tools/ToolsFixture.h"

using engine::Vec3;
using toolstest::ToolsTest;
using Vexmor::Projects::Rope3D::Rope3D;

namespace {
// Builds ropes directly or through the rope tool and checks the chain of segments, then the tube
// mesh drawn along it. The segments stand five units apart and hang on one another by joints, with
// the first one free. A cut or a broken joint leaves the rope object with part of its segments, so
// tests that expect more pieces search the world for ropes. The tube can be fed points by hand or
// by the rope it sits on.
class RopeTest : public ToolsTest {
protected:
    Rope3D& NewRope() { return *world->Instantiate("Game/Prefabs/Rope/Rope")->GetComponent<Rope3D>(); }
    std::vector<std::string> Names(const Rope3D& rope) {
        std::vector<std::string> out;
        for (auto& s : rope.Segments()) out.push_back(s->GetObject().Name());
        return out;
    }
};
}  // namespace

TEST_F(RopeTest, SegmentsStandAtTheSpacingAndASecondRopeReplacesTheFirst) {
    Open();
    auto& rope = NewRope();
    // Four gaps of 5 make five segments, at x 0, 5, 10, 15 and 20.
    rope.CreateRopeBetweenPoints({0, 0, 0}, {20, 0, 0});
    EXPECT_EQ(rope.Segments().size(), 5u);
    EXPECT_NEAR(rope.Segments()[4]->GetObject().Position().x, 20, 1e-4f);
    // A joint belongs to the later segment of a pair, so the first has none.
    EXPECT_EQ(rope.Segments()[0]->Joint.Get(), nullptr);
    EXPECT_NE(rope.Segments()[1]->Joint.Get(), nullptr);
    // 16 holds three whole gaps of 5, hence four segments.
    rope.CreateRopeBetweenPoints({0, 0, 0}, {16, 0, 0});
    // The old segments leave their parent by the end of the frame; counted before it, they would
    // still be among the children.
    Step();
    EXPECT_EQ(rope.Segments().size(), 4u);
    EXPECT_EQ(world->Find(rope.GetObject().Name() + "/Segments")->ChildCount(), 4);
}

TEST_F(RopeTest, ACutPartsTheRopeInTwoAndShortRopesOrPlacesOutsideNeverPart) {
    Open();
    auto& rope = NewRope();
    rope.CreateRopeBetweenPoints({0, 0, 0}, {20, 0, 0});
    // Before the first, one past the last and far beyond: each is ignored.
    for (int outside : {-1, 5, 99}) rope.Cut(outside);
    EXPECT_EQ(rope.Segments().size(), 5u);
    // This rope keeps the end from the cut onwards, and the segments keep their old names. The new
    // first segment must lose both its joint and its link to the one before, or the parts would
    // still hang together.
    rope.Cut(3);
    EXPECT_EQ(Names(rope), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(rope.Segments()[0]->Joint.Get(), nullptr);
    EXPECT_EQ(rope.Segments()[0]->Prev.Get(), nullptr);

    auto& shorter = NewRope();
    // Ten units make three segments, too few to part even at a valid place.
    shorter.CreateRopeBetweenPoints({0, 0, 0}, {10, 0, 0});
    shorter.Cut(1);
    EXPECT_EQ(shorter.Segments().size(), 3u);
}

TEST_F(RopeTest, TheRopeToolTiesTheEarlierPickToTheFirstSegment) {
    Open();
    // Twenty units from A, so that the rope between them has five segments.
    Item("B").GetObject().SetPosition({20, 0, 0});
    Tools().SetTool(static_cast<int>(LevelToolsController::Tool::Rop));
    // The order of the picks matters: the first goes to the front segment and the second to the
    // back one.
    Tools().SelectItem(&Item("A"));
    Tools().SelectItem(&Item("B"));
    std::vector<Rope3D*> ropes;
    world->FindAll(ropes, true);
    ASSERT_EQ(ropes.size(), 1u);
    auto& segs = ropes[0]->Segments();
    ASSERT_EQ(segs.size(), 5u);
    auto* first = segs.front()->GetObject().GetComponent<engine::FixedJoint>();
    auto* last = segs.back()->GetObject().GetComponent<engine::FixedJoint>();
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->ConnectedBody(), Item("A").Rigid.Get());
    EXPECT_EQ(last->ConnectedBody(), Item("B").Rigid.Get());
    // The pair is used up, so the selection is cleared.
    EXPECT_EQ(Tools().SelectedItem(), nullptr);
}

TEST_F(RopeTest, APullHarderThanTheBreakForcePartsTheRope) {
    Open();
    auto& rope = NewRope();
    rope.CreateRopeBetweenPoints({0, 20, 0}, {20, 20, 0});
    // The first segment is held in place; otherwise the pull would carry the whole rope away
    // instead of straining its joints.
    rope.Segments().front()->Rigid->SetKinematic(true);
    for (int i = 0; i < 20; ++i) {
        rope.Segments().back()->Rigid->AddForce({1e6f, 0, 0});
        Step();
    }
    std::vector<Rope3D*> ropes;
    world->FindAll(ropes, true);
    // Each piece of four or more may part again under the same pull.
    EXPECT_GE(ropes.size(), 2u);
    EXPECT_LT(rope.Segments().size(), 5u);
}

namespace {
using Vexmor::Projects::Rope3D::Rope3DMeshRender;

Rope3DMeshRender& NewTube(engine::World& world) {
    auto& o = world.CreateObject("Tube");
    o.AddComponent<engine::MeshFilter>();
    return o.AddComponent<Rope3DMeshRender>();
}
}  // namespace

TEST_F(RopeTest, TheTubeHasARingOfVerticesAtEachPointAndNothingBelowTwoPoints) {
    Open();
    auto& tube = NewTube(*world);
    // No smoothing, so each point gives exactly one ring and the counts can be worked out.
    tube.SetSmooth(0);
    // No points and a single point: both leave a mesh that exists but is empty.
    for (const std::vector<Vec3>& few : {std::vector<Vec3>{}, std::vector<Vec3>{{1, 2, 3}}}) {
        tube.SetPoints(few);
        tube.Build();
        EXPECT_EQ(tube.GetMesh()->Data().VertexCount(), 0);
    }
    tube.SetPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    tube.Build();
    const auto& d = tube.GetMesh()->Data();
    // Three rings of nine: eight sides and one more vertex where the ring closes. Each of the two
    // gaps has eight sides of two triangles, which makes 96 indices.
    ASSERT_EQ(d.VertexCount(), 27);
    EXPECT_EQ(d.indices.size(), 6u * 8 * 2);
    EXPECT_EQ(tube.GetMesh()->Name(), "cable");
    // uvSize 1, uvOffset 1: the step is the length, 2; ring i has (i + 1) x 2 all round.
    for (int i = 0; i < 27; ++i) {
        Vec3 p = d.positions[static_cast<size_t>(i)];
        // The points run along x, so the distance in y and z is the tube's radius, and that is the
        // thickness. Dividing i by 9 gives the ring number, so the rings stand at x 0, 1 and 2
        // with u at 2, 4 and 6.
        EXPECT_NEAR(glm::length(Vec3{0, p.y, p.z}), tube.Thickness(), 1e-5f) << i;
        EXPECT_NEAR(p.x, static_cast<float>(i / 9), 1e-5f) << i;
        EXPECT_NEAR(d.uvs[static_cast<size_t>(i)].x, 2.0f * static_cast<float>(i / 9 + 1), 1e-5f) << i;
    }

    // A point on top of its next one takes its direction from the one before.
    tube.SetPoints({{0, 0, 0}, {0, 0, 1}, {0, 0, 1}});
    tube.Build();
    const auto& e = tube.GetMesh()->Data();
    for (int j = 18; j < 27; ++j) EXPECT_NEAR(e.positions[static_cast<size_t>(j)].z, 1, 1e-5f);

    // Switched off and on again, the tube has a new mesh.
    tube.SetEnabled(false);
    EXPECT_EQ(tube.GetMesh(), nullptr);
    tube.SetEnabled(true);
    EXPECT_NE(tube.GetMesh(), nullptr);
    EXPECT_EQ(tube.GetMesh()->Name(), "cable");
}

TEST_F(RopeTest, ARopeHandsItsSegmentCentresAndHalfItsSpacingToItsTube) {
    Open();
    auto& rope = NewRope();
    rope.GetObject().AddComponent<engine::MeshFilter>();
    auto& tube = rope.GetObject().AddComponent<Rope3DMeshRender>();
    rope.CreateRopeBetweenPoints({0, 0, 0}, {20, 0, 0});
    Step();
    Step();
    // Half of the spacing of 5.
    EXPECT_FLOAT_EQ(tube.Thickness(), 2.5f);
    // At least one ring of nine for each of the five segments. Smoothing is left as it is here and
    // may add rings, so the exact number is not fixed.
    EXPECT_GT(tube.GetMesh()->Data().VertexCount(), 5 * 9 - 1);
}
