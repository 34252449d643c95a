#pragma once
// The phone's look area: the finger that steers the camera, a second finger that waits to take over, and the
// fingers that item drags hold, which may not steer.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "framework/input/ClickHandler.h"

namespace FPC {

class InputManager;

class TouchSwipeInput : public engine::Component {
public:
    static void Describe(engine::Fields<TouchSwipeInput>& f);

    engine::Ref<Vexmor::ClickHandlerExtended> _clickHandler;
    // x the vertical finger delta, y the horizontal one.
    engine::Vec2 input{0};
    int cameraControlAreaTouchId = -1;
    int cameraControlAreaTouchId2 = -1;

    float Horizontal() const { return input.y; }
    float Vertical() const { return input.x; }
    bool Stopped() const { return _stop; }

    void Awake() override;
    void Start() override;
    void AllowTouchFire() { _allowTouchFire = true; }
    void OccupiedFinger(int busyId);
    void RestFinger(int busyId);
    void OnUpdateEvent();
    void OnAddTouchEvent(Vexmor::ClickHandlerExtended::Touch& touch);

private:
    void GetTouchInput();
    bool Ignored(int finger) const;
    int Half() const;

    engine::Ref<InputManager> _inputManager;
    bool _allowTouchFire = false;
    bool _stop = true;
    std::vector<int> _ignoreFingers;
};

}  // namespace FPC
