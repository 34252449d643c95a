// The level's walking paths: which path is nearest, where a walker goes next on it, a random place on it, and the
// character's movement and AI host asking for them.
#include <gtest/gtest.h>

#include "engine/physics/ShapeColliders.h"
#include "game/ai/paths/LevelCharacterPathController.h"
#include "game/ai/paths/WaypointPath.h"
#include "tests/game/ai/AiFixture.h"

using aitest::AiTest;
using engine::Vec3;

namespace {
// The tests put questions straight to the path controller, except the last, which goes through a
// character's AI host and movement. Paths() lists the paths in the order of the template's
// children, and the tests rely on it: 0 is the square, 1 the line, 2 the one without waypoints.
class WalkingPathsTest : public AiTest {
protected:
    // Two paths: a square of four waypoints at 10 m, the second under the first so that depth counts, with an
    // inactive one left out; and a short line far away.
    LevelCharacterPathController& Paths() {
        OpenMapOnce();
        Write("Game/Prefabs/Test/Paths.json", R"({"components": {"LevelCharacterPathController": {}}, "children": [
            {"name": "Square", "components": {"WaypointPath": {}}, "children": [
                {"name": "A", "position": [0, 0, 0], "children": [{"name": "B", "position": [10, 0, 0]}]},
                {"name": "Off", "active": false, "position": [5, 0, 5]},
                {"name": "C", "position": [10, 0, 10]},
                {"name": "D", "position": [0, 0, 10]}]},
            {"name": "Line", "components": {"WaypointPath": {}}, "children": [
                {"name": "E", "position": [100, 0, 0]}, {"name": "F", "position": [110, 0, 0]}]},
            {"name": "Empty", "components": {"WaypointPath": {}}}]})");
        engine::Object* o = world->Instantiate("Game/Prefabs/Test/Paths", &Master().GetObject());
        return *o->GetComponent<LevelCharacterPathController>();
    }
    // Outside the controller a path is known by the WaypointPath on its object. Null stays null,
    // so a missing path can be compared too.
    static WaypointPath* Key(const LevelCharacterPathController::Path* p) {
        return p ? p->Transform->GetComponent<WaypointPath>() : nullptr;
    }
};
}  // namespace

TEST_F(WalkingPathsTest, EachChildIsAPathOfTheActiveObjectsBelowItAndTheNearestWaypointNamesTheNearestPath) {
    LevelCharacterPathController& paths = Paths();
    // The path without waypoints is counted as well.
    ASSERT_EQ(paths.Paths().size(), 3u);
    const auto& square = paths.Paths()[0];
    ASSERT_EQ(square.Waypoints.size(), 4u);
    EXPECT_EQ(square.Waypoints[1]->Name(), "B") << "hierarchy order, at any depth";
    EXPECT_EQ(square.Waypoints[2]->Name(), "C") << "the inactive one is left out";
    EXPECT_EQ(&paths.Paths()[1], paths.GetClosesPath({90, 0, 0}));
    EXPECT_EQ(&square, paths.GetClosesPath({4, 30, 4}));
    // x = 55 lies 45 from B at x = 10 and 45 from E at x = 100.
    EXPECT_EQ(&square, paths.GetClosesPath({55, 0, 0})) << "a tie goes to the first found";
    EXPECT_EQ(paths.GetPath(Key(&paths.Paths()[1])), &paths.Paths()[1]);
    EXPECT_EQ(paths.GetPath(nullptr), nullptr);
}

TEST_F(WalkingPathsTest, AWalkerHeadsForTheNearestWaypointThenBouncesBetweenNeighboursByTheDraw) {
    LevelCharacterPathController& paths = Paths();
    const auto& square = paths.Paths()[0];
    // The place is 3 from A on the flat, so the answer is A itself and not one of its neighbours.
    EXPECT_EQ(paths.GetPathPointToMove({3, 5, 0}, square), Vec3(0, 0, 0)) << "2 m or more away horizontally";
    // Each place is within 2 of its waypoint on the flat: (0, 3, 1.9) is 1.9 from A, though about
    // 3.6 with the height. A draw of 51 leads forward and 50 back, and going back from the first
    // waypoint wraps round to D.
    const struct {
        Vec3 at;
        int draw;
        Vec3 next;
    } steps[] = {
        {{10, 0, 1}, 51, {10, 0, 10}},  // B, then on to C
        {{10, 0, 1}, 50, {0, 0, 0}},    // B, then back to A
        {{0, 3, 1.9f}, 0, {0, 0, 10}},  // A's previous one is the last
    };
    for (const auto& s : steps) {
        ForceDraws({s.draw});
        EXPECT_EQ(paths.GetPathPointToMove(s.at, square), s.next) << "draw " << s.draw;
    }
    // From the last waypoint always the first, whatever the draw.
    ForceDraws({99});
    EXPECT_EQ(paths.GetPathPointToMove({0, 0, 9}, square), Vec3(0, 0, 0));
    // The forced 99 is still waiting in the queue and comes out here, which it could not if the
    // call above had used it.
    EXPECT_EQ(world->Random().Range(0, 100), 99) << "no draw was made";
    const Vec3 asked{7, 1, 7};
    EXPECT_EQ(paths.GetPathPointToMove(asked, paths.Paths()[2]), asked) << "no waypoints: where it stands";
}

TEST_F(WalkingPathsTest, ARandomPlaceLiesOnTheGroundBetweenTwoNeighboursOfTheNearestPath) {
    LevelCharacterPathController& paths = Paths();
    engine::Object& ground = world->CreateObject("Ground");
    // A box 1 high centred at -1.5 has its top at -1, below the waypoints at 0, so the height
    // tells a place on the ground from one on the line between them.
    ground.SetPosition({50, -1.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({200, 1, 200});
    for (int i = 0; i < 20; ++i) {
        Vec3 p = paths.GetRandomPlaceOnClosesPath({1, 0, 1});
        EXPECT_NEAR(p.y, -1, 1e-4f);
        // Each side of the square runs along one axis, so a point between neighbours keeps x or z
        // at exactly 0 or 10, and comparing floats with == works.
        const bool onEdge = p.x == 0 || p.x == 10 || p.z == 0 || p.z == 10;
        EXPECT_TRUE(onEdge) << p.x << ", " << p.z;
    }
    const Vec3 off{101, 0, 1};
    // The ground must be gone, and a frame run, before the next question, or the place would still
    // be found on it.
    world->Destroy(ground);
    Frames(1);
    Vec3 line = paths.GetRandomPlaceOnClosesPath(off);
    EXPECT_EQ(line.y, 0) << "no ground: the point between the waypoints";
    EXPECT_GE(line.x, 100);
    EXPECT_LE(line.x, 110);
}

TEST_F(WalkingPathsTest, AMapCharacterTakesTheNearestPathAndItsMovementAsksWhereToGoOnIt) {
    LevelCharacterPathController& paths = Paths();
    // Instantiated straight into the field instead of through Spawn(), since that difference
    // decides whether the character looks for a path.
    engine::Object* o = world->Instantiate("Game/Prefabs/Level/Items/Characters/Thinker", Vec3(104, 0, 1),
                                           engine::Quat(1, 0, 0, 0), Master().Field());
    ASSERT_NE(o, nullptr);
    Frames(2);
    auto& c = *o->GetComponent<LevelItemCharacter>();
    ASSERT_TRUE(c.IsReady);
    EXPECT_EQ(Ai(c).Path(), Key(&paths.Paths()[1])) << "placed with the map, not from the catalogue";
    Vec3 place{0};
    EXPECT_TRUE(c.Movement()->GetMovePlaceOnPath(Ai(c).Path(), place));
    // The character is about 4.1 from E, more than 2, so it is sent to E first.
    EXPECT_EQ(place, Vec3(100, 0, 0));
    EXPECT_FALSE(c.Movement()->GetMovePlaceOnPath(nullptr, place));
    // Even when the answer is false the place is written, with where the character stands.
    EXPECT_EQ(place, c.GetObject().Position());
    EXPECT_EQ(Ai(Spawn("Thinker", {1, 0, 1})).Path(), nullptr) << "a character from the catalogue walks no path";
}
