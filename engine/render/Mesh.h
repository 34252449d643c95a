#pragma once
// A mesh the renderer can draw: its data on the CPU, uploaded again whenever it changes.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/render/MeshData.h"

namespace engine {

namespace detail {
struct GpuMesh;
}

class Mesh final {
public:
    explicit Mesh(std::string name = {});
    // Throws std::invalid_argument, naming the mesh and the fault, when the data cannot be drawn.
    Mesh(MeshData data, std::string name);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Replaces every attribute at once; the old data stays when the new data is bad (and this throws).
    void SetData(MeshData data);
    const MeshData& Data() const { return _data; }
    const Bounds& LocalBounds() const { return _bounds; }
    const std::string& Name() const { return _name; }
    int TriangleCount() const { return _data.TriangleCount(); }
    // One more than the highest joint index: the bones a pose must give.
    int JointCount() const { return _jointCount; }
    // How many of the first indices cast shadows: a merged mesh puts its casters first. All unless set; new data
    // keeps the count, which is clamped to what there is.
    void SetShadowIndexCount(int count);
    int ShadowIndexCount() const;
    // The box round what casts shadows: all of the mesh unless only a part of it casts.
    const Bounds& ShadowBounds() const { return _shadowIndices < 0 ? _bounds : _shadowBounds; }
    // A cheaper look drawn instead once all of the mesh lies at least distance away from the camera (see
    // DrawItem), and used in a merged square's far look; null for none. Throws std::invalid_argument for a far
    // look at a distance that is not positive.
    void SetFarLook(std::shared_ptr<const Mesh> far, float distance);
    const Mesh* FarLook() const { return _far.get(); }
    const std::shared_ptr<const Mesh>& SharedFarLook() const { return _far; }
    float FarDistance() const { return _farDistance; }
    // Grows by one each time the data changes.
    std::uint64_t Version() const { return _version; }

    // For a mesh rewritten a little at a time (marks on the ground): the layout stays as SetData made it, and
    // the uploaded copy takes only the vertices and indices written since the last upload. Each throws
    // std::out_of_range outside the mesh, and SetVertex std::logic_error when the mesh lacks an attribute or is
    // skinned. The bounds only grow, unless set.
    void SetVertex(int index, Vec3 position, Vec3 normal, Color color, Vec2 uv);
    void SetIndices(int first, std::span<const std::uint32_t> indices);
    // Fixes the bounds, which then no longer follow the data until SetData.
    void SetLocalBounds(const Bounds& bounds);
    // Uploaded as data that changes often.
    bool IsDynamic() const { return _dynamic; }
    void MarkDynamic() { _dynamic = true; }

    // What changed since the last upload: begin and end of a range, empty when begin == end.
    struct Changes {
        int vertexBegin = 0, vertexEnd = 0;
        int indexBegin = 0, indexEnd = 0;
        // SetData ran: everything goes up again.
        std::uint64_t layoutVersion = 0;
    };
    // Read and cleared by the renderer when it uploads.
    Changes TakeChanges() const;

    // The uploaded copy, made or refreshed by the renderer with its context current.
    detail::GpuMesh& Gpu() const;

private:
    void ComputeShadowBounds();

    MeshData _data;
    Bounds _bounds;
    Bounds _shadowBounds;
    std::string _name;
    int _jointCount = 0;
    int _shadowIndices = -1;
    std::uint64_t _version = 1;
    std::uint64_t _layoutVersion = 1;
    bool _dynamic = false;
    bool _fixedBounds = false;
    std::shared_ptr<const Mesh> _far;
    float _farDistance = 0;
    mutable Changes _changes;
    mutable std::unique_ptr<detail::GpuMesh> _gpu;
};

}  // namespace engine
