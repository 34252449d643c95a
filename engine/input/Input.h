#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace engine {

// The keyboard, mouse and touch screen as the game reads them during one frame. Events are queued as they
// arrive and take effect together at the next frame, so that every reader in a frame sees the same state.
class Input final {
public:
    static constexpr int MouseButtonCount = 5;
    // A double tap: the second touch begins this soon after the first ended, and this near it.
    static constexpr float TapSeconds = 0.5f;
    static constexpr float TapPixels = 40.0f;
    // "Horizontal" and "Vertical" move toward the keys' value at this rate a second, and back to 0 when released.
    static constexpr float AxisSensitivity = 3.0f;
    static constexpr float AxisGravity = 3.0f;
    // "Mouse X" and "Mouse Y" per pixel moved, "Mouse ScrollWheel" per notch.
    static constexpr float MouseAxisScale = 0.1f;
    static constexpr float WheelAxisScale = 0.1f;

    // Throws std::invalid_argument for a key event with an unknown key name.
    void Push(InputEvent event);
    // Starts a frame: forgets the last frame's presses and releases, applies the queued events in order, then
    // moves the axes by deltaSeconds (the real frame time, unaffected by slow motion).
    void NextFrame(float deltaSeconds);

    // Key names as SDL writes them ("W", "Escape", "Left Shift"), in any case. An unknown name throws
    // std::invalid_argument.
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;

    // The characters typed this frame, in UTF-8 and in the order typed.
    const std::string& InputString() const { return _typed; }

    // While a text field has the keyboard the keys are its own: the other readers see none held, pressed or
    // released, and the key axes rest. A key pressed meanwhile stays the field's until it is released, so that the
    // Return or Escape that ends the typing reaches no binding on its release either. The field reads its keys
    // through the Typing calls. Only the owner that took the keyboard gives it back.
    void TakeKeyboard(const void* owner) { _keyboardOwner = owner; }
    void ReleaseKeyboard(const void* owner);
    bool KeyboardTaken() const { return _keyboardOwner != nullptr; }
    bool TypingKey(std::string_view name) const;
    bool TypingKeyDown(std::string_view name) const;

    // Pixels, Y up (0 at the bottom).
    Vec2 MousePosition() const { return _mousePosition; }
    // Pixels, Y down (0 at the top).
    Vec2 MousePositionTopLeft() const;
    // Buttons 0 left, 1 right, 2 middle, 3 and 4 the side buttons; others throw std::invalid_argument.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Notches turned this frame: x right, y away from the player.
    Vec2 MouseScrollDelta() const { return _wheel; }

    // "Horizontal" (A/D and the arrows), "Vertical" (W/S and the arrows), smoothed between -1 and 1; "Mouse X",
    // "Mouse Y" (this frame's movement, Y up) and "Mouse ScrollWheel". An unknown name throws
    // std::invalid_argument.
    float GetAxis(std::string_view name) const;
    // The same without smoothing: -1, 0 or 1 for the keys.
    float GetAxisRaw(std::string_view name) const;

    // What the game asks of the cursor; the window applies it. A locked cursor is hidden and reports movement only.
    void SetCursorLocked(bool locked) { _cursorLocked = locked; }
    bool CursorLocked() const { return _cursorLocked; }
    void SetCursorVisible(bool visible) { _cursorVisible = visible; }
    bool CursorVisible() const { return _cursorVisible; }
    // The mouse is a pointer of its own at MousePosition: neither a finger nor a cursor locked for looking, whose
    // position is nowhere the player points.
    bool MousePoints() const { return !_mouseIsFinger && !_cursorLocked; }

    // Fingers in the order they touched down.
    const std::vector<Touch>& Touches() const { return _touches; }
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // Throws std::out_of_range past TouchCount.
    const Touch& GetTouch(int index) const;

    // On a phone the left mouse button and its drags act as a finger, and the mouse itself reports nothing.
    void SetMouseIsFinger(bool on) { _mouseIsFinger = on; }
    bool MouseIsFinger() const { return _mouseIsFinger; }

    // The drawable size in pixels, for the top-left positions.
    void SetScreenSize(IVec2 size) { _screenSize = size; }
    IVec2 ScreenSize() const { return _screenSize; }

private:
    // A press and its release within one frame hold the button for that frame and release it in the next, as a
    // finger's tap does: a reader that looks at the held state would otherwise never see the press.
    struct ButtonState {
        bool held = false, down = false, up = false, releasePending = false;
        // Pressed while a text field had the keyboard: the field's until released.
        bool typed = false;
        void Press(bool typing);
        void Release();
        void NextFrame();
    };
    struct Finger {
        Touch touch;
        std::int64_t source = 0;
        // Still on the screen: ended and cancelled fingers stay one frame for their last phase.
        bool live = true;
        // Began and ended in one frame: Began shows now, this phase in the next frame.
        bool endPending = false;
        TouchPhase pendingPhase = TouchPhase::Ended;
        double beganAt = 0;
    };

    void Apply(const InputEvent& event);
    void ApplyMouseAsFinger(const InputEvent& event);
    void LoseFocus();
    void ApplyFinger(InputEvent::Type type, std::int64_t source, Vec2 position);
    void FingerDown(std::int64_t source, Vec2 position);
    void AdvanceFingers();
    void MoveAxes(float deltaSeconds);
    const ButtonState& Key(std::string_view name) const;
    // The key as the game's bindings hear it: at rest while it belongs to the text field.
    const ButtonState& BoundKey(std::string_view name) const;
    const ButtonState& Button(int button) const;

    std::vector<InputEvent> _queue;
    // By lower-case name; a name is added when first pressed or asked for.
    mutable std::map<std::string, ButtonState, std::less<>> _keys;
    std::array<ButtonState, MouseButtonCount> _buttons{};
    Vec2 _mousePosition{0};
    Vec2 _mouseMotion{0};
    Vec2 _wheel{0};
    std::string _typed;
    bool _cursorLocked = false;
    bool _cursorVisible = true;
    bool _mouseIsFinger = false;
    bool _mouseFingerDown = false;
    const void* _keyboardOwner = nullptr;
    IVec2 _screenSize{0};
    std::array<float, 2> _smoothed{};

    std::vector<Finger> _fingers;
    std::vector<Touch> _touches;
    double _time = 0;
    struct {
        Vec2 position{0};
        double endedAt = -1e9;
        int count = 0;
    } _lastTap;
};

}  // namespace engine
