#pragma once
// A collider of a model's triangles: a convex hull of its points, or a static triangle mesh.

#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
public:
    static void Describe(Fields<MeshCollider>& fields);

    // A hull moves with a body; a triangle mesh only stands still (on a moving body it is left out).
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);
    // Triangles from code, in the object's space; replaces the model.
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    // The triangles in the object's space, once read.
    const std::vector<Vec3>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }

    void Awake() override;

protected:
    ShapeDesc Shape() const override;
    bool HasShape() const override { return !_vertices.empty(); }

private:
    void ReadModel();
    void ReleaseMesh();
    void OnDestroy() override;

    // A model resource (glTF); every mesh of every node counts.
    std::string _mesh;
    bool _convex = false;
    std::vector<Vec3> _vertices;
    std::vector<uint32_t> _indices;
    // Made when the shape is first asked for.
    mutable MeshId _meshId;
};

}  // namespace engine
