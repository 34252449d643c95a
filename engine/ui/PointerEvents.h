#pragma once
// What interface elements hear from pointers: the mouse and each finger. A component takes an event by
// deriving from its handler; the event goes to the nearest such component above the front-most graphic hit.

#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {

class Object;

// The mouse is pointer -1; fingers use their finger ids.
inline constexpr int MousePointerId = -1;

struct PointerEvent {
    int pointerId = MousePointerId;
    // Screen pixels, Y up.
    Vec2 position{0};
    // Movement since the last frame, in pixels.
    Vec2 delta{0};
    Vec2 pressPosition{0};
    // Notches of the mouse wheel, for scroll events.
    Vec2 scroll{0};
    // The mouse button (0 primary); 0 for fingers.
    int button = 0;
    // The object the front-most graphic belongs to, under the pointer now.
    Ref<Object> hovered;
    // Set by a handler that has taken the event, so that the ones after it leave it.
    bool used = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& event) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    // Goes to the element that took the press, wherever the pointer is let go.
    virtual void OnPointerUp(PointerEvent& event) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    // A press and release on the same element without a drag in between.
    virtual void OnPointerClick(PointerEvent& event) = 0;
};
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEvent& event) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEvent& event) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    // Once the pointer has moved DragThreshold pixels from where it was pressed.
    virtual void OnBeginDrag(PointerEvent& event) = 0;
    virtual void OnDrag(PointerEvent& event) = 0;
    virtual void OnEndDrag(PointerEvent& event) = 0;
};
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEvent& event) = 0;
};

}  // namespace engine
