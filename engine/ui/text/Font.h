#pragma once
// One font file: its metrics, its shaping (kerning and substitutions) and its glyphs as distance fields.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace engine {

// A font that cannot be read; the message starts with the file's path.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Vertical metrics in em (multiply by the font size in pixels). The descender is negative.
struct FontMetrics {
    float ascender = 0.8f;
    float descender = -0.2f;
    float lineGap = 0;
    float LineHeight() const { return ascender - descender + lineGap; }
};

// A glyph's distance field in the atlas and where it sits around the pen, in em.
struct Glyph {
    Vec2 planeMin{0}, planeMax{0};
    int page = -1;
    Vec2 uvMin{0}, uvMax{0};
    // Blank glyphs (spaces) have no image and make no quad.
    bool HasImage() const { return page >= 0; }
};

// A glyph placed by shaping; advance and offset in em.
struct ShapedGlyph {
    std::uint32_t index = 0;
    // The first code point, as an index into the shaped text, that this glyph stands for.
    std::uint32_t cluster = 0;
    float advance = 0;
    Vec2 offset{0};
};

class Font final {
public:
    // Every glyph is rendered once at this size; the field scales to any size without blurring.
    static constexpr float FieldPixelsPerEm = 48;
    // How far, in field pixels, the distance field reaches out from and into a glyph's outline.
    static constexpr float FieldSpread = 8;
    // The field value, 0 to 1, that lies on the outline; it rises by 128/255 per FieldSpread into the glyph.
    static constexpr float FieldEdge = 128.0f / 255.0f;

    // Reads the whole file; throws FontError naming it if it is missing, truncated, not a font, or its character
    // map or glyph tables are damaged.
    // The atlas must outlive the font.
    Font(const std::string& path, GlyphAtlas& atlas);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // As the constructor, but logs the error and returns null so that the game goes on without the font.
    static std::unique_ptr<Font> TryLoad(const std::string& path, GlyphAtlas& atlas);

    const std::string& Path() const;
    const FontMetrics& Metrics() const;
    GlyphAtlas& Atlas() const;

    // Zero (the font's missing-glyph symbol) for a code point the font lacks.
    std::uint32_t GlyphIndex(char32_t codepoint) const;
    // Renders the glyph into the atlas on first use. A glyph that fails to render stays blank; the first of the
    // font logs an error.
    const Glyph& GetGlyph(std::uint32_t index);
    // Left to right, in visual order.
    void Shape(std::u32string_view text, std::vector<ShapedGlyph>& out) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
