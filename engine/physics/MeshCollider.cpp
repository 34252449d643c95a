// Mesh colliders: triangles from a model or from code, as a hull or as a static triangle mesh.

#include "engine/physics/MeshCollider.h"

#include "engine/assets/ModelLoader.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {

void MeshCollider::Describe(Fields<MeshCollider>& fields) {
    fields.Add("mesh", &MeshCollider::_mesh);
    fields.Add("convex", &MeshCollider::_convex);
}

void MeshCollider::Awake() {
    // The triangles are read before the base wakes, because HasShape stays false while there are
    // no vertices.
    ReadModel();
    Collider::Awake();
}

void MeshCollider::ReadModel() {
    // Vertices given through SetMesh before this point win over the named model, which is then not
    // read.
    if (_mesh.empty() || !_vertices.empty()) return;
    auto file = GetWorld().Resources().FileFor(_mesh);
    std::optional<ModelData> model = file ? engine::LoadModel(*file) : std::nullopt;
    if (!model) {
        Log::Error("physics: '{}' names the model '{}', which cannot be read", GetObject().Path(), _mesh);
        return;
    }
    model->AppendTriangles(Mat4(1.0f), _vertices, _indices);
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    const MeshId old = _meshId;
    // An empty id makes the next call to Shape create a mesh from the new triangles instead of
    // reusing the old one.
    _meshId = {};
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    ShapeChanged();
    // Once the collider has its new shape, the old mesh is free.
    if (auto* sys = GetWorld().GetSystem<PhysicsSystem>(); sys && old) sys->Simulation().DestroyMesh(old);
}

void MeshCollider::SetConvex(bool convex) {
    _convex = convex;
    ShapeChanged();
}

void MeshCollider::ReleaseMesh() {
    if (!_meshId) return;
    if (auto* sys = GetWorld().GetSystem<PhysicsSystem>()) sys->Simulation().DestroyMesh(_meshId);
    _meshId = {};
}

void MeshCollider::OnDestroy() {
    // The collider goes first, as its shape may still refer to the mesh released below.
    Collider::OnDestroy();
    ReleaseMesh();
}

ShapeDesc MeshCollider::Shape() const {
    if (_convex) return ShapeDesc::Hull(_vertices);
    // Made once and kept, so later rebuilds of the shape share one mesh. A hull works from the
    // points alone and creates none.
    if (!_meshId && !_indices.empty()) _meshId = System()->Simulation().CreateMesh(_vertices, _indices);
    return ShapeDesc::Mesh(_meshId);
}

}  // namespace engine
