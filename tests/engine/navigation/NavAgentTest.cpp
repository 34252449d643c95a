/*
 * Walks agents over small meshes in simulated frames and checks where their objects end up. The
 * fixture registers the types, adds the navigation system to its world and gives it the court mesh
 * before a test spawns an agent. SetDestination asks for a path, which is planned while
 * world.Frame runs, and the agent then moves its object along it. RunUntil steps those frames
 * until a condition holds or the simulated time is up, so the outcome does not hang on how fast
 * the tests run.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/World.h"
#include "tests/engine/navigation/NavFixture.h"

using namespace engine;
using enginetest::CrossingX;
using enginetest::kIslandWest;
using enginetest::kWallEnd;

namespace {

constexpr float kFrame = 1.0f / 60;

class NavAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterNavigationTypes();
        navigation = &world.AddSystem<NavigationSystem>();
        navigation->SetNavMesh(enginetest::WallCourtMesh());
    }

    // The object is placed before the agent is added, because tests ask IsOnNavMesh straight after
    // this, before a frame has run.
    NavAgent& Spawn(Vec3 at) {
        Object& object = world.CreateObject("walker");
        object.SetPosition(at);
        return object.AddComponent<NavAgent>();
    }

    // Runs frames until done says so or the time is up; true when done.
    template <class Done>
    bool RunUntil(Done done, float seconds) {
        // Time is counted in frames of 1/60 second, so 20 seconds are about 1200 steps. The
        // condition is first asked after a frame, never on the starting state. Tests that only
        // want time to pass give one that is always false and ignore the result.
        for (float t = 0; t < seconds; t += kFrame) {
            world.Frame(kFrame);
            if (done()) return true;
        }
        return false;
    }

    World world;
    // Borrowed from world, which made the system in SetUp.
    NavigationSystem* navigation = nullptr;
};

// Distance over the ground. Height is left out because the mesh's surface may lie a little off the
// y that a test names.
float Flat(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

TEST_F(NavAgentTest, WalksAroundTheWallToItsGoalAndStops) {
    NavAgent& agent = Spawn({-5, 0, -5});
    ASSERT_TRUE(agent.IsOnNavMesh());
    const Vec3 goal{-5, 0, 5};
    ASSERT_TRUE(agent.SetDestination(goal));
    // The request is accepted before the path exists. Until it is planned the distance left is
    // infinite rather than 0, so code that waits for a small distance does not take the agent for
    // arrived.
    EXPECT_TRUE(agent.PathPending());
    EXPECT_TRUE(std::isinf(agent.RemainingDistance()));

    Object& object = agent.GetObject();
    Vec3 last = object.Position();
    float longest = 0;
    bool arrived = RunUntil(
        [&] {
            const Vec3 now = object.Position();
            // NaN passes as a step that did not cross the wall's line; any other x must lie past
            // the wall's end. Looking at each frame's step catches a walk through the wall, which
            // the final position would not show.
            const float x = CrossingX(last, now);
            EXPECT_TRUE(std::isnan(x) || x > kWallEnd) << "walked through the wall at x " << x;
            longest = std::max(longest, glm::length(agent.Velocity()));
            last = now;
            // Arrival needs both near and slow, since an agent that runs past its goal is near it
            // for a moment too.
            return Flat(now, goal) < 0.2f && glm::length(agent.Velocity()) < 0.05f;
        },
        20);
    ASSERT_TRUE(arrived) << "stuck at " << object.Position().x << ", " << object.Position().z;
    EXPECT_FALSE(agent.PathPending());
    EXPECT_LT(agent.RemainingDistance(), 0.2f);
    EXPECT_LE(longest, agent.Speed() + 0.01f);
    // The lower bound keeps an agent that crawls the whole way from passing the speed check above.
    EXPECT_GT(longest, agent.Speed() * 0.9f);
    // It turned to face where it walked: last toward the goal, from the wall's end.
    EXPECT_LT(object.Forward().x, 0.0f);
}

TEST_F(NavAgentTest, AgentsCrossingEachOtherAllArriveApart) {
    // Two rows of walkers trade places, meeting head on in the middle.
    std::vector<NavAgent*> agents;
    std::vector<Vec3> goals;
    for (int i = 0; i < 6; ++i) {
        // The columns are x = -8, -5 and -2. Agents 0 to 2 start at z -15 and 3 to 5 at z -5, so 0
        // and 3 share a column and walk straight at each other.
        const float x = -8.0f + 3.0f * static_cast<float>(i % 3);
        const float z = i < 3 ? -15.0f : -5.0f;
        agents.push_back(&Spawn({x, 0, z}));
        goals.push_back({x, 0, i < 3 ? -5.0f : -15.0f});
        ASSERT_TRUE(agents.back()->SetDestination(goals.back()));
    }
    const bool arrived = RunUntil(
        [&] {
            for (size_t i = 0; i < agents.size(); ++i)
                if (Flat(agents[i]->GetObject().Position(), goals[i]) > 0.5f) return false;
            return true;
        },
        30);
    EXPECT_TRUE(arrived);
    for (size_t i = 0; i < agents.size(); ++i)
        for (size_t j = i + 1; j < agents.size(); ++j)
            EXPECT_GT(Flat(agents[i]->GetObject().Position(), agents[j]->GetObject().Position()), 0.6f);
}

TEST(NavAgentRuns, RepeatOnFreshlyBuiltMeshes) {
    RegisterNavigationTypes();
    // Each run builds its own mesh and world, so equal results mean that nothing hangs on memory
    // addresses or on state left by the run before.
    auto run = [] {
        World world;
        world.AddSystem<NavigationSystem>().SetNavMesh(NavMesh::Build(enginetest::WallCourt()));
        std::vector<Vec3> ends;
        std::vector<NavAgent*> agents;
        // Starts go from x -10 up to 7.5 and goals from 6 down to -8, so the order is reversed and
        // the ways cross, which brings the agents' avoidance into the comparison.
        for (int i = 0; i < 8; ++i) {
            Object& object = world.CreateObject("walker");
            object.SetPosition({-10.0f + 2.5f * static_cast<float>(i), 0, -8});
            agents.push_back(&object.AddComponent<NavAgent>());
            agents.back()->SetDestination({6.0f - 2.0f * static_cast<float>(i), 0, 8});
        }
        for (int f = 0; f < 300; ++f) world.Frame(kFrame);
        // The positions are copied out because the agents do not outlive this world.
        for (auto* agent : agents) ends.push_back(agent->GetObject().Position());
        return ends;
    };
    // Compared without a tolerance: the two runs must agree to the last bit, and a small drift is
    // a failure.
    EXPECT_EQ(run(), run());
}

TEST_F(NavAgentTest, StoppingDistanceAndStopKeepThePath) {
    NavAgent& agent = Spawn({-15, 0, -10});
    agent.SetStoppingDistance(3);
    const Vec3 goal{5, 0, -10};
    ASSERT_TRUE(agent.SetDestination(goal));
    RunUntil([] { return false; }, 1.5f);
    agent.SetStopped(true);
    // Gives the agent a second to brake before its place is noted, so that the next second
    // measures standing and not slowing down.
    RunUntil([] { return false; }, 1.0f);
    const Vec3 held = agent.GetObject().Position();
    RunUntil([] { return false; }, 1.0f);
    EXPECT_LT(glm::distance(agent.GetObject().Position(), held), 0.01f) << "a stopped agent stands";
    EXPECT_LT(glm::length(agent.Velocity()), 0.01f);
    EXPECT_GT(agent.RemainingDistance(), 5.0f) << "and keeps its path";

    agent.SetStopped(false);
    // The distance alone would already hold while the agent is still walking in, so the speed has
    // to have died down too.
    ASSERT_TRUE(
        RunUntil([&] { return agent.RemainingDistance() <= 3.0f && glm::length(agent.Velocity()) < 0.01f; }, 15));
    EXPECT_GT(agent.RemainingDistance(), 2.0f) << "it stood at its stopping distance, not at the goal";
    // The way is straight here, so the length left on the path and the distance over the ground
    // must agree.
    EXPECT_NEAR(Flat(agent.GetObject().Position(), goal), agent.RemainingDistance(), 0.1f);
}

TEST_F(NavAgentTest, UnreachableDestinationWalksAPartialPath) {
    NavAgent& agent = Spawn({10, 0, -3});
    // The island is not joined to the court, yet the call succeeds: that the path falls short is
    // known only once it is planned, and its status then says Partial.
    ASSERT_TRUE(agent.SetDestination({kIslandWest + 3, 0, 0}));
    ASSERT_TRUE(RunUntil([&] { return !agent.PathPending(); }, 1));
    EXPECT_EQ(agent.Path().status, NavPathStatus::Partial);
    // On a partial path the distance left runs to the path's own end and not to the goal asked
    // for, so it still comes down to 0.
    ASSERT_TRUE(RunUntil([&] { return agent.RemainingDistance() < 0.2f; }, 10));
    // The walkable area stops a body's radius short of the court's edge at x 20, so the agent
    // should stand near 20 - 0.5 = 19.5.
    EXPECT_NEAR(agent.GetObject().Position().x, 20 - agent.Radius(), 0.4f) << "at the court's edge nearest the island";
}

TEST_F(NavAgentTest, WarpMovesObjectAndDropsThePathOrRefusesOffTheMesh) {
    NavAgent& agent = Spawn({-5, 0, -5});
    ASSERT_TRUE(agent.SetDestination({-5, 0, 5}));
    RunUntil([] { return false; }, 0.5f);

    ASSERT_TRUE(agent.Warp({12, 0.3f, 8}));
    EXPECT_LT(Flat(agent.GetObject().Position(), {12, 0, 8}), 0.01f);
    EXPECT_NEAR(agent.GetObject().Position().y, 0.0f, 0.15f) << "on the mesh's surface";
    // Without a path the distance left is 0; infinity is kept for a path still to be planned. A
    // distance of 0 therefore does not by itself mean that the goal was reached.
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_EQ(agent.Path().status, NavPathStatus::Invalid);
    RunUntil([] { return false; }, 0.5f);
    EXPECT_LT(Flat(agent.GetObject().Position(), {12, 0, 8}), 0.01f) << "it does not walk on after a warp";

    // A refused warp changes nothing: the agent keeps its old place on the mesh and so does its
    // object.
    EXPECT_FALSE(agent.Warp({100, 0, 100}));
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_LT(Flat(agent.GetObject().Position(), {12, 0, 8}), 0.01f);
}

TEST_F(NavAgentTest, AgentOffTheMeshRefusesUntilWarpedOrMovedOnto) {
    NavAgent& agent = Spawn({100, 0, 100});
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({0, 0, -5}));
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    world.Frame(kFrame);
    EXPECT_EQ(agent.GetObject().Position(), Vec3(100, 0, 100)) << "an agent off the mesh leaves its object alone";

    agent.GetObject().SetPosition({3, 0, -6});
    // The agent picks up its object's new place as the frame runs, whereas the Warp below takes
    // effect without one.
    world.Frame(kFrame);
    EXPECT_TRUE(agent.IsOnNavMesh()) << "game code put it on the mesh";
    EXPECT_TRUE(agent.SetDestination({0, 0, -5}));

    NavAgent& other = Spawn({100, 0, 100});
    EXPECT_TRUE(other.Warp({-3, 0, -6}));
    EXPECT_TRUE(other.IsOnNavMesh());
}

TEST_F(NavAgentTest, FollowsWhenGameCodeMovesItsObject) {
    NavAgent& agent = Spawn({-15, 0, -10});
    const Vec3 goal{-15, 0, 10};
    ASSERT_TRUE(agent.SetDestination(goal));
    RunUntil([] { return false; }, 0.5f);

    // A small push keeps the path; a jump to the far side of the wall plans anew from there.
    Object& object = agent.GetObject();
    object.SetPosition(object.Position() + Vec3(0.3f, 0, 0));
    const Vec3 pushed = object.Position();
    world.Frame(kFrame);
    // At 3.5 a second one frame covers about 0.058, so a larger distance would mean that the agent
    // was drawn back toward where it stood before the push of 0.3.
    EXPECT_LT(Flat(object.Position(), pushed), agent.Speed() * kFrame + 0.01f);
    EXPECT_FALSE(agent.PathPending());

    // The old path went around the wall from the near side. From here the goal is 5 straight
    // ahead, so keeping that path would lead the agent away from it.
    object.SetPosition({-15, 0, 5});
    world.Frame(kFrame);
    EXPECT_LT(Flat(object.Position(), {-15, 0, 5}), agent.Speed() * kFrame + 0.01f) << "not pulled back";
    ASSERT_TRUE(RunUntil([&] { return Flat(object.Position(), goal) < 0.2f; }, 5));
    EXPECT_LT(object.Position().x, 0.0f) << "it walked straight on, not around the wall";
}

TEST_F(NavAgentTest, PlanningOnlyLeavesTheObjectToGameCode) {
    NavAgent& agent = Spawn({-5, 0, -5});
    agent.SetUpdatePosition(false);
    agent.SetUpdateRotation(false);
    const Vec3 goal{-5, 0, 5};
    ASSERT_TRUE(agent.SetDestination(goal));
    Object& object = agent.GetObject();
    const Quat facing = object.Rotation();
    ASSERT_TRUE(RunUntil([&] { return !agent.PathPending(); }, 1));
    RunUntil([] { return false; }, 0.5f);
    EXPECT_LT(Flat(object.Position(), {-5, 0, -5}), 1e-4f) << "the object stays where game code put it";
    EXPECT_EQ(object.Rotation(), facing);
    EXPECT_GT(glm::length(agent.Velocity()), 0.5f) << "the agent still says how it would walk";

    // Game code walks the object along the agent's corners, as a body pushed by forces would.
    ASSERT_TRUE(RunUntil(
        [&] {
            // Fetched anew in each frame, because the path starts where the object now is and
            // corners[1] is the next point to make for. Near the end a single corner may be left.
            NavPath path = agent.Path();
            EXPECT_LT(Flat(path.corners.front(), object.Position()), 0.05f) << "the path starts at the object";
            const Vec3 next = path.corners.size() > 1 ? path.corners[1] : path.corners[0];
            const Vec3 step = next - object.Position();
            const float length = glm::length(Vec2(step.x, step.z));
            // Moves 0.05 a frame at most, which is 3 a second, and lands on the corner once it is
            // nearer: at 0.02 away the ratio is 2.5 and min makes it 1. The guard avoids dividing
            // by a length of zero.
            if (length > 1e-3f) object.SetPosition(object.Position() + step * std::min(1.0f, 0.05f / length));
            return Flat(object.Position(), goal) < 0.1f;
        },
        30));
    EXPECT_LT(agent.RemainingDistance(), 0.2f);
}

TEST_F(NavAgentTest, TakesACalculatedPathButNotOneFromAnotherMesh) {
    NavAgent& agent = Spawn({-5, 0, -5});
    NavPath path;
    ASSERT_TRUE(navigation->CalculatePath(agent.GetObject().Position(), {-5, 0, 5}, AllNavAreas, path));
    ASSERT_TRUE(agent.SetPath(path));
    EXPECT_FALSE(agent.PathPending()) << "a given path needs no planning";
    EXPECT_NEAR(agent.RemainingDistance(), path.Length(), 0.05f);
    ASSERT_TRUE(RunUntil([&] { return Flat(agent.GetObject().Position(), {-5, 0, 5}) < 0.2f; }, 20));

    // Built from the same court, and its path even starts where the agent now stands, so
    // coordinates would give no reason to refuse it. What counts is the mesh that the path came
    // from.
    auto other = NavMesh::Build(enginetest::WallCourt());
    NavPath foreign;
    ASSERT_TRUE(other->CalculatePath({-5, 0, 5}, {-5, 0, -5}, AllNavAreas, foreign));
    EXPECT_FALSE(agent.SetPath(foreign));
    EXPECT_FALSE(agent.SetPath(NavPath{}));
}

TEST_F(NavAgentTest, RemainingDistanceFollowsAWindingPath) {
    // Replaces the court before the agent is spawned, so it starts out on the slalom.
    navigation->SetNavMesh(NavMesh::Build(enginetest::Slalom()));
    NavAgent& agent = Spawn({0, 0, 1});
    NavPath path;
    ASSERT_TRUE(navigation->CalculatePath({0, 0, 1}, {0, 0, 39}, AllNavAreas, path));
    // Checks the test's own ground: with only a few corners, a distance that missed the later part
    // of the path could go unnoticed.
    ASSERT_GT(path.corners.size(), 12u);
    ASSERT_TRUE(agent.SetPath(path));
    EXPECT_NEAR(agent.RemainingDistance(), path.Length(), 0.05f);
    RunUntil([] { return false; }, 3);
    const NavPath rest = agent.Path();
    EXPECT_NEAR(agent.RemainingDistance(), rest.Length(), 0.05f);
    // Three seconds at 3.5 cover 10.5 at most, so asking for 5 leaves room for starting up and for
    // the turns.
    EXPECT_LT(agent.RemainingDistance(), path.Length() - 5.0f);
    EXPECT_TRUE(RunUntil([&] { return Flat(agent.GetObject().Position(), {0, 0, 39}) < 0.2f; }, 40));
}

TEST_F(NavAgentTest, NewMeshKeepsAgentsAndTheirDestinations) {
    NavAgent& agent = Spawn({-5, 0, -5});
    ASSERT_TRUE(agent.SetDestination({15, 0, -5}));
    RunUntil([] { return false; }, 0.5f);
    // The mesh changes while the agent is on its way. SetDestination is not called again, so
    // arriving shows that the agent kept its goal across the change.
    navigation->SetNavMesh(NavMesh::Build(enginetest::WallCourt()));
    ASSERT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(RunUntil([&] { return Flat(agent.GetObject().Position(), {15, 0, -5}) < 0.2f; }, 10));

    // Null takes the mesh away. The agent lives on, but it counts as off the mesh and refuses
    // destinations.
    navigation->SetNavMesh(nullptr);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
}

TEST_F(NavAgentTest, BadFieldsAreRefused) {
    NavAgent& agent = Spawn({-5, 0, -5});
    // The setters drop a bad value and keep the one before instead of throwing, so speed and
    // radius still read as their defaults.
    agent.SetSpeed(NAN);
    agent.SetRadius(0);
    agent.SetVelocity({INFINITY, 0, 0});
    EXPECT_EQ(agent.Speed(), 3.5f);
    EXPECT_EQ(agent.Radius(), 0.5f);
    EXPECT_TRUE(math::IsFinite(agent.Velocity()));
}

TEST_F(NavAgentTest, StandingAgentsKeepStillUntilSomeoneComesAgainstThem) {
    // A row of standers with gaps narrower than a body, and one far off: the crowd leaves standers that nothing can
    // reach out of its update, and must still part those that someone comes against.
    std::vector<NavAgent*> row;
    // With a radius of 0.5 two bodies touch at 1.0, so a spacing of 1.1 leaves gaps of 0.1: close,
    // but with no cause to move.
    for (int i = 0; i < 9; ++i) row.push_back(&Spawn({-9.0f + 1.1f * static_cast<float>(i), 0, -10}));
    NavAgent& lone = Spawn({12, 0, 12});
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    std::vector<Vec3> stood;
    for (NavAgent* a : row) stood.push_back(a->GetObject().Position());
    const Vec3 loneStood = lone.GetObject().Position();
    // The first second lets the row settle; over this one the positions are compared exactly, so
    // the slightest drift fails.
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i]->GetObject().Position(), stood[i]) << "stander " << i;

    // A newcomer half inside the middle stander, and a walker that brushes past the row's end.
    NavAgent& newcomer = Spawn(stood[4] + Vec3(0, 0, 0.4f));
    // The newcomer stands 0.4 from the middle stander, where 1.0 would just touch, so the two have
    // to part. The walker's line runs 0.8 beside the row, which also means contact unless someone
    // gives way. In 60 frames it covers 3.5 at most, from x -12 to -8.5, and so meets the row's
    // end at x -9.
    NavAgent& walker = Spawn({-12, 0, -9.2f});
    ASSERT_TRUE(walker.SetDestination({-5, 0, -9.2f}));
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    EXPECT_GT(Flat(row[4]->GetObject().Position(), stood[4]), 0.1f) << "the stander did not give way";
    EXPECT_GT(Flat(row[4]->GetObject().Position(), newcomer.GetObject().Position()), 0.9f);
    for (NavAgent* a : row) EXPECT_GT(Flat(a->GetObject().Position(), walker.GetObject().Position()), 0.9f);
    // Exact once more: the stir in the row must not reach a stander this far off.
    EXPECT_EQ(lone.GetObject().Position(), loneStood);
}
