/*
 * Draws a label in three steps, the first two cached. Shape hands the string and fonts to the
 * layout, Build arranges them for one set of settings, and Populate turns the resulting quads into
 * mesh elements on every call. Setters that change the string or the face clear _shaped; the
 * others only mark the graphic dirty, because Populate compares the settings itself.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UiResources.h"

namespace engine {

void Text::Describe(Fields<Text>& fields) {
    fields.Add("_text", &Text::_text);
    fields.Add("_font", &Text::_font);
    fields.Add("_size", &Text::_size);
    fields.Add("_bold", &Text::_bold);
    fields.Add("_align", &Text::_align);
    fields.Add("_verticalAlign", &Text::_verticalAlign);
    fields.Add("_wrap", &Text::_wrap);
    fields.Add("_overflow", &Text::_overflow);
    fields.Add("_bestFit", &Text::_bestFit);
    fields.Add("_minSize", &Text::_minSize);
    fields.Add("_maxSize", &Text::_maxSize);
    fields.Add("_lineSpacing", &Text::_lineSpacing);
    fields.Add("_outlineWidth", &Text::_outlineWidth);
    fields.Add("_outlineColor", &Text::_outlineColor);
    fields.Add("_richText", &Text::_richText);
}

void Text::SetText(std::string text) {
    // Setting the same text again costs only this comparison, so the label is neither shaped nor
    // drawn anew.
    if (text == _text) return;
    _text = std::move(text);
    _shaped = false;
    MarkDirty();
}

void Text::SetFont(std::string file) {
    if (file == _font) return;
    _font = std::move(file);
    _shaped = false;
    MarkDirty();
}

void Text::SetFontSize(float size) {
    if (size == _size) return;
    // _shaped stays true: size is a setting of the build, not of the shaping, and Same notices the
    // change.
    _size = size;
    MarkDirty();
}

void Text::SetBold(bool bold) {
    if (bold == _bold) return;
    _bold = bold;
    _shaped = false;
    MarkDirty();
}

void Text::SetAlignment(TextAlign align, TextVerticalAlign vertical) {
    _align = align;
    _verticalAlign = vertical;
    MarkDirty();
}

void Text::SetBestFit(bool on, float minSize, float maxSize) {
    _bestFit = on;
    _minSize = minSize;
    _maxSize = maxSize;
    MarkDirty();
}

void Text::SetOutline(float width, Color color) {
    if (width == _outlineWidth && color == _outlineColor) return;
    _outlineWidth = width;
    _outlineColor = color;
    MarkDirty();
}

namespace {
// Has to compare each field that Settings fills in. One left out would let a change to it go on
// showing the old build.
bool Same(const TextSettings& a, const TextSettings& b) {
    return a.rectSize == b.rectSize && a.size == b.size && a.align == b.align && a.verticalAlign == b.verticalAlign &&
           a.wrap == b.wrap && a.overflow == b.overflow && a.bestFit == b.bestFit && a.minSize == b.minSize &&
           a.maxSize == b.maxSize && a.lineSpacing == b.lineSpacing && a.color == b.color &&
           a.outlineWidth == b.outlineWidth && a.outlineColor == b.outlineColor;
}
}  // namespace

void Text::Shape(UiResources& resources) {
    if (_shaped && _shapedFonts == resources.FontRevision()) return;
    // Same does not look at the text or the fonts, so the old quads have to be dropped here or
    // Populate would reuse them.
    _hasBuilt = false;
    TextFonts fonts = resources.Fonts(_font);
    // Bold text takes the bold face for all of it; <b> inside plain text does the same for a part.
    if (_bold && fonts.bold) fonts.regular = fonts.bold;
    _layout.SetText(_text, fonts, _richText);
    _shaped = true;
    // Read after the fonts are fetched, so a revision that moves during the fetch does not cause
    // another shaping next time.
    _shapedFonts = resources.FontRevision();
}

TextSettings Text::Settings(const Theme& theme, Vec2 rectSize) const {
    TextSettings s;
    s.rectSize = rectSize;
    // Zero takes the theme's size as well as a negative number.
    s.size = _size > 0 ? _size : theme.fontSize;
    s.align = _align;
    s.verticalAlign = _verticalAlign;
    s.wrap = _wrap;
    s.overflow = _overflow;
    s.bestFit = _bestFit;
    s.minSize = _minSize;
    s.maxSize = _maxSize;
    s.lineSpacing = _lineSpacing;
    // The quads carry their colours, so a new tint or theme colour leads to a new build, though
    // not to new shaping.
    s.color = DrawnColor(theme);
    s.outlineWidth = _outlineWidth;
    s.outlineColor = _outlineColor;
    return s;
}

Vec2 Text::PreferredSize(UiResources& resources, const Theme& theme, float width) {
    Shape(resources);
    const float size = _size > 0 ? _size : theme.fontSize;
    const float preferredWidth = _layout.PreferredWidth(size);
    // A width of zero or less means no limit. For text 200 wide and a width of 120, the height is
    // measured at 120 but the width returned is still 200. The small amount added below keeps
    // rounding from wrapping a line that fits exactly. Best fit plays no part here.
    const float wrapWidth = _wrap && width > 0 ? std::min(width, preferredWidth) : preferredWidth;
    return {preferredWidth, _layout.PreferredHeight(size, wrapWidth + 0.01f, _lineSpacing)};
}

void Text::Populate(const UiBuildContext& context, const UiRect& rect) {
    Shape(context.resources);
    // Only the size of the rectangle goes into the settings, so a label that moves without
    // resizing reuses its build; rect.min is added to each quad below.
    const TextSettings settings = Settings(context.theme, rect.Size());
    if (!_hasBuilt || !Same(settings, _builtFor)) {
        _built = _layout.Build(settings);
        _builtFor = settings;
        _hasBuilt = true;
    }
    const TextLayoutResult& result = _built;
    _drawnSize = result.size;
    _overflowed = result.overflowed;
    // Quads of one atlas page make one element; the outline of every glyph goes under every fill.
    for (int pass = result.quads.empty() || result.quads.front().outlineWidth <= 0 ? 1 : 0; pass < 2; ++pass) {
        // Pass 0 draws outlines and pass 1 fills; the first quad's outline width decides whether
        // pass 0 runs. Only neighbouring quads share an element, so pages 0, 0, 1, 0 make three.
        // Starting at -1 makes the first quad open one, and keeps End from being called before any
        // Begin.
        int page = -1;
        for (const TextQuad& q : result.quads) {
            if (q.page != page) {
                if (page >= 0) context.mesh.End();
                page = q.page;
                context.Begin(ui_texture::GlyphPage(page));
            }
            const bool outline = pass == 0;
            const Color color = outline ? q.outlineColor : q.color;
            const Vec4 shape{static_cast<float>(UiShape::Glyph), q.distanceRange, outline ? q.outlineWidth : 0, 0};
            context.mesh.AddRect({rect.min + q.min, rect.min + q.max}, {q.uvMin, q.uvMax}, color, shape);
        }
        if (page >= 0) context.mesh.End();
    }
}

}  // namespace engine
