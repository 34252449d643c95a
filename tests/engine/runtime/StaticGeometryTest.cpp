// A loaded scene's standing colliders become its navigation mesh; moving bodies, triggers and ray-only layers do
// not, and a mesh that the scene's own objects set is kept.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/runtime/StaticGeometry.h"
#include "tests/engine/scene/SceneFixture.h"

using namespace engine;

namespace {

class StaticGeometry : public enginetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterEngineTypes();
        world->AddSystem<PhysicsSystem>();
        GatherStaticColliders(world->AddSystem<NavigationSystem>());
    }
};

TEST_F(StaticGeometry, StandingCollidersMakeTheMeshAndWallsBendThePath) {
    // A 20 m floor with a wall across the middle that leaves a gap at one end, a crate on a body, and a trigger.
    Write("Scenes/Yard.json", R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [20, 1, 20]}}},
        {"name": "Wall", "position": [-2, 1, 0], "scale": [16, 2, 0.5], "components": {"BoxCollider": {}}},
        {"name": "Crate", "position": [6, 0.5, 5], "components": {"Rigidbody": {}, "BoxCollider": {"size": [3, 1, 3]}}},
        {"name": "Zone", "position": [-6, 0.5, -5], "components": {"BoxCollider": {"size": [3, 1, 3], "isTrigger": true}}}
    ]})");
    ASSERT_TRUE(world->LoadSceneNow("Yard"));
    auto& navigation = *world->GetSystem<NavigationSystem>();
    ASSERT_NE(navigation.Mesh(), nullptr);
    EXPECT_TRUE(navigation.SamplePosition({0, 0, -5}, 0.5f));
    // Neither the body nor the trigger stands in the way: both places are walkable floor.
    EXPECT_TRUE(navigation.SamplePosition({6, 0, 5}, 0.5f));
    EXPECT_TRUE(navigation.SamplePosition({-6, 0, -5}, 0.5f));
    NavPath path;
    ASSERT_TRUE(navigation.CalculatePath({-5, 0, -5}, {-5, 0, 5}, AllNavAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) length += glm::distance(path.corners[i - 1], path.corners[i]);
    EXPECT_GT(length, 20.0f) << "the path goes round the wall's open end";
}

// Sets a mesh of its own at creation: a small square far from the scene's floor.
class OwnMesh : public Component {
public:
    void Awake() override {
        NavMeshSource source;
        source.AddBox(glm::translate(Mat4(1), Vec3{100, -0.5f, 100}), Vec3{5, 0.5f, 5});
        GetWorld().GetSystem<NavigationSystem>()->SetNavMesh(NavMesh::Build(source));
    }
};

TEST_F(StaticGeometry, RayOnlyLayersAreNoGroundAndAMeshTheSceneSetsIsKept) {
    // The floor, and a wide catch plane for camera rays on a layer that collides with nothing.
    for (int layer = 0; layer < 32; ++layer) world->GetSystem<PhysicsSystem>()->IgnoreLayerCollision(4, layer);
    Write("Scenes/Yard.json", R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [20, 1, 20]}}},
        {"name": "Catch", "layer": 4, "position": [0, -3, 0], "components": {"BoxCollider": {"size": [200, 0.1, 200]}}}
    ]})");
    ASSERT_TRUE(world->LoadSceneNow("Yard"));
    auto& navigation = *world->GetSystem<NavigationSystem>();
    ASSERT_NE(navigation.Mesh(), nullptr);
    EXPECT_TRUE(navigation.SamplePosition({0, 0, 0}, 0.5f));
    EXPECT_FALSE(navigation.SamplePosition({60, -3, 60}, 1.0f)) << "the catch plane became ground";

    Types::Global().RegisterComponent<OwnMesh>("OwnMesh");
    Write("Scenes/Town.json", R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [20, 1, 20]}}},
        {"name": "Builder", "components": {"OwnMesh": {}}}
    ]})");
    ASSERT_TRUE(world->LoadSceneNow("Town"));
    EXPECT_TRUE(navigation.SamplePosition({100, 0, 100}, 0.5f));
    EXPECT_FALSE(navigation.SamplePosition({0, 0, 0}, 0.5f)) << "the colliders' mesh replaced the scene's own";
}

}  // namespace
