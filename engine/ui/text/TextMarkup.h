#pragma once
// Markup in text: <color=#ff8800>…</color>, <b>…</b> and <icon=name>. A tag that is unknown, malformed or
// unbalanced is shown as written, so a typo is visible and never loses the text around it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/text/IconMap.h"

namespace engine {

// One code point with the style the markup gave it.
struct TextElement {
    char32_t codepoint = 0;
    // Set inside a colour tag; otherwise the text's own colour applies.
    std::optional<Color> color;
    bool bold = false;
    // The code point is in the icon font.
    bool icon = false;
};

// Colours in markup are written in sRGB, as every colour picker shows them; the result is linear.
// Without icons, <icon=…> tags are shown as written. With richText off, every character is shown as written.
// Tabs become spaces and carriage returns are dropped.
// The text shown as written inside markup: a zero-width space after each '<' keeps any tag in it from being read.
std::string EscapeTextMarkup(std::string_view text);

std::vector<TextElement> ParseTextMarkup(std::u32string_view text, const IconMap* icons, bool richText = true);

}  // namespace engine
