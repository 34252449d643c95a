#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Math.h"

namespace engine {

// One thing that happened at the keyboard, mouse or touch screen. The window turns the system's events into
// these, and the play-test driver injects the same ones in their place. Positions are in pixels of the drawable
// area with Y growing upward (0 at the bottom).
struct InputEvent {
    // FocusLost cancels the fingers and lets go of the mouse buttons: their ups would go to another window.
    enum class Type {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        FocusLost,
        // Characters typed, as the system composed them from the keys (layouts, dead keys, input methods).
        TextInput
    };

    Type type = Type::KeyDown;
    // KeyDown, KeyUp: the key's name as SDL writes it ("W", "Escape", "Left Shift"), in any case. TextInput: the
    // characters typed, in UTF-8.
    std::string key;
    // MouseDown, MouseUp: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    int button = 0;
    Vec2 position{0};
    // MouseMove: the movement in pixels, Y up, also while the cursor is locked. MouseWheel: x right, y away from
    // the player, in notches.
    Vec2 motion{0};
    // Finger events: the device's id for the finger, unique while it touches.
    std::int64_t finger = 0;

    static InputEvent Key(std::string key, bool down) { return {down ? Type::KeyDown : Type::KeyUp, std::move(key)}; }
    static InputEvent Text(std::string typed) { return {Type::TextInput, std::move(typed)}; }
    static InputEvent MouseMoved(Vec2 position, Vec2 motion) { return {Type::MouseMove, {}, 0, position, motion}; }
    static InputEvent MouseButton(int button, bool down, Vec2 position) {
        return {down ? Type::MouseDown : Type::MouseUp, {}, button, position};
    }
    static InputEvent Wheel(Vec2 notches) { return {Type::MouseWheel, {}, 0, Vec2{0}, notches}; }
    static InputEvent Finger(Type type, std::int64_t finger, Vec2 position) {
        return {type, {}, 0, position, Vec2{0}, finger};
    }
};

}  // namespace engine
