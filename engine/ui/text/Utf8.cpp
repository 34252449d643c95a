#include "engine/ui/text/Utf8.h"

#include <cstdint>

namespace engine {
namespace {

struct LeadByte {
    int continuations;
    char32_t bits;
    // The range the first continuation byte must fall in: this is what rules out overlong forms,
    // surrogates and values past U+10FFFF.
    std::uint8_t low, high;
};

LeadByte Classify(std::uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return {1, b & 0x1Fu, 0x80, 0xBF};
    if (b == 0xE0) return {2, b & 0x0Fu, 0xA0, 0xBF};
    if (b == 0xED) return {2, b & 0x0Fu, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {2, b & 0x0Fu, 0x80, 0xBF};
    if (b == 0xF0) return {3, b & 0x07u, 0x90, 0xBF};
    if (b == 0xF4) return {3, b & 0x07u, 0x80, 0x8F};
    if (b >= 0xF1 && b <= 0xF3) return {3, b & 0x07u, 0x80, 0xBF};
    return {-1, 0, 0, 0};
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<std::uint8_t>(text[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        LeadByte lead = Classify(b);
        ++i;
        if (lead.continuations < 0) {
            out.push_back(ReplacementCharacter);
            continue;
        }
        char32_t cp = lead.bits;
        bool complete = true;
        for (int k = 0; k < lead.continuations; ++k) {
            std::uint8_t low = k == 0 ? lead.low : 0x80;
            std::uint8_t high = k == 0 ? lead.high : 0xBF;
            if (i >= text.size()) {
                complete = false;
                break;
            }
            auto c = static_cast<std::uint8_t>(text[i]);
            if (c < low || c > high) {
                // The offending byte starts the next sequence, so a good character after a cut one survives.
                complete = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3Fu);
            ++i;
        }
        out.push_back(complete ? cp : ReplacementCharacter);
    }
    return out;
}

}  // namespace engine
