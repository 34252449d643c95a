#pragma once
// A view onto content larger than itself, moved by dragging (gliding on after a flick), by the mouse wheel, and
// held to its edges.

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Unrestricted lets the content go anywhere; Elastic lets it past the edges and pulls it back; Clamped stops it.
enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect final : public Component, public DragHandler, public ScrollHandler {
public:
    static void Describe(Fields<ScrollRect>& fields);

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The visible part: the one given, else this object's own rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    void SetDirections(bool horizontal, bool vertical) {
        _horizontal = horizontal;
        _vertical = vertical;
    }
    Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Vec2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = Vec2{0}; }
    // 0 at the left or bottom, 1 at the right or top, where the content is larger than the view.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    void OnScroll(PointerEvent& event) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    // How far the content must move to sit within the view, in canvas units.
    Vec2 OffsetToBounds(Vec2 delta) const;
    Vec2 Allowed(Vec2 delta) const;
    // Canvas units per screen pixel.
    float UnitsPerPixel() const;
    void MoveContent(Vec2 delta);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = false;
    bool _vertical = true;
    ScrollMovement _movementType = ScrollMovement::Elastic;
    // Seconds the content takes to come back from past an edge.
    float _elasticity = 0.1f;
    bool _inertia = true;
    // The share of speed kept after a second of gliding.
    float _decelerationRate = 0.135f;
    // Canvas units per wheel notch.
    float _scrollSensitivity = 40;

    Vec2 _velocity{0};
    bool _dragging = false;
    int _dragPointer = 0;
    Vec2 _lastPointer{0};
    Vec2 _previousContent{0};
};

}  // namespace engine
