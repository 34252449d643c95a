/*
 * Checks DecodeUtf8 on valid text, on a table of broken sequences and on all two-byte strings. The
 * first two tests compare the decoded code points exactly, while the last looks at their count and
 * at the bounds of the read.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/ui/text/Utf8.h"

using namespace engine;

namespace {

constexpr char32_t R = ReplacementCharacter;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

}  // namespace

TEST(Utf8, DecodesValidTextOfEveryLength) {
    // One, two, three and four byte forms, and the largest code point.
    EXPECT_EQ(DecodeUtf8("Az \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"),
              (std::u32string{U'A', U'z', U' ', 0xE9, 0x20AC, 0x1F600, 0x10FFFF}));
    // The length is given because a plain literal would end at the zero byte, which has to decode
    // like other characters.
    EXPECT_EQ(DecodeUtf8(std::string("a\0b", 3)), (std::u32string{U'a', 0, U'b'}));
    EXPECT_EQ(DecodeUtf8(""), U"");
}

TEST(Utf8, EachBrokenSequenceBecomesOneReplacement) {
    // A sequence that was valid until it broke off gives one replacement: E2 82 before z becomes
    // R, z. If the second byte already cannot follow the lead, the bytes are replaced one by one,
    // so E0 80 AF gives three.
    const DecodeCase cases[] = {
        {"stray continuation", "a\x80z", {U'a', R, U'z'}},
        {"two stray continuations", "\x80\xBF", {R, R}},
        {"byte never used", "a\xFFz", {U'a', R, U'z'}},
        {"lead of a removed five byte form", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
        {"truncated at the end", "ab\xE2\x82", {U'a', U'b', R}},
        {"truncated before ASCII", "\xE2\x82z", {R, U'z'}},
        {"truncated before a good character", "\xF0\x9F\xC3\xA9", {R, 0xE9}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three byte", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four byte", "\xF0\x82\x82\xAC", {R, R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"lone lead at the end", "\xC3", {R}},
    };
    for (const DecodeCase& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
}

TEST(Utf8, ArbitraryBytesNeverReadPastTheEnd) {
    // Every two byte string, in a buffer of exactly two bytes, so that the sanitiser build sees any read past it.
    auto buffer = std::make_unique<char[]>(2);
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            buffer[0] = static_cast<char>(a);
            buffer[1] = static_cast<char>(b);
            const std::size_t count = DecodeUtf8(std::string_view(buffer.get(), 2)).size();
            // One result means a valid pair such as C3 A9, or a longer form cut short; two
            // separate characters or errors give two.
            ASSERT_TRUE(count == 1 || count == 2) << a << " " << b;
        }
    }
}
