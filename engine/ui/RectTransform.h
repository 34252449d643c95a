#pragma once
// The rectangle of an interface element, anchored to its parent's rectangle. The object's own transform moves,
// turns and scales the rectangle about its pivot, so the game moves interface objects as it moves anything else.

#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;

struct UiRect {
    Vec2 min{0}, max{0};
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    bool Overlaps(const UiRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    UiRect Intersect(const UiRect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
};

class RectTransform final : public Component {
public:
    static void Describe(Fields<RectTransform>& fields);

    // Fractions of the parent's rectangle that the corners hang from: equal anchors give a fixed size, spread
    // ones stretch with the parent.
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    // The point, as a fraction of the rectangle, that sits at the anchored position and that it turns about.
    Vec2 Pivot() const { return _pivot; }
    // The pivot's offset from the anchors' reference point.
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    // The size added to the anchors' span.
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Fixed size with both anchors at one point.
    void SetAnchors(Vec2 anchor);
    // The size the layout gave it last, in canvas units.
    void SetSize(Vec2 size);

    // From the last layout: the rectangle around the pivot in its own space, and its place in the canvas.
    const UiRect& Rect() const { return _rect; }
    const Mat4& CanvasMatrix() const { return _canvasMatrix; }
    // The rectangle's corners in canvas space: bottom left, top left, top right, bottom right.
    void CanvasCorners(Vec2 out[4]) const;
    // The smallest canvas-aligned rectangle around it.
    UiRect CanvasBounds() const;
    // A canvas point in the rectangle's own space. Worked out when asked: a layout of every element each frame would
    // invert a matrix for each, and few are ever asked.
    Vec2 CanvasToLocal(Vec2 canvasPoint) const;

    // The canvas whose layout this element belongs to (the nearest above), or null.
    Canvas* GetCanvas() const;
    // Asks for a new layout and drawing of the canvas at the next frame.
    void MarkDirty() const;

    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }
    // Only its own transform matters to the layout: a canvas carried around the world by its parents keeps it.
    void OnTransformChanged() override;

private:
    friend class UiLayout;
    friend class LayoutPlacer;
    Vec2 _anchorMin{0.5f};
    Vec2 _anchorMax{0.5f};
    Vec2 _pivot{0.5f};
    Vec2 _anchoredPosition{0};
    Vec2 _sizeDelta{100, 100};

    UiRect _rect;
    Mat4 _canvasMatrix{1};
    // The object's own transform at the last layout.
    Vec3 _laidPosition{0}, _laidScale{1};
    Quat _laidRotation{1, 0, 0, 0};
};

}  // namespace engine
