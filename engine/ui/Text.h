#pragma once
// A label: UTF-8 text with alignment, wrapping, best fit, an outline, colour and bold markup, and icons by name
// (<icon=pause>), in the theme's fonts.

#include <cstdint>
#include <string>

#include "engine/ui/FontMaterial.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/text/TextLayout.h"

namespace engine {

class Text final : public Graphic {
public:
    static void Describe(Fields<Text>& fields);

    Text() { _role = ThemeColor::Text; }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    // Pixels per em in canvas units; negative takes the theme's size.
    float FontSize() const { return _size; }
    void SetFontSize(float size);
    bool Bold() const { return _bold; }
    void SetBold(bool bold);
    void SetAlignment(TextAlign align, TextVerticalAlign vertical);
    // Shrinks or grows the size between the two bounds so that the text fills its rectangle.
    void SetBestFit(bool on, float minSize = 10, float maxSize = 40);
    void SetOutline(float width, Color color);
    float OutlineWidth() const { return _outlineWidth; }
    Color OutlineColor() const { return _outlineColor; }
    // A font file in place of the theme's; empty for the theme's.
    const std::string& FontFile() const { return _font; }
    void SetFont(std::string file);
    // Takes the material's outline in place of its own.
    void SetFontMaterial(const FontMaterial& material) { SetOutline(material.outlineWidth, material.outlineColor); }
    // The size used at the last drawing, after best fit.
    float DrawnSize() const { return _drawnSize; }
    // The last drawing's lines did not fit its rectangle.
    bool Overflowed() const { return _overflowed; }

    void Populate(const UiBuildContext& context, const UiRect& rect) override;
    Vec2 PreferredSize(UiResources& resources, const Theme& theme, float width) override;

private:
    TextSettings Settings(const Theme& theme, Vec2 rectSize) const;
    void Shape(UiResources& resources);

    std::string _text;
    std::string _font;
    float _size = -1;
    bool _bold = false;
    TextAlign _align = TextAlign::Left;
    TextVerticalAlign _verticalAlign = TextVerticalAlign::Top;
    bool _wrap = true;
    TextOverflow _overflow = TextOverflow::Overflow;
    bool _bestFit = false;
    float _minSize = 10, _maxSize = 40;
    float _lineSpacing = 1;
    float _outlineWidth = 0;
    Color _outlineColor{0, 0, 0, 1};
    bool _richText = true;

    TextLayout _layout;
    // The last build, reused while the text, its fonts and its settings stay the same.
    TextLayoutResult _built;
    TextSettings _builtFor;
    bool _hasBuilt = false;
    bool _shaped = false;
    std::uint64_t _shapedFonts = 0;
    float _drawnSize = 0;
    bool _overflowed = false;
};

}  // namespace engine
