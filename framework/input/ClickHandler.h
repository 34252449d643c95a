#pragma once
// Press events for one interface element, read from raw touch or mouse input every frame. A press counts only when
// the element is the front-most interface graphic under the point.

#include <functional>
#include <memory>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Input;
}

namespace Vexmor {

using Callbacks = std::vector<std::function<void()>>;

namespace detail {
// Every callback, a failure logged as an error and the rest still called.
void Raise(const Callbacks& list, const char* what);
// The unit direction from a to b, zero when they are 0.00001 or less apart.
engine::Vec2 Direction(engine::Vec2 from, engine::Vec2 to);
}  // namespace detail

class ClickHandlerBase : public engine::Component {
public:
protected:
    // The front-most interface graphic under the point is the handler's own object.
    bool CheckClick(engine::Vec2 pos) const;
    // The same for the mouse, which presses nothing while its cursor is locked for looking.
    bool CheckMouse() const;
    engine::Input* Input() const;
    bool IsPhone() const;
};

class ClickHandler : public ClickHandlerBase {
public:
    Callbacks OnClickDownEvent, OnClickEvent, OnClickUpEvent;
    engine::Vec2 Position() const { return _position; }
    // The direction the pointer moved since the previous frame, a unit vector or zero.
    engine::Vec2 Delta() const { return _delta; }
    bool IsPressed() const { return _click; }

    void Update() override;
    void OnDisable() override { PressUp(); }
    void OnApplicationPause(bool paused) override {
        if (!paused) PressUp();
    }
    void OnApplicationFocus(bool focused) override {
        if (focused) PressUp();
    }

protected:
    void PressDown();
    void PressDown(const engine::Touch& touch);
    void Press();
    void PressUp();

    engine::Vec2 _position{0}, _delta{0};
    bool _click = false;
    engine::Touch _touch;
};

// Counts the element as pressed for as long as any pointer is over it.
class ClickHandlerWrapper : public ClickHandler {
public:
    void Update() override;
};

// One event every frame while pressed; can be pressed by code.
class ClickHandlerSimplified : public ClickHandlerBase {
public:
    Callbacks OnClickEvent;
    void Update() override;
    void OnDisable() override;
    void ForceClick() {
        _click = true;
        _forceClick = true;
    }

private:
    void Press();
    bool _click = false, _forceClick = false;
};

// Every finger that began on the element, as records that consumers read in OnUpdateEvent.
class ClickHandlerExtended : public ClickHandlerBase {
public:
    struct Touch {
        int Id = 0;
        engine::Touch TouchSource;
        bool UnPressed = false;
    };

    Callbacks OnUpdateEvent;
    std::vector<std::function<void(Touch&)>> OnAddTouchEvent;
    const std::vector<std::shared_ptr<Touch>>& Touches() const { return _touches; }

    void Update() override { RunUpdate(); }
    void LateUpdate() override { _updated = false; }
    void OnDisable() override;
    // The interface's pointer-down on this element.
    void OnPointerDown() { _isOn = true; }
    void ForceClick();
    void ForceAddTouchClick(const engine::Touch& touch);

private:
    void RunUpdate();
    void RaiseAdd(Touch& t);
    std::vector<std::shared_ptr<Touch>> _touches;
    engine::Vec2 _lastClick{0};
    bool _updated = false;
    bool _isOn = false;
};

// Maps a handler's three events to three event lists with a pressed state.
class Button : public engine::Component {
public:
    static void Describe(engine::Fields<Button>& f) { f.Add("_clickHandler", &Button::_clickHandler); }
    Callbacks _eventPress, _eventPressUp, _eventPressDown;
    engine::Ref<ClickHandler> _clickHandler;

    void Start() override;
    bool IsPressed() const { return _isPressed; }

private:
    bool _isPressed = false;
};

}  // namespace Vexmor
