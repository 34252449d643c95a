/*
 * Polls touch or mouse input each frame and turns it into press, hold and release callbacks for
 * one interface element. A handler's Update takes the touch path on a phone and the mouse path
 * elsewhere, tests the point against the front-most graphic, then moves a pressed flag and raises
 * its lists. The extended handler keeps a record per finger instead, which consumers read during
 * its update event. Button sits on top and listens to a ClickHandler's three lists from Start on.
 */
#include "framework/input/ClickHandler.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace Vexmor {

namespace detail {
// The list is copied first, so a callback may add to or clear the original without upsetting the
// walk; one added now is heard from the next raise. Empty entries are skipped, and exceptions not
// derived from std::exception still pass to the caller.
void Raise(const Callbacks& list, const char* what) {
    Callbacks snapshot = list;
    for (auto& c : snapshot) {
        try {
            if (c) c();
        } catch (const std::exception& e) {
            engine::Log::Error("{} failed: {}", what, e.what());
        }
    }
}

// From (0, 0) to (3, 4) the length is 5 and the result (0.6, 0.8). The threshold keeps a pointer
// at rest from dividing by zero.
engine::Vec2 Direction(engine::Vec2 from, engine::Vec2 to) {
    engine::Vec2 d = to - from;
    float length = glm::length(d);
    return length > 0.00001f ? d / length : engine::Vec2(0);
}
}  // namespace detail

bool ClickHandlerBase::CheckClick(engine::Vec2 pos) const {
    auto* ui = GetWorld().GetSystem<engine::UiSystem>();
    return ui && ui->FrontMost(pos) == &GetObject();
}

bool ClickHandlerBase::CheckMouse() const {
    const engine::Input& input = GetWorld().Input();
    return input.MousePoints() && CheckClick(input.MousePosition());
}

engine::Input* ClickHandlerBase::Input() const { return &GetWorld().Input(); }

bool ClickHandlerBase::IsPhone() const { return GetWorld().Platform().IsPhone(); }

void ClickHandler::PressDown() {
    _click = true;
    detail::Raise(OnClickDownEvent, "a press-down callback");
}
void ClickHandler::PressDown(const engine::Touch& touch) {
    _touch = touch;
    PressDown();
}
void ClickHandler::Press() {
    if (_click) detail::Raise(OnClickEvent, "a press callback");
}
void ClickHandler::PressUp() {
    if (!_click) return;
    // Cleared before the callbacks: one that disables this element comes back here through
    // OnDisable, finds no press and does not raise the release twice.
    _click = false;
    detail::Raise(OnClickUpEvent, "a release callback");
}

void ClickHandler::Update() {
    engine::Input* input = Input();
    if (!input) return;
    if (IsPhone()) {
        for (const engine::Touch& t : input->Touches()) {
            // The element is tested at the touch's start; afterwards the press follows that finger
            // even off the element, and other fingers that begin here are ignored.
            if (t.phase == engine::TouchPhase::Began && !_click && CheckClick(t.position)) {
                _delta = t.deltaPosition;
                _position = t.position;
                PressDown(t);
            }
            if (!_click || t.fingerId != _touch.fingerId) continue;
            _touch = t;
            _delta = detail::Direction(_position, t.position);
            _position = t.position;
            if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled)
                PressUp();
            else if (t.phase != engine::TouchPhase::Began)
                Press();
        }
        return;
    }
    engine::Vec2 mouse = input->MousePosition();
    _delta = detail::Direction(_position, mouse);
    _position = mouse;
    // The mouse position is stored before this, so press-down callbacks read the point that was
    // pressed.
    if (input->GetMouseButtonDown(0) && CheckMouse()) PressDown();
    if (!_click) return;
    if (input->GetMouseButtonUp(0)) {
        PressUp();
        return;
    }
    if (input->GetMouseButton(0)) Press();
}

void ClickHandlerWrapper::Update() {
    engine::Input* input = Input();
    if (!input) return;
    if (IsPhone()) {
        // The first touch over the element serves the frame, whatever its finger, so a press can
        // pass between fingers without a release.
        for (const engine::Touch& t : input->Touches()) {
            if (!CheckClick(t.position)) continue;
            _delta = t.deltaPosition;
            _position = t.position;
            if (!_click) PressDown(t);
            Press();
            return;
        }
        PressUp();
        return;
    }
    engine::Vec2 mouse = input->MousePosition();
    _delta = detail::Direction(_position, mouse);
    _position = mouse;
    // No button is read here, so hovering alone presses.
    if (CheckMouse()) {
        if (!_click) PressDown();
        Press();
    } else {
        PressUp();
    }
}

void ClickHandlerSimplified::Press() {
    if (_click) detail::Raise(OnClickEvent, "a press callback");
}

void ClickHandlerSimplified::Update() {
    engine::Input* input = Input();
    if (!input) return;
    if (!IsPhone()) {
        if (input->GetMouseButtonDown(0) && (CheckMouse() || _forceClick)) {
            _click = true;
            Press();
            // Returning here keeps the press frame to one event, as the held-button branch below
            // could raise another.
            return;
        }
        if (!_click) return;
        if (input->GetMouseButtonUp(0)) {
            // The release frame raises one last event, which must come before the flag is cleared
            // because Press checks it.
            Press();
            _click = _forceClick = false;
        } else if (input->GetMouseButton(0)) {
            Press();
        }
        return;
    }
    if (input->TouchCount() == 0) {
        _click = _forceClick = false;
        return;
    }
    for (const engine::Touch& t : input->Touches()) {
        if (t.phase != engine::TouchPhase::Began) continue;
        // Each touch that begins this frame decides again: one landing off the element ends the
        // press without an event, unless the press was forced.
        if (CheckClick(t.position) || _forceClick) {
            _click = true;
        } else {
            _click = false;
            return;
        }
    }
    Press();
}

void ClickHandlerSimplified::OnDisable() {
    if (_click) Press();
    _click = _forceClick = false;
}

void ClickHandlerExtended::RaiseAdd(Touch& t) {
    auto listeners = OnAddTouchEvent;
    for (auto& l : listeners) {
        try {
            l(t);
        } catch (const std::exception& e) {
            engine::Log::Error("a touch-added callback failed: {}", e.what());
        }
    }
}

void ClickHandlerExtended::RunUpdate() {
    // ForceClick may run this ahead of the frame's Update; the flag, cleared in LateUpdate, keeps
    // the second call from raising OnUpdateEvent again.
    if (_updated) return;
    _updated = true;
    engine::Input* input = Input();
    if (!input) return;
    auto byFinger = [&](int id) -> Touch* {
        for (auto& t : _touches)
            if (t->TouchSource.fingerId == id) return t.get();
        return nullptr;
    };
    if (IsPhone()) {
        for (const engine::Touch& t : input->Touches()) {
            if (t.phase == engine::TouchPhase::Began && CheckClick(t.position)) _isOn = true;
            Touch* known = byFinger(t.fingerId);
            if (t.phase == engine::TouchPhase::Began && _isOn && CheckClick(t.position) && !known) {
                auto record = std::make_shared<Touch>();
                record->Id = t.fingerId;
                record->TouchSource = t;
                _touches.push_back(record);
            } else if (known) {
                // A finger handed over earlier in the frame is the same finger: tracked once.
                known->Id = t.fingerId;
                known->TouchSource = t;
            }
        }
        // Raised before the sweep, so consumers see a record with its Ended or Canceled phase
        // before it goes.
        detail::Raise(OnUpdateEvent, "an update callback");
        std::erase_if(_touches, [](auto& t) {
            return t->TouchSource.phase == engine::TouchPhase::Ended ||
                   t->TouchSource.phase == engine::TouchPhase::Canceled;
        });
        _isOn = false;
        return;
    }
    engine::Vec2 mouse = input->MousePosition();
    if (input->GetMouseButtonDown(0)) {
        _lastClick = mouse;
        _touches.clear();
        if (CheckMouse()) {
            auto record = std::make_shared<Touch>();
            record->TouchSource.phase = engine::TouchPhase::Began;
            record->TouchSource.tapCount = 0;
            _touches.push_back(record);
        }
    } else {
        for (auto& t : _touches) {
            if (input->GetMouseButtonUp(0))
                t->TouchSource.phase = engine::TouchPhase::Ended;
            else if (input->GetMouseButton(0))
                t->TouchSource.phase = engine::TouchPhase::Moved;
        }
    }
    for (auto& t : _touches) {
        // Measured from where the button went down, not from the last frame: pressed at (100, 100)
        // and now at (103, 104) gives (0.6, 0.8).
        t->TouchSource.deltaPosition = detail::Direction(_lastClick, mouse);
        t->TouchSource.position = mouse;
    }
    detail::Raise(OnUpdateEvent, "an update callback");
    std::erase_if(_touches, [](auto& t) { return t->TouchSource.phase == engine::TouchPhase::Ended; });
    _isOn = false;
}

void ClickHandlerExtended::OnDisable() {
    _isOn = false;
    // Consumers may still hold these shared records; the mark tells them the press was cut off
    // without an Ended phase.
    for (auto& t : _touches) t->UnPressed = true;
    _touches.clear();
}

void ClickHandlerExtended::ForceClick() {
    engine::Input* input = Input();
    if (input && IsPhone()) {
        for (const engine::Touch& t : input->Touches()) {
            bool tracked = false;
            for (auto& r : _touches) tracked = tracked || r->TouchSource.fingerId == t.fingerId;
            if (tracked) continue;
            auto record = std::make_shared<Touch>();
            record->Id = t.fingerId;
            record->TouchSource = t;
            _touches.push_back(record);
            // The local pointer keeps the record alive even if a callback disables this element
            // and empties _touches.
            RaiseAdd(*record);
            break;
        }
    } else if (_touches.empty()) {
        auto record = std::make_shared<Touch>();
        record->TouchSource.phase = engine::TouchPhase::Began;
        _touches.push_back(record);
        RaiseAdd(*record);
    }
    RunUpdate();
}

void ClickHandlerExtended::ForceAddTouchClick(const engine::Touch& touch) {
    for (auto& r : _touches)
        if (r->TouchSource.fingerId == touch.fingerId) return;
    auto record = std::make_shared<Touch>();
    record->Id = touch.fingerId;
    record->TouchSource = touch;
    _touches.push_back(record);
    RaiseAdd(*record);
    // Raised directly instead of through RunUpdate, so consumers hear of the finger even when this
    // frame's update is done.
    detail::Raise(OnUpdateEvent, "an update callback");
}

// The callbacks hold a handle to the button and fall silent once it is gone.
void Button::Start() {
    ClickHandler* h = _clickHandler.Get();
    if (!h) return;
    engine::Ref<Button> self(*this);
    h->OnClickDownEvent.push_back([self] {
        if (Button* b = self.Get(); b && !b->_isPressed) {
            b->_isPressed = true;
            detail::Raise(b->_eventPressDown, "a button's press-down");
        }
    });
    h->OnClickEvent.push_back([self] {
        // A button that starts in the middle of a press ignores its holds and release, as
        // _isPressed is set by a press-down alone.
        if (Button* b = self.Get(); b && b->_isPressed) detail::Raise(b->_eventPress, "a button's press");
    });
    h->OnClickUpEvent.push_back([self] {
        if (Button* b = self.Get(); b && b->_isPressed) {
            b->_isPressed = false;
            detail::Raise(b->_eventPressUp, "a button's release");
        }
    });
}

}  // namespace Vexmor
