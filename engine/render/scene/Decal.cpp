/*
 * Builds decal meshes by cutting the triangles of nearby receivers to a box, and queues them as
 * draw items. Both components work alike in Gather: they make their material once, derive a box
 * from the object, let Rebuild refresh the mesh if needed, and hand the result to AddItem. A
 * signature of the box and the receivers it touches decides whether the costly projection runs
 * again. They differ in the box's direction and in whether the object itself may receive the
 * picture.
 */
#include "engine/render/scene/Decal.h"

#include <array>
#include <functional>

#include "engine/render/Texture.h"
#include "engine/render/scene/RenderContent.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/Object.h"

namespace engine {
namespace {
// Faces turned further than this from the projection take no decal: walls beside a scorch on the ground.
constexpr float MinFacing = 0.1f;

using Polygon = std::vector<Vec3>;

// Keeps the part of the polygon where p[axis] * sign <= 0.5.
Polygon Clip(const Polygon& in, int axis, float sign) {
    Polygon out;
    for (size_t i = 0; i < in.size(); ++i) {
        Vec3 a = in[i], b = in[(i + 1) % in.size()];
        // Signed distances beyond the plane, so zero or less is inside. With sign -1 the test
        // keeps p[axis] >= -0.5.
        float da = a[axis] * sign - 0.5f, db = b[axis] * sign - 0.5f;
        if (da <= 0) out.push_back(a);
        // The edge crosses the plane, so the crossing point is added. From 0.1 to 0.9 with sign 1,
        // da is -0.4 and db is 0.4, which gives the fraction 0.5 and a point at 0.5.
        if ((da < 0) != (db < 0) && da != db) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

// What a decal's mesh depends on: its box and the receivers it touches.
std::uint64_t Signature(const Mat4& box, std::span<const DecalReceiver> receivers, const Bounds& reach) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    auto mixFloats = [&mix](const float* f, int n) {
        for (int i = 0; i < n; ++i) mix(std::hash<float>{}(f[i]));
    };
    mixFloats(&box[0][0], 16);
    for (const DecalReceiver& r : receivers) {
        // Receivers out of reach are left out, so their movement does not force a rebuild.
        if (!r.worldBounds.Intersects(reach)) continue;
        mix(std::hash<const void*>{}(r.mesh));
        mix(r.mesh->Version());
        mixFloats(&r.world[0][0], 16);
    }
    // Zero is the components' starting value of _built, so a computed signature never equals it.
    return h == 0 ? 1 : h;
}

void Rebuild(std::unique_ptr<Mesh>& mesh, std::uint64_t& built, const Mat4& box, std::span<const DecalReceiver> all,
             const Object& self, bool skipSelf) {
    // A blob shadow lies under its object, never on it.
    std::vector<DecalReceiver> receivers;
    // A receiver without an object cannot be compared with this one, so it is kept.
    for (const DecalReceiver& r : all)
        if (!skipSelf || !r.object || (r.object != &self && !r.object->IsChildOf(self))) receivers.push_back(r);
    const std::string& name = self.Name();
    Bounds reach = Bounds{Vec3{-0.5f}, Vec3{0.5f}}.Transformed(box);
    std::uint64_t signature = Signature(box, receivers, reach);
    // Colour and texture are not in the signature; they live in the material and change without
    // new geometry.
    if (mesh && signature == built) return;
    built = signature;
    if (!mesh) mesh = std::make_unique<Mesh>(name);
    std::vector<DecalReceiver> near;
    // This must be the same test as in Signature, or a receiver could shape the mesh without its
    // changes being noticed.
    for (const DecalReceiver& r : receivers)
        if (r.worldBounds.Intersects(reach)) near.push_back(r);
    mesh->SetData(ProjectDecal(box, near));
}

void AddItem(RenderGather& gather, const Mesh& mesh, const Material& material, int layer) {
    if (mesh.TriangleCount() == 0) return;
    DrawItem item;
    // The item stores addresses of things the component owns, so these must live as long as the
    // frame uses them. No transform is set, because the vertices are already in world space.
    item.mesh = &mesh;
    item.material = &material;
    item.layer = layer;
    item.castShadows = false;
    gather.frame.items.push_back(item);
}
}  // namespace

MeshData ProjectDecal(const Mat4& boxToWorld, std::span<const DecalReceiver> receivers) {
    MeshData out;
    // The box needs a size above zero on each axis to be invertible; both Gather methods clamp
    // theirs for this.
    Mat4 worldToBox = glm::inverse(boxToWorld);
    Vec3 towardProjector = -math::Normalized(Vec3(boxToWorld[2]));
    for (const DecalReceiver& r : receivers) {
        const MeshData& data = r.mesh->Data();
        Mat4 toBox = worldToBox * r.world;
        bool mirrored = glm::determinant(Mat3(r.world)) < 0;
        for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
            std::array<Vec3, 3> world;
            for (size_t k = 0; k < 3; ++k) world[k] = Vec3(r.world * Vec4(data.positions[data.indices[i + k]], 1));
            // Faces wind clockwise seen from the front, so in this left-handed space the cross points out.
            Vec3 normal = math::Normalized(glm::cross(world[1] - world[0], world[2] - world[0]));
            // A mirroring transform reverses the winding and with it the cross product, so the
            // normal is turned back outward.
            if (mirrored) normal = -normal;
            // For a box projecting straight down, level ground gives 1 and stays, while an upright
            // wall gives 0 and is dropped.
            if (glm::dot(normal, towardProjector) < MinFacing) continue;
            Polygon poly;
            for (size_t k = 0; k < 3; ++k) poly.push_back(Vec3(toBox * Vec4(data.positions[data.indices[i + k]], 1)));
            // Cuts against the six box faces in turn, stopping once fewer than three corners
            // remain.
            for (int axis = 0; axis < 3 && poly.size() >= 3; ++axis) {
                poly = Clip(poly, axis, 1);
                if (poly.size() >= 3) poly = Clip(poly, axis, -1);
            }
            if (poly.size() < 3) continue;
            auto base = static_cast<std::uint32_t>(out.positions.size());
            for (Vec3 p : poly) {
                out.positions.push_back(Vec3(boxToWorld * Vec4(p, 1)));
                out.normals.push_back(normal);
                // Box x and y from -0.5 to 0.5 become 0 to 1. Depth plays no part, so the picture
                // stretches along slanted faces.
                out.uvs.push_back({p.x + 0.5f, p.y + 0.5f});
            }
            // A fan keeps the triangle's winding as seen from its front.
            for (std::uint32_t k = 1; k + 1 < poly.size(); ++k) {
                // The output is in world space and no longer passes through the mirroring matrix,
                // so its winding is swapped here. Four corners from base 0 give 0,1,2 and 0,2,3,
                // or mirrored 0,2,1 and 0,3,2.
                if (mirrored) {
                    out.indices.insert(out.indices.end(), {base, base + k + 1, base + k});
                } else {
                    out.indices.insert(out.indices.end(), {base, base + k, base + k + 1});
                }
            }
        }
    }
    return out;
}

void DecalProjector::Describe(Fields<DecalProjector>& fields) {
    fields.Add("image", &DecalProjector::_image);
    fields.Add("size", &DecalProjector::_size);
    fields.Add("color", &DecalProjector::_color);
}

void DecalProjector::SetTexture(std::shared_ptr<const Texture> texture) {
    _texture = std::move(texture);
    // Stops Gather from later replacing this texture with the one named by _image, even if the
    // texture given is null.
    _resolved = true;
    if (_material) _material->SetTexture(Material::TextureName, _texture);
}

void DecalProjector::Gather(RenderGather& gather) {
    if (!_resolved) {
        // Set before the lookup, so the image is requested once, whatever comes back.
        _resolved = true;
        if (!_image.empty()) _texture = gather.content.Image(_image);
    }
    if (!_material) {
        _material = std::make_shared<Material>(Shading::Decal, GetObject().Name());
        if (_texture) _material->SetTexture(Material::TextureName, _texture);
    }
    // Applied at each gather, so a SetColor call shows without remaking the material.
    _material->SetColor(Material::ColorName, _color);
    const Object& o = GetObject();
    // Negative sizes or scales lose their sign, and a flat axis becomes 0.001, which keeps the box
    // invertible.
    Vec3 size = glm::max(glm::abs(_size * o.LossyScale()), Vec3{0.001f});
    Mat4 box = math::TRS(o.Position(), o.Rotation(), size);
    Rebuild(_mesh, _built, box, gather.receivers, o, false);
    AddItem(gather, *_mesh, *_material, o.Layer());
}

void BlobShadow::Describe(Fields<BlobShadow>& fields) {
    fields.Add("radius", &BlobShadow::_radius);
    fields.Add("height", &BlobShadow::_height);
    fields.Add("strength", &BlobShadow::_strength);
}

void BlobShadow::Gather(RenderGather& gather) {
    if (!_material) {
        _material = std::make_shared<Material>(Shading::Decal, GetObject().Name());
        _material->SetTexture(Material::TextureName, gather.system.SoftDisc());
    }
    _material->SetColor(Material::ColorName, Color{0, 0, 0, math::Clamp01(_strength)});
    const Object& o = GetObject();
    float height = std::max(_height, 0.01f), diameter = std::max(_radius, 0.01f) * 2;
    // Straight down from a little above the object's place, whichever way the object faces.
    Quat down = math::LookRotation(-math::Up, math::Forward);
    // With height 2 the centre lies 0.95 below the object, so the box runs from 0.05 above it to
    // 1.95 below.
    Vec3 center = o.Position() - math::Up * (height * 0.5f - 0.05f);
    // Height goes on z because the box projects along its z axis, which points down here.
    Mat4 box = math::TRS(center, down, Vec3{diameter, diameter, height});
    Rebuild(_mesh, _built, box, gather.receivers, o, true);
    AddItem(gather, *_mesh, *_material, o.Layer());
}

}  // namespace engine
