/*
 * Checks that loading a scene builds its navigation mesh and puts its agents on it. The gatherer
 * is registered before the first load and supplies geometry for one scene only, so loading the
 * second shows that the mesh is replaced.
 */
#include <gtest/gtest.h>

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "tests/engine/navigation/NavFixture.h"
#include "tests/engine/scene/SceneFixture.h"

using namespace engine;

class NavSceneTest : public enginetest::SceneTest {};

TEST_F(NavSceneTest, LoadedSceneGetsItsMeshAndItsAgentsStandOnIt) {
    RegisterNavigationTypes();
    auto& navigation = world->AddSystem<NavigationSystem>();
    int gathered = 0;
    navigation.AddGeometryGatherer([&](const Scene& scene, NavMeshSource& source) {
        ++gathered;
        // For any other scene the source stays empty, which gives a mesh without tiles, not a null
        // one.
        if (scene.Name() == "Court") source = enginetest::WallCourt();
    });
    Write("Scenes/Court.json", R"({"objects": [
        {"name": "Walker", "position": [-5, 0.2, -5], "components": {"NavAgent": {"_speed": 2, "_stoppingDistance": 1}}}]})");
    Write("Scenes/Empty.json", R"({"objects": []})");

    ASSERT_TRUE(world->LoadSceneNow("Court"));
    EXPECT_EQ(gathered, 1);
    ASSERT_NE(navigation.Mesh(), nullptr);
    auto* agent = world->Find("Walker")->GetComponent<NavAgent>();
    ASSERT_TRUE(agent->IsOnNavMesh());
    EXPECT_EQ(agent->Speed(), 2.0f);
    EXPECT_EQ(agent->StoppingDistance(), 1.0f);
    // The walker is loaded at a height of 0.2, outside this tolerance, so it passes only if the
    // agent was moved down.
    EXPECT_NEAR(agent->GetObject().Position().y, 0.0f, 0.15f) << "put on the mesh when the mesh came";
    EXPECT_TRUE(agent->SetDestination({-5, 0, 5}));

    ASSERT_TRUE(world->LoadSceneNow("Empty"));
    EXPECT_EQ(navigation.Mesh()->TileCount(), 0) << "the court's mesh went with it";
    EXPECT_FALSE(navigation.SamplePosition({-5, 0, -5}, 1));
}
