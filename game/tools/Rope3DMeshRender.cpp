/*
 * Turns the points given to SetPoints into a tube mesh. Every LateUpdate, Build clears the old
 * data, smooths the points, places one ring of vertices around each and fills parallel arrays,
 * which CommitMeshData copies into the mesh. OnEnable creates the mesh and the ring's shape and
 * attaches the mesh to a filter; after OnDisable there is no mesh, and the upload is skipped.
 */
#include "game/tools/Rope3DMeshRender.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "framework/common/SceneHelpers.h"

namespace Vexmor::Projects::Rope3D {

using engine::Vec3;

namespace {
// Vectors no longer than this count as having no direction, which avoids dividing by almost
// nothing.
constexpr float Tiny = 0.00001f;
Vec3 UnitOrZero(Vec3 v) {
    float l = glm::length(v);
    return l > Tiny ? v / l : Vec3{0};
}
}  // namespace

// Yields one point more than segments: 8 gives 9 points, with i = 2 at a quarter turn, (0, 1).
void Rope3DMeshRender::RopeSections::CirclePreset(int segments) {
    vertices.clear();
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        vertices.emplace_back(std::cos(a), std::sin(a));
    }
}

// Carries the frame along by the rotation between the old and new tangent, then twists it about
// the new one. The old tangent is needed for that rotation, so it is replaced only afterwards.
void Rope3DMeshRender::CurveFrame::Transport(Vec3 newPosition, Vec3 newTangent, float twist) {
    engine::Quat q = engine::math::AngleAxis(twist, newTangent) * engine::math::FromToRotation(tangent, newTangent);
    normal = q * normal;
    binormal = q * binormal;
    position = newPosition;
    tangent = newTangent;
}

void Rope3DMeshRender::CurveFrame::SetTwist(float twist) {
    engine::Quat q = engine::math::AngleAxis(twist, tangent);
    normal = q * normal;
    binormal = q * binormal;
}

// Builds the frame afresh instead of carrying it along: a tangent of (1, 0, 0) gives the normal
// (0, 1, 0) and the binormal (0, 0, 1) before the twist.
void Rope3DMeshRender::CurveFrame::SetTwistAndTangent(float twist, Vec3 t) {
    tangent = t;
    normal = UnitOrZero(Vec3{-t.y, t.x, 0});
    binormal = glm::cross(tangent, normal);
    SetTwist(twist);
}

void Rope3DMeshRender::Describe(engine::Fields<Rope3DMeshRender>& f) {
    f.Add("thickness", &Rope3DMeshRender::thickness)
        .Add("smooth", &Rope3DMeshRender::smooth)
        .Add("uvSize", &Rope3DMeshRender::uvSize)
        .Add("uvOffset", &Rope3DMeshRender::uvOffset)
        .Add("uvScale", &Rope3DMeshRender::uvScale)
        .Add("strain", &Rope3DMeshRender::strain);
}

float Rope3DMeshRender::GetLength(const std::vector<Vec3>& array) {
    float l = 0;
    for (size_t i = 1; i < array.size(); ++i) l += glm::distance(array[i - 1], array[i]);
    return l;
}

void Rope3DMeshRender::OnEnable() {
    if (sections.vertices.empty()) sections.CirclePreset(8);
    auto* mf = GetComponent<engine::MeshFilter>();
    if (!mf) mf = &GetObject().AddComponent<engine::MeshFilter>();
    filter = engine::Ref<engine::MeshFilter>(*mf);
    mesh = std::make_shared<engine::Mesh>("cable");
    mf->SetMesh(mesh);
}

void Rope3DMeshRender::OnDisable() {
    if (auto* mf = filter.Get()) mf->SetMesh(nullptr);
    mesh.reset();
}

void Rope3DMeshRender::ClearMeshData() {
    if (mesh) mesh->SetData({});
    vertices.clear();
    normals.clear();
    tangents.clear();
    uvs.clear();
    tris.clear();
}

// The arrays are copied, not moved, so Tangents still matches the uploaded vertices. A failed
// upload is logged, and OnUpdateEvent fires either way.
void Rope3DMeshRender::CommitMeshData() {
    if (mesh) {
        engine::MeshData d;
        d.positions = vertices;
        d.normals = normals;
        d.uvs = uvs;
        d.indices.assign(tris.begin(), tris.end());
        try {
            mesh->SetData(std::move(d));
        } catch (const std::exception& e) {
            engine::Log::Error("{}: {}", GetObject().Name(), e.what());
        }
    }
    OnUpdateEvent.Invoke();
}

void Rope3DMeshRender::Build() {
    // Clearing comes before the size check, so a rope reduced to fewer than two points loses its
    // old tube.
    ClearMeshData();
    if (_array.size() < 2) return;
    std::vector<Vec3> l = _array;
    if (smooth > 0) l = Vexmor::LineSmoother::SmoothList(l, smooth);
    if (sections.vertices.empty()) return;
    const int a = sections.Segments();
    // The points arrive in world space, while the mesh is stored relative to this object.
    const engine::Mat4 m = GetObject().WorldToLocal();
    // A zero divisor would make every texture coordinate infinite.
    const float s = uvSize != 0 ? GetLength(l) / uvSize * uvOffset : 0;
    float u = 0;
    const int n = static_cast<int>(l.size());
    auto local = [&](int i) { return Vec3(m * engine::Vec4(l[static_cast<size_t>(i)], 1)); };
    for (int i = 0; i < n; ++i) {
        // Every ring starts from the same default frame, so its orientation depends on its own
        // tangent and not on the rings before it.
        frame.Reset();
        Vec3 p = local(i);
        // Adds the directions into and out of the point, so a corner from X to Y gets (1, 1, 0),
        // halfway between. At the ends the clamped index gives a zero vector and the one real
        // neighbour decides.
        Vec3 t = UnitOrZero(local(std::min(i + 1, n - 1)) - p) + UnitOrZero(p - local(std::max(i - 1, 0)));
        frame.Transport(p, t, 0);
        u += s;
        for (int j = 0; j <= a; ++j) {
            engine::Vec2 c = sections.vertices[static_cast<size_t>(j)];
            Vec3 v = p + (c.x * frame.normal + c.y * frame.binormal) * thickness;
            Vec3 normal = v - p;
            vertices.push_back(v);
            normals.push_back(normal);
            tangents.emplace_back(glm::cross(t, normal), 1);
            uvs.emplace_back(u, u);
            if (j < a && i < n - 1) {
                // First vertex of this ring and of the next. With 8 segments a ring has 9
                // vertices, so i = 0 and j = 0 give the triangles 0, 1, 9 and 1, 10, 9.
                int c0 = i * (a + 1), d0 = (i + 1) * (a + 1);
                tris.insert(tris.end(), {c0 + j, c0 + j + 1, d0 + j, c0 + j + 1, d0 + j + 1, d0 + j});
            }
        }
    }
    CommitMeshData();
}

}  // namespace Vexmor::Projects::Rope3D
