// The phone's in-air stick catches a thumb that is already down on the left half of the screen when the stick
// shows, half deflected toward the thumb's side, and keeps it until that thumb lifts.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/vehicles/CarFlyRotationJoystick.h"
#include "tests/game/vehicles/CarFixture.h"

namespace {

class PhoneCarTest : public cartest::CarTest {
protected:
    engine::PlatformKind Platform() const override { return engine::PlatformKind::Phone; }
};

TEST_F(PhoneCarTest, TheInAirStickCatchesAThumbHeldOnTheLeftHalfUntilItLifts) {
    world->Input().SetScreenSize({1280, 720});
    struct Case {
        float thumbX;  // pixels; none below 0
        float axisX;
    };
    int finger = 0;
    for (const Case& k : {Case{200, -0.5f}, Case{600, 0.5f}, Case{900, 0}, Case{-1, 0}}) {
        engine::Object& o = world->CreateObject("Stick");
        o.SetPosition({400, 300, 0});
        o.SetActive(false);
        auto& stick = o.AddComponent<CarFlyRotationJoystick>();
        stick._hideWhenNotUse = false;
        if (k.thumbX >= 0)
            world->Input().Push(
                engine::InputEvent::Finger(engine::InputEvent::Type::FingerDown, ++finger, {k.thumbX, 300}));
        Frames(2);
        o.SetActive(true);
        Frames(2);
        EXPECT_EQ(stick.Axis(), engine::Vec2(k.axisX, 0)) << k.thumbX;
        stick.TryUp();
        EXPECT_EQ(stick.Axis(), engine::Vec2(k.axisX, 0)) << "still held " << k.thumbX;
        if (k.thumbX >= 0)
            world->Input().Push(
                engine::InputEvent::Finger(engine::InputEvent::Type::FingerUp, finger, {k.thumbX, 300}));
        Frames(2);
        stick.TryUp();
        EXPECT_EQ(stick.Axis(), engine::Vec2(0)) << "lifted " << k.thumbX;
        world->Destroy(o);
    }
}

}  // namespace
