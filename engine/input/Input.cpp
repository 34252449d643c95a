/*
 * Input events are queued as they arrive and turned into one frozen state per frame, which readers
 * then query by key name, button number, axis name or touch index. NextFrame drives it: it ages
 * buttons and fingers, applies the queue in order, copies the fingers into the public touch list
 * and finally moves the smoothed axes. Ageing has to come before applying, or the new presses
 * would be wiped at once. Keys keep a physical state, and the game's readers and the key axes see
 * it through a filter that hides whatever belongs to a text field.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/platform/KeyNames.h"

namespace engine {
namespace {

enum class AxisSource { Keys, MouseX, MouseY, Wheel };

struct AxisDefinition {
    std::string_view name;
    AxisSource source;
    // Index into the smoothed values, for the key axes.
    int slot;
    // Either key of a side is enough. These are read for the Keys source alone, and so is slot,
    // which is -1 elsewhere and must not be used as an index there.
    std::array<std::string_view, 2> negative, positive;
};

constexpr std::array<AxisDefinition, 5> Axes{{
    {"Horizontal", AxisSource::Keys, 0, {"a", "left"}, {"d", "right"}},
    {"Vertical", AxisSource::Keys, 1, {"s", "down"}, {"w", "up"}},
    {"Mouse X", AxisSource::MouseX, -1, {}, {}},
    {"Mouse Y", AxisSource::MouseY, -1, {}, {}},
    {"Mouse ScrollWheel", AxisSource::Wheel, -1, {}, {}},
}};

// The match is exact, so unlike key names axis names are case-sensitive.
const AxisDefinition& AxisNamed(std::string_view name) {
    for (const auto& axis : Axes) {
        if (axis.name == name) return axis;
    }
    throw std::invalid_argument(fmt::format("unknown input axis '{}'", name));
}

// Two keys of one side still count as 1, and opposite sides cancel: "a" with "right" gives 1 - 1 =
// 0. Reading through GetKey makes the result 0 while a text field has the keyboard.
float KeyAxis(const Input& input, const AxisDefinition& axis) {
    auto anyHeld = [&](const auto& keys) {
        return std::any_of(keys.begin(), keys.end(), [&](std::string_view key) { return input.GetKey(key); });
    };
    return (anyHeld(axis.positive) ? 1.0f : 0.0f) - (anyHeld(axis.negative) ? 1.0f : 0.0f);
}

// Landing on the target when it is within one step prevents overshoot: from 0.9 towards 1 with
// step 0.3 the result is 1, not 1.2. The step must not be negative.
float MoveTowards(float value, float target, float step) {
    if (std::abs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// The finger that the mouse plays on a phone; real fingers never get this id from the system.
constexpr std::int64_t MouseFinger = std::numeric_limits<std::int64_t>::min();

bool IsFingerEvent(InputEvent::Type type) {
    return type == InputEvent::Type::FingerDown || type == InputEvent::Type::FingerMove ||
           type == InputEvent::Type::FingerUp || type == InputEvent::Type::FingerCancel;
}

}  // namespace

const char* ToString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

void Input::ButtonState::Press(bool typing) {
    // A press again after a release in the same frame keeps the button held.
    releasePending = false;
    // Key repeat sends more downs while held: only the first counts.
    if (held) return;
    held = true;
    down = true;
    typed = typing;
}

void Input::ButtonState::Release() {
    if (!held) return;
    // Pressed in this same frame, so held stays true and NextFrame finishes the release: frame 1
    // shows down and held, frame 2 shows up alone.
    if (down) {
        releasePending = true;
        return;
    }
    held = false;
    up = true;
}

// The typed check must run before a pending release clears held. That way typed survives the frame
// in which up is reported and is dropped one frame later.
void Input::ButtonState::NextFrame() {
    // Released last frame, its release has been heard: the next press is whoever's has the keyboard then.
    if (!held) typed = false;
    down = up = false;
    if (!releasePending) return;
    releasePending = false;
    held = false;
    up = true;
}

// The name is checked before queueing, so a bad one throws to the caller that pushed it and leaves
// the queue unchanged, rather than interrupting NextFrame halfway through a batch.
void Input::Push(InputEvent event) {
    bool isKey = event.type == InputEvent::Type::KeyDown || event.type == InputEvent::Type::KeyUp;
    if (isKey && !IsKnownKeyName(event.key)) {
        throw std::invalid_argument(fmt::format("unknown key name '{}'", event.key));
    }
    _queue.push_back(std::move(event));
}

void Input::NextFrame(float deltaSeconds) {
    // Written as a negated comparison so that NaN, for which every comparison is false, also
    // becomes 0, as a negative time does. A NaN let through would stay in _time for good.
    if (!(deltaSeconds >= 0.0f)) deltaSeconds = 0.0f;
    _time += deltaSeconds;
    for (auto& [name, key] : _keys) key.NextFrame();
    for (auto& button : _buttons) button.NextFrame();
    _mouseMotion = Vec2{0};
    _wheel = Vec2{0};
    _typed.clear();
    AdvanceFingers();

    // Events pushed by a reader during this frame wait for the next one.
    std::vector<InputEvent> events;
    events.swap(_queue);
    for (const InputEvent& event : events) Apply(event);

    // Rebuilt after the events so that it includes fingers showing their last phase. References
    // obtained from Touches or GetTouch do not outlive this point.
    _touches.clear();
    for (const Finger& finger : _fingers) _touches.push_back(finger.touch);
    // Runs last because the axes read the key states the events have just set.
    MoveAxes(deltaSeconds);
}

void Input::Apply(const InputEvent& event) {
    using Type = InputEvent::Type;
    if (IsFingerEvent(event.type)) return ApplyFinger(event.type, event.finger, event.position);
    if (event.type == Type::FocusLost) return LoseFocus();
    if (event.type == Type::TextInput) {
        _typed += event.key;
        return;
    }
    // With the mouse acting as a finger, its events stop here, so position, motion, wheel and
    // buttons keep no trace of them. Key events go on to the switch.
    if (_mouseIsFinger && event.type != Type::KeyDown && event.type != Type::KeyUp) return ApplyMouseAsFinger(event);
    switch (event.type) {
        case Type::KeyDown:
            // Ownership is decided when the event is applied, not when it was pushed.
            _keys[Lower(event.key)].Press(KeyboardTaken());
            break;
        case Type::KeyUp:
            _keys[Lower(event.key)].Release();
            break;
        case Type::MouseMove:
            _mousePosition = event.position;
            // Summed, since several moves can arrive within one frame.
            _mouseMotion += event.motion;
            break;
        case Type::MouseDown:
        case Type::MouseUp:
            // An event for a button outside the array is dropped quietly, whereas a reader asking
            // for such a button gets an exception.
            if (event.button < 0 || event.button >= MouseButtonCount) break;
            _mousePosition = event.position;
            if (event.type == Type::MouseDown) {
                _buttons[event.button].Press(false);
            } else {
                _buttons[event.button].Release();
            }
            break;
        case Type::MouseWheel:
            _wheel += event.motion;
            break;
        default:
            break;
    }
}

// Nothing stays held after focus goes: a key pressed in this same batch still shows its press now
// and its release next frame. Release ignores buttons that are not held. Clearing _mouseFingerDown
// makes a later mouse-up do nothing.
void Input::LoseFocus() {
    for (auto& [name, key] : _keys) key.Release();
    for (auto& button : _buttons) button.Release();
    _mouseFingerDown = false;
    std::vector<std::pair<std::int64_t, Vec2>> live;
    for (const Finger& finger : _fingers) {
        if (finger.live) live.emplace_back(finger.source, finger.touch.position);
    }
    for (auto [source, position] : live) ApplyFinger(InputEvent::Type::FingerCancel, source, position);
}

void Input::ApplyMouseAsFinger(const InputEvent& event) {
    using Type = InputEvent::Type;
    // Only presses and releases are filtered by button; a move carries on whatever its button
    // field holds.
    if (event.button != 0 && (event.type == Type::MouseDown || event.type == Type::MouseUp)) return;
    if (event.type == Type::MouseDown && !_mouseFingerDown) {
        _mouseFingerDown = true;
        ApplyFinger(Type::FingerDown, MouseFinger, event.position);
    } else if (event.type == Type::MouseMove && _mouseFingerDown) {
        ApplyFinger(Type::FingerMove, MouseFinger, event.position);
    } else if (event.type == Type::MouseUp && _mouseFingerDown) {
        _mouseFingerDown = false;
        ApplyFinger(Type::FingerUp, MouseFinger, event.position);
    }
}

void Input::AdvanceFingers() {
    // Fingers whose last phase was already shown for a frame go now, which also frees their ids.
    // The rest keep their order.
    std::erase_if(_fingers, [](const Finger& f) {
        return !f.endPending && (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled);
    });
    for (Finger& finger : _fingers) {
        finger.touch.deltaPosition = Vec2{0};
        if (finger.endPending) {
            finger.endPending = false;
            finger.touch.phase = finger.pendingPhase;
        } else {
            finger.touch.phase = TouchPhase::Stationary;
        }
    }
}

void Input::ApplyFinger(InputEvent::Type type, std::int64_t source, Vec2 position) {
    if (type == InputEvent::Type::FingerDown) return FingerDown(source, position);
    // Matching live fingers only matters because an ended one may remain in the list with the same
    // source as a new touch.
    auto it = std::find_if(_fingers.begin(), _fingers.end(),
                           [source](const Finger& f) { return f.live && f.source == source; });
    // A move or lift of a finger that never touched down (it began before the window had focus) is dropped.
    if (it == _fingers.end()) return;
    Touch& touch = it->touch;
    // The difference must be added before the position is overwritten. Moves add up over the
    // frame: x from 10 to 14 to 20 gives 4 + 6 = 10.
    touch.deltaPosition += position - touch.position;
    touch.position = position;
    if (type == InputEvent::Type::FingerMove) {
        // A finger that lands and moves in one frame still shows Began, so its start is not lost;
        // the movement is visible in deltaPosition.
        if (touch.phase != TouchPhase::Began) touch.phase = TouchPhase::Moved;
        return;
    }
    const TouchPhase end = type == InputEvent::Type::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
    it->live = false;
    if (touch.phase == TouchPhase::Began) {
        it->endPending = true;
        it->pendingPhase = end;
    } else {
        touch.phase = end;
    }
    // A cancelled or long touch leaves the last tap as it was. Both times come from the frame
    // clock, so a touch that begins and ends in one frame lasts 0 seconds.
    if (end == TouchPhase::Ended && _time - it->beganAt <= TapSeconds) {
        _lastTap.position = position;
        _lastTap.endedAt = _time;
        _lastTap.count = touch.tapCount;
    }
}

void Input::FingerDown(std::int64_t source, Vec2 position) {
    bool alreadyDown = std::any_of(_fingers.begin(), _fingers.end(),
                                   [source](const Finger& f) { return f.live && f.source == source; });
    if (alreadyDown) return;
    int id = 0;
    // Takes the lowest free id: with 0 and 2 in use the new finger gets 1. A finger still showing
    // its end keeps its id occupied.
    while (std::any_of(_fingers.begin(), _fingers.end(), [id](const Finger& f) { return f.touch.fingerId == id; })) {
        ++id;
    }
    Finger finger;
    finger.source = source;
    finger.beganAt = _time;
    finger.touch.fingerId = id;
    finger.touch.position = position;
    // After a single tap ending at 10.0 s, a touch at 10.4 s and 30 pixels away gets count 2; at
    // 10.6 s it starts again at 1. The initial endedAt lies far enough back that the first touch
    // counts as 1.
    bool quickRepeat =
        _time - _lastTap.endedAt <= TapSeconds && glm::distance(position, _lastTap.position) <= TapPixels;
    finger.touch.tapCount = quickRepeat ? _lastTap.count + 1 : 1;
    _fingers.push_back(finger);
}

void Input::MoveAxes(float deltaSeconds) {
    for (const auto& axis : Axes) {
        if (axis.source != AxisSource::Keys) continue;
        float& value = _smoothed[axis.slot];
        float target = KeyAxis(*this, axis);
        // Reversing direction starts from rest rather than sweeping through the dead middle.
        if (target != 0.0f && value != 0.0f && (target > 0.0f) != (value > 0.0f)) value = 0.0f;
        float rate = target != 0.0f ? AxisSensitivity : AxisGravity;
        // With value 0.5, target -1 and 0.1 s, the value is first reset to 0 and then moves 3 *
        // 0.1 to -0.3.
        value = std::clamp(MoveTowards(value, target, rate * deltaSeconds), -1.0f, 1.0f);
    }
}

// Names already in the map skip the validity check. A new one is checked before it is inserted, so
// a misspelt name never gets an entry. Inserting into a std::map leaves references returned
// earlier valid.
const Input::ButtonState& Input::Key(std::string_view name) const {
    std::string lower = Lower(name);
    auto it = _keys.find(lower);
    if (it != _keys.end()) return it->second;
    if (!IsKnownKeyName(name)) throw std::invalid_argument(fmt::format("unknown key name '{}'", name));
    return _keys[lower];
}

// Key runs first, so an unknown name throws even while the keyboard is taken. A key held since
// before the field took over reads as at rest meanwhile, then as held again, without a new down,
// if it is still pressed afterwards.
const Input::ButtonState& Input::BoundKey(std::string_view name) const {
    static const ButtonState AtRest;
    const ButtonState& key = Key(name);
    return KeyboardTaken() || key.typed ? AtRest : key;
}

bool Input::GetKey(std::string_view name) const { return BoundKey(name).held; }
bool Input::GetKeyDown(std::string_view name) const { return BoundKey(name).down; }
bool Input::GetKeyUp(std::string_view name) const { return BoundKey(name).up; }

void Input::ReleaseKeyboard(const void* owner) {
    // If another owner has taken the keyboard since, a late release from the earlier one changes
    // nothing.
    if (_keyboardOwner == owner) _keyboardOwner = nullptr;
}

bool Input::TypingKey(std::string_view name) const { return Key(name).held; }
bool Input::TypingKeyDown(std::string_view name) const { return Key(name).down; }

const Input::ButtonState& Input::Button(int button) const {
    if (button < 0 || button >= MouseButtonCount) {
        throw std::invalid_argument(fmt::format("no mouse button {}: there are 0 to {}", button, MouseButtonCount - 1));
    }
    return _buttons[button];
}

bool Input::GetMouseButton(int button) const { return Button(button).held; }
bool Input::GetMouseButtonDown(int button) const { return Button(button).down; }
bool Input::GetMouseButtonUp(int button) const { return Button(button).up; }

Vec2 Input::MousePositionTopLeft() const {
    // The -1 maps pixel rows onto pixel rows: with a height of 720, y 0 becomes 719 and y 719
    // becomes 0.
    return {_mousePosition.x, static_cast<float>(_screenSize.y - 1) - _mousePosition.y};
}

float Input::GetAxisRaw(std::string_view name) const {
    const AxisDefinition& axis = AxisNamed(name);
    switch (axis.source) {
        case AxisSource::Keys:
            return KeyAxis(*this, axis);
        case AxisSource::MouseX:
            // Not clamped, unlike the key axes: 30 pixels in a frame give about 3.
            return _mouseMotion.x * MouseAxisScale;
        case AxisSource::MouseY:
            return _mouseMotion.y * MouseAxisScale;
        case AxisSource::Wheel:
            return _wheel.y * WheelAxisScale;
    }
    return 0.0f;
}

float Input::GetAxis(std::string_view name) const {
    const AxisDefinition& axis = AxisNamed(name);
    // The source is tested before indexing because only key axes own a slot in _smoothed; the
    // others have no smoothing and return the raw value.
    return axis.source == AxisSource::Keys ? _smoothed[axis.slot] : GetAxisRaw(name);
}

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        throw std::out_of_range(fmt::format("no touch {}: {} fingers are down", index, TouchCount()));
    }
    return _touches[index];
}

}  // namespace engine
