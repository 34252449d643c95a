#pragma once
// Something an interface element draws: the base of images and texts. It fills its object's rectangle and is
// what pointers hit.

#include <cstdint>
#include <vector>

#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class RectTransform;
class UiResources;

// What a graphic needs while it builds its triangles.
struct UiBuildContext {
    const Theme& theme;
    UiResources& resources;
    UiMeshBuilder& mesh;
    Mat4 toCanvas{1};
    Vec4 clip{0};
    float alpha = 1;
    void Begin(int texture) const { mesh.Begin(toCanvas, clip, alpha, texture); }
};

// A graphic's triangles from its last build, in canvas space, with what they were built for.
struct UiGeometry {
    std::vector<UiVertex> vertices;
    // Relative to the first vertex.
    std::vector<std::uint32_t> indices;
    // First vertex and first index relative to this geometry.
    std::vector<UiMeshBuilder::Element> elements;
    Mat4 matrix{0};
    UiRect rect;
    Vec4 clip{0};
    float alpha = -1;
    std::uint64_t version = 0, look = 0;
};

class Graphic : public Component {
public:
    static void Describe(Fields<Graphic>& fields);

    Color GetColor() const { return _color; }
    void SetColor(Color color);
    ThemeColor Role() const { return _role; }
    void SetRole(ThemeColor role);
    // The colour drawn: the theme's for its role, or its own, times the tint its control gives it.
    Color DrawnColor(const Theme& theme) const { return theme.Get(_role, _color) * _tint; }
    // Set by a control for its hover, press and disabled states.
    void SetTint(Color tint);

    // Pointers stop at it (and reach its handlers) only when on.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    // Builds its triangles for its rectangle, in its own space.
    virtual void Populate(const UiBuildContext& context, const UiRect& rect) = 0;
    // The size it would like for layout, given the width it will get (for wrapping text); negative for no wish.
    virtual Vec2 PreferredSize(UiResources& /*resources*/, const Theme& /*theme*/, float /*width*/) { return Vec2{-1}; }

    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }

    // Goes up with every change to what it draws.
    std::uint64_t Version() const { return _version; }
    // Kept by the layout, which reuses it while nothing it was built for has changed.
    UiGeometry& Geometry() { return _geometry; }

protected:
    void MarkDirty() const;

    Color _color;
    ThemeColor _role = ThemeColor::Custom;
    bool _raycastTarget = true;

private:
    Color _tint;
    mutable std::uint64_t _version = 1;
    UiGeometry _geometry;
};

}  // namespace engine
