/*
 * Edits one line of UTF-8 text held in _text, with a byte offset as the caret. Focus takes the
 * keyboard; while it is held, Update turns the frame's typing and keys into insertions, erasures
 * and caret moves; Unfocus gives the keyboard back and raises OnEndEdit. Show rebuilds the label
 * from the text and the caret, so a change to either is seen only after Show has run.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/platform/AppInfo.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/TextMarkup.h"

namespace engine {
namespace {

// Bytes after the first of a UTF-8 character have the form 10xxxxxx: 0xA9 passes, 0xC3 and plain
// ASCII do not.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the UTF-8 character starting at text[at], or 0 when it is broken.
std::size_t CharacterLength(const std::string& text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    // The top bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte or 0xFF fits no pattern and gives 0.
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A character cut off by the end of the string counts as broken, which also keeps the loop
    // below inside the text.
    if (n == 0 || at + n > text.size()) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return 0;
    return n;
}

bool CtrlHeld(const Input& input) { return input.TypingKey("Left Ctrl") || input.TypingKey("Right Ctrl"); }

}  // namespace

void InputField::Describe(Fields<InputField>& fields) {
    fields.Add("_text", &InputField::_text).Add("_textComponent", &InputField::_textComponent);
}

Text* InputField::TextComponent() const {
    if (Text* t = _textComponent.Get()) return t;
    return GetObject().GetComponent<Text>();
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    Show();
}

void InputField::SetText(const std::string& text) {
    _text.clear();
    // Insert writes at the caret, and a caret left past the end of the cleared string would make
    // std::string::insert throw.
    _caret = 0;
    Insert(text);
    Show();
}

void InputField::Focus() {
    // A click in a field already being edited stops here, so the caret stays where it is.
    if (_focused || !IsInteractable()) return;
    _focused = true;
    // The keys are the field's while it edits: W types a w rather than walking.
    GetWorld().Input().TakeKeyboard(this);
    _caret = _text.size();
    _blinkStart = GetWorld().Time().UnscaledTime();
    Show();
}

void InputField::Unfocus() {
    if (!_focused) return;
    // Cleared before the calls below, so that Show leaves the caret out and a handler of OnEndEdit
    // that calls Unfocus again returns at once.
    _focused = false;
    GetWorld().Input().ReleaseKeyboard(this);
    Show();
    OnEndEdit(_text);
}

void InputField::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    _pressedThisFrame = true;
}

void InputField::OnPointerClick(PointerEvent& /*event*/) { Focus(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    Unfocus();
}

void InputField::Update() {
    // Taken and cleared even without focus, so that an old press on the field cannot excuse a
    // later one elsewhere.
    const bool pressedHere = _pressedThisFrame;
    _pressedThisFrame = false;
    if (!_focused) return;
    const Input& input = GetWorld().Input();
    const bool pressed =
        input.GetMouseButtonDown(0) || (input.TouchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Began);
    if ((pressed && !pressedHere) || input.TypingKeyDown("Return") || input.TypingKeyDown("Escape") ||
        !IsInteractable()) {
        Unfocus();
        return;
    }
    const std::size_t caretBefore = _caret;
    // The steps below run in order, each from the caret the last one left: an "a" typed in the
    // same frame as Backspace is inserted, then erased.
    bool changed = Insert(input.InputString());
    if (CtrlHeld(input) && input.TypingKeyDown("V")) changed |= Insert(ClipboardText());
    if (input.TypingKeyDown("Backspace")) changed |= EraseBefore();
    if (input.TypingKeyDown("Delete")) changed |= EraseAfter();
    if (input.TypingKeyDown("Left")) _caret = Previous(_caret);
    if (input.TypingKeyDown("Right")) _caret = Next(_caret);
    if (input.TypingKeyDown("Home")) _caret = 0;
    if (input.TypingKeyDown("End")) _caret = _text.size();
    // A moved caret shows at once, then blinks again.
    if (changed || _caret != caretBefore) _blinkStart = GetWorld().Time().UnscaledTime();
    const double since = GetWorld().Time().UnscaledTime() - _blinkStart;
    // Even half seconds show the caret, odd ones hide it: 0.3 s gives 0, shown; 0.7 s gives 1,
    // hidden.
    const bool shown = static_cast<long long>(since / CaretBlinkSeconds) % 2 == 0;
    if (changed || shown != _caretShown || _caret != caretBefore) Show();
    // Raised last, once the text, the caret and the label agree.
    if (changed) OnValueChanged(_text);
}

bool InputField::Insert(const std::string& typed) {
    std::string clean;
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t n = CharacterLength(typed, i);
        if (n == 0) {
            // Only the one broken byte is skipped, so reading resumes at the next whole character.
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(typed[i]);
        // Line breaks and tabs are control characters too, so pasting two lines joins them into
        // one.
        if (n > 1 || (c >= 0x20 && c != 0x7F)) clean.append(typed, i, n);
        i += n;
    }
    if (clean.empty()) return false;
    _text.insert(_caret, clean);
    _caret += clean.size();
    return true;
}

bool InputField::EraseBefore() {
    if (_caret == 0) return false;
    // In "aé" with the caret at 3, Previous steps over the continuation byte to 1, and both bytes
    // of the é go.
    const std::size_t from = Previous(_caret);
    _text.erase(from, _caret - from);
    _caret = from;
    return true;
}

bool InputField::EraseAfter() {
    if (_caret >= _text.size()) return false;
    _text.erase(_caret, Next(_caret) - _caret);
    return true;
}

std::size_t InputField::Previous(std::size_t at) const {
    if (at == 0) return 0;
    --at;
    while (at > 0 && IsContinuation(static_cast<unsigned char>(_text[at]))) --at;
    return at;
}

std::size_t InputField::Next(std::size_t at) const {
    if (at >= _text.size()) return _text.size();
    ++at;
    while (at < _text.size() && IsContinuation(static_cast<unsigned char>(_text[at]))) ++at;
    return at;
}

void InputField::Show() {
    Text* label = TextComponent();
    if (!label) return;
    const double since = _focused ? GetWorld().Time().UnscaledTime() - _blinkStart : 0;
    _caretShown = _focused && static_cast<long long>(since / CaretBlinkSeconds) % 2 == 0;
    // What was typed shows as written: its markup is escaped, and only the caret is ours.
    const std::string before = EscapeTextMarkup(std::string_view(_text).substr(0, _caret));
    // The caret counts bytes of the unescaped text, and escaping may change the length, so the
    // text is split first and each half escaped by itself.
    const std::string after = EscapeTextMarkup(std::string_view(_text).substr(_caret));
    label->SetText(before + (_caretShown ? "|" : "") + after);
}

}  // namespace engine
