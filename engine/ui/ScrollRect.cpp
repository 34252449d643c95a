/*
 * Scrolls _content inside the viewport by changing its anchored position. Drags, the wheel and
 * SetNormalizedPosition go through MoveContent, while LateUpdate measures the speed of a drag and
 * afterwards lets the content glide or spring back. Both rely on OffsetToBounds for how far the
 * content is from a permitted place, and on Allowed to drop the axes that do not scroll. _velocity
 * links the two phases: it is built up during the drag and spent after it.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

void ScrollRect::Describe(Fields<ScrollRect>& fields) {
    fields.Add("_content", &ScrollRect::_content);
    fields.Add("_viewport", &ScrollRect::_viewport);
    fields.Add("_horizontal", &ScrollRect::_horizontal);
    fields.Add("_vertical", &ScrollRect::_vertical);
    fields.Add("_movementType", &ScrollRect::_movementType);
    fields.Add("_elasticity", &ScrollRect::_elasticity);
    fields.Add("_inertia", &ScrollRect::_inertia);
    fields.Add("_decelerationRate", &ScrollRect::_decelerationRate);
    fields.Add("_scrollSensitivity", &ScrollRect::_scrollSensitivity);
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return GetObject().GetComponent<RectTransform>();
}

float ScrollRect::UnitsPerPixel() const {
    const RectTransform* view = Viewport();
    const Canvas* canvas = view ? view->GetCanvas() : nullptr;
    // Pointers move in pixels and content in canvas units: at a scale factor of 2, ten pixels are
    // five units. Without a canvas or a positive factor they count one to one.
    return canvas && canvas->ScaleFactor() > 0 ? 1.0f / canvas->ScaleFactor() : 1.0f;
}

// The further move that would put the content right once it had moved by delta; zero on an axis
// where it already covers the view.
Vec2 ScrollRect::OffsetToBounds(Vec2 delta) const {
    const RectTransform* content = _content.Get();
    const RectTransform* view = Viewport();
    if (!content || !view) return Vec2{0};
    UiRect c = content->CanvasBounds();
    c.min += delta;
    c.max += delta;
    const UiRect v = view->CanvasBounds();
    Vec2 offset{0};
    for (int axis = 0; axis < 2; ++axis) {
        if (c.Size()[axis] <= v.Size()[axis]) {
            // Content smaller than the view rests at the top, or at the left.
            offset[axis] = axis == 1 ? v.max.y - c.max.y : v.min.x - c.min.x;
        } else if (c.min[axis] > v.min[axis]) {
            // With a view from 0 to 100 and content from 20 to 220, the gap at the low side is 20
            // and the offset -20.
            offset[axis] = v.min[axis] - c.min[axis];
        } else if (c.max[axis] < v.max[axis]) {
            offset[axis] = v.max[axis] - c.max[axis];
        }
    }
    return offset;
}

Vec2 ScrollRect::Allowed(Vec2 delta) const {
    if (!_horizontal) delta.x = 0;
    if (!_vertical) delta.y = 0;
    return delta;
}

void ScrollRect::MoveContent(Vec2 delta) {
    RectTransform* content = _content.Get();
    if (!content) return;
    delta = Allowed(delta);
    // The correction is worked out for the place delta leads to, so the sum stops at the edge:
    // with 10 units left, a delta of 30 gets -20 and moves 10. Allowed keeps the correction off a
    // locked axis.
    if (_movementType == ScrollMovement::Clamped) delta += Allowed(OffsetToBounds(delta));
    if (delta == Vec2{0}) return;
    content->SetAnchoredPosition(content->AnchoredPosition() + delta);
}

void ScrollRect::OnBeginDrag(PointerEvent& event) {
    // Fingers report button 0, so they pass as the primary mouse button does.
    if (event.button != 0 || !IsActiveAndEnabled()) return;
    _dragging = true;
    _dragPointer = event.pointerId;
    // From the press, so that the content stays under the finger from its first movement.
    _lastPointer = event.pressPosition;
    // Taking hold of gliding content stops it.
    _velocity = Vec2{0};
}

void ScrollRect::OnDrag(PointerEvent& event) {
    // A second finger must not pull the content while the first one drags it.
    if (!_dragging || event.pointerId != _dragPointer || !IsActiveAndEnabled()) return;
    Vec2 delta = (event.position - _lastPointer) * UnitsPerPixel();
    // Stored before the delta is slowed below, so the next event counts only new movement of the
    // pointer.
    _lastPointer = event.position;
    if (_movementType == ScrollMovement::Elastic) {
        // Past an edge the content follows the finger ever more slowly.
        const Vec2 offset = Allowed(OffsetToBounds(Vec2{0}));
        const Vec2 viewSize = Viewport() ? Viewport()->CanvasBounds().Size() : Vec2{1};
        // An offset of a third of the view gives 1 / (1 + 1), so the content moves at half the
        // pointer's speed.
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0 && viewSize[axis] > 0)
                delta[axis] *= 1.0f / (1.0f + std::abs(offset[axis]) / viewSize[axis] * 3.0f);
    }
    MoveContent(delta);
}

void ScrollRect::OnEndDrag(PointerEvent& event) {
    if (event.pointerId == _dragPointer) _dragging = false;
}

void ScrollRect::OnScroll(PointerEvent& event) {
    if (!IsActiveAndEnabled()) return;
    Vec2 delta = event.scroll * _scrollSensitivity;
    // Turning the wheel away from the player moves the list up, so the content comes down.
    delta.y = -delta.y;
    // A view that scrolls only sideways uses the ordinary wheel when there is no sideways scroll:
    // one notch at a sensitivity of 10 gives -10 on x.
    if (!_vertical && _horizontal && delta.x == 0) delta.x = -event.scroll.y * _scrollSensitivity;
    event.used = true;
    _velocity = Vec2{0};
    MoveContent(delta);
    if (_movementType == ScrollMovement::Elastic) MoveContent(OffsetToBounds(Vec2{0}));
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    // Unscaled time keeps the glide and the spring independent of the game's time scale. The check
    // below also guards the division by dt.
    const float dt = GetWorld().Time().UnscaledDeltaTime();
    if (dt <= 0) return;
    const Vec2 position = content->AnchoredPosition();
    // OnDrag moves the content during a drag, so here its speed is only measured. Each frame
    // blends in dt * 10 of the newest speed, a fifth at 0.02 s, which evens out jerky movement.
    if (_dragging) {
        // The speed of the last frames, kept for the glide after release.
        if (_inertia) _velocity = math::Lerp(Vec3(_velocity, 0), Vec3((position - _previousContent) / dt, 0), dt * 10);
        _previousContent = position;
        return;
    }
    const Vec2 offset = Allowed(OffsetToBounds(Vec2{0}));
    Vec2 delta{0};
    for (int axis = 0; axis < 2; ++axis) {
        if (_movementType == ScrollMovement::Elastic && offset[axis] != 0) {
            float speed = _velocity[axis];
            const float moved =
                math::SmoothDamp(position[axis], position[axis] + offset[axis], speed, _elasticity, dt) -
                position[axis];
            // A step under 0.01 ends the spring: the rest of the offset is applied whole and the
            // speed dropped, rather than creeping towards the edge.
            _velocity[axis] = std::abs(moved) < 0.01f ? 0.0f : speed;
            delta[axis] = std::abs(moved) < 0.01f ? offset[axis] : moved;
        } else if (_inertia) {
            // The rate is the share of speed left after one second, and the power makes the loss
            // independent of the frame rate: 0.25 over half a second leaves half.
            _velocity[axis] *= std::pow(_decelerationRate, dt);
            // Decay by a factor would go on shrinking the speed for a long time, so below one unit
            // per second it stops.
            if (std::abs(_velocity[axis]) < 1) _velocity[axis] = 0;
            delta[axis] = _velocity[axis] * dt;
        } else {
            _velocity[axis] = 0;
        }
    }
    if (_movementType == ScrollMovement::Clamped) {
        delta += OffsetToBounds(delta);
        if (offset != Vec2{0}) _velocity = Vec2{0};
    }
    // The clamping above can correct a locked axis as well, so the locked axes are dropped again
    // here.
    delta = Allowed(delta);
    if (delta != Vec2{0}) content->SetAnchoredPosition(position + delta);
    _previousContent = content->AnchoredPosition();
}

// Once enabled again, the view starts at rest, without the drag or glide it had before.
void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = Vec2{0};
}

// Gives 0 where the left or bottom edges meet and 1 where the right or top ones do. With a view
// from 0 to 100 and content from -50 to 250, the room is 200 and the result 50 / 200 = 0.25. An
// axis without room gives 0.
Vec2 ScrollRect::NormalizedPosition() const {
    const RectTransform* content = _content.Get();
    const RectTransform* view = Viewport();
    if (!content || !view) return Vec2{0};
    const UiRect c = content->CanvasBounds(), v = view->CanvasBounds();
    Vec2 out{0};
    for (int axis = 0; axis < 2; ++axis) {
        const float room = c.Size()[axis] - v.Size()[axis];
        out[axis] = room > 0 ? (v.min[axis] - c.min[axis]) / room : 0.0f;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    const RectTransform* content = _content.Get();
    const RectTransform* view = Viewport();
    if (!content || !view) return;
    const UiRect c = content->CanvasBounds(), v = view->CanvasBounds();
    Vec2 delta{0};
    for (int axis = 0; axis < 2; ++axis) {
        const float room = c.Size()[axis] - v.Size()[axis];
        // The way from the present place to the wanted one. With the numbers above, a position of
        // 1 gives 50 - 200 = -150, which leaves the content from -200 to 100, its far edge on the
        // view's.
        if (room > 0) delta[axis] = (v.min[axis] - c.min[axis]) - math::Clamp01(position[axis]) * room;
    }
    MoveContent(delta);
    // A glide still under way would carry the content off the position just set.
    _velocity = Vec2{0};
}

}  // namespace engine
