#include "engine/runtime/StaticGeometry.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

bool Stands(const Collider& c) {
    if (!c.IsActiveAndEnabled() || c.IsTrigger()) return false;
    const Rigidbody* body = c.AttachedRigidbody();
    return body == nullptr;
}

void Gather(const Object& object, NavMeshSource& source) {
    if (!object.ActiveInHierarchy()) return;
    std::vector<BoxCollider*> boxes;
    object.GetComponents(boxes);
    for (BoxCollider* box : boxes)
        if (Stands(*box)) source.AddBox(glm::translate(object.LocalToWorld(), box->Center()), box->Size() * 0.5f);
    std::vector<MeshCollider*> meshes;
    object.GetComponents(meshes);
    for (MeshCollider* mesh : meshes)
        if (Stands(*mesh) && !mesh->Convex() && !mesh->Vertices().empty())
            source.AddMesh(mesh->Vertices(), mesh->Indices(), glm::translate(object.LocalToWorld(), mesh->Center()));
    for (int i = 0; i < object.ChildCount(); ++i) Gather(object.Child(i), source);
}

}  // namespace

void GatherStaticColliders(NavigationSystem& navigation) {
    navigation.AddGeometryGatherer([](const Scene& scene, NavMeshSource& source) {
        for (int i = 0; i < scene.RootCount(); ++i) Gather(scene.Root(i), source);
    });
}

}  // namespace engine
