/*
 * Merges static meshes into one mesh for each cell, material and layer. Add sorts transformed
 * copies into pending buckets, with separate near and far data; Build turns the buckets into
 * meshes; AppendTo lists those as draw items. Materials are held once and referred to by index, so
 * the list must outlive the built meshes and is emptied only with them in Clear.
 */
#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {

namespace {
// A lamp post or a fence panel is small; a kiosk, a tree or a kerb along a street is not.
constexpr float SmallPieceLength = 8;
constexpr float SmallPieceVolume = 8;
}  // namespace

StaticBatch::StaticBatch(float cellSize, float farDistance) : _cellSize(cellSize), _farDistance(farDistance) {
    // Written as a negated test so that NaN is refused too.
    if (!(cellSize > 0))
        throw std::invalid_argument(fmt::format("static batch cell size {} is not positive", cellSize));
    if (!(farDistance > 0))
        throw std::invalid_argument(fmt::format("static batch far distance {} is not positive", farDistance));
}

// Both limits must hold: a 7 x 1 x 1 m panel is small (7 cubic metres), a 3 x 3 x 3 m block is not
// (27), nor is a thin 9 m rail.
bool StaticBatch::IsSmallPiece(const Bounds& worldBounds) {
    const Vec3 size = worldBounds.max - worldBounds.min;
    return size.x < SmallPieceLength && size.y < SmallPieceLength && size.z < SmallPieceLength &&
           size.x * size.y * size.z < SmallPieceVolume;
}

void StaticBatch::Add(const Mesh& mesh, std::shared_ptr<const Material> material, const Mat4& world, int layer,
                      bool castShadows) {
    if (!material) throw std::invalid_argument(fmt::format("static mesh '{}' has no material", mesh.Name()));
    if (mesh.Data().IsSkinned()) throw std::invalid_argument(fmt::format("static mesh '{}' is skinned", mesh.Name()));
    if (layer < 0 || layer > 31)
        throw std::invalid_argument(fmt::format("static mesh '{}' has layer {}", mesh.Name(), layer));

    // Materials are compared by pointer, so two equal but separate ones make separate meshes.
    auto found = std::find(_materials.begin(), _materials.end(), material);
    int materialIndex = static_cast<int>(found - _materials.begin());
    if (found == _materials.end()) _materials.push_back(std::move(material));

    const Bounds bounds = mesh.LocalBounds().Transformed(world);
    const Vec3 center = bounds.Center();
    // The whole mesh goes to the cell of its centre, even where it reaches over the edge. Floor
    // keeps cells equal across zero: with 40 m cells, x = -10 falls in cell -1 and x = 10 in cell
    // 0, where a plain cast would put both in 0.
    Key key{static_cast<int>(std::floor(center.x / _cellSize)), static_cast<int>(std::floor(center.z / _cellSize)),
            materialIndex, layer};
    Pending& pending = _pending[key];
    pending.hasCasters = pending.hasCasters || castShadows;
    (castShadows ? pending.casters : pending.others).Append(mesh.Data(), world);
    // A small piece is left out far off; a mesh with a far look of its own shows that there.
    const Mesh* far = IsSmallPiece(bounds) ? nullptr : mesh.FarLook() ? mesh.FarLook() : &mesh;
    // True for a dropped small piece as well as for a far look, since either makes the far mesh
    // differ.
    if (far != &mesh) pending.farDiffers = true;
    if (far) (castShadows ? pending.farCasters : pending.farOthers).Append(far->Data(), world);
}

namespace {
// One mesh of both parts, the casters first, that tells the sun's pass where they end.
std::unique_ptr<Mesh> CastersFirst(MeshData casters, const MeshData& others, const std::string& name) {
    // Taken before the others are appended, since afterwards the count would cover both parts.
    const auto shadowIndices = static_cast<int>(casters.indices.size());
    casters.Append(others, Mat4{1});
    auto mesh = std::make_unique<Mesh>(std::move(casters), name);
    mesh->SetShadowIndexCount(shadowIndices);
    return mesh;
}
}  // namespace

void StaticBatch::Build() {
    for (auto& [key, pending] : _pending) {
        auto [cx, cz, material, layer] = key;
        std::string name = fmt::format("static {},{} material {} layer {}", cx, cz, material, layer);
        std::unique_ptr<Mesh> far;
        // A cell of nothing but small pieces gets an empty far mesh, not a null one; null would
        // mean that the near mesh is shown at every distance.
        if (pending.farDiffers) far = CastersFirst(std::move(pending.farCasters), pending.farOthers, name + " far");
        // Adds to what earlier builds made: pieces added later to the same cell get a second mesh
        // of their own.
        _built.push_back({CastersFirst(std::move(pending.casters), pending.others, name), std::move(far), material,
                          layer, pending.hasCasters});
    }
    // The materials stay, because the built meshes still index them.
    _pending.clear();
}

void StaticBatch::Clear() {
    _pending.clear();
    _built.clear();
    _materials.clear();
}

void StaticBatch::AppendTo(std::vector<DrawItem>& items) const {
    for (const Built& b : _built) {
        DrawItem item;
        // The item borrows its mesh and material pointers, which hold until Clear or the batch's
        // end.
        item.mesh = b.mesh.get();
        item.material = _materials[static_cast<size_t>(b.material)].get();
        item.layer = b.layer;
        item.castShadows = b.castShadows;
        item.farMesh = b.far.get();
        item.farDistance = _farDistance;
        items.push_back(item);
    }
}

}  // namespace engine
