/*
 * Turns an icon font's style sheet into a lookup from icon name to code point. Load reads the file
 * whole and hands it to Parse, which blanks the comments and then steps from one brace pair to the
 * next. Each selector list goes through IconName and each body through ContentCodepoint before Add
 * stores the pairs for Find. The helpers pass string views into one blanked copy of the text,
 * which has to outlive them; Add takes its own string.
 */
#include "engine/ui/text/IconMap.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view Before = ":before";
constexpr char32_t LastCodepoint = 0x10FFFF;

// The all-blank case returns early because its npos start would make substr throw.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

int LineAt(std::string_view text, std::size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Comments blanked out, keeping line breaks so that line numbers stay true.
std::string WithoutComments(std::string_view text) {
    std::string out(text);
    std::size_t at = 0;
    while ((at = out.find("/*", at)) != std::string::npos) {
        const std::size_t end = std::min(out.find("*/", at + 2), out.size() - 2) + 2;
        for (std::size_t i = at; i < end; ++i)
            if (out[i] != '\n') out[i] = ' ';
        at = end;
    }
    return out;
}

// The icon's name from a selector such as `.set-play-circle:before`, or nothing for any other selector.
std::optional<std::string_view> IconName(std::string_view selector) {
    selector = Trim(selector);
    // The length test guarantees at least one character between the dot and the suffix, so the
    // substr below cannot run out of range.
    if (selector.size() <= Before.size() + 1 || selector.front() != '.' || !selector.ends_with(Before)) return {};
    std::string_view name = selector.substr(1, selector.size() - 1 - Before.size());
    const auto dash = name.find('-');
    if (dash == std::string_view::npos || dash + 1 == name.size()) return {};
    // Cuts at the first dash alone: `set-play-circle` gives `play-circle`.
    name = name.substr(dash + 1);
    // Compound selectors are refused here: `.set-a.set-b:before` leaves `a.set-b`, whose dot shows
    // that it names more than one class. `.set-a::before` leaves `a:` and is refused too.
    if (name.find_first_of(".: >+~[") != std::string_view::npos) return {};
    return name;
}

// The code point of `content: "\F3E4"` in a rule's body; nothing when the body has no content.
std::optional<char32_t> ContentCodepoint(std::string_view body, bool& malformed) {
    // Tells the two empty results apart: a body without content is passed over quietly, one with
    // unusable content is logged by Parse.
    malformed = false;
    const auto key = body.find("content");
    if (key == std::string_view::npos) return {};
    const auto open = body.find_first_of("\"'", key);
    if (open == std::string_view::npos || open + 2 >= body.size() || body[open + 1] != '\\') {
        malformed = true;
        return {};
    }
    const char quote = body[open];
    const auto close = body.find(quote, open + 1);
    // An unclosed quote yields empty hex digits, which the test below reports as malformed.
    const std::string_view hex = body.substr(open + 2, close == std::string_view::npos ? 0 : close - open - 2);
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    // The end check demands that all of the text was hex, so `F3G4`, which stops at the G, is
    // malformed and not read as F3.
    if (hex.empty() || error != std::errc{} || end != hex.data() + hex.size() || value == 0 || value > LastCodepoint) {
        malformed = true;
        return {};
    }
    return static_cast<char32_t>(value);
}

}  // namespace

IconMap IconMap::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(fmt::format("{}: cannot be opened", path));
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) throw std::runtime_error(fmt::format("{}: cannot be read", path));
    // An empty file gets this far and then fails in Parse for naming no icons.
    return Parse(text.str(), path);
}

IconMap IconMap::Parse(std::string_view source, std::string_view sourceName) {
    const std::string text = WithoutComments(source);
    IconMap map;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto open = text.find('{', at);
        if (open == std::string_view::npos) break;
        const auto close = text.find('}', open);
        if (close == std::string_view::npos) break;
        const std::string_view selectors = std::string_view(text).substr(at, open - at);
        const std::string_view body = std::string_view(text).substr(open + 1, close - open - 1);
        at = close + 1;

        std::vector<std::string_view> names;
        std::size_t from = 0;
        // Uses <= so that the piece after the last comma is read as well; there comma equals the
        // size, and the next start of size + 1 ends the loop.
        while (from <= selectors.size()) {
            const auto comma = std::min(selectors.find(',', from), selectors.size());
            if (auto name = IconName(selectors.substr(from, comma - from))) names.push_back(*name);
            from = comma + 1;
        }
        if (names.empty()) continue;
        bool malformed = false;
        const auto codepoint = ContentCodepoint(body, malformed);
        // One bad rule is logged and skipped, leaving the rest of the sheet usable. The line
        // number holds because blanking kept both offsets and line breaks.
        if (malformed) {
            Log::Error("{}:{}: icon '{}' has content that is not a code point", sourceName, LineAt(text, open),
                       names.front());
            continue;
        }
        if (!codepoint) continue;
        // A rule with several selectors gives each of its names the same code point.
        for (std::string_view name : names) map.Add(std::string(name), *codepoint);
    }
    if (map.Size() == 0) throw std::runtime_error(fmt::format("{}: names no icons", sourceName));
    return map;
}

// A repeated name takes the newest code point, so later rules in a sheet override earlier ones.
void IconMap::Add(std::string name, char32_t codepoint) { _icons.insert_or_assign(std::move(name), codepoint); }

std::optional<char32_t> IconMap::Find(std::string_view name) const {
    // The map's transparent comparison looks the view up without building a string.
    const auto found = _icons.find(name);
    if (found == _icons.end()) return {};
    return found->second;
}

}  // namespace engine
