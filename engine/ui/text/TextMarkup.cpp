/*
 * Turns decoded text into a flat list of styled code points, in three passes. Tokenize cuts the
 * source into plain runs and recognised tags, PairTags matches closing tags with opening ones, and
 * ParseTextMarkup walks the tokens while keeping the current bold depth and the open colours.
 * Tokens are views into the caller's text, so that text must outlive the parse; the returned
 * elements hold copies.
 */
#include "engine/ui/text/TextMarkup.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace engine {
namespace {

enum class TagKind { Text, Bold, Color, Icon };

// A stretch of the source: plain text, or a tag that may turn out to be text after all.
struct Token {
    TagKind kind = TagKind::Text;
    bool closing = false;
    // Set by PairTags alone; a tag for which it stays false is printed from source instead of
    // being applied.
    bool paired = false;
    std::size_t partner = 0;
    std::u32string_view source;
    Color color;
    char32_t icon = 0;
};

// Hex 88 is 136 / 255 = 0.533 and comes out as about 0.246 in linear light; values near black take
// the straight segment.
float SrgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

int HexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    return -1;
}

// #rrggbb or #rrggbbaa.
std::optional<Color> ParseHexColor(std::u32string_view s) {
    // The two lengths leave six or eight digits after '#', so reading s[i + 1] below stays in
    // range.
    if ((s.size() != 7 && s.size() != 9) || s[0] != U'#') return {};
    // Alpha starts at 1, so the six-digit form is opaque.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        const int high = HexDigit(s[i]), low = HexDigit(s[i + 1]);
        if (high < 0 || low < 0) return {};
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    // Alpha is not a light level and stays as written.
    return Color{SrgbToLinear(channels[0]), SrgbToLinear(channels[1]), SrgbToLinear(channels[2]), channels[3]};
}

std::string ToAscii(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c > 0x7F) return {};
        out.push_back(static_cast<char>(c));
    }
    return out;
}

// What the text between '<' and '>' means, or Text when it is no tag we know.
Token ReadTag(std::u32string_view inside, const IconMap* icons) {
    Token token;
    if (inside == U"b" || inside == U"/b") {
        token.kind = TagKind::Bold;
        token.closing = inside[0] == U'/';
    } else if (inside == U"/color") {
        token.kind = TagKind::Color;
        token.closing = true;
    } else if (inside.starts_with(U"color=")) {
        if (auto color = ParseHexColor(inside.substr(6))) {
            token.kind = TagKind::Color;
            token.color = *color;
        }
    } else if (icons && inside.starts_with(U"icon=")) {
        const std::string name = ToAscii(inside.substr(5));
        if (auto codepoint = name.empty() ? std::nullopt : icons->Find(name)) {
            token.kind = TagKind::Icon;
            token.icon = *codepoint;
        }
    }
    return token;
}

std::vector<Token> Tokenize(std::u32string_view text, const IconMap* icons) {
    std::vector<Token> tokens;
    std::size_t textStart = 0;
    auto flushText = [&](std::size_t end) {
        if (end > textStart) tokens.push_back({.source = text.substr(textStart, end - textStart)});
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'<') continue;
        // Stopping at another '<' as well leaves a lone one as text: in "x < y" followed by a bold
        // tag, the first '<' is skipped and the scan still reaches the tag.
        const auto close = text.find_first_of(U"<>", i + 1);
        if (close == std::u32string_view::npos || text[close] != U'>') continue;
        Token tag = ReadTag(text.substr(i + 1, close - i - 1), icons);
        // textStart stays put, so an unknown tag joins the plain run around it.
        if (tag.kind == TagKind::Text) continue;
        flushText(i);
        tag.source = text.substr(i, close - i + 1);
        tokens.push_back(tag);
        textStart = close + 1;
        i = close;
    }
    flushText(text.size());
    return tokens;
}

// Pairs each closing tag with the nearest open one of its kind; whatever is left unpaired becomes text.
void PairTags(std::vector<Token>& tokens) {
    // Indexes of opening tags still waiting for a close, both kinds in one list. Searching it from
    // the back by kind lets a bold and a colour range overlap without being nested.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (token.kind == TagKind::Icon) token.paired = true;
        if (token.kind != TagKind::Bold && token.kind != TagKind::Color) continue;
        if (!token.closing) {
            open.push_back(i);
            continue;
        }
        auto match =
            std::find_if(open.rbegin(), open.rend(), [&](std::size_t o) { return tokens[o].kind == token.kind; });
        if (match == open.rend()) continue;
        token.paired = tokens[*match].paired = true;
        token.partner = *match;
        tokens[*match].partner = i;
        // A reverse iterator's base() points one past its element, so next() is needed to erase
        // the match itself.
        open.erase(std::next(match).base());
    }
}

}  // namespace

// Going byte by byte is enough, because in UTF-8 the '<' byte never occurs inside a longer
// sequence.
std::string EscapeTextMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out.push_back(c);
        if (c == '<') out += "\u200B";
    }
    return out;
}

std::vector<TextElement> ParseTextMarkup(std::u32string_view text, const IconMap* icons, bool richText) {
    std::vector<Token> tokens;
    if (richText) {
        tokens = Tokenize(text, icons);
        PairTags(tokens);
    } else {
        tokens.push_back({.source = text});
    }

    std::vector<TextElement> out;
    // Each element uses up at least one source code point, so this one reservation is enough.
    out.reserve(text.size());
    // Open colour tags in the order they opened: the latest one still open colours the text.
    std::vector<std::pair<std::size_t, Color>> colors;
    // A count and not a flag, so closing the inner of two nested bold tags leaves the rest bold.
    // Only paired tags change it, so it cannot drop below zero.
    int boldDepth = 0;
    auto style = [&](char32_t codepoint, bool icon) {
        TextElement element{codepoint, std::nullopt, boldDepth > 0, icon};
        if (!colors.empty()) element.color = colors.back().second;
        return element;
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind == TagKind::Text || !token.paired) {
            for (char32_t c : token.source) {
                if (c == U'\r') continue;
                out.push_back(style(c == U'\t' ? U' ' : c, false));
            }
        } else if (token.kind == TagKind::Icon) {
            out.push_back(style(token.icon, true));
        } else if (token.kind == TagKind::Bold) {
            boldDepth += token.closing ? -1 : 1;
        } else if (!token.closing) {
            colors.emplace_back(i, token.color);
        } else {
            // Removes the entry pushed by this tag's own opening, found by token index; the colour
            // opened before it, if there is one, applies again.
            std::erase_if(colors, [&](const auto& c) { return c.first == token.partner; });
        }
    }
    return out;
}

}  // namespace engine
