// The town as the game loads it: built without a fault, closed at its edge, its streets in loops, the square
// reachable on foot from the far side, onto a roof and into a hall; and a plan with a fault builds nothing.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/Game.h"
#include "game/ai/paths/LevelCharacterPathController.h"
#include "game/level/town/TownBuilder.h"
#include "game/level/town/TownLayout.h"
#include "game/level/town/TownPlan.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The edge test starts its rays 2 m inside this value and casts them 5 m, so it looks for a wall
// between 223 and 228 on each axis.
constexpr float HalfSize = 225;
constexpr int GroundLayer = 15;

// The types are registered before any scene loads, since a scene names its components as text.
// Several tests call this in one process, so both registrations have to stand being repeated. The
// caller owns the world.
std::unique_ptr<engine::World> TownWorld(const std::string& content) {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    auto world = std::make_unique<engine::World>(engine::WorldSettings{content, 1});
    world->AddSystem<engine::PhysicsSystem>();
    world->AddSystem<engine::NavigationSystem>();
    return world;
}

class TervanskTest : public ::testing::Test {
protected:
    // Loads the level once for the whole suite, so its tests share one world and should leave it
    // as they found it. If the variable is unset, the assert returns with both pointers still
    // null, and deleting a null world in the teardown is harmless.
    static void SetUpTestSuite() {
        const char* root = std::getenv("TERVANSK_CONTENT");
        ASSERT_TRUE(root && *root) << "TERVANSK_CONTENT names the built content";
        // The count may already hold errors of earlier tests, so a baseline is taken before the
        // world exists; errors from construction, loading and the first frame then all show in the
        // difference.
        errorsBefore = engine::Log::ErrorCount();
        world = TownWorld(root).release();
        loaded = world->LoadSceneNow("Tervansk");
        world->Frame(1.0f / 60);
        for (int i = 0; i < world->ActiveScene().RootCount() && !town; ++i)
            town = world->ActiveScene().Root(i).GetComponent<game::TownBuilder>();
    }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
        town = nullptr;
    }
    const engine::PhysicsSystem& Physics() const { return *world->GetSystem<engine::PhysicsSystem>(); }

    static inline engine::World* world = nullptr;
    static inline game::TownBuilder* town = nullptr;
    static inline bool loaded = false;
    static inline int errorsBefore = 0;
};

TEST_F(TervanskTest, BuildsWithoutAFault) {
    ASSERT_TRUE(loaded);
    ASSERT_NE(town, nullptr);
    EXPECT_TRUE(town->IsBuilt());
    EXPECT_EQ(engine::Log::ErrorCount(), errorsBefore);
    // The lower bound catches a plan that loads without an error but is nearly empty.
    EXPECT_GT(town->SolidCount(), 500);
}

TEST_F(TervanskTest, NothingLeavesOverTheEdge) {
    ASSERT_TRUE(town && town->IsBuilt());
    // From just inside each side, every few metres and up to a height no jump reaches, outward.
    const Vec2 outward[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (Vec2 out : outward) {
        // Swapping the components gives a direction at right angles to out: (1, 0) gives (0, 1),
        // and (0, -1) gives (-1, 0). The sign does not matter, since u runs evenly to both sides
        // of zero.
        const Vec2 along{out.y, out.x};
        // From -224 in steps of 7 this ends at 224, so each side is tried at 65 places, close to
        // both corners, and at three heights in each.
        for (float u = -HalfSize + 1; u < HalfSize; u += 7) {
            for (float height : {0.4f, 2.0f, 6.0f}) {
                const Vec2 at = out * (HalfSize - 2) + along * u;
                const auto hit = Physics().Raycast({at.x, height, at.y}, {out.x, 0, out.y}, 5);
                EXPECT_TRUE(hit) << "a way out at " << at.x << ", " << height << ", " << at.y;
            }
        }
    }
}

TEST_F(TervanskTest, StreetsFormLoopsWideEnoughForTwoLanes) {
    ASSERT_TRUE(town && town->IsBuilt());
    const game::TownLayout& layout = town->Layout();
    EXPECT_GE(layout.Streets().size(), 12u);
    EXPECT_TRUE(layout.DeadEnds().empty());
    EXPECT_TRUE(layout.StreetsOffLoops().empty());
    // The street between the kerbs: asphalt on the ground layer, concrete to the ear, at least 8 m across.
    const auto street = Physics().Raycast({0, 5, -70}, {0, -1, 0}, 10);
    ASSERT_TRUE(street);
    EXPECT_EQ(street->collider->GetObject().Layer(), GroundLayer);
    EXPECT_EQ(street->collider->GetObject().Tag(), "ConcreteSurface");
    // These lie 4 m to either side of the centre line at z -70, which makes the 8 m. A raised kerb
    // there would lift the hit more than 1 cm above zero.
    for (float z : {-74.0f, -66.0f}) {
        const auto hit = Physics().Raycast({0, 5, z}, {0, -1, 0}, 10);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, 0, 0.01f) << "kerb within 4 m of the centre line at z " << z;
    }
    const auto lawn = Physics().Raycast({0, 5, 140}, {0, -1, 0}, 10);
    ASSERT_TRUE(lawn);
    EXPECT_EQ(lawn->collider->GetObject().Tag(), "DirtSurface");
}

TEST_F(TervanskTest, WalkersReachTheFarSideARoofAndTheHallFromTheSquare) {
    ASSERT_TRUE(town && town->IsBuilt());
    const auto* navigation = world->GetSystem<engine::NavigationSystem>();
    ASSERT_NE(navigation->Mesh(), nullptr);
    const Vec3 square{0, 0.2f, -30};
    struct Goal {
        const char* what;
        Vec3 at;
    };
    const Goal goals[] = {
        {"the park's far corner", {-190, 0.2f, 190}},
        {"the yard's far corner", {190, 0.2f, -190}},
        {"the garage roof", {-165, 3.0f, -150}},
        {"inside the hall", {160, 0.4f, -175}},
    };
    for (const Goal& goal : goals) {
        engine::NavPath path;
        // A true result is not taken as arrival: the status must be Complete and the last corner
        // within 1 m of the goal. Height counts too, since a path to the garage roof at y 3 that
        // ended on the ground below would be about 3 m off.
        ASSERT_TRUE(navigation->CalculatePath(square, goal.at, engine::AllNavAreas, path)) << goal.what;
        EXPECT_EQ(path.status, engine::NavPathStatus::Complete) << goal.what;
        EXPECT_LT(glm::distance(path.corners.back(), goal.at), 1.0f) << goal.what;
    }
}

TEST(ProvingGround, BuildsClosedAndWalkableAcrossItsPad) {
    const char* root = std::getenv("TERVANSK_CONTENT");
    ASSERT_TRUE(root && *root) << "TERVANSK_CONTENT names the built content";
    const int errorsBefore = engine::Log::ErrorCount();
    auto world = TownWorld(root);
    ASSERT_TRUE(world->LoadSceneNow("ProvingGround"));
    world->Frame(1.0f / 60);
    game::TownBuilder* ground = nullptr;
    for (int i = 0; i < world->ActiveScene().RootCount() && !ground; ++i)
        ground = world->ActiveScene().Root(i).GetComponent<game::TownBuilder>();
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->IsBuilt());
    EXPECT_EQ(engine::Log::ErrorCount(), errorsBefore);
    const auto& physics = *world->GetSystem<engine::PhysicsSystem>();
    for (Vec3 out : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}})
        EXPECT_TRUE(physics.Raycast(Vec3{0, 1, 0}, out, 70)) << "a way out along " << out.x << ", " << out.z;
    // Up the first ramp, and from the start to the far corner.
    engine::NavPath path;
    const auto* navigation = world->GetSystem<engine::NavigationSystem>();
    ASSERT_TRUE(navigation->CalculatePath({0, 0.2f, -50}, {50, 0.2f, 50}, engine::AllNavAreas, path));
    EXPECT_EQ(path.status, engine::NavPathStatus::Complete);
    // A reach of 0.5 around y 1.6 leaves out the flat pad at the ramp's foot, so only walkable
    // mesh up on the ramp answers.
    EXPECT_TRUE(navigation->SamplePosition({-25, 1.6f, -27.5f}, 0.5f)) << "the top of a ramp";
}

// Small plans, written to a folder of their own.
class TownPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder;
        // clearing it first drops what an aborted run with the same id left.
        root = std::filesystem::temp_directory_path() / ("tervansk-town-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        world = TownWorld(root.string());
    }
    void TearDown() override {
        world.reset();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    // A plan of one block in a ring, with what the test puts in.
    std::string Plan(const std::string& blockLots, const std::string& extraRoads = "") {
        // Both arguments are spliced into JSON arrays as they are. An empty blockLots gives an
        // empty list of lots, while extraRoads follows the fourth road directly and so must begin
        // with a comma.
        return R"({"$type": "TownPlan", "halfSize": 40, "outskirts": 10,
            "kinds": [{"name": "Asphalt"}, {"name": "Paving"}, {"name": "Kerb"}, {"name": "Field"},
                      {"name": "EdgeWall"}, {"name": "Lamp"}, {"name": "Dashes"}, {"name": "Crossing"},
                      {"name": "Grass", "surface": "DirtSurface", "layer": 15},
                      {"name": "Hut", "colliders": [{"center": [0, 1, 0], "size": [2, 2, 2]}]}],
            "roads": [{"from": [-30, -30], "to": [30, -30]}, {"from": [-30, 30], "to": [30, 30]},
                      {"from": [-30, -30], "to": [-30, 30]}, {"from": [30, -30], "to": [30, 30]})" +
               extraRoads + R"(],
            "blocks": [{"min": [-30, -30], "max": [30, 30], "ground": "Grass", "lots": [)" +
               blockLots + "]}]}";
    }
    // Each plan in a file of its own, since records are read once.
    game::TownBuilder* Load(const std::string& plan) {
        const std::string name = "Test" + std::to_string(++_loads);
        Write("Town/" + name + ".json", plan);
        Write("Scenes/" + name + ".json",
              R"({"objects": [{"name": "Town", "components": {"TownBuilder": {"plan": "Town/)" + name + R"("}}}]})");
        // Null means that the scene did not load or that its root has no builder. A faulty plan
        // still gives a builder, which reports itself as not built.
        if (!world->LoadSceneNow(name)) return nullptr;
        return world->ActiveScene().Root(0).GetComponent<game::TownBuilder>();
    }

    std::filesystem::path root;
    std::unique_ptr<engine::World> world;

private:
    int _loads = 0;
};

TEST_F(TownPlanTest, AFaultNamesFileAndPlaceAndBuildsNothing) {
    struct Case {
        std::string plan;
        const char* place;
    };
    // Places count from 0: the ring holds roads 0 to 3, so the added diagonal one is roads/4. For
    // tileSize, substr(1) drops the opening brace of a good plan so that the new field can go in
    // front.
    const Case cases[] = {
        {Plan(R"({"kind": "Palace", "at": [0, 0]})"), "blocks/0/lots/0/kind"},
        {Plan(R"({"kind": "Hut", "at": [0, 0], "count": 0})"), "blocks/0/lots/0/count"},
        {Plan("", R"(, {"from": [-30, -30], "to": [30, 30]})"), "roads/4"},
        {R"({"tileSize": 0, )" + Plan("").substr(1), "tileSize"},
        {R"({"kinds": [{"name": "Asphalt", "colliders": [{"size": [1, 0, 1]}]}], "$type": "TownPlan"})",
         "kinds/0/colliders/0/size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        std::string message;
        // Each error overwrites the one before, so message ends up with the last one logged during
        // the load.
        const int listener = engine::Log::AddListener([&](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) message = text;
        });
        game::TownBuilder* town = Load(c.plan);
        // The listener holds a reference to message, so it is removed before the asserts, which
        // could leave the test early.
        engine::Log::RemoveListener(listener);
        ASSERT_NE(town, nullptr);
        EXPECT_FALSE(town->IsBuilt());
        EXPECT_EQ(town->GetObject().ChildCount(), 0);
        EXPECT_NE(message.find("Town/Test"), std::string::npos) << message;
        EXPECT_NE(message.find(c.place), std::string::npos) << message;
    }
    // A good plan from the same helper builds in the same world after the five faulty ones, so the
    // refusals come from the faults and do not block a later load.
    ASSERT_NE(Load(Plan(R"({"kind": "Hut", "at": [0, 0], "count": 3, "step": [4, 0]})")), nullptr);
    EXPECT_TRUE(world->ActiveScene().Root(0).GetComponent<game::TownBuilder>()->IsBuilt());
}

TEST(TownLayout, FindsStreetsThatLieOnNoLoop) {
    const auto road = [](Vec2 a, Vec2 b) { return game::TownRoad{"", a, b}; };
    const std::vector<game::TownRoad> ring{road({0, 0}, {100, 0}), road({0, 100}, {100, 100}), road({0, 0}, {0, 100}),
                                           road({100, 0}, {100, 100})};
    struct Case {
        const char* what;
        std::vector<game::TownRoad> extra;
        size_t offLoops;
        size_t deadEnds;
    };
    // The counts hold only if a road that ends on the middle of another joins it there. The spur
    // leaves the ring at (100, 50) and stops at (150, 50), where no other street arrives: one dead
    // end, and one street on no loop.
    const Case cases[] = {
        {"a ring", {}, 0, 0},
        {"a ring crossed", {road({50, 0}, {50, 100})}, 0, 0},
        {"a spur off the ring", {road({100, 50}, {150, 50})}, 1, 1},
        // Two rings joined by one street: the street is a bridge, with no dead end.
        {"two rings and a bridge",
         {road({100, 50}, {200, 50}), road({200, 0}, {300, 0}), road({200, 100}, {300, 100}),
          road({200, 0}, {200, 100}), road({300, 0}, {300, 100})},
         1,
         0},
    };
    for (const Case& c : cases) {
        game::TownPlan plan;
        plan.roads = ring;
        plan.roads.insert(plan.roads.end(), c.extra.begin(), c.extra.end());
        const game::TownLayout layout = game::TownLayout::Make(plan, "test");
        EXPECT_EQ(layout.StreetsOffLoops().size(), c.offLoops) << c.what;
        EXPECT_EQ(layout.DeadEnds().size(), c.deadEnds) << c.what;
    }
}

}  // namespace

TEST_F(TervanskTest, TheLevelsWalkingPathsAreClosedPavementLoopsOnTheWalkingMesh) {
    ASSERT_TRUE(town && town->IsBuilt());
    const auto* navigation = world->GetSystem<engine::NavigationSystem>();
    const auto* paths = world->FindFirst<LevelCharacterPathController>();
    ASSERT_NE(paths, nullptr);
    ASSERT_EQ(paths->Paths().size(), town->Walks().size());
    EXPECT_GE(paths->Paths().size(), 9u) << "one round each block";
    for (const auto& path : paths->Paths()) {
        ASSERT_GE(path.Waypoints.size(), 4u) << path.Transform->Name();
        for (size_t i = 0; i < path.Waypoints.size(); ++i) {
            const Vec3 at = path.Waypoints[i]->Position();
            // The last waypoint leads back to the first.
            const Vec3 next = path.Waypoints[(i + 1) % path.Waypoints.size()]->Position();
            // The lower bound fails a repeated waypoint, whose step is 0, and the upper one a
            // missing stretch. Since the index wraps, the closing step, from waypoint 3 to 0 in a
            // path of four, is held to the same range.
            const float step = glm::distance(at, next);
            EXPECT_GE(step, 2) << path.Transform->Name() << " " << i;
            EXPECT_LE(step, 20) << path.Transform->Name() << " " << i;
            EXPECT_TRUE(navigation->SamplePosition(at, 1)) << "off the walking mesh at " << at.x << ", " << at.z;
        }
    }
}
