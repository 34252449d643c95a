#pragma once
// Lays out styled text in a rect: lines, wrapping, alignment, best fit and outline, as quads for the renderer.

#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/IconMap.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };
// What happens to lines below the rect: kept, or dropped whole.
enum class TextOverflow { Overflow, Truncate };

// The fonts a text draws from. Any may be null: without a regular font nothing is drawn, bold falls back to
// regular, and without icons an <icon=…> tag is shown as written.
struct TextFonts {
    Font* regular = nullptr;
    Font* bold = nullptr;
    Font* icons = nullptr;
    const IconMap* iconNames = nullptr;
};

struct TextSettings {
    // The rect's size in pixels; its origin is the bottom left corner and Y grows upward.
    Vec2 rectSize{0};
    // Pixels per em.
    float size = 16;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    // Breaks lines at spaces to stay inside the rect's width; a word wider than the rect is broken where it must.
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    // Picks the largest whole-pixel size from minSize up to maxSize at which the text fits the rect, in place of
    // size.
    bool bestFit = false;
    float minSize = 10, maxSize = 40;
    // Multiplies the distance between baselines.
    float lineSpacing = 1;
    // Linear colour of text outside colour tags.
    Color color;
    // In pixels; limited to what the distance field reaches at the size used.
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
};

// One glyph to draw. A shader finds the signed distance to the outline, in pixels, as
// (sample - Font::FieldEdge) * distanceRange; the fill covers distance > 0 and the outline distance > -outlineWidth.
struct TextQuad {
    // Rect-local pixels, Y up.
    Vec2 min{0}, max{0};
    Vec2 uvMin{0}, uvMax{0};
    int page = 0;
    Color color;
    Color outlineColor;
    float outlineWidth = 0;
    float distanceRange = 1;
};

struct TextLine {
    // Rect-local: the pen's start and the baseline.
    Vec2 origin{0};
    // Without trailing spaces.
    float width = 0;
    int firstQuad = 0, quadCount = 0;
};

struct TextLayoutResult {
    std::vector<TextQuad> quads;
    std::vector<TextLine> lines;
    // Pixels per em actually used (after best fit).
    float size = 0;
    // The widest line and the height from the first line's ascender to the last line's descender, of the lines kept.
    Vec2 textSize{0};
    // The text, before any truncation, was wider or taller than the rect.
    bool overflowed = false;
};

class TextLayout final {
public:
    // Decodes, parses markup and shapes the text; glyphs are rendered into the atlas here. Layouts at any size and
    // width afterwards reuse this work.
    void SetText(std::string_view utf8, const TextFonts& fonts, bool richText = true);

    TextLayoutResult Build(const TextSettings& settings) const;
    // Width of the widest line without wrapping, for layout groups.
    float PreferredWidth(float size) const;
    // Height of the text wrapped at width.
    float PreferredHeight(float size, float width, float lineSpacing = 1) const;

    // SetText and Build in one.
    static TextLayoutResult Build(std::string_view utf8, const TextFonts& fonts, const TextSettings& settings);

private:
    // A shaped glyph, sized in em, with the style of the code point it came from.
    struct Item {
        Glyph glyph;
        float advance = 0;
        Vec2 offset{0};
        std::optional<Color> color;
        bool space = false;
        bool newline = false;
    };
    // A line as a range of items.
    struct Span {
        std::size_t begin, end;
        float width;
    };

    // brokeWord, when given, is set when a word had to be broken inside itself.
    std::vector<Span> BreakLines(float widthEm, bool* brokeWord = nullptr) const;
    float BlockHeight(std::size_t lineCount, float size, float lineSpacing) const;
    bool Fits(const TextSettings& settings, float size) const;

    std::vector<Item> _items;
    FontMetrics _metrics;
    bool _hasFont = false;
};

}  // namespace engine
