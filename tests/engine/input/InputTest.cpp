/*
 * Feeds Input hand-made events, steps it frame by frame and checks what keys, mouse, axes and
 * touches then report. Pushed events wait until NextFrame runs, so the tests keep to one order:
 * push, Next, read. The fixture holds one Input for the whole test, while the table-driven cases
 * build their own so that nothing held in one case carries into the next.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;
using Type = InputEvent::Type;

namespace {

// Seconds in a frame unless a test passes its own. The smoothed axis figures rest on it: 3 a
// second for 0.1 seconds moves an axis by 0.3.
constexpr float Frame = 0.1f;

class InputTest : public ::testing::Test {
protected:
    void Key(const char* name, bool down) { _input.Push(InputEvent::Key(name, down)); }
    void Finger(Type type, std::int64_t id, Vec2 at) { _input.Push(InputEvent::Finger(type, id, at)); }
    void Next(float seconds = Frame) { _input.NextFrame(seconds); }
    // ASSERT_EQ needs a function that returns void, so this one only expects a count of one and
    // goes on; with no touch at all, GetTouch(0) then throws std::out_of_range.
    const Touch& Only() {
        EXPECT_EQ(_input.TouchCount(), 1);
        return _input.GetTouch(0);
    }

    Input _input;
};

// A press shorter than a frame is held for its frame and released in the next, like a finger's tap: a reader
// of the held state sees it, and a press again in the same frame keeps the button down.
TEST_F(InputTest, APressAndAReleaseInOneFrameHoldForThatFrameAndReleaseInTheNext) {
    Key("Space", true);
    Key("Space", false);
    _input.Push(InputEvent::MouseButton(0, true, {5, 5}));
    _input.Push(InputEvent::MouseButton(0, false, {5, 5}));
    // Unlike Space, E is down again after its last event, so it must stay held in the next frame
    // with no release reported.
    Key("E", true);
    Key("E", false);
    Key("E", true);
    EXPECT_FALSE(_input.GetKeyDown("Space"));  // nothing counts before the frame starts
    Next();
    for (bool held : {_input.GetKey("Space"), _input.GetMouseButton(0), _input.GetKey("E")}) EXPECT_TRUE(held);
    EXPECT_TRUE(_input.GetKeyDown("Space"));
    EXPECT_FALSE(_input.GetKeyUp("Space"));
    EXPECT_TRUE(_input.GetMouseButtonDown(0));
    EXPECT_FALSE(_input.GetMouseButtonUp(0));
    // Nothing is pushed for this frame: the releases held back from the one before come out by
    // themselves.
    Next();
    EXPECT_FALSE(_input.GetKeyDown("Space"));
    EXPECT_TRUE(_input.GetKeyUp("Space"));
    EXPECT_FALSE(_input.GetKey("Space"));
    EXPECT_TRUE(_input.GetMouseButtonUp(0));
    EXPECT_FALSE(_input.GetMouseButton(0));
    EXPECT_TRUE(_input.GetKey("E"));
    EXPECT_FALSE(_input.GetKeyUp("E"));
    // A release is news for a single frame, the same as a press.
    Next();
    EXPECT_FALSE(_input.GetKeyUp("Space"));
    EXPECT_FALSE(_input.GetMouseButtonUp(0));
}

TEST_F(InputTest, HeldKeysGoDownOnceAndUpOnce) {
    Key("Left Shift", true);
    Next();
    EXPECT_TRUE(_input.GetKeyDown("left shift"));  // names in any case
    Key("LEFT SHIFT", true);                       // a repeat
    Next();
    EXPECT_TRUE(_input.GetKey("Left Shift"));
    EXPECT_FALSE(_input.GetKeyDown("Left Shift"));
    Key("Left Shift", false);
    Next();
    EXPECT_TRUE(_input.GetKeyUp("Left Shift"));
    EXPECT_FALSE(_input.GetKey("Left Shift"));
    Key("Left Shift", false);  // an up without a down changes nothing
    Next();
    EXPECT_FALSE(_input.GetKeyUp("Left Shift"));
}

// A misspelled name throws rather than reading as a key nobody presses, both when it is asked for
// and when its event is made and pushed. Key names match in any case, but axis names do not:
// "horizontal" is refused where "Horizontal" is an axis.
TEST_F(InputTest, UnknownNamesAreErrors) {
    EXPECT_THROW(_input.GetKey("Lfet Shift"), std::invalid_argument);
    EXPECT_THROW(Key("Lfet Shift", true), std::invalid_argument);
    EXPECT_THROW(_input.GetAxis("horizontal"), std::invalid_argument);
    EXPECT_THROW(_input.GetMouseButton(5), std::invalid_argument);
    EXPECT_THROW(_input.GetMouseButton(-1), std::invalid_argument);
    EXPECT_THROW(_input.GetTouch(0), std::out_of_range);
    EXPECT_NO_THROW(_input.GetKey("Escape"));
    EXPECT_NO_THROW(_input.GetKey("Return"));
}

TEST_F(InputTest, MouseInBothScreenConventions) {
    _input.SetScreenSize({640, 480});
    _input.Push(InputEvent::MouseMoved({100, 479}, {3, 4}));
    _input.Push(InputEvent::MouseMoved({102, 470}, {2, -9}));
    _input.Push(InputEvent::Wheel({0, 2}));
    Next();
    EXPECT_EQ(_input.MousePosition(), Vec2(102, 470));
    // Events and MousePosition count y up from the bottom. With a height of 480, row 470 is 480 -
    // 1 - 470 = 9 rows from the top.
    EXPECT_EQ(_input.MousePositionTopLeft(), Vec2(102, 9));
    // Movement adds up over the frame.
    EXPECT_FLOAT_EQ(_input.GetAxis("Mouse X"), 0.5f);
    // The moves sum to 3 + 2 = 5 across and 4 - 9 = -5 up, and the axes give a tenth of that. The
    // wheel axis scales its 2 the same way, while MouseScrollDelta keeps the plain 2.
    EXPECT_FLOAT_EQ(_input.GetAxis("Mouse Y"), -0.5f);
    EXPECT_FLOAT_EQ(_input.GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(_input.MouseScrollDelta(), Vec2(0, 2));
    // A frame without mouse events clears movement and wheel, since both belong to one frame, but
    // the position stays.
    Next();
    EXPECT_EQ(_input.GetAxisRaw("Mouse X"), 0.0f);
    EXPECT_EQ(_input.GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(_input.MousePosition(), Vec2(102, 470));
}

TEST_F(InputTest, KeyAxesRawAndSmoothed) {
    struct Case {
        std::vector<const char*> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel even when one is an arrow and the other a letter, as Left with D gives
    // 0. The two axes do not scale each other down: W with D gives a full 1 on both.
    const Case cases[] = {
        {{"D"}, 1, 0},     {{"A"}, -1, 0},     {{"Right"}, 1, 0},     {{"Left"}, -1, 0},  {{"W"}, 0, 1},
        {{"Down"}, 0, -1}, {{"A", "D"}, 0, 0}, {{"Left", "D"}, 0, 0}, {{"W", "D"}, 1, 1}, {{"Up", "S", "A"}, -1, 0},
    };
    for (const Case& c : cases) {
        Input input;
        for (const char* key : c.held) input.Push(InputEvent::Key(key, true));
        input.NextFrame(Frame);
        EXPECT_EQ(input.GetAxisRaw("Horizontal"), c.horizontal) << c.held[0];
        EXPECT_EQ(input.GetAxisRaw("Vertical"), c.vertical) << c.held[0];
    }

    // Smoothed: toward the keys at 3 a second, back at 3 a second, and a reversal starts from rest.
    Key("D", true);
    Next();
    EXPECT_NEAR(_input.GetAxis("Horizontal"), 0.3f, 1e-5f);
    // Five more steps of 0.3 would reach 1.8, so the axis has to stop at exactly 1.
    for (int i = 0; i < 5; ++i) Next();
    EXPECT_EQ(_input.GetAxis("Horizontal"), 1.0f);
    Key("D", false);
    Next();
    EXPECT_NEAR(_input.GetAxis("Horizontal"), 0.7f, 1e-5f);
    EXPECT_EQ(_input.GetAxisRaw("Horizontal"), 0.0f);
    Key("A", true);
    // The opposite key drops the 0.7 still left at once and starts from 0, so one frame gives
    // -0.3; merely moving toward -1 would give 0.4.
    Next();
    EXPECT_NEAR(_input.GetAxis("Horizontal"), -0.3f, 1e-5f);
    Next(0);  // a frame of no time changes nothing
    EXPECT_NEAR(_input.GetAxis("Horizontal"), -0.3f, 1e-5f);
}

// While a text field has the keyboard the bindings hear no key, and a key pressed then (the Escape that ends the
// typing) stays unheard through its release; a key pressed after the field let go is heard again.
TEST_F(InputTest, KeysGoToTheFieldThatTookTheKeyboardAndNotToTheBindings) {
    int field = 0, other = 0;
    Key("D", true);
    Next();
    // The owner of the keyboard is told apart by address alone, so two plain ints can serve as
    // text fields.
    _input.TakeKeyboard(&field);
    EXPECT_FALSE(_input.GetKey("D")) << "a key held before the typing began acts on";
    EXPECT_TRUE(_input.TypingKey("D"));
    Key("W", true);
    // Down and up within one frame, so the release comes out in the next. The bindings must hear
    // neither half, while TypingKeyDown reports the press.
    Key("Backspace", true);
    Key("Backspace", false);
    Next();
    EXPECT_FALSE(_input.GetKey("W"));
    EXPECT_FALSE(_input.GetKeyDown("Backspace"));
    EXPECT_TRUE(_input.TypingKeyDown("Backspace"));
    EXPECT_EQ(_input.GetAxisRaw("Vertical"), 0.0f);
    Next();
    EXPECT_FALSE(_input.GetKeyUp("Backspace"));
    EXPECT_EQ(_input.GetAxis("Vertical"), 0.0f);

    Key("Escape", true);
    Next();
    _input.ReleaseKeyboard(&other);
    EXPECT_TRUE(_input.KeyboardTaken()) << "only the owner gives the keyboard back";
    // The keyboard goes back in the very frame in which Escape went down, so the press is still
    // fresh when the bindings are asked again. Hiding keys only while the field owns the keyboard
    // would let it through.
    _input.ReleaseKeyboard(&field);
    EXPECT_FALSE(_input.GetKeyDown("Escape")) << "the Escape that ended the typing reached the game";
    // D was down before the field took over, so it counts again at once, unlike W, which was
    // pressed during the typing and is still down.
    EXPECT_TRUE(_input.GetKey("D"));
    Key("Escape", false);
    Next();
    EXPECT_FALSE(_input.GetKeyUp("Escape"));
    EXPECT_FALSE(_input.GetKey("W")) << "a key pressed while typing acts once the typing ends";
    // Letting W go ends its silence, so the next press reaches both the bindings and the axis.
    Key("W", false);
    Next();
    Key("Escape", true);
    Key("W", true);
    Next();
    EXPECT_TRUE(_input.GetKeyDown("Escape"));
    EXPECT_EQ(_input.GetAxisRaw("Vertical"), 1.0f);
}

TEST_F(InputTest, AFingerGoesThroughItsPhases) {
    Finger(Type::FingerDown, 77, {10, 10});
    Next();
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    // The event's id, 77, does not show here: a finger gets the lowest free fingerId, which is 0
    // for the first.
    EXPECT_EQ(Only().fingerId, 0);
    EXPECT_EQ(Only().position, Vec2(10, 10));
    Next();
    EXPECT_EQ(Only().phase, TouchPhase::Stationary);
    Finger(Type::FingerMove, 77, {14, 10});
    // Two moves in one frame are reported as one. The delta runs from the last frame's place, {10,
    // 10} to {15, 12}, and not from the event before, which would give {1, 2}.
    Finger(Type::FingerMove, 77, {15, 12});
    Next();
    EXPECT_EQ(Only().phase, TouchPhase::Moved);
    EXPECT_EQ(Only().deltaPosition, Vec2(5, 2));
    Next();
    EXPECT_EQ(Only().phase, TouchPhase::Stationary);
    EXPECT_EQ(Only().deltaPosition, Vec2(0, 0));
    Finger(Type::FingerUp, 77, {15, 12});
    Next();
    // A lifted finger stays in the list for one more frame so that readers can see it end; the
    // count falls to 0 in the frame after.
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    Next();
    EXPECT_EQ(_input.TouchCount(), 0);
    // Moves and lifts of unknown fingers are dropped.
    Finger(Type::FingerMove, 5, {1, 1});
    Finger(Type::FingerUp, 5, {1, 1});
    Next();
    EXPECT_EQ(_input.TouchCount(), 0);
}

// The lift waits a frame so that Began is not lost. The position is already the moved one, and the
// move gets no phase of its own.
TEST_F(InputTest, ATapWithinOneFrameShowsBeganThenEnded) {
    Finger(Type::FingerDown, 1, {10, 10});
    Finger(Type::FingerMove, 1, {12, 10});
    Finger(Type::FingerUp, 1, {12, 10});
    Next();
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    EXPECT_EQ(Only().position, Vec2(12, 10));
    Next();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    Next();
    EXPECT_EQ(_input.TouchCount(), 0);
}

TEST_F(InputTest, FingersKeepTheirOrderAndReuseTheLowestId) {
    Finger(Type::FingerDown, 100, {0, 0});
    Finger(Type::FingerDown, 200, {50, 0});
    Finger(Type::FingerDown, 300, {100, 0});
    Next();
    ASSERT_EQ(_input.TouchCount(), 3);
    Finger(Type::FingerUp, 100, {0, 0});
    // The first frame shows finger 100 as Ended; the second drops it from the list and frees its
    // fingerId 0.
    Next();
    Next();
    ASSERT_EQ(_input.TouchCount(), 2);
    Finger(Type::FingerDown, 400, {200, 0});
    Next();
    ASSERT_EQ(_input.TouchCount(), 3);
    // Touches stay in the order in which they came down, so the new finger is last although it
    // takes the freed id 0. An index into the list is therefore no fingerId.
    EXPECT_EQ(_input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(_input.GetTouch(1).fingerId, 2);
    EXPECT_EQ(_input.GetTouch(2).fingerId, 0);
    EXPECT_EQ(_input.GetTouch(2).position, Vec2(200, 0));
}

TEST_F(InputTest, LosingFocusCancelsFingersAndLetsGo) {
    Finger(Type::FingerDown, 1, {10, 10});
    Key("W", true);
    _input.Push(InputEvent::MouseButton(1, true, {0, 0}));
    Next();
    // No up events follow, so losing the focus must by itself release the key and the button and
    // end the touch, as Canceled rather than Ended.
    _input.Push({Type::FocusLost});
    Next();
    EXPECT_EQ(Only().phase, TouchPhase::Canceled);
    EXPECT_TRUE(_input.GetKeyUp("W"));
    EXPECT_TRUE(_input.GetMouseButtonUp(1));
    Next();
    EXPECT_EQ(_input.TouchCount(), 0);
}

TEST_F(InputTest, QuickNearbyTapsCount) {
    struct Case {
        const char* what;
        float gapSeconds;
        Vec2 second;
        int tapCount;
    };
    const Case cases[] = {
        {"quick and near", 0.2f, {12, 10}, 2},
        {"too slow", 0.9f, {10, 10}, 1},
        {"too far", 0.2f, {200, 10}, 1},
    };
    for (const Case& c : cases) {
        Input input;
        input.Push(InputEvent::Finger(Type::FingerDown, 1, {10, 10}));
        input.NextFrame(Frame);
        input.Push(InputEvent::Finger(Type::FingerUp, 1, {10, 10}));
        input.NextFrame(Frame);
        // The time between taps is what NextFrame is told, not what a wall clock says, so one long
        // frame is enough to make the gap.
        input.NextFrame(c.gapSeconds);
        input.Push(InputEvent::Finger(Type::FingerDown, 2, c.second));
        input.NextFrame(Frame);
        ASSERT_EQ(input.TouchCount(), 1) << c.what;
        EXPECT_EQ(input.GetTouch(0).tapCount, c.tapCount) << c.what;
    }
    // A long press is no tap.
    Finger(Type::FingerDown, 1, {10, 10});
    // The finger is down for about two seconds and the next touch follows soon at the same spot.
    // Gap and distance would both pass, so the length of the press is what keeps the count at 1.
    Next(1.0f);
    Next(1.0f);
    Finger(Type::FingerUp, 1, {10, 10});
    Next();
    Next();
    Finger(Type::FingerDown, 2, {10, 10});
    Next();
    EXPECT_EQ(Only().tapCount, 1);
}

TEST_F(InputTest, OnAPhoneTheMouseIsAFinger) {
    // From here on button 0 acts as a finger, while the other buttons and a bare hover give
    // neither a touch nor a mouse state.
    _input.SetMouseIsFinger(true);
    _input.Push(InputEvent::MouseMoved({5, 5}, {1, 1}));  // hovering touches nothing
    _input.Push(InputEvent::MouseButton(1, true, {5, 5}));
    Next();
    EXPECT_EQ(_input.TouchCount(), 0);
    EXPECT_FALSE(_input.GetMouseButton(1));
    _input.Push(InputEvent::MouseButton(0, true, {20, 30}));
    Next();
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    EXPECT_EQ(Only().position, Vec2(20, 30));
    _input.Push(InputEvent::MouseMoved({25, 30}, {5, 0}));
    Next();
    EXPECT_EQ(Only().phase, TouchPhase::Moved);
    EXPECT_EQ(Only().deltaPosition, Vec2(5, 0));
    _input.Push(InputEvent::MouseButton(0, false, {25, 30}));
    Next();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    // The mouse itself reports nothing.
    EXPECT_FALSE(_input.GetMouseButtonUp(0));
    // The events carried positions up to {25, 30}, yet the mouse still reads as untouched, so game
    // code does not get the same gesture twice.
    EXPECT_EQ(_input.MousePosition(), Vec2(0, 0));
    EXPECT_EQ(_input.GetAxis("Mouse X"), 0.0f);
}

}  // namespace
