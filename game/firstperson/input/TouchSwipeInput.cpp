/*
 * Turns the drag of one finger into the hub's look delta. The click handler drives it through two
 * callbacks added in Start: a new touch may claim the look, and each update sorts out which finger
 * steers, works out the delta and copies it to the hub. An id of -1 means that no finger has that
 * role, and _stop holds the delta at zero. Item drags take fingers out of play with OccupiedFinger
 * and give them back with RestFinger.
 */
#include "game/firstperson/input/TouchSwipeInput.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/firstperson/input/InputManager.h"

namespace FPC {

namespace {
// A swipe across the whole screen turns the view half round. The look turns 10 degrees a unit on a phone, so a
// screen width is 18 units, whatever the screen's pixels: a raw pixel a unit turned the view 10 degrees a pixel.
constexpr float UnitsPerScreenWidth = 18;
}  // namespace

void TouchSwipeInput::Describe(engine::Fields<TouchSwipeInput>& f) {
    f.Add("_clickHandler", &TouchSwipeInput::_clickHandler);
}

void TouchSwipeInput::Awake() { _inputManager = GetObject().GetComponentInParent<InputManager>(true); }

void TouchSwipeInput::Start() {
    cameraControlAreaTouchId = -1;
    if (auto* h = _clickHandler.Get()) {
        engine::Ref<TouchSwipeInput> self(this);
        h->OnUpdateEvent.emplace_back([self] {
            if (auto* s = self.Get()) s->OnUpdateEvent();
        });
        h->OnAddTouchEvent.emplace_back([self](Vexmor::ClickHandlerExtended::Touch& t) {
            if (auto* s = self.Get()) s->OnAddTouchEvent(t);
        });
    }
    _stop = true;
}

bool TouchSwipeInput::Ignored(int finger) const {
    return std::find(_ignoreFingers.begin(), _ignoreFingers.end(), finger) != _ignoreFingers.end();
}

int TouchSwipeInput::Half() const { return GetWorld().Input().ScreenSize().x / 2; }

void TouchSwipeInput::OnUpdateEvent() {
    GetTouchInput();
    if (_inputManager) _inputManager->cameraInput = input;
}

void TouchSwipeInput::GetTouchInput() {
    const engine::Input& device = GetWorld().Input();
    // With no finger on the screen no id can be valid, so both are dropped, even if the end of a
    // touch never came through here.
    if (device.TouchCount() == 0) {
        _stop = true;
        cameraControlAreaTouchId = -1;
        cameraControlAreaTouchId2 = -1;
    }
    Vexmor::ClickHandlerExtended* area = _clickHandler.Get();
    if (!area) {
        input = engine::Vec2{0};
        return;
    }
    const auto& touches = area->Touches();
    const float half = static_cast<float>(Half());
    for (const auto& record : touches) {
        const engine::Touch& t = record->TouchSource;
        if (Ignored(t.fingerId)) continue;
        // While some finger is ignored the whole screen counts as the look side; otherwise only
        // the right half does. On a screen 2000 wide, a touch at x 400 qualifies here only during
        // an item drag.
        const bool lookSide = !_ignoreFingers.empty() || t.position.x >= half;
        if (t.phase == engine::TouchPhase::Began) {
            if (cameraControlAreaTouchId == -1 && lookSide) {
                cameraControlAreaTouchId = t.fingerId;
                _stop = false;
            } else if (lookSide) {
                cameraControlAreaTouchId2 = t.fingerId;
            }
        }
        // OnAddTouchEvent and OccupiedFinger set the id but leave _stop alone, so the finger's
        // first move is what starts the look.
        if (t.phase == engine::TouchPhase::Moved && t.fingerId == cameraControlAreaTouchId) _stop = false;
        if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled) continue;
        if (t.fingerId == cameraControlAreaTouchId2) {
            _stop = true;
            cameraControlAreaTouchId2 = -1;
            continue;
        }
        if (t.fingerId != cameraControlAreaTouchId) continue;
        if (touches.size() == 1) {
            _stop = true;
            cameraControlAreaTouchId = -1;
            continue;
        }
        if (t.position.x >= half) {
            for (auto it = touches.rbegin(); it != touches.rend(); ++it) {
                if ((*it)->TouchSource.fingerId == t.fingerId) continue;
                cameraControlAreaTouchId = (*it)->TouchSource.fingerId;
                break;
            }
            continue;
        }
        // The steering finger has strayed into the left half and lifted there: the waiting finger,
        // if there is one, moves up.
        if (cameraControlAreaTouchId2 != -1) {
            cameraControlAreaTouchId = cameraControlAreaTouchId2;
            cameraControlAreaTouchId2 = -1;
            _stop = false;
        } else {
            // A lifted finger must not keep the look: its id would be reused by the next touch.
            cameraControlAreaTouchId = -1;
            _stop = true;
        }
    }
    // Zeroed before the early return, so that the last delta does not go on turning the view.
    input = engine::Vec2{0};
    if (touches.empty() || _stop) return;
    const float width = static_cast<float>(std::max(1, device.ScreenSize().x));
    // On a screen 1800 wide this is 0.01, so a drag of 90 pixels gives 0.9 units.
    const float unitsPerPixel = UnitsPerScreenWidth / width;
    try {
        for (const engine::Touch& t : device.Touches()) {
            if (t.fingerId != cameraControlAreaTouchId) continue;
            input = engine::Vec2{t.deltaPosition.y, t.deltaPosition.x} * unitsPerPixel;
            break;
        }
    } catch (const std::exception& e) {
        engine::Log::Error("look touches: {}", e.what());
        input = engine::Vec2{0};
    }
}

void TouchSwipeInput::OnAddTouchEvent(Vexmor::ClickHandlerExtended::Touch& touch) {
    const engine::Touch& t = touch.TouchSource;
    if (Ignored(t.fingerId)) return;
    bool lookSide = !_ignoreFingers.empty() || t.position.x >= static_cast<float>(Half());
    // The permission lasts for one touch: it is used up even if another finger already steers.
    if (_allowTouchFire) {
        _allowTouchFire = false;
        lookSide = true;
    }
    if (!lookSide || cameraControlAreaTouchId != -1 || !_clickHandler) return;
    for (const auto& r : _clickHandler->Touches()) {
        if (r->TouchSource.fingerId != t.fingerId) continue;
        cameraControlAreaTouchId = t.fingerId;
        return;
    }
}

void TouchSwipeInput::OccupiedFinger(int busyId) {
    // The look is given up even if another finger was steering; the first finger that is not
    // ignored then takes it, on either half. With 0 and 1 down and 0 busy, 1 steers.
    cameraControlAreaTouchId = -1;
    if (!Ignored(busyId)) _ignoreFingers.push_back(busyId);
    for (const engine::Touch& t : GetWorld().Input().Touches()) {
        if (Ignored(t.fingerId)) continue;
        cameraControlAreaTouchId = t.fingerId;
        return;
    }
}

// Does not hand the look back to the finger; it only makes it eligible again. Once the list is
// empty, the look side shrinks to the right half.
void TouchSwipeInput::RestFinger(int busyId) { std::erase(_ignoreFingers, busyId); }

}  // namespace FPC
