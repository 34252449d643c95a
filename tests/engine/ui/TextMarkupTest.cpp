#include <gtest/gtest.h>

#include "engine/ui/text/TextMarkup.h"
#include "engine/ui/text/Utf8.h"

using namespace engine;

namespace {

std::u32string Shown(const std::vector<TextElement>& elements) {
    std::u32string out;
    for (const TextElement& e : elements) out.push_back(e.codepoint);
    return out;
}

std::vector<TextElement> Parse(const std::string& text, const IconMap* icons = nullptr) {
    return ParseTextMarkup(DecodeUtf8(text), icons);
}

}  // namespace

TEST(TextMarkup, ColoursAndBoldApplyToTheirRangesOnly) {
    const auto e = Parse("a<color=#ff0000>b<b>c</b></color>d<color=#00000080>e</color>");
    ASSERT_EQ(Shown(e), U"abcde");
    EXPECT_FALSE(e[0].color);
    ASSERT_TRUE(e[1].color);
    EXPECT_EQ(*e[1].color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(e[1].bold);
    EXPECT_TRUE(e[2].bold);
    EXPECT_EQ(*e[2].color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(e[3].color);
    EXPECT_FALSE(e[3].bold);
    // Alpha is taken as written; channels become linear.
    EXPECT_NEAR(e[4].color->a, 128.0f / 255.0f, 1e-6f);

    // sRGB #808080 is a linear 0.216.
    const auto grey = Parse("<color=#808080>g</color>");
    EXPECT_NEAR(grey[0].color->r, 0.2159f, 1e-3f);

    // The innermost colour wins, and the outer one returns after it closes; crossing tags still pair up.
    const auto nested = Parse("<color=#ff0000>r<color=#0000ff>b</color>r</color>");
    EXPECT_EQ(nested[1].color->b, 1.0f);
    EXPECT_EQ(nested[2].color->r, 1.0f);
    const auto crossed = Parse("<b>x<color=#00ff00>y</b>z</color>");
    ASSERT_EQ(Shown(crossed), U"xyz");
    EXPECT_TRUE(crossed[1].bold && crossed[1].color);
    EXPECT_FALSE(crossed[2].bold);
    EXPECT_TRUE(crossed[2].color);
}

TEST(TextMarkup, TagsThatAreNotMarkupShowAsWritten) {
    const char* unchanged[] = {
        "a</color>b",                 // closes nothing
        "<color=#ff0000>open",        // never closed
        "<b>bold",                    // never closed
        "x</b>y<b>",                  // closed before it opened
        "<color=red>x</color>",       // not a hex colour: the closing tag has no partner either
        "<color=#ff00>x</color>",     // wrong length
        "<colour=#ff0000>x</color>",  // unknown tag
        "<i>x</i>",                   // unknown tag
        "< b>x</b>",                  // not a tag
        "1 < 2 > 0",
        "<<b>",
        "<",
        ">",
        "<icon=pause>",  // no icon set given
    };
    for (const char* text : unchanged) {
        const auto e = Parse(text);
        EXPECT_EQ(Shown(e), DecodeUtf8(text)) << text;
        for (const TextElement& element : e) EXPECT_FALSE(element.color || element.bold) << text;
    }
    // Only the unbalanced one is text; its neighbour still works.
    const auto mixed = Parse("<b>a</b></b><color=#00ff00>c");
    EXPECT_EQ(Shown(mixed), U"a</b><color=#00ff00>c");
    EXPECT_TRUE(mixed[0].bold);
    EXPECT_FALSE(mixed[1].bold);

    const auto plain = ParseTextMarkup(U"<b>x</b>", nullptr, false);
    EXPECT_EQ(Shown(plain), U"<b>x</b>");
}

TEST(TextMarkup, IconsByName) {
    IconMap icons;
    icons.Add("pause", 0xF3E4);
    const auto e = Parse("<color=#ffffff>go <icon=pause></color><icon=nothing>\tend\r\n", &icons);
    EXPECT_EQ(Shown(e), U"go \U0000F3E4<icon=nothing> end\n");
    EXPECT_TRUE(e[3].icon);
    EXPECT_TRUE(e[3].color);
    EXPECT_FALSE(e[4].icon);
}
