#pragma once
// A coloured line around the silhouette of every mesh on the object and below it, drawn over everything:
// selection and hover marks. Enable and disable the component to show and hide it. Static meshes are drawn merged
// and take none.

#include "engine/render/scene/RenderComponent.h"

namespace engine {

class Outline final : public RenderComponent {
public:
    static void Describe(Fields<Outline>& fields);

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // In pixels.
    float Width() const { return _width; }
    void SetWidth(float pixels) { _width = pixels; }

    // After the meshes it marks were collected.
    int GatherPhase() const override { return 2; }
    void Gather(RenderGather& gather) override;

private:
    Color _color{1, 1, 1, 1};
    float _width = 4;
};

}  // namespace engine
