/*
 * Hands a scene's standable colliders to the navigation mesh source. The registered gatherer looks
 * up the physics system each time it runs, then walks every root and its children depth first,
 * passing the same source down. A collider's shape is added only once its own state, its lack of a
 * rigidbody and its layer have been checked.
 */
#include "engine/runtime/StaticGeometry.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// A layer that collides with no layer holds shapes for rays only (a camera's catch plane, handles): nothing
// stands on them.
bool Solid(const PhysicsSystem* physics, int layer) {
    // Without a physics system there are no ignored layer pairs to look up, so every layer counts
    // as solid.
    if (!physics) return true;
    for (int other = 0; other < 32; ++other)
        if (!physics->GetIgnoreLayerCollision(layer, other)) return true;
    return false;
}

bool Stands(const Collider& c, const PhysicsSystem* physics) {
    if (!c.IsActiveAndEnabled() || c.IsTrigger()) return false;
    // Any attached body rules the collider out; the body's own settings are not looked at.
    const Rigidbody* body = c.AttachedRigidbody();
    return body == nullptr && Solid(physics, c.GetObject().Layer());
}

void Gather(const Object& object, const PhysicsSystem* physics, NavMeshSource& source) {
    // Ends the walk for the whole subtree, since nothing below an inactive object is active in the
    // hierarchy.
    if (!object.ActiveInHierarchy()) return;
    std::vector<BoxCollider*> boxes;
    object.GetComponents(boxes);
    // The centre is an offset in the object's own space, so it is applied before the object's
    // matrix. The source gets half extents: a size of (4, 1, 2) goes in as (2, 0.5, 1).
    for (BoxCollider* box : boxes)
        if (Stands(*box, physics))
            source.AddBox(glm::translate(object.LocalToWorld(), box->Center()), box->Size() * 0.5f);
    std::vector<MeshCollider*> meshes;
    object.GetComponents(meshes);
    // Convex meshes and meshes with no vertices add nothing.
    for (MeshCollider* mesh : meshes)
        if (Stands(*mesh, physics) && !mesh->Convex() && !mesh->Vertices().empty())
            source.AddMesh(mesh->Vertices(), mesh->Indices(), glm::translate(object.LocalToWorld(), mesh->Center()));
    for (int i = 0; i < object.ChildCount(); ++i) Gather(object.Child(i), physics, source);
}

}  // namespace

void GatherStaticColliders(NavigationSystem& navigation) {
    navigation.AddGeometryGatherer([](const Scene& scene, NavMeshSource& source) {
        const PhysicsSystem* physics = scene.GetWorld().GetSystem<PhysicsSystem>();
        for (int i = 0; i < scene.RootCount(); ++i) Gather(scene.Root(i), physics, source);
    });
}

}  // namespace engine
