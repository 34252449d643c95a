/*
 * Turns a ClickHandler's press, hold and release events into a stick axis, a rotation or a swipe
 * direction. Start wires a control's steps to the handler through Subscribe, and the handler's
 * polling drives them from there. Each control's _isPressed, set by the press-down, lets the later
 * steps do their work. Results go out through listener lists, copied before each walk, or straight
 * to a target object. RotatorByAxis takes no pointer and turns its object each frame.
 */
#include "framework/input/TouchControls.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/common/PositionAndRotationHelper.h"

namespace Vexmor {

// Each call appends, so a control subscribes once, from Start; a second call would run its steps
// twice per event.
void TouchControl::Subscribe(bool down, bool press, bool up) {
    ClickHandler* h = _clickHandler.Get();
    if (!h) return;
    // The steps hold a handle to the control and fall silent once it is gone.
    engine::Ref<TouchControl> self(*this);
    if (down)
        h->OnClickDownEvent.push_back([self] {
            if (auto* c = self.Get()) c->PressDown();
        });
    if (press)
        h->OnClickEvent.push_back([self] {
            if (auto* c = self.Get()) c->Press();
        });
    if (up)
        h->OnClickUpEvent.push_back([self] {
            if (auto* c = self.Get()) c->UnPress();
        });
}

void Joystick::Describe(engine::Fields<Joystick>& f) {
    f.Add("_moveClickPosition", &Joystick::_moveClickPosition);
    f.Add("_hideWhenNotUse", &Joystick::_hideWhenNotUse);
    f.Add("_number", &Joystick::_number);
    f.Add("_handler", &Joystick::_handler);
    f.Add("_range", &Joystick::_range);
    f.Add("_deathZone", &Joystick::_deathZone);
    f.Add("_alpha", &Joystick::_alpha);
    f.Add("_clickHandler", &Joystick::_clickHandler);
}

void JoystickSystem::Describe(engine::Fields<JoystickSystem>& f) { f.Add("_joystick", &JoystickSystem::_joystick); }

void Joystick::SetOpacity(float opacity) {
    _opacity = opacity;
    if (engine::CanvasGroup* group = _alpha.Get()) group->SetAlpha(opacity);
}

void Joystick::Start() {
    _canvas = engine::Ref<engine::Canvas>(GetObject().GetComponentInParent<engine::Canvas>(true));
    if (_hideWhenNotUse) SetOpacity(0);
    Subscribe(true, true, true);
}

engine::Vec3 Joystick::PointerPoint() const {
    // On a screen-space overlay the pointer's pixels are the joystick's space.
    ClickHandler* h = _clickHandler.Get();
    const engine::Vec3 p = h ? engine::Vec3(h->Position(), 0) : engine::Vec3(0);
    engine::Canvas* canvas = _canvas.Get();
    if (!canvas || canvas->RootCanvas().Mode() == engine::CanvasMode::Overlay) return p;
    return PositionAndRotationHelper::ScreenToUISpace(canvas, p);
}

// Resets without telling listeners: no MoveEvent or ReleaseEvent goes out, unlike UnPress. Holds
// of a press cut off here are ignored until the next press-down.
void Joystick::Clear() {
    _isPressed = false;
    _isUsing = false;
    _axis = engine::Vec2(0);
    if (engine::Object* handle = _handler.Get()) handle->SetLocalPosition(engine::Vec3(0));
    if (_hideWhenNotUse) SetOpacity(0);
}

void Joystick::Move(engine::Vec2 axis) {
    auto listeners = MoveEvent;
    for (auto& l : listeners) l(axis);
}

void Joystick::PressDown() {
    if (_isPressed) return;
    if (_moveClickPosition) GetObject().SetPosition(PointerPoint());
    if (_hideWhenNotUse) SetOpacity(1);
    _isPressed = true;
    detail::Raise(PressEvent, "a joystick's press");
}

engine::Vec2 Joystick::LocalPointer() const {
    // A stick that stays put on a laid-out canvas measures from its own rectangle's centre; one that moves to the
    // press measures from where its object went.
    const engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = _canvas.Get();
    if (_moveClickPosition || !rect || !canvas) {
        const engine::Vec3 local = GetObject().InverseTransformPoint(PointerPoint());
        return {local.x, local.y};
    }
    engine::Vec3 point = PointerPoint();
    engine::Canvas& root = canvas->RootCanvas();
    // Overlay points are in pixels: at scale factor 2, (400, 200) becomes (200, 100) in canvas
    // units. Points in other modes were already converted by PointerPoint.
    if (root.Mode() == engine::CanvasMode::Overlay) point /= root.ScaleFactor();
    return rect->CanvasToLocal(engine::Vec2(point));
}

void Joystick::Press() {
    if (!_isPressed) return;
    _isUsing = true;
    const engine::Vec2 p = LocalPointer();
    float m = glm::length(p);
    // The axis grows from 0 at the dead zone to 1 at the range: with 10 and 100, a pointer 55 away
    // gives 45 / 90 = 0.5 and puts the handle 50 out. A range no larger than the dead zone gives
    // 0, which avoids dividing by zero.
    float k = _range > _deathZone ? std::clamp((m - _deathZone) / (_range - _deathZone), 0.0f, 1.0f) : 0.0f;
    engine::Vec2 d = m > 0.00001f ? p / m : engine::Vec2(0);
    if (engine::Object* handle = _handler.Get()) handle->SetLocalPosition(engine::Vec3(d * (k * _range), 0));
    _axis = k * d;
    Move(_axis);
}

void Joystick::Deflect(engine::Vec2 axis) {
    if (_hideWhenNotUse) SetOpacity(1);
    _isPressed = true;
    _isUsing = true;
    _axis = axis;
    if (engine::Object* handle = _handler.Get()) handle->SetLocalPosition(engine::Vec3(axis * _range, 0));
    Move(_axis);
}

void Joystick::UnPress() {
    if (!_isPressed) return;
    if (_hideWhenNotUse) SetOpacity(0);
    _isUsing = false;
    _axis = engine::Vec2(0);
    _isPressed = false;
    if (engine::Object* handle = _handler.Get()) handle->SetLocalPosition(engine::Vec3(0));
    // Sent after the state is reset, so a listener that reads Axis or IsUsing finds the stick at
    // rest.
    Move(engine::Vec2(0));
    detail::Raise(ReleaseEvent, "a joystick's release");
}

void Rotator::Start() {
    if (ClickHandler* h = _clickHandler.Get()) _lastClickPlace = engine::Vec3(h->Position(), 0);
    Subscribe(true, true, true);
}

void Rotator::Press() {
    ClickHandler* h = _clickHandler.Get();
    if (!_isPressed || !h) return;
    engine::Vec3 now(h->Position(), 0);
    // _lastClickPlace moves only when an event goes out, so slow drags add up: with a dead zone of
    // 5 and 2 pixels a frame in a line, distances 2 and 4 are held back and 6 passes.
    if (glm::length(now - _lastClickPlace) < _deathZone) {
        _axis = engine::Vec3(0);
        return;
    }
    _axis = engine::Vec3(h->Delta(), 0);
    auto listeners = OnRotateEvent;
    for (auto& l : listeners) l(h->Delta());
    _lastClickPlace = now;
}

void Rotator::UnPress() {
    if (!_isPressed) return;
    _axis = engine::Vec3(0);
    _isPressed = false;
    auto listeners = OnRotateEvent;
    for (auto& l : listeners) l(engine::Vec2(0));
}

void RotatorTarget::Press() {
    ClickHandler* h = _clickHandler.Get();
    if (!_isPressed || !h) return;
    float dt = GetWorld().Time().DeltaTime();
    // Delta is a unit direction, so the angle grows with the time spent moving, not the distance:
    // 400 over a 0.02 second frame turns 8 degrees.
    _yRotation += h->Delta().x * _mouseSensitive * dt;
    _xRotation = std::clamp(_xRotation - h->Delta().y * _mouseSensitive * dt, -90.0f, 90.0f);
    if (engine::Object* t = Target.Get()) t->SetEulerAngles(engine::Vec3(_xRotation, _yRotation, 0));
}

void Swipe::PressDown() {
    if (_isPressed) return;
    // The handler stores its position before raising the press-down, so this is the pressed point.
    if (ClickHandler* h = _clickHandler.Get()) _pressPlace = h->Position();
    _isPressed = true;
}

void Swipe::UnPress() {
    ClickHandler* h = _clickHandler.Get();
    if (!_isPressed || !h) return;
    _isPressed = false;
    engine::Vec2 s = h->Position() - _pressPlace;
    float length = glm::length(s);
    // A drag no longer than the range is no swipe: with a range of 50, (60, 80) has length 100 and
    // reports (0.6, 0.8).
    if (length <= _swipeRange) return;
    engine::Vec2 d = length > 0.00001f ? s / length : engine::Vec2(0);
    auto listeners = _swipeEvent;
    for (auto& l : listeners) l(d);
}

void RotatorByAxis::Update() {
    engine::Clock& clock = GetWorld().Time();
    // Unscaled time keeps the spin going while the game's time scale is zero. At 90 degrees a
    // second, a 0.02 second frame adds 1.8.
    float dt = _unscaled ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    engine::Object& o = GetObject();
    if (_local)
        o.SetLocalEulerAngles(o.LocalEulerAngles() + _axis * dt);
    else
        o.SetEulerAngles(o.EulerAngles() + _axis * dt);
}

}  // namespace Vexmor
