#pragma once
// Turns the mouse and each finger into pointer events on interface elements: enter and exit as the front-most
// element under them changes, down, up, click, drag, and the wheel. A locked cursor points at nothing.

#include <map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Input;
class Object;
class UiSystem;

class UiPointers final {
public:
    // Pixels a pointer moves from where it was pressed before it drags, and a press stops being a click.
    static constexpr float DragThreshold = 10;

    void Process(UiSystem& ui, const Input& input);
    // The front-most object under a pointer at its last update, or null (also for a pointer that is not there).
    Object* Hovered(int pointerId) const;
    // Forgets every pointer, sending exits and ends of drags.
    void Reset();

private:
    struct Pointer {
        Vec2 position{0};
        bool pressed = false;
        Ref<Object> hovered;
        // Objects under the pointer, the hit one first and its ancestors after it, that got an enter.
        std::vector<Ref<Object>> entered;
        Ref<Object> pressTarget, clickTarget, dragTarget;
        bool dragging = false;
        bool clickable = false;
        Vec2 pressPosition{0};
        bool seen = false;
    };
    void Move(UiSystem& ui, int id, Pointer& p, Vec2 position, Vec2 delta);
    void Press(int id, Pointer& p);
    void Release(int id, Pointer& p, bool cancelled);
    void Scroll(int id, Pointer& p, Vec2 scroll);
    void Leave(int id, Pointer& p);
    PointerEvent MakeEvent(int id, const Pointer& p) const;

    std::map<int, Pointer> _pointers;
};

}  // namespace engine
