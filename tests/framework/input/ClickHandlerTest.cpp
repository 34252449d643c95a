/*
 * Feeds made-up mouse and finger events through the world's input and UI system and checks what
 * the click handlers raise. Make builds an 800 by 600 screen with a canvas and puts the handler
 * under test on a strip along the left edge. Step pushes its events and then runs one frame, so
 * events given together belong to the same frame. Strips made later lie in front, which lets a
 * test cover the element.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/input/ClickHandler.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Vexmor;
using engine::InputEvent;
using engine::TouchPhase;

namespace {
class ClickTest : public fwtest::FrameworkTest {
protected:
    // Call it once, before Step or Strip: it creates the canvas the strips hang from and registers
    // the UI system. The platform is chosen before the handler exists, so the handler finds it
    // settled.
    template <class H>
    H& Make(bool phone) {
        if (phone) world->Platform() = engine::Platform(engine::PlatformKind::Phone);
        world->Input().SetScreenSize({800, 600});
        world->AddSystem<engine::UiSystem>(&world->Input());
        canvas = &world->CreateObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        // Constant scaling keeps canvas units equal to screen pixels, so strip edges and pointer
        // positions can be compared directly.
        canvas->AddComponent<engine::Canvas>().SetScaling(engine::CanvasScaling::Constant);
        return Strip("Element", 0, 100).AddComponent<H>();
    }
    // A graphic over the screen's full height from x0 to x1, in front of those made before it.
    engine::Object& Strip(const char* name, float x0, float x1) {
        engine::Object& o = world->CreateObject(name, canvas);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetAnchors(engine::Vec2{0});
        // Anchored to the corner and placed by its centre: 0 to 100 gives centre 50 and width 100,
        // and a height of 600 around 300 spans the screen.
        rt.SetAnchoredPosition({(x0 + x1) / 2, 300});
        rt.SetSizeDelta({x1 - x0, 600});
        o.AddComponent<engine::Image>();
        return o;
    }
    // Without arguments it runs a frame with no new input, which lets handlers see held or
    // released states.
    void Step(std::vector<InputEvent> events = {}) {
        for (auto& e : events) world->Input().Push(e);
        world->Frame(1.0f / 60);
    }
    static InputEvent Down(engine::Vec2 p, int finger = 1) {
        return InputEvent::Finger(InputEvent::Type::FingerDown, finger, p);
    }
    static InputEvent Move(engine::Vec2 p, int finger = 1) {
        return InputEvent::Finger(InputEvent::Type::FingerMove, finger, p);
    }
    static InputEvent Up(engine::Vec2 p, int finger = 1) {
        return InputEvent::Finger(InputEvent::Type::FingerUp, finger, p);
    }
    engine::Object* canvas = nullptr;
    std::vector<std::string> log;
};
}  // namespace

TEST_F(ClickTest, TouchPressFollowsOneFingerAndIgnoresGraphicsInFront) {
    auto& h = Make<ClickHandler>(true);
    h.OnClickDownEvent.push_back([&] { log.push_back("down"); });
    h.OnClickEvent.push_back([&] { log.push_back("press"); });
    h.OnClickUpEvent.push_back([&] { log.push_back("up"); });
    Step();
    Step({Down({10, 10})});
    EXPECT_EQ(log, std::vector<std::string>{"down"});
    // No movement has happened yet, so the direction is zero and not NaN.
    EXPECT_EQ(h.Delta(), engine::Vec2(0));
    // The second finger lands on the element while the first is held, and must neither raise
    // another down nor take over the press.
    Step({Move({20, 10}), Down({30, 10}, 2)});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "press"}));
    // Delta is a unit direction: the 10 pixel move gives 1, not 10.
    EXPECT_EQ(h.Delta(), engine::Vec2(1, 0));
    Step({Up({20, 10})});
    EXPECT_EQ(log.back(), "up");

    log.clear();
    Strip("Cover", 50, 100);
    // Lifting the second finger raises nothing because the press belonged to the first. The third
    // lands at 60, inside both the element (0 to 100) and the cover (50 to 100), and the cover in
    // front keeps it from the handler.
    Step({Up({30, 10}, 2), Down({60, 10}, 3)});
    EXPECT_TRUE(log.empty());
}

TEST_F(ClickTest, MousePressRaisesDownAndPressInOneFrameAndDisablingReleases) {
    auto& h = Make<ClickHandler>(false);
    h.OnClickDownEvent.push_back([&] { log.push_back("down"); });
    h.OnClickEvent.push_back([&] { log.push_back("press"); });
    h.OnClickUpEvent.push_back([&] { log.push_back("up"); });
    // Throws after the logging listeners have run. The exception must not leave the frame, and
    // later frames must still raise their events.
    h.OnClickEvent.push_back([] { throw std::runtime_error("a broken listener"); });
    Step();
    Step({InputEvent::MouseButton(0, true, {10, 10})});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "press"}));
    // At x = 300 the pointer is outside the strip, but a press that began on it goes on while the
    // button is held.
    Step({InputEvent::MouseMoved({300, 10}, {290, 0})});
    EXPECT_EQ(log.back(), "press");
    // Disabling in the middle of a press raises the release at once, without waiting for a frame;
    // a second disable has nothing left to release.
    h.SetEnabled(false);
    EXPECT_EQ(log.back(), "up");
    h.SetEnabled(false);
    EXPECT_EQ(std::count(log.begin(), log.end(), "up"), 1);
}

TEST_F(ClickTest, ExtendedTracksFingersThatBeganOnTheElementOnceEach) {
    auto& h = Make<ClickHandlerExtended>(true);
    std::vector<size_t> counts;
    std::vector<TouchPhase> firstPhase;
    h.OnUpdateEvent.push_back([&] {
        counts.push_back(h.Touches().size());
        // Canceled marks an empty list, which keeps this vector in step with the counts.
        firstPhase.push_back(h.Touches().empty() ? TouchPhase::Canceled : h.Touches()[0]->TouchSource.phase);
    });
    Step();
    // The third finger begins at 200, outside the strip, so two records are made.
    Step({Down({10, 10}, 1), Down({20, 10}, 2), Down({200, 10}, 3)});
    ASSERT_EQ(h.Touches().size(), 2u);
    auto second = h.Touches()[1];
    // Sliding the third finger to 50 brings it over the element but does not add it, since where a
    // finger began decides.
    Step({Up({10, 10}, 1), Move({50, 10}, 3)});
    // The lifted finger is still listed, as Ended, while listeners run; it is removed afterwards,
    // so the list then holds one.
    EXPECT_EQ(counts.back(), 2u);
    EXPECT_EQ(firstPhase.back(), TouchPhase::Ended);
    ASSERT_EQ(h.Touches().size(), 1u);
    // The remaining finger keeps the same record, so a pointer taken earlier stays valid.
    EXPECT_EQ(h.Touches()[0], second);

    // A finger handed over and then seen beginning in the same frame is one record.
    Step({Down({30, 10}, 4)});
    size_t before = h.Touches().size();
    engine::Touch handed;
    // Takes the id from the input system instead of assuming that it equals the 4 given above.
    handed.fingerId = world->Input().Touches().back().fingerId;
    int added = 0;
    // Added after the finger was recorded, so it would count just a second record made by the
    // handover.
    h.OnAddTouchEvent.push_back([&](ClickHandlerExtended::Touch&) { ++added; });
    h.ForceAddTouchClick(handed);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(h.Touches().size(), before);
}

TEST_F(ClickTest, AMouseClickWithinOneFrameEndsAtTheNextUpdate) {
    auto& h = Make<ClickHandlerExtended>(false);
    std::vector<TouchPhase> phases;
    h.OnUpdateEvent.push_back([&] {
        if (!h.Touches().empty()) phases.push_back(h.Touches()[0]->TouchSource.phase);
    });
    Step();
    Step({InputEvent::MouseButton(0, true, {10, 10}), InputEvent::MouseButton(0, false, {10, 10})});
    Step();
    // Press and release arrive in one frame, but are spread over two updates so that listeners see
    // both phases.
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_TRUE(h.Touches().empty());

    // This strip covers the same area and is in front of the first, so the clicks that follow land
    // on it.
    auto& s = Strip("Simple", 0, 100).AddComponent<ClickHandlerSimplified>();
    int presses = 0;
    s.OnClickEvent.push_back([&] { ++presses; });
    // Held for its frame and released in the next, like any quick click: the press and the release both count.
    Step({InputEvent::MouseButton(0, true, {10, 10}), InputEvent::MouseButton(0, false, {10, 10})});
    Step();
    Step();
    // One press for the held frame and one for the release; the third frame adds none.
    EXPECT_EQ(presses, 2);
}

TEST_F(ClickTest, ButtonPressDownOnlyOnceUntilRelease) {
    auto& h = Make<ClickHandlerWrapper>(false);
    auto& b = h.GetObject().AddComponent<Button>();
    // The handler is wired before the first frame runs.
    b._clickHandler = engine::Ref<ClickHandler>(h);
    int downs = 0, ups = 0;
    b._eventPressDown.push_back([&] { ++downs; });
    b._eventPressUp.push_back([&] { ++ups; });
    // No mouse button is involved: moving onto the element counts as a press, moving within it
    // adds none, and leaving at x = 200 raises the release.
    Step({InputEvent::MouseMoved({10, 10}, {10, 10})});
    Step({InputEvent::MouseMoved({12, 10}, {2, 0})});
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(b.IsPressed());
    Step({InputEvent::MouseMoved({200, 10}, {188, 0})});
    EXPECT_EQ(ups, 1);
}
