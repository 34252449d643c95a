/*
 * Holds the anchors, pivot, offset and size that a layout starts from, and answers questions about
 * where the last layout put the element. The setters change only those inputs and mark the canvas
 * dirty. The corner, bounds and point methods read _rect and _canvasMatrix, so they keep giving
 * the old placement until the next layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Describe(Fields<RectTransform>& fields) {
    fields.Add("_anchorMin", &RectTransform::_anchorMin);
    fields.Add("_anchorMax", &RectTransform::_anchorMax);
    fields.Add("_pivot", &RectTransform::_pivot);
    fields.Add("_anchoredPosition", &RectTransform::_anchoredPosition);
    fields.Add("_sizeDelta", &RectTransform::_sizeDelta);
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (v == _anchorMin) return;
    _anchorMin = v;
    MarkDirty();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    if (v == _anchorMax) return;
    _anchorMax = v;
    MarkDirty();
}
void RectTransform::SetPivot(Vec2 v) {
    if (v == _pivot) return;
    _pivot = v;
    MarkDirty();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (v == _anchoredPosition) return;
    _anchoredPosition = v;
    MarkDirty();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == _sizeDelta) return;
    _sizeDelta = v;
    MarkDirty();
}
void RectTransform::SetAnchors(Vec2 anchor) {
    SetAnchorMin(anchor);
    SetAnchorMax(anchor);
}
// If the last layout made the element 300 wide with a delta of 100, the anchors span 200, so a
// size of 350 needs a delta of 150.
void RectTransform::SetSize(Vec2 size) {
    // The anchors' span is the part of the size the parent gives; the delta makes up the rest.
    SetSizeDelta(size - (_rect.Size() - _sizeDelta));
}

void RectTransform::CanvasCorners(Vec2 out[4]) const {
    const Vec2 local[4] = {_rect.min, {_rect.min.x, _rect.max.y}, _rect.max, {_rect.max.x, _rect.min.y}};
    for (int i = 0; i < 4; ++i) out[i] = Vec2(_canvasMatrix * Vec4(local[i], 0, 1));
}

UiRect RectTransform::CanvasBounds() const {
    Vec2 c[4];
    CanvasCorners(c);
    UiRect r{c[0], c[0]};
    // All four corners are compared, since in a turned rectangle the lowest x and the lowest y may
    // belong to different ones.
    for (const Vec2& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

Vec2 RectTransform::CanvasToLocal(Vec2 canvasPoint) const {
    return Vec2(glm::inverse(_canvasMatrix) * Vec4(canvasPoint, 0, 1));
}

Canvas* RectTransform::GetCanvas() const {
    // The search starts at the object itself, so an element that carries a Canvas gets that one.
    for (Object* o = &GetObject(); o; o = o->Parent())
        if (auto* canvas = o->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

void RectTransform::OnTransformChanged() {
    const Object& o = GetObject();
    if (o.LocalPosition() == _laidPosition && o.LocalRotation() == _laidRotation && o.LocalScale() == _laidScale)
        return;
    // A root canvas's own transform places it in the world at drawing time; its layout does not use it.
    if (auto* canvas = o.GetComponent<Canvas>(); canvas && canvas->IsRoot()) return;
    MarkDirty();
}

void RectTransform::MarkDirty() const {
    // An element with no canvas above it has nothing to mark.
    if (Canvas* canvas = GetCanvas()) canvas->SetDirty();
}

}  // namespace engine
