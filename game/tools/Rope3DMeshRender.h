#pragma once
// A tube of circular section through a list of points, rebuilt as one mesh after every frame: the points are
// smoothed into a curve, a ring of vertices goes around each point and neighbouring rings are joined.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

namespace Vexmor::Projects::Rope3D {

class Rope3DMeshRender : public engine::Component {
public:
    // One ring in its own plane: x along the frame's normal, y along its binormal, 1 meaning one radius.
    struct RopeSections {
        std::vector<engine::Vec2> vertices;
        int Segments() const { return static_cast<int>(vertices.size()) - 1; }
        // The first point is repeated at the end, so that the ring's texture seam has its own vertices.
        void CirclePreset(int segments);
    };
    struct CurveFrame {
        engine::Vec3 position{0}, tangent{0, 0, 1}, normal{0, 1, 0}, binormal{-1, 0, 0};
        void Reset() { *this = CurveFrame{}; }
        void Transport(engine::Vec3 newPosition, engine::Vec3 newTangent, float twist);
        void SetTwist(float twist);
        void SetTwistAndTangent(float twist, engine::Vec3 tangent);
    };

    static void Describe(engine::Fields<Rope3DMeshRender>& f);
    static float GetLength(const std::vector<engine::Vec3>& array);

    engine::Event<> OnUpdateEvent;

    void SetPoints(std::vector<engine::Vec3> p) { _array = std::move(p); }
    void SetThickness(float t) { thickness = t; }
    float Thickness() const { return thickness; }
    const engine::Mesh* GetMesh() const { return mesh.get(); }
    // Tangents are kept for the tube's users; the renderer's vertices have no slot for them.
    const std::vector<engine::Vec4>& Tangents() const { return tangents; }
    void SetSmooth(int s) { smooth = s; }

    void ClearMeshData();
    void CommitMeshData();
    void Build();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { Build(); }

private:
    engine::Ref<engine::MeshFilter> filter;
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<engine::Vec3> vertices, normals;
    std::vector<engine::Vec4> tangents;
    std::vector<engine::Vec2> uvs;
    std::vector<int> tris;
    CurveFrame frame;
    RopeSections sections;
    std::vector<engine::Vec3> _array;
    engine::Vec2 uvScale{1, 1};
    float strain = 0.5f;
    float thickness = 0.025f;
    int smooth = 1;
    float uvSize = 1;
    float uvOffset = 1;
};

}  // namespace Vexmor::Projects::Rope3D
