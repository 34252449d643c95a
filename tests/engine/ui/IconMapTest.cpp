/*
 * Reads icon names and their code points from a style sheet, first the icon font's own and then a
 * small one with rules that must be passed over. An unknown name gives an empty optional and a
 * malformed icon is logged, while a sheet without icons or one that cannot be opened throws.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "TextFixture.h"

using namespace engine;
using namespace engine::test;

TEST(IconMap, FindsTheIconFontsIconsByName) {
    const IconMap map = IconMap::Load(IconStyleSheet);
    EXPECT_GT(map.Size(), 1000u);
    EXPECT_EQ(map.Find("pause"), char32_t{0xF3E4});
    EXPECT_EQ(map.Find("play"), char32_t{0xF40A});
    EXPECT_EQ(map.Find("settings"), char32_t{0xF493});
    EXPECT_EQ(map.Find("play-circle"), char32_t{0xF40C});
    EXPECT_EQ(map.Find("no-such-icon"), std::nullopt);
    EXPECT_EQ(map.Find(""), std::nullopt);
}

TEST(IconMap, ReadsOnlyIconRulesAndNamesThePlaceOfABadOne) {
    const char* sheet = R"(/* a comment { with braces } */
.set { font: 24px "Icons"; }
.set-spin:before { animation: spin 2s; }
.set-18px.set-set { font-size: 18px; }
.set-one:before, .set-uno:before {
  content: "\F101";
}
.set-broken:before {
  content: "\XYZ";
}
.set-two:before { content: '\f102'; }
)";
    ErrorCatcher errors;
    const IconMap map = IconMap::Parse(sheet, "icons.css");
    // One rule with two selectors gives both "one" and "uno", and "two" is the third. The spin
    // rule has no content and the broken one is left out.
    EXPECT_EQ(map.Size(), 3u);
    EXPECT_EQ(map.Find("one"), char32_t{0xF101});
    EXPECT_EQ(map.Find("uno"), char32_t{0xF101});
    EXPECT_EQ(map.Find("two"), char32_t{0xF102});
    EXPECT_EQ(map.Find("spin"), std::nullopt);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0], "icons.css:8: icon 'broken' has content that is not a code point");

    EXPECT_THROW(IconMap::Parse(".plain { color: red; }", "empty.css"), std::runtime_error);
    try {
        IconMap::Load("/nonexistent/icons.css");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "/nonexistent/icons.css: cannot be opened");
    }
}
