/*
 * Shapes text once into a list of glyph items, then breaks, fits and places them for any size or
 * rectangle. SetText must run first: it parses the markup, splits the elements into runs by font
 * and stores items whose advances are in em. BreakLines works in em as well, so Fits can try many
 * sizes without shaping again. Build picks the size, breaks the lines, aligns the block and emits
 * quads in pixels with y upwards. The build and measuring methods are const and only read the
 * stored items.
 */
#include "engine/ui/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/text/TextMarkup.h"
#include "engine/ui/text/Utf8.h"

namespace engine {
namespace {

// Slack for sums of float advances compared against a rect: in pixels, and in em for line breaking.
constexpr float FitEpsilon = 1e-3f;
constexpr float BreakEpsilon = 1e-5f;
// No sum of advances exceeds infinity, so at this width lines end at line breaks alone.
constexpr float Unbounded = std::numeric_limits<float>::infinity();

// Screen pixels per unit of field value, at a font size in pixels per em.
float DistanceRange(float size) { return 255.0f / 128.0f * Font::FieldSpread * size / Font::FieldPixelsPerEm; }

// A run of elements drawn from one font.
struct Run {
    Font* font;
    // Half-open range of element indices.
    std::size_t begin, end;
};

std::vector<Run> SplitRuns(const std::vector<TextElement>& elements, const TextFonts& fonts) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const TextElement& e = elements[i];
        // Bold text falls back to the regular font when no bold one is given.
        Font* font = e.icon ? fonts.icons : (e.bold && fonts.bold ? fonts.bold : fonts.regular);
        // A line break is its own run: shaping across it would kern the last glyph of a line with the first of the
        // next.
        const bool newline = e.codepoint == U'\n';
        // The last condition stops text from joining the run of the line break before it: "ab\ncd"
        // gives the runs [0,2), [2,3) and [3,5).
        const bool joins = !runs.empty() && runs.back().font == font && runs.back().end == i && !newline &&
                           elements[runs.back().begin].codepoint != U'\n';
        if (joins)
            ++runs.back().end;
        else
            runs.push_back({font, i, i + 1});
    }
    return runs;
}

}  // namespace

void TextLayout::SetText(std::string_view utf8, const TextFonts& fonts, bool richText) {
    // Cleared before the font check, so a call without a regular font also drops the previous
    // text.
    _items.clear();
    _hasFont = fonts.regular != nullptr;
    if (!_hasFont) return;
    // The regular font sets the line metrics for the whole text, including bold and icon runs.
    _metrics = fonts.regular->Metrics();
    // Icon names are handed to the parser only together with a font to draw them.
    const IconMap* icons = fonts.icons ? fonts.iconNames : nullptr;
    const std::u32string text = DecodeUtf8(utf8);
    const std::vector<TextElement> elements = ParseTextMarkup(text, icons, richText);

    std::u32string codepoints;
    std::vector<ShapedGlyph> shaped;
    for (const Run& run : SplitRuns(elements, fonts)) {
        if (elements[run.begin].codepoint == U'\n') {
            _items.push_back({.newline = true});
            continue;
        }
        codepoints.clear();
        for (std::size_t i = run.begin; i < run.end; ++i) codepoints.push_back(elements[i].codepoint);
        run.font->Shape(codepoints, shaped);
        for (const ShapedGlyph& s : shaped) {
            // Shaping may merge or split characters, so glyphs and elements need not pair up one
            // to one. The cluster, counted from the start of the run, leads back to the element
            // that gives colour and spacing; the clamp keeps it inside the run.
            const TextElement& source = elements[run.begin + std::min<std::size_t>(s.cluster, run.end - run.begin - 1)];
            Item item;
            item.glyph = run.font->GetGlyph(s.index);
            item.advance = s.advance;
            item.offset = s.offset;
            item.color = source.color;
            item.space = source.codepoint == U' ';
            _items.push_back(item);
        }
    }
}

// Widths are in em. Text without items still yields one empty line, and a trailing line break adds
// an empty line after it.
std::vector<TextLayout::Span> TextLayout::BreakLines(float widthEm, bool* brokeWord) const {
    std::vector<Span> lines;
    if (brokeWord) *brokeWord = false;
    auto emit = [&](std::size_t begin, std::size_t end) {
        // Trailing spaces hang past the width and do not count.
        std::size_t last = end;
        while (last > begin && _items[last - 1].space) --last;
        float width = 0;
        for (std::size_t i = begin; i < last; ++i) width += _items[i].advance;
        // The span keeps its trailing spaces although the width leaves them out, so the spans
        // still cover the items between line breaks.
        lines.push_back({begin, end, width});
    };
    std::size_t lineStart = 0;
    // The first item after the line's last space: where it breaks when the next word does not fit.
    std::size_t breakAt = 0;
    float x = 0;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        if (item.newline) {
            emit(lineStart, i);
            // The line break item belongs to neither line.
            lineStart = breakAt = i + 1;
            x = 0;
            continue;
        }
        if (item.space) {
            // Spaces never cause a break themselves; they only move the place where the next word
            // may go to a new line.
            x += item.advance;
            breakAt = i + 1;
            continue;
        }
        // Marks (no advance) stay with the glyph before them.
        if (item.advance > 0 && i > lineStart && x + item.advance > widthEm + BreakEpsilon) {
            // A word longer than the whole line is broken where it reaches the edge.
            const std::size_t next = breakAt > lineStart ? breakAt : i;
            // No space has been seen on this line, so the break falls inside a word.
            if (breakAt <= lineStart && brokeWord) *brokeWord = true;
            emit(lineStart, next);
            // Moving breakAt along with lineStart marks the new line as having no space yet. Since
            // i must be past lineStart to break, each line keeps at least one glyph, even at a
            // width of zero.
            lineStart = breakAt = next;
            x = 0;
            // Measures again the part of the word that moves down. With 1 em glyphs and a width of
            // 5, "abc def" overflows at the e: the line ends after the space with width 3, and x
            // restarts at 1 for the d.
            for (std::size_t k = next; k < i; ++k) x += _items[k].advance;
        }
        x += item.advance;
    }
    emit(lineStart, _items.size());
    return lines;
}

// Line spacing applies between baselines only, so a single line is just ascender to descender.
// With a size of 10, a line height of 1.2, an ascender of 0.8 and a descender of -0.2, three lines
// take 2 * 12 + 10 = 34.
float TextLayout::BlockHeight(std::size_t lineCount, float size, float lineSpacing) const {
    if (lineCount == 0) return 0;
    const float lineHeight = _metrics.LineHeight() * size * lineSpacing;
    return static_cast<float>(lineCount - 1) * lineHeight + (_metrics.ascender - _metrics.descender) * size;
}

bool TextLayout::Fits(const TextSettings& settings, float size) const {
    const float widthEm = settings.wrap ? settings.rectSize.x / size : Unbounded;
    // A size that splits a word is no fit while a smaller one keeps it whole: a name broken in two reads badly.
    bool brokeWord = false;
    const std::vector<Span> lines = BreakLines(widthEm, &brokeWord);
    if (brokeWord) return false;
    float widest = 0;
    for (const Span& line : lines) widest = std::max(widest, line.width * size);
    // The width is checked even when wrapping, as a single glyph can be wider than the rect.
    return widest <= settings.rectSize.x + FitEpsilon &&
           BlockHeight(lines.size(), size, settings.lineSpacing) <= settings.rectSize.y + FitEpsilon;
}

TextLayoutResult TextLayout::Build(const TextSettings& settings) const {
    TextLayoutResult result;
    float size = settings.size;
    if (settings.bestFit) {
        // Keeps Fits(low) or low == min, and !Fits(high): the answer is the last fitting whole-pixel step.
        const float minSize = std::max(1.0f, settings.minSize);
        // Sizes are tried as minSize plus whole steps: 10 to 20.7 gives 10 steps and a largest
        // size of 20. A maximum below the minimum gives 0 steps.
        const int steps = static_cast<int>(std::floor(std::max(0.0f, settings.maxSize - minSize)));
        int low = 0, high = steps + 1;
        // Trying the largest size first settles roomy rects with one layout. The bisection relies
        // on a size fitting whenever a larger one does.
        if (Fits(settings, minSize + static_cast<float>(steps)))
            low = steps;
        else
            while (high - low > 1) {
                const int mid = (low + high) / 2;
                (Fits(settings, minSize + static_cast<float>(mid)) ? low : high) = mid;
            }
        // If nothing fits, low is still 0 and the minimum size is used; the overflow check below
        // then judges it like any other size.
        size = minSize + static_cast<float>(low);
    }
    result.size = size;
    // Written as a negation so that NaN is caught too, before the size is used as a divisor. The
    // result still carries the size.
    if (!_hasFont || !(size > 0)) return result;

    std::vector<Span> lines = BreakLines(settings.wrap ? settings.rectSize.x / size : Unbounded);
    const float lineHeight = _metrics.LineHeight() * size * settings.lineSpacing;
    float widest = 0;
    for (const Span& line : lines) widest = std::max(widest, line.width * size);
    // Measured before truncation, so the flag stays set when lines are then dropped to fit.
    result.overflowed = widest > settings.rectSize.x + FitEpsilon ||
                        BlockHeight(lines.size(), size, settings.lineSpacing) > settings.rectSize.y + FitEpsilon;
    if (settings.overflow == TextOverflow::Truncate) {
        std::size_t keep = lines.size();
        while (keep > 0 && BlockHeight(keep, size, settings.lineSpacing) > settings.rectSize.y + FitEpsilon) --keep;
        // Drops whole lines from the end, possibly all of them; the height and alignment below use
        // what is left.
        lines.resize(keep);
    }

    const float blockHeight = BlockHeight(lines.size(), size, settings.lineSpacing);
    // The y of the block's upper edge, starting from top alignment. For Middle, a rect of 100 and
    // a block of 40 give 70, leaving 30 above and 30 below.
    float blockTop = settings.rectSize.y;
    if (settings.verticalAlign == TextVerticalAlign::Middle) blockTop = (settings.rectSize.y + blockHeight) * 0.5f;
    if (settings.verticalAlign == TextVerticalAlign::Bottom) blockTop = blockHeight;

    const float distanceRange = DistanceRange(size);
    // The outline must end before the field does, with a pixel left for its soft edge.
    const float outlineReach = std::max(0.0f, Font::FieldSpread * size / Font::FieldPixelsPerEm - 1.0f);
    // At small sizes the reach drops to 0 and the outline vanishes.
    const float outlineWidth = std::clamp(settings.outlineWidth, 0.0f, outlineReach);

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Span& span = lines[l];
        TextLine line;
        line.width = span.width * size;
        float left = 0;
        if (settings.align == TextAlign::Center) left = (settings.rectSize.x - line.width) * 0.5f;
        if (settings.align == TextAlign::Right) left = settings.rectSize.x - line.width;
        // The origin is on the baseline, one ascender below the line's top. `left` turns negative
        // for a centred or right-aligned line wider than the rect.
        line.origin = {left, blockTop - _metrics.ascender * size - static_cast<float>(l) * lineHeight};
        line.firstQuad = static_cast<int>(result.quads.size());
        float pen = 0;
        for (std::size_t i = span.begin; i < span.end; ++i) {
            const Item& item = _items[i];
            // Items without an image make no quad but still move the pen, which is how spaces take
            // up room.
            if (item.glyph.HasImage()) {
                const Vec2 origin = line.origin + Vec2{pen, 0} + item.offset * size;
                TextQuad quad;
                quad.min = origin + item.glyph.planeMin * size;
                quad.max = origin + item.glyph.planeMax * size;
                quad.uvMin = item.glyph.uvMin;
                quad.uvMax = item.glyph.uvMax;
                quad.page = item.glyph.page;
                // A colour from the markup wins over the setting for the whole text.
                quad.color = item.color.value_or(settings.color);
                quad.outlineColor = settings.outlineColor;
                quad.outlineWidth = outlineWidth;
                quad.distanceRange = distanceRange;
                result.quads.push_back(quad);
            }
            pen += item.advance * size;
        }
        // Quads are added line by line, so firstQuad and quadCount mark one unbroken range.
        line.quadCount = static_cast<int>(result.quads.size()) - line.firstQuad;
        result.lines.push_back(line);
        result.textSize.x = std::max(result.textSize.x, line.width);
    }
    result.textSize.y = blockHeight;
    return result;
}

float TextLayout::PreferredWidth(float size) const {
    float widest = 0;
    // The widest line when only explicit line breaks count; the width scales directly with the
    // size.
    for (const Span& line : BreakLines(Unbounded)) widest = std::max(widest, line.width * size);
    return widest;
}

float TextLayout::PreferredHeight(float size, float width, float lineSpacing) const {
    if (!_hasFont || !(size > 0)) return 0;
    // The width is divided by the size because lines are broken in em.
    return BlockHeight(BreakLines(width / size).size(), size, lineSpacing);
}

// One-shot form that shapes the text on each call; keeping a TextLayout avoids that when only the
// settings change.
TextLayoutResult TextLayout::Build(std::string_view utf8, const TextFonts& fonts, const TextSettings& settings) {
    TextLayout layout;
    layout.SetText(utf8, fonts);
    return layout.Build(settings);
}

}  // namespace engine
