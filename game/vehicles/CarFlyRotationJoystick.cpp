/*
 * Starts the in-air stick from a thumb that is already resting on the screen when the stick is
 * enabled. OnEnable runs CatchThumb, which waits one frame, looks for such a thumb and either
 * deflects the stick to one side or releases it. TryUp uses the same thumb test to decide whether
 * a release goes through.
 */
#include "game/vehicles/CarFlyRotationJoystick.h"

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/common/PositionAndRotationHelper.h"

namespace {
// How far the caught thumb deflects the stick.
constexpr float CaughtDeflection = 0.5f;
}  // namespace

void CarFlyRotationJoystick::Describe(engine::Fields<CarFlyRotationJoystick>& f) {
    f.Action("TryUp", &CarFlyRotationJoystick::TryUp);
}

void CarFlyRotationJoystick::OnEnable() {
    Joystick::OnEnable();
    StartRoutine(CatchThumb());
}

// Off a phone this gives null, so TryUp releases there at once. A touch that has just begun does
// not count yet.
const engine::Touch* CarFlyRotationJoystick::HeldThumb() const {
    engine::World& world = const_cast<CarFlyRotationJoystick*>(this)->GetWorld();
    if (!world.Platform().IsPhone()) return nullptr;
    const float half = static_cast<float>(world.Input().ScreenSize().x) / 2;
    for (const engine::Touch& t : world.Input().Touches())
        if ((t.phase == engine::TouchPhase::Moved || t.phase == engine::TouchPhase::Stationary) && t.position.x < half)
            return &t;
    return nullptr;
}

float CarFlyRotationJoystick::BackgroundX() const {
    auto* rect = GetComponent<engine::RectTransform>();
    auto* canvas = GetObject().GetComponentInParent<engine::Canvas>(true);
    if (!rect || !canvas) return GetObject().Position().x;
    engine::World& world = const_cast<CarFlyRotationJoystick*>(this)->GetWorld();
    return Vexmor::PositionAndRotationHelper::GetViewportPosition(*canvas, *rect).x *
           static_cast<float>(world.Input().ScreenSize().x);
}

void CarFlyRotationJoystick::TryUp() {
    if (!HeldThumb()) UnPress();
}

engine::Routine CarFlyRotationJoystick::CatchThumb() {
    co_await engine::WaitFrame();
    const engine::Touch* thumb = HeldThumb();
    if (!thumb) {
        UnPress();
        co_return;
    }
    // On a screen 2000 pixels wide, a background at viewport x 0.2 sits at pixel 400: a thumb at
    // 300 gives -0.5, one at 600 gives 0.5.
    const float side = thumb->position.x > BackgroundX() ? 1.0f : -1.0f;
    Deflect({side * CaughtDeflection, 0});
}
