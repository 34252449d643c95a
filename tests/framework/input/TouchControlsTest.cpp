#include <gtest/gtest.h>

#include "framework/common/PositionAndRotationHelper.h"
#include "framework/input/TouchControls.h"
#include "framework/ui/UiBase.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Vexmor;

namespace {
// A handler moved by the test itself.
class FakeHandler : public ClickHandler {
public:
    // Empty, so that a running frame cannot overwrite the position and delta set by the test.
    void Update() override {}
    void Put(engine::Vec2 p) {
        // Must come before the position is stored; the other way round the direction would be
        // taken from a point to itself.
        _delta = detail::Direction(_position, p);
        _position = p;
    }
    void Down() { detail::Raise(OnClickDownEvent, "down"); }
    void Hold() { detail::Raise(OnClickEvent, "hold"); }
    void Up() { detail::Raise(OnClickUpEvent, "up"); }
};

class ControlsTest : public fwtest::FrameworkTest {
protected:
    // Links the control to its handler before the first frame and runs that frame, so the control
    // is ready when the test raises events. A later call replaces the stored handler.
    template <class C>
    C& Make() {
        engine::Object& o = world->CreateObject("Control");
        handler = &o.AddComponent<FakeHandler>();
        C& c = o.AddComponent<C>();
        c._clickHandler = engine::Ref<ClickHandler>(*handler);
        Frames(1);
        return c;
    }
    FakeHandler* handler = nullptr;
};

struct Config : UiConfig {};
class Panel : public UiBase<Config> {
public:
    int shows = 0, hides = 0;

protected:
    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }
};
}  // namespace

TEST_F(ControlsTest, JoystickStrengthGrowsPastTheDeadZoneUpToTheRange) {
    auto& j = Make<Joystick>();
    engine::Object& knob = world->CreateObject("Knob", &j.GetObject());
    j._handler = engine::Ref<engine::Object>(knob);
    // With this set, the stick jumps to where the press lands, here (500, 300), and offsets are
    // measured from there.
    j._moveClickPosition = true;
    std::vector<std::string> events;
    j.MoveEvent.push_back([&](engine::Vec2 a) { events.push_back(a == engine::Vec2(0) ? "zero" : "move"); });
    j.ReleaseEvent.push_back([&] { events.push_back("release"); });
    handler->Put({500, 300});
    handler->Down();
    EXPECT_EQ(j.GetObject().Position(), engine::Vec3(500, 300, 0));
    EXPECT_EQ(j.Opacity(), 1.0f);
    struct Case {
        float x;
        engine::Vec2 axis;
        float knobX;
    };
    // The figures fit a dead zone of 10 and a range of 100: at 55 the strength is (55 - 10) / (100
    // - 10) = 0.5 and the knob sits at 50. An offset of 200 is capped at 1 and 100, and going back
    // to 0 recentres both.
    for (Case c : {Case{10, {0, 0}, 0}, Case{55, {0.5f, 0}, 50}, Case{200, {1, 0}, 100}, Case{0, {0, 0}, 0}}) {
        handler->Put({500 + c.x, 300});
        handler->Hold();
        EXPECT_NEAR(j.Axis().x, c.axis.x, 1e-5) << c.x;
        EXPECT_NEAR(knob.LocalPosition().x, c.knobX, 1e-4) << c.x;
    }
    handler->Put({600, 300});
    handler->Down();  // a second press does not move the stick
    EXPECT_EQ(j.GetObject().Position(), engine::Vec3(500, 300, 0));
    handler->Up();
    EXPECT_EQ(events.back(), "release");
    // Listeners get a zero axis before the release, so whatever they steer has stopped by the time
    // they hear it.
    EXPECT_EQ(events[events.size() - 2], "zero");
    EXPECT_EQ(j.Opacity(), 0.0f);

    handler->Down();
    handler->Put({560, 300});
    // The new press recentred the stick at 600, so the pointer is now 40 to the left and the axis
    // is not zero before the pause call.
    handler->Hold();
    events.clear();
    // Drops the press and zeroes the axis without raising the move or release events, which is why
    // the list was emptied first.
    j.OnApplicationPause(false);
    EXPECT_FALSE(j.IsUsing());
    EXPECT_EQ(j.Axis(), engine::Vec2(0));
    EXPECT_TRUE(events.empty());
}

TEST_F(ControlsTest, SwipeNeedsMoreThanItsRangeAndRotatorTargetTurnsByDeltaTimesSensitivity) {
    auto& s = Make<Swipe>();
    s._swipeRange = 50;
    std::vector<engine::Vec2> swipes;
    s._swipeEvent.push_back([&](engine::Vec2 d) { swipes.push_back(d); });
    handler->Put({0, 0});
    handler->Down();
    // Exactly the range is not enough: 50 raises nothing and 51 raises one swipe, reported as the
    // unit direction (0, 1).
    handler->Put({0, 50});
    handler->Up();
    handler->Put({0, 0});
    handler->Down();
    handler->Put({0, 51});
    handler->Up();
    EXPECT_EQ(swipes, std::vector<engine::Vec2>{engine::Vec2(0, 1)});

    engine::Object& target = world->CreateObject("Target");
    auto& r = s.GetObject().AddComponent<RotatorTarget>();
    r._clickHandler = engine::Ref<ClickHandler>(*handler);
    r.Target = engine::Ref<engine::Object>(target);
    r.PressDown();
    // From (0, 51) to (1, 51) the direction is (1, 0), so the target turns about y alone.
    handler->Put({1, 51});
    world->Frame(0.02f);
    // Called by hand after the frame, so that the 0.02 s step is the current one when the turn is
    // computed.
    r.Press();
    EXPECT_NEAR(target.EulerAngles().y, 8, 1e-3);
}

TEST(PositionHelpers, CanvasPositionsAndSignedAngles) {
    // The input runs from 0 to 1 with y downwards, the result is centred with y upwards: x is (0 -
    // 0.5) * 1080 = -540 and y is (0.5 - 0) * 1920 = 960.
    EXPECT_EQ(PositionAndRotationHelper::GetCanvasPosition({1080, 1920}, {0, 0}), engine::Vec2(-540, 960));
    EXPECT_EQ(PositionAndRotationHelper::GetCanvasPosition({1080, 1920}, {0.5f, 0.5f}), engine::Vec2(0, 0));
    engine::Vec3 fwd = engine::math::Forward;
    float right = PositionAndRotationHelper::CalculateAngle(fwd, {0, 0, 0}, engine::math::Right);
    float left = PositionAndRotationHelper::CalculateAngle(fwd, {0, 0, 0}, -engine::math::Right);
    // The sign for the right side is left open; what counts is that the left side gives the
    // opposite one.
    EXPECT_NEAR(std::abs(right), 90, 1e-3);
    EXPECT_NEAR(left, -right, 1e-3);
    // Two equal points have no direction between them, and the answer must be 0, not NaN.
    EXPECT_EQ(PositionAndRotationHelper::CalculateAngle(fwd, {1, 2, 3}, {1, 2, 3}), 0);
}

class PanelsTest : public fwtest::FrameworkTest {};

TEST_F(PanelsTest, TabsShowOneChildAndIgnoreIndexesPastTheEnd) {
    engine::Object& parent = world->CreateObject("Tabs");
    std::vector<Panel*> children;
    auto& top = parent.AddComponent<Panel>();
    for (int i = 0; i < 3; ++i) {
        engine::Object& o = world->CreateObject("Tab" + std::to_string(i), &parent);
        children.push_back(&o.AddComponent<Panel>());
        // Each child is its own root, so showing or hiding it switches its object on or off.
        children.back()->_root = engine::Ref<engine::Object>(o);
        top._uiList.emplace_back(*children.back());
    }
    top.OnClickOpen(1);
    EXPECT_FALSE(children[0]->GetObject().ActiveSelf());
    EXPECT_TRUE(children[1]->GetObject().ActiveSelf());
    EXPECT_EQ(children[1]->shows, 1);
    // Three tabs have indexes 0 to 2. Index 3 changes nothing, so the open tab is not shown a
    // second time.
    top.OnClickOpen(3);
    EXPECT_EQ(children[1]->shows, 1);
    // Minus one opens no tab but still closes the open one.
    top.OnClickOpen(-1);
    EXPECT_FALSE(children[1]->GetObject().ActiveSelf());
    // The children share one type: after this call the last is active, while the lookup below
    // returns the first.
    top.ShowUi<Panel>();
    EXPECT_TRUE(children[2]->GetObject().ActiveSelf());
    EXPECT_EQ(top.GetUi<Panel>(), children[0]);
}
