/*
 * Keeps skid mark sections in a ring and draws each section that has a predecessor as one quad of
 * a shared mesh. A caller passes in the index it got from its previous AddSkidMark call, and that
 * index alone links sections into a mark, so several marks can grow in turn within the same ring.
 * UpdateSkidmarksMesh writes just the quad of the new section, and creates the mesh when there is
 * first something to draw.
 */
#include "game/vehicles/effects/Skidmarks.h"

#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/scene/Object.h"

namespace Dravik {

namespace math = engine::math;
using engine::Vec3;

namespace {
constexpr int VerticesPerSection = 4;
constexpr int IndicesPerSection = 6;
// The marks' bounds: set once, so that they are never computed again.
constexpr float BoundsSize = 5000;

engine::Color ToColor(const Skidmarks::Colour32& c) {
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
}
}  // namespace

void Skidmarks::Describe(engine::Fields<Skidmarks>& f) { f.Add("SkidmarkWidth", &Skidmarks::SkidmarkWidth); }

void Skidmarks::Awake() {
    engine::Object& o = GetObject();
    // Compares squared lengths: 1e-10 stands for a distance of 1e-5.
    if (glm::dot(o.Position(), o.Position()) >= 1e-10f) {
        o.SetPosition(Vec3{0.0f});
        o.SetRotation(engine::Quat{1, 0, 0, 0});
    }
}

void Skidmarks::Start() {
    // Until this has run the list is empty, and AddSkidMark answers -1.
    skidmarks.assign(MaxSkidMarks, SkidMarkSection{});
    engine::Object& o = GetObject();
    if (!o.GetComponent<engine::MeshFilter>()) o.AddComponent<engine::MeshFilter>();
    engine::MeshRenderer* renderer = o.GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = &o.AddComponent<engine::MeshRenderer>();
    renderer->SetCastShadows(false);
    // Nothing to draw until the first mark: a parked car costs no draw.
    renderer->SetEnabled(false);
}

void Skidmarks::MakeMesh() {
    engine::MeshData data;
    const auto vertices = static_cast<size_t>(MaxSkidMarks) * static_cast<size_t>(VerticesPerSection);
    // Full size from the start, 8192 vertices and 12288 indices, so adding a mark never resizes
    // the mesh. With zero indices the triangles not yet written collapse into one vertex and show
    // nothing.
    data.positions.assign(vertices, Vec3{0.0f});
    data.normals.assign(vertices, math::Up);
    data.colors.assign(vertices, engine::Color{0, 0, 0, 0});
    data.uvs.assign(vertices, engine::Vec2{0.0f});
    data.indices.assign(static_cast<size_t>(MaxSkidMarks) * static_cast<size_t>(IndicesPerSection), 0);
    marksMesh = std::make_shared<engine::Mesh>(std::move(data), "Skidmarks");
    marksMesh->MarkDynamic();
    marksMesh->SetLocalBounds({Vec3{-BoundsSize / 2}, Vec3{BoundsSize / 2}});
    if (auto* filter = GetComponent<engine::MeshFilter>()) filter->SetMesh(marksMesh);
}

int Skidmarks::AddSkidMark(Vec3 pos, Vec3 normal, float opacity, int lastIndex) {
    if (opacity > 1) opacity = 1;
    if (opacity < 0) return -1;
    // Rounds down: 0.5 gives 127. An opacity below 1/255 gives alpha 0, which the other overload
    // turns into -1.
    black[3] = static_cast<std::uint8_t>(opacity * 255);
    return AddSkidMark(pos, normal, black, lastIndex);
}

int Skidmarks::AddSkidMark(Vec3 pos, Vec3 normal, Colour32 colour, int lastIndex) {
    if (colour[3] == 0 || skidmarks.empty()) return -1;
    // Lifted off the surface along its normal, so the strip does not lie in the same plane as the
    // ground.
    const Vec3 newPos = pos + normal * contact_Offset;
    SkidMarkSection* last = nullptr;
    Vec3 d{0.0f};
    if (lastIndex >= 0 && lastIndex < MaxSkidMarks) {
        last = &skidmarks[static_cast<size_t>(lastIndex)];
        d = newPos - last->Pos;
        const float sq = glm::dot(d, d);
        // Too close to be worth a section: the caller keeps its index and goes on measuring from
        // the same place. A step of 0.1 m (0.01 squared, under 0.0625) ends here, one of 0.5 m
        // (0.25) adds a quad, and one of 1 m starts a new mark.
        if (sq < MinDistanceSquare) return lastIndex;
        if (sq > RestartDistanceSquare) {
            last = nullptr;
            lastIndex = -1;
        }
    } else {
        lastIndex = -1;
    }
    SkidMarkSection& cur = skidmarks[static_cast<size_t>(markIndex)];
    cur.Pos = newPos;
    cur.Normal = normal;
    cur.Colour = colour;
    cur.LastIndex = lastIndex;
    if (last) {
        // Sideways to both the travel and the surface. For travel along +z on level ground it is
        // (-1, 0, 0), so at a width of 0.5 Posl lies 0.25 toward -x and Posr 0.25 toward +x.
        const Vec3 x = math::Normalized(glm::cross(d, normal));
        const Vec3 half = x * SkidmarkWidth * 0.5f;
        cur.Posl = newPos + half;
        cur.Posr = newPos - half;
        cur.Tangent = engine::Vec4{x, 1};
        if (last->LastIndex == -1) {
            last->Tangent = cur.Tangent;
            last->Posl = cur.Pos + half;
            last->Posr = cur.Pos - half;
        }
    }
    UpdateSkidmarksMesh(markIndex);
    // Saved before the ring moves on, as the caller needs this section's index for its next call.
    // After 2047 comes 0, and the oldest sections are overwritten.
    const int result = markIndex;
    markIndex = (markIndex + 1) % MaxSkidMarks;
    return result;
}

void Skidmarks::UpdateSkidmarksMesh(int k) {
    const SkidMarkSection& cur = skidmarks[static_cast<size_t>(k)];
    // A mark's first section has no edge to start from, so it draws nothing by itself.
    if (cur.LastIndex == -1) return;
    // Made at the first mark drawn: most cars never skid, and the mesh is the most a car holds.
    if (!marksMesh) MakeMesh();
    if (engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>(); renderer && !renderer->Enabled())
        renderer->SetEnabled(true);
    const SkidMarkSection& last = skidmarks[static_cast<size_t>(cur.LastIndex)];
    // Section k owns four vertices from 4k and six indices from 6k. For k = 10 these are vertices
    // 40 to 43 and indices 60 to 65, holding 40, 42, 41 and 42, 43, 41. The previous section's
    // edge is copied in with its own colour, so the opacity blends along the quad.
    const int v = k * VerticesPerSection;
    const engine::Color lastColour = ToColor(last.Colour), curColour = ToColor(cur.Colour);
    marksMesh->SetVertex(v, last.Posl, last.Normal, lastColour, {0, 0});
    marksMesh->SetVertex(v + 1, last.Posr, last.Normal, lastColour, {1, 0});
    marksMesh->SetVertex(v + 2, cur.Posl, cur.Normal, curColour, {0, 1});
    marksMesh->SetVertex(v + 3, cur.Posr, cur.Normal, curColour, {1, 1});
    const auto u = static_cast<std::uint32_t>(v);
    const std::array<std::uint32_t, IndicesPerSection> triangles{u, u + 2, u + 1, u + 2, u + 3, u + 1};
    marksMesh->SetIndices(k * IndicesPerSection, triangles);
}

}  // namespace Dravik
