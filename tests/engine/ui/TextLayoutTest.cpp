/*
 * Checks how text is wrapped, aligned, fitted, truncated, measured and turned into quads. Most
 * expected positions and sizes are computed from the loaded font's own widths and metrics, so few
 * of them are fixed numbers tied to one font. A typical test fills in settings for a rectangle,
 * runs the layout and inspects the lines, quads and overflow flag that come back. Positions have y
 * pointing up from the bottom of the rectangle, and a line's origin lies on its baseline.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "TextFixture.h"

using namespace engine;
using namespace engine::test;

namespace {

constexpr float Size = 20;
constexpr float Near = 1e-3f;

// Everything else keeps its default; the wrapping tests rely on those defaults being wrapped,
// left-aligned text.
TextSettings InRect(float width, float height, float size = Size) {
    TextSettings s;
    s.rectSize = {width, height};
    s.size = size;
    return s;
}

class TextLayoutTest : public TextFixture {
protected:
    // Measures without any rectangle, so the text is never wrapped and only its own line breaks
    // split it.
    static float WidthOf(const std::string& text, float size = Size) {
        TextLayout layout;
        layout.SetText(text, Fonts());
        return layout.PreferredWidth(size);
    }
    static float Ascender(float size = Size) { return regular->Metrics().ascender * size; }
    // Negative, as it lies below the baseline; that is why block heights subtract it.
    static float Descender(float size = Size) { return regular->Metrics().descender * size; }
    static float LineHeight(float size = Size) { return regular->Metrics().LineHeight() * size; }
};

}  // namespace

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksOnlyWordsThatCannotFit) {
    const float word = WidthOf("ooo");
    // Taken as a difference, so it holds whatever the space really adds between two words, kerning
    // included.
    const float space = WidthOf("ooo ooo") - 2 * word;
    // The space has to be far wider than the 0.01 by which the rectangles below are made larger or
    // smaller.
    ASSERT_GT(space, 1.0f);

    // Two words and the space between them just fit; a hair less and each word has its own line.
    TextLayoutResult two = Layout("ooo ooo ooo ooo", InRect(2 * word + space + 0.01f, 500));
    ASSERT_EQ(two.lines.size(), 2u);
    for (const TextLine& line : two.lines) {
        // Two words of three letters: the space between them makes no quad.
        EXPECT_EQ(line.quadCount, 6);
        EXPECT_NEAR(line.width, 2 * word + space, Near);
        EXPECT_NEAR(line.origin.x, 0, Near);
    }
    EXPECT_NEAR(two.lines[0].origin.y - two.lines[1].origin.y, LineHeight(), Near);
    EXPECT_FALSE(two.overflowed);
    TextLayoutResult four = Layout("ooo ooo ooo ooo", InRect(2 * word + space - 0.01f, 500));
    EXPECT_EQ(four.lines.size(), 4u);

    // Trailing spaces hang past the edge and count for neither width nor alignment.
    TextLayoutResult trailing = Layout("ooo    ", InRect(word, 500));
    ASSERT_EQ(trailing.lines.size(), 1u);
    EXPECT_NEAR(trailing.lines[0].width, word, Near);

    // A word wider than the rect is broken where it reaches the edge.
    const float letter = WidthOf("o");
    TextLayoutResult broken = Layout("oooooooooo", InRect(3.5f * letter, 500));
    // Three letters fit in a width of 3.5, so ten letters split as 3, 3, 3 and 1.
    ASSERT_EQ(broken.lines.size(), 4u);
    EXPECT_EQ(broken.lines[0].quadCount, 3);
    EXPECT_EQ(broken.lines[3].quadCount, 1);

    // Line breaks in the text are kept, empty lines included; without wrapping only they break.
    TextLayoutResult breaks = Layout("ooo\n\nooo ooo ooo", InRect(word, 500));
    // One line for the first word, one empty line, then one for each of the last three words,
    // since the rectangle is a single word wide.
    ASSERT_EQ(breaks.lines.size(), 5u);
    EXPECT_EQ(breaks.lines[1].quadCount, 0);
    TextSettings noWrap = InRect(word, 500);
    noWrap.wrap = false;
    TextLayoutResult unwrapped = Layout("ooo\n\nooo ooo ooo", noWrap);
    ASSERT_EQ(unwrapped.lines.size(), 3u);
    // The last line is three words wide in a one-word rectangle, and without wrapping that has to
    // be reported as overflow.
    EXPECT_TRUE(unwrapped.overflowed);
}

TEST_F(TextLayoutTest, AlignsLinesInTheRect) {
    const float width = 300, height = 120;
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
    };
    const std::string text = "Tervansk\nsquare";
    const float first = WidthOf("Tervansk"), second = WidthOf("square");
    // The two baselines are one line height apart; the ascender above the first and the descender
    // below the second complete the block.
    const float block = LineHeight() + Ascender() - Descender();
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        for (TextVerticalAlign vertical :
             {TextVerticalAlign::Top, TextVerticalAlign::Middle, TextVerticalAlign::Bottom}) {
            TextSettings s = InRect(width, height);
            s.align = align;
            s.verticalAlign = vertical;
            TextLayoutResult r = Layout(text, s);
            ASSERT_EQ(r.lines.size(), 2u);
            const float lineWidths[] = {first, second};
            for (int i = 0; i < 2; ++i) {
                const TextLine& line = r.lines[static_cast<std::size_t>(i)];
                EXPECT_NEAR(line.width, lineWidths[i], Near);
                const float expectedLeft = align == TextAlign::Left     ? 0
                                           : align == TextAlign::Center ? (width - line.width) / 2
                                                                        : width - line.width;
                EXPECT_NEAR(line.origin.x, expectedLeft, Near);
            }
            // The block from the first ascender to the last descender touches the top, centres, or touches the bottom.
            const float top = r.lines[0].origin.y + Ascender();
            const float bottom = r.lines[1].origin.y + Descender();
            EXPECT_NEAR(top - bottom, block, Near);
            EXPECT_NEAR(r.textSize.y, block, Near);
            // The top is measured up from the rectangle's bottom. A block 50 high in the 120 would
            // have its middle-aligned top at (120 + 50) / 2 = 85 and its bottom at 35, leaving 35
            // on either side.
            const float expectedTop = vertical == TextVerticalAlign::Top      ? height
                                      : vertical == TextVerticalAlign::Middle ? (height + block) / 2
                                                                              : block;
            EXPECT_NEAR(top, expectedTop, Near);
        }
    }
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
    const std::string text =
        "Spawn a crate, drag it onto the roof, pin it there and let the <b>ragdolls</b> find out what a rope can hold.";
    TextSettings s = InRect(320, 140);
    s.bestFit = true;
    s.minSize = 6;
    s.maxSize = 80;
    TextLayoutResult fitted = Layout(text, s);
    EXPECT_FALSE(fitted.overflowed);
    // Strictly between the limits, so the size comes from the fitting and not from a clamp at
    // either end.
    EXPECT_GT(fitted.size, 6);
    EXPECT_LT(fitted.size, 80);
    EXPECT_LE(fitted.textSize.x, 320 + Near);
    EXPECT_LE(fitted.textSize.y, 140 + Near);
    // One pixel larger no longer fits.
    EXPECT_TRUE(Layout(text, InRect(320, 140, fitted.size + 1)).overflowed);
    // Best fit is not switched on here, so the size found is used as given and must fit by itself.
    EXPECT_FALSE(Layout(text, InRect(320, 140, fitted.size)).overflowed);

    // A long word is not broken to gain size while a smaller size keeps it on one line.
    const float word = WidthOf("oooooooooo");
    TextSettings oneWord = InRect(word + 0.01f, 500);
    oneWord.bestFit = true;
    oneWord.minSize = 6;
    oneWord.maxSize = 80;
    TextLayoutResult whole = Layout("oooooooooo", oneWord);
    // The rectangle is the word's width at size 20 plus a hair, while its height would allow
    // larger type if the word were broken. The comparison is exact: a fraction just above 20 would
    // still fit within that hair, but must not be chosen.
    EXPECT_EQ(whole.size, Size);
    EXPECT_EQ(whole.lines.size(), 1u);

    // Short text stops at the largest size; text that fits at no size stays at the smallest.
    s.maxSize = 30;
    // The rectangle is still 320 by 140, far more than two letters need at 30, so only the maximum
    // stops the growth.
    EXPECT_EQ(Layout("Go", s).size, 30);
    s.rectSize = {40, 5};
    TextLayoutResult tooMuch = Layout(text, s);
    EXPECT_EQ(tooMuch.size, 6);
    EXPECT_TRUE(tooMuch.overflowed);
}

TEST_F(TextLayoutTest, TruncateDropsWholeLinesBelowTheRect) {
    // The first line needs its ascender and descender, and each further line adds one line height:
    // room for three lines and one unit to spare.
    const float height = Ascender() - Descender() + 2 * LineHeight() + 1;
    // Exactly one word wide with nothing to spare, so a width equal to the rectangle's must count
    // as fitting; otherwise the words would be broken and the counts below would change.
    TextSettings s = InRect(WidthOf("ooo"), height);
    s.overflow = TextOverflow::Truncate;
    TextLayoutResult r = Layout("ooo ooo ooo ooo ooo", s);
    EXPECT_EQ(r.lines.size(), 3u);
    // Three kept lines of three letters; the quads of the dropped lines go with them.
    EXPECT_EQ(r.quads.size(), 9u);
    // What remains fits, but the flag still tells that text was lost, while textSize covers only
    // the kept lines.
    EXPECT_TRUE(r.overflowed);
    EXPECT_LE(r.textSize.y, height);
    s.overflow = TextOverflow::Overflow;
    EXPECT_EQ(Layout("ooo ooo ooo ooo ooo", s).lines.size(), 5u);
}

TEST_F(TextLayoutTest, MeasuresPreferredSize) {
    TextLayout layout;
    layout.SetText("A short line\nand a much longer second line", Fonts());
    const float preferred = layout.PreferredWidth(Size);
    // The widest line decides, not the sum of both.
    EXPECT_NEAR(preferred, WidthOf("and a much longer second line"), Near);
    // Twice the size, twice the width: the fields have no hinting to bend the metrics.
    EXPECT_NEAR(layout.PreferredWidth(2 * Size), 2 * preferred, 1e-2f);
    // At exactly the preferred width nothing wraps, so only the written line break counts and the
    // height is that of two lines.
    EXPECT_NEAR(layout.PreferredHeight(Size, preferred), LineHeight() + Ascender() - Descender(), Near);
    EXPECT_GT(layout.PreferredHeight(Size, preferred / 2), layout.PreferredHeight(Size, preferred));
    // Kerning is part of the measure.
    EXPECT_LT(WidthOf("AV"), WidthOf("A") + WidthOf("V") - 0.5f);
}

TEST_F(TextLayoutTest, QuadsCarryColourOutlineAndTheAtlasImage) {
    TextSettings s = InRect(400, 100);
    s.color = Color{0.5f, 0.5f, 0.5f, 1};
    s.outlineWidth = 1.5f;
    s.outlineColor = Color{0, 0, 0, 0.5f};
    TextLayoutResult r = Layout("<color=#ff8800>A</color>B<icon=pause>", s);
    // One quad each for A, B and the icon; the colour tags make none.
    ASSERT_EQ(r.quads.size(), 3u);
    EXPECT_NEAR(r.quads[0].color.r, 1, 1e-6f);
    // The tag's colour is sRGB and becomes linear: 0x88 is 136 / 255 = 0.533, which converts to
    // about 0.246. The ends of the scale, ff and 00, stay 1 and 0.
    EXPECT_NEAR(r.quads[0].color.g, 0.2462f, 1e-3f);
    EXPECT_EQ(r.quads[0].color.b, 0);
    // After the closing tag the colour falls back to the one in the settings, which is used
    // unconverted.
    EXPECT_EQ(r.quads[1].color, s.color);
    for (const TextQuad& q : r.quads) {
        EXPECT_EQ(q.outlineWidth, 1.5f);
        EXPECT_EQ(q.outlineColor, s.outlineColor);
        EXPECT_LT(q.min.x, q.max.x);
        EXPECT_LT(q.min.y, q.max.y);
    }
    // The name in the tag has to lead through the style sheet to this code point, and the quad has
    // to show that glyph from the icon font.
    const Glyph& pause = icons->GetGlyph(icons->GlyphIndex(0xF3E4));
    EXPECT_EQ(r.quads[2].uvMin, pause.uvMin);
    EXPECT_EQ(r.quads[2].uvMax, pause.uvMax);
    EXPECT_EQ(r.quads[2].page, pause.page);
    EXPECT_NE(r.quads[1].uvMin, r.quads[0].uvMin);

    // The field's scale follows the size, and an outline is held inside what the field reaches.
    s.outlineWidth = 50;
    TextLayoutResult big = Layout("A", s);
    s.size = 2 * Size;
    TextLayoutResult twice = Layout("A", s);
    EXPECT_NEAR(twice.quads[0].distanceRange, 2 * big.quads[0].distanceRange, 1e-4f);
    // Dividing the field's spread by its pixels per em and multiplying by the size gives the
    // spread in layout units. The requested 50 is held below that, and the next check makes sure
    // it is not cut away altogether.
    EXPECT_LT(big.quads[0].outlineWidth, Font::FieldSpread * Size / Font::FieldPixelsPerEm);
    EXPECT_GT(big.quads[0].outlineWidth, 1.0f);
}

TEST_F(TextLayoutTest, BrokenBytesShowTheMissingGlyphSymbol) {
    TextLayoutResult r = Layout("a\xFF\xC3z", InRect(400, 100));
    // 0xFF can never occur in UTF-8, and 0xC3 opens a two-byte sequence that z cannot continue.
    // Each bad byte gives one symbol and the z is kept, so four quads result.
    ASSERT_EQ(r.quads.size(), 4u);
    // Index 0 is the glyph that OpenType fonts reserve for missing characters.
    const Glyph& missing = regular->GetGlyph(0);
    EXPECT_EQ(r.quads[1].uvMin, missing.uvMin);
    EXPECT_EQ(r.quads[2].uvMin, missing.uvMin);
}
