#pragma once
// A one-line text field: a click gives it the keyboard, typed characters go in at the caret, Backspace and Delete
// take one out, the arrows, Home and End move the caret, Ctrl+V pastes, and Return, Escape or a press elsewhere
// lets go. Its text shows in its Text as written, markup and all, with the caret blinking while it edits.

#include <cstddef>
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField final : public Selectable, public PointerClickHandler {
public:
    // Seconds the caret shows, then hides.
    static constexpr float CaretBlinkSeconds = 0.5f;
    static void Describe(Fields<InputField>& fields);

    const std::string& GetText() const { return _text; }
    // Sets the text without raising the change event; the caret goes to its end.
    void SetText(const std::string& text);
    bool IsFocused() const { return _focused; }
    void Focus();
    void Unfocus();
    // In bytes of the UTF-8 text, always at the start of a character.
    std::size_t Caret() const { return _caret; }
    // The label that shows the text; its own object's when none is given.
    Text* TextComponent() const;
    void SetTextComponent(Text* text);

    // Raised with the new text after each change made by typing or pasting.
    Event<const std::string&> OnValueChanged;
    // Raised with the text when the field lets go of the keyboard.
    Event<const std::string&> OnEndEdit;

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;
    void Start() override { Show(); }
    void Update() override;
    void OnDisable() override;

private:
    // Inserts printable characters at the caret; control characters and broken UTF-8 are left out.
    bool Insert(const std::string& typed);
    bool EraseBefore();
    bool EraseAfter();
    std::size_t Previous(std::size_t at) const;
    std::size_t Next(std::size_t at) const;
    void Show();

    std::string _text;
    Ref<Text> _textComponent;
    std::size_t _caret = 0;
    bool _focused = false;
    // The press that focused the field came in this frame, so it does not count as a press elsewhere.
    bool _pressedThisFrame = false;
    double _blinkStart = 0;
    bool _caretShown = false;
};

}  // namespace engine
