#pragma once
// What interface elements draw with: the glyph atlas with the theme's fonts, and pictures by resource path.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/ui/Theme.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/IconMap.h"
#include "engine/ui/text/TextLayout.h"

namespace engine {

class Resources;

struct UiTexture {
    int id = -1;
    ImageData image;
};

class UiResources final {
public:
    // Fonts load on first use; a font that cannot be read is logged once and its text is not drawn.
    explicit UiResources(Resources* content = nullptr) : _content(content) {}
    void SetTheme(const Theme& theme);
    void SetContent(Resources* content) { _content = content; }

    TextFonts Fonts();
    // The theme's fonts with another file for the text, used for bold too; empty or the theme's own font gives
    // Fonts(), and so does a file that cannot be read. Each file loads once.
    TextFonts Fonts(std::string_view textFont);
    GlyphAtlas& Atlas() { return _atlas; }
    // Bumped when fonts are reloaded, so that texts shape again.
    std::uint64_t FontRevision() const { return _fontRevision; }

    // A picture from the content folder by resource path; null (logged once) when it is missing or bad.
    const UiTexture* Texture(std::string_view path);
    const UiTexture* TextureById(int id) const;
    // Lets a picture made in code be drawn by the name given.
    const UiTexture& AddTexture(std::string name, ImageData image);

private:
    void LoadFonts();
    Resources* _content;
    Theme _theme;
    GlyphAtlas _atlas;
    bool _fontsLoaded = false;
    std::uint64_t _fontRevision = 1;
    std::unique_ptr<Font> _regular, _bold, _icons;
    std::unique_ptr<IconMap> _iconNames;
    // Fonts other than the theme's, by file; null for one that could not be read.
    std::map<std::string, std::unique_ptr<Font>, std::less<>> _otherFonts;
    std::map<std::string, int, std::less<>> _textureIds;
    std::vector<std::unique_ptr<UiTexture>> _textures;
};

}  // namespace engine
