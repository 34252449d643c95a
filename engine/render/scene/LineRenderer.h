#pragma once
// A line through points, a flat ribbon of constant width that turns to face the main camera.

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/scene/RenderComponent.h"

namespace engine {

class LineRenderer final : public RenderComponent {
public:
    static void Describe(Fields<LineRenderer>& fields);

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    // Throws std::out_of_range for a bad index.
    Vec3 GetPosition(int index) const;
    void SetPosition(int index, Vec3 position);
    void SetPositions(std::vector<Vec3> positions) { _positions = std::move(positions); }
    const std::vector<Vec3>& Positions() const { return _positions; }

    float Width() const { return _width; }
    void SetWidth(float width) { _width = width; }
    void SetColors(Color start, Color end);
    Color StartColor() const { return _startColor; }
    // Points in world space, or in the object's.
    bool UseWorldSpace() const { return _worldSpace; }
    void SetUseWorldSpace(bool on) { _worldSpace = on; }

    void Gather(RenderGather& gather) override;

private:
    std::vector<Vec3> _positions;
    float _width = 0.05f;
    Color _startColor{1, 1, 1, 1};
    Color _endColor{1, 1, 1, 1};
    bool _worldSpace = true;
    bool _loop = false;
    std::unique_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
};

}  // namespace engine
