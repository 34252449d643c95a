/*
 * Keeps one record per pointer id and turns each frame's mouse and touch state into handler calls
 * on scene objects. Process moves a pointer first, so that its record knows what lies under it,
 * and then presses, scrolls or releases from that stored object. Press fixes the targets that
 * later drags and the release go to, wherever the pointer is by then. Records not marked seen in a
 * frame are released as cancelled, left and erased.
 */
#include "engine/ui/UiPointers.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Calls fn on every live component of one object that handles H; false when none does.
template <class H, class F>
bool SendTo(Object& object, F&& fn) {
    bool any = false;
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        auto* handler = dynamic_cast<H*>(&c);
        if (!handler || !c.IsActiveAndEnabled()) continue;
        any = true;
        Lifecycle::Guard(c, "pointer event", [&] { fn(*handler); });
    }
    return any;
}

// The nearest object, from start up through its parents, with a handler of H.
template <class H>
Object* FindHandler(Object* start) {
    for (Object* o = start; o; o = o->Parent())
        for (int i = 0; i < o->ComponentCount(); ++i) {
            Component& c = o->ComponentAt(i);
            // Being enabled is part of the match, so a disabled handler lets the event pass on to
            // the parents.
            if (dynamic_cast<H*>(&c) && c.IsActiveAndEnabled()) return o;
        }
    return nullptr;
}

template <class H, class F>
Object* SendUp(Object* start, F&& fn) {
    // One object takes the event: the live H components on it are called, and its ancestors hear
    // nothing. A null start finds no target.
    Object* target = FindHandler<H>(start);
    if (target) SendTo<H>(*target, fn);
    return target;
}

}  // namespace

PointerEvent UiPointers::MakeEvent(int id, const Pointer& p) const {
    PointerEvent e;
    e.pointerId = id;
    e.position = p.position;
    e.pressPosition = p.pressPosition;
    e.hovered = p.hovered;
    return e;
}

void UiPointers::Move(UiSystem& ui, int id, Pointer& p, Vec2 position, Vec2 delta) {
    p.position = position;
    Object* hit = ui.FrontMost(position);
    p.hovered = hit;
    // Exits go to what the pointer left, deepest first; enters to what it came onto, outermost first.
    std::vector<Ref<Object>> chain;
    // For a Label in a Button in a Panel the chain is Label, Button, Panel. Moving on to an Icon
    // in the same Button exits Label and enters Icon, while Button and Panel, being in both
    // chains, get nothing.
    for (Object* o = hit; o; o = o->Parent()) chain.emplace_back(o);
    PointerEvent event = MakeEvent(id, p);
    event.delta = delta;
    for (const Ref<Object>& old : std::vector<Ref<Object>>(p.entered)) {
        Object* o = old.Get();
        if (o && std::find(chain.begin(), chain.end(), old) == chain.end())
            SendTo<PointerExitHandler>(*o, [&](PointerExitHandler& h) { h.OnPointerExit(event); });
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Object* o = it->Get();
        if (o && std::find(p.entered.begin(), p.entered.end(), *it) == p.entered.end())
            SendTo<PointerEnterHandler>(*o, [&](PointerEnterHandler& h) { h.OnPointerEnter(event); });
    }
    // Stored only after the events, as both loops compare against the old list.
    p.entered = std::move(chain);

    if (!p.pressed) return;
    Object* drag = p.dragTarget.Get();
    if (!drag) return;
    // Distance is taken from the press, not from the last sample: pressed at (100, 100), a pointer
    // at (106, 108) is 10 pixels away and begins its drag. The same event then goes out as OnDrag
    // too if delta is not zero.
    if (!p.dragging && glm::length(position - p.pressPosition) >= DragThreshold) {
        p.dragging = true;
        // A press that became a drag is no click.
        p.clickable = false;
        SendTo<DragHandler>(*drag, [&](DragHandler& h) { h.OnBeginDrag(event); });
    }
    if (p.dragging && delta != Vec2{0}) SendTo<DragHandler>(*drag, [&](DragHandler& h) { h.OnDrag(event); });
}

void UiPointers::Press(int id, Pointer& p) {
    p.pressed = true;
    p.pressPosition = p.position;
    p.dragging = false;
    p.clickable = true;
    PointerEvent event = MakeEvent(id, p);
    Object* hit = p.hovered.Get();
    Object* down = SendUp<PointerDownHandler>(hit, [&](PointerDownHandler& h) { h.OnPointerDown(event); });
    Object* click = FindHandler<PointerClickHandler>(hit);
    // With no down handler the click object stands in, so that its up handlers still hear the
    // release.
    p.pressTarget = down ? down : click;
    p.clickTarget = click;
    p.dragTarget = FindHandler<DragHandler>(hit);
}

void UiPointers::Release(int id, Pointer& p, bool cancelled) {
    if (!p.pressed) return;
    p.pressed = false;
    PointerEvent event = MakeEvent(id, p);
    if (Object* target = p.pressTarget.Get())
        SendTo<PointerUpHandler>(*target, [&](PointerUpHandler& h) { h.OnPointerUp(event); });
    Object* click = p.clickTarget.Get();
    // The click object is searched for again from what is hovered now. Pressing a button's label
    // and releasing on its icon still clicks, as both searches end at the button; releasing
    // elsewhere does not.
    if (!cancelled && p.clickable && click && FindHandler<PointerClickHandler>(p.hovered.Get()) == click)
        SendTo<PointerClickHandler>(*click, [&](PointerClickHandler& h) { h.OnPointerClick(event); });
    if (Object* drag = p.dragTarget.Get(); drag && p.dragging)
        SendTo<DragHandler>(*drag, [&](DragHandler& h) { h.OnEndDrag(event); });
    p.pressTarget.Reset();
    p.clickTarget.Reset();
    p.dragTarget.Reset();
    p.dragging = false;
}

void UiPointers::Scroll(int id, Pointer& p, Vec2 scroll) {
    PointerEvent event = MakeEvent(id, p);
    event.scroll = scroll;
    SendUp<ScrollHandler>(p.hovered.Get(), [&](ScrollHandler& h) { h.OnScroll(event); });
}

void UiPointers::Leave(int id, Pointer& p) {
    // Made before hovered is reset, so exit handlers still see the last object. With entered
    // emptied below, a second Leave sends nothing.
    PointerEvent event = MakeEvent(id, p);
    for (const Ref<Object>& old : std::vector<Ref<Object>>(p.entered))
        if (Object* o = old.Get())
            SendTo<PointerExitHandler>(*o, [&](PointerExitHandler& h) { h.OnPointerExit(event); });
    p.entered.clear();
    p.hovered.Reset();
}

void UiPointers::Process(UiSystem& ui, const Input& input) {
    for (auto& [id, p] : _pointers) p.seen = false;
    // A cursor locked for looking is no pointer until it is let go: what it hovered or held is left.
    if (input.MousePoints()) {
        Pointer& mouse = _pointers[MousePointerId];
        mouse.seen = true;
        const Vec2 position = input.MousePosition();
        Move(ui, MousePointerId, mouse, position, position - mouse.position);
        // Down and up are tested separately, so a press and release within one frame make a full
        // click. The held test ends a press when the button is no longer down though no up was
        // reported.
        if (input.GetMouseButtonDown(0)) Press(MousePointerId, mouse);
        if (input.GetMouseButtonUp(0) || (mouse.pressed && !input.GetMouseButton(0)))
            Release(MousePointerId, mouse, false);
        if (input.MouseScrollDelta() != Vec2{0}) Scroll(MousePointerId, mouse, input.MouseScrollDelta());
    }
    for (const Touch& touch : input.Touches()) {
        const bool began = touch.phase == TouchPhase::Began;
        auto found = _pointers.find(touch.fingerId);
        // A finger that is not known yet starts with its first sample, wherever it is.
        if (found == _pointers.end()) {
            found = _pointers.emplace(touch.fingerId, Pointer{}).first;
            found->second.position = touch.position;
        }
        Pointer& p = found->second;
        p.seen = true;
        Move(ui, touch.fingerId, p, touch.position, began ? Vec2{0} : touch.deltaPosition);
        if (began) {
            // A finger id that begins again while still pressed has its old press cancelled first;
            // otherwise this returns at once.
            Release(touch.fingerId, p, true);
            Press(touch.fingerId, p);
        }
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            Release(touch.fingerId, p, touch.phase == TouchPhase::Canceled);
            Leave(touch.fingerId, p);
            // Hands the record to the sweep below, where Release and Leave have nothing left to
            // send.
            p.seen = false;
        }
    }
    // Pointers that went away without an end (focus lost, the mouse turned finger).
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        Release(it->first, it->second, true);
        Leave(it->first, it->second);
        it = _pointers.erase(it);
    }
}

Object* UiPointers::Hovered(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : it->second.hovered.Get();
}

void UiPointers::Reset() {
    for (auto& [id, p] : _pointers) {
        Release(id, p, true);
        Leave(id, p);
    }
    _pointers.clear();
}

}  // namespace engine
