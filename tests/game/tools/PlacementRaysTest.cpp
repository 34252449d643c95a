// The placement queries against a floor, a roof and the fixture's crates.
#include <gtest/gtest.h>

#include "engine/physics/ShapeColliders.h"
#include "tests/game/tools/ToolsFixture.h"

using engine::Vec3;
using toolstest::ToolsTest;

namespace {
// Asks the tools controller where an item would be moved or dropped, without dragging it. SetUp
// opens the scene, and Slab adds wide flat surfaces at chosen heights, so the expected positions
// can be worked out by hand from the slab tops and the crate's height of 1.
class RaysTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        Open();
    }
    // The slab is 0.2 thick, so its top lies 0.1 above the given height: -2.9 for a floor at -3,
    // 4.1 for a roof at 4.
    engine::Object& Slab(const char* name, Vec3 at) {
        engine::Object& o = world->CreateObject(name);
        o.SetPosition(at);
        o.SetLocalScale({100, 0.2f, 100});
        o.AddComponent<engine::BoxCollider>();
        Step();
        return o;
    }
};
}  // namespace

TEST_F(RaysTest, AnItemMeasuresItsOwnHeightWhereverItStands) {
    EXPECT_NEAR(Tools().GetItemZSize(Item("A")), 1, 1e-3f);
    Item("A").GetObject().SetPosition({3, 7, 1});
    Step();
    EXPECT_NEAR(Tools().GetItemZSize(Item("A")), 1, 1e-3f);
}

TEST_F(RaysTest, ADragOverSurfacesWithNothingUnderThePointerTargetsTheItemRaisedByItsHeight) {
    // With no surface to aim at, the item's own place is used: the origin raised by its height of
    // 1.
    Vec3 got = Tools().GetItemMovePosition(Item("A"), {640, 700, 0}, 10, DraggedItem::OverSurfaces);
    EXPECT_NEAR(glm::distance(got, Vec3(0, 1, 0)), 0, 1e-3f);
}

TEST_F(RaysTest, AVerticalDragStopsAtTheGroundAndNeverMovesSideways) {
    Slab("Floor", {0, -3, 0});
    auto& a = Item("A");
    auto* cam = Rig().Camera();
    // The item's own distance from the camera, so that the pointer is turned into a point at that
    // distance.
    float depth = cam->WorldToScreenPoint(a.GetObject().Position()).z;
    // Far below the floor under the pointer: held at the floor's height.
    Vec3 low = Tools().GetItemMovePosition(a, {640, 10, 0}, depth, DraggedItem::Vertical);
    EXPECT_NEAR(low.x, 0, 1e-3f);
    EXPECT_NEAR(low.z, 0, 1e-3f);
    // The floor's top at -2.9 plus the item's height of 1, less a small slack: y must stay above
    // -1.95.
    EXPECT_GT(low.y, -2.9f + 1 - 0.05f);
    Vec3 high = Tools().GetItemMovePosition(a, {640, 600, 0}, depth, DraggedItem::Vertical);
    EXPECT_GT(high.y, low.y);
    EXPECT_NEAR(high.x, 0, 1e-3f);
}

TEST_F(RaysTest, TheDropPointIsTheSurfaceNearestTheItemsHeight) {
    Slab("Floor", {0, -3, 0});
    Slab("Roof", {0, 4, 0});
    // From height 0 the floor's top is 2.9 away and the roof's 4.1, so the floor wins. From height
    // 3 the roof is 1.1 away and the floor 5.9.
    Vec3 under = Tools().GetItemDropPosition(Item("A"), Vec3{0}, true);
    EXPECT_NEAR(under.y, -2.9f, 1e-3f);
    Vec3 nearRoof = Tools().GetItemDropPosition(Item("A"), {0, 3, 0}, true);
    EXPECT_NEAR(nearRoof.y, 4.1f, 1e-3f);
}
