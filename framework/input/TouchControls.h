#pragma once
// Touch controls over a click handler: an on-screen stick, two rotation inputs and a swipe area.

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "framework/input/ClickHandler.h"

namespace Vexmor {

// Subscribes a control's steps to its handler and lets go of them with the control.
class TouchControl : public engine::Component {
public:
    engine::Ref<ClickHandler> _clickHandler;

protected:
    void Subscribe(bool down, bool press, bool up);
    virtual void PressDown() {}
    virtual void Press() {}
    virtual void UnPress() {}
};

class Joystick : public TouchControl {
public:
    static void Describe(engine::Fields<Joystick>& f);

    std::vector<std::function<void(engine::Vec2)>> MoveEvent;
    Callbacks ReleaseEvent, PressEvent;
    bool _moveClickPosition = true;
    bool _hideWhenNotUse = true;
    int _number = 0;
    // The handle (knob).
    engine::Ref<engine::Object> _handler;
    float _range = 100;
    float _deathZone = 10;
    // The group whose opacity shows (1) or hides (0) the stick.
    engine::Ref<engine::CanvasGroup> _alpha;

    int Number() const { return _number; }
    bool IsUsing() const { return _isUsing; }
    engine::Vec2 Axis() const { return _axis; }
    // Shown (1) or hidden (0), as last given to the group.
    float Opacity() const { return _opacity; }

    void Start() override;
    void OnEnable() override { Clear(); }
    void OnApplicationPause(bool paused) override {
        if (!paused) Clear();
    }
    void OnApplicationFocus(bool focused) override {
        if (focused) Clear();
    }
    void Clear();
    void PressDown() override;
    void Press() override;
    void UnPress() override;

protected:
    // Holds the stick deflected by axis (each part -1 to 1) as if dragged there, without a pointer.
    void Deflect(engine::Vec2 axis);

private:
    engine::Vec3 PointerPoint() const;
    // The pointer in the stick's own space, from its centre.
    engine::Vec2 LocalPointer() const;
    void Move(engine::Vec2 axis);
    bool _isUsing = false;
    bool _isPressed = false;
    engine::Vec2 _axis{0};
    void SetOpacity(float opacity);
    float _opacity = 1;
    // The canvas above the stick, found at start: off an overlay, pointers go through its camera.
    engine::Ref<engine::Canvas> _canvas;
};

class JoystickSystem : public engine::Component {
public:
    static void Describe(engine::Fields<JoystickSystem>& f);
    engine::Ref<Joystick> _joystick;
    Joystick* GetJoystick() const { return _joystick.Get(); }
};

class Rotator : public TouchControl {
public:
    float _deathZone = 0;
    std::vector<std::function<void(engine::Vec2)>> OnRotateEvent;
    engine::Vec3 Axis() const { return _axis; }

    void Start() override;
    void PressDown() override { _isPressed = true; }
    void Press() override;
    void UnPress() override;

private:
    engine::Vec3 _axis{0}, _lastClickPlace{0};
    bool _isPressed = false;
};

class RotatorTarget : public TouchControl {
public:
    engine::Ref<engine::Object> Target;
    float _mouseSensitive = 400;
    engine::Vec3 Axis() const { return _axis; }

    void Start() override { Subscribe(true, true, true); }
    void PressDown() override { _isPressed = true; }
    void Press() override;
    void UnPress() override {
        _axis = engine::Vec3(0);
        _isPressed = false;
    }

private:
    engine::Vec3 _axis{0};
    bool _isPressed = false;
    float _xRotation = 0, _yRotation = 0;
};

class Swipe : public TouchControl {
public:
    std::vector<std::function<void(engine::Vec2)>> _swipeEvent;
    float _swipeRange = 0;

    void Start() override { Subscribe(true, false, true); }
    void PressDown() override;
    void UnPress() override;

private:
    engine::Vec2 _pressPlace{0};
    bool _isPressed = false;
};

// Spins its object at constant angular speeds, in degrees a second.
class RotatorByAxis : public engine::Component {
public:
    engine::Vec3 _axis{0};
    bool _unscaled = false;
    bool _local = false;
    void Update() override;
};

}  // namespace Vexmor
