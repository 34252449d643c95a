/*
 * Loads fonts and pictures the first time they are asked for and remembers failures as well as
 * successes, so a bad file is not read again on every use. SetTheme only marks changed fonts as
 * stale; the next Fonts call loads them into the shared atlas. Pictures are numbered by their
 * place in _textures, and _textureIds maps names to those numbers.
 */
#include "engine/ui/UiResources.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace engine {

void UiResources::SetTheme(const Theme& theme) {
    const bool fontsChanged = theme.font != _theme.font || theme.boldFont != _theme.boldFont ||
                              theme.iconFont != _theme.iconFont || theme.iconNames != _theme.iconNames;
    _theme = theme;
    if (fontsChanged && _fontsLoaded) {
        _fontsLoaded = false;
        ++_fontRevision;
    }
}

void UiResources::LoadFonts() {
    // Set whatever the outcome, so a font that fails stays null instead of being tried on each
    // call.
    _fontsLoaded = true;
    _regular = _theme.font.empty() ? nullptr : Font::TryLoad(_theme.font, _atlas);
    _bold = _theme.boldFont.empty() ? nullptr : Font::TryLoad(_theme.boldFont, _atlas);
    _icons = _theme.iconFont.empty() ? nullptr : Font::TryLoad(_theme.iconFont, _atlas);
    _iconNames.reset();
    if (!_theme.iconNames.empty()) {
        try {
            _iconNames = std::make_unique<IconMap>(IconMap::Load(_theme.iconNames));
        } catch (const std::runtime_error& e) {
            Log::Error("{}", e.what());
        }
    }
}

TextFonts UiResources::Fonts() {
    if (!_fontsLoaded) LoadFonts();
    // The pointers stay owned here and are replaced when a theme with other fonts loads, so they
    // must not be kept across that.
    return {_regular.get(), _bold.get(), _icons.get(), _iconNames.get()};
}

TextFonts UiResources::Fonts(std::string_view textFont) {
    TextFonts fonts = Fonts();
    if (textFont.empty() || textFont == _theme.font) return fonts;
    auto it = _otherFonts.find(textFont);
    if (it == _otherFonts.end())
        it = _otherFonts.emplace(std::string(textFont), Font::TryLoad(std::string(textFont), _atlas)).first;
    // A text whose own font cannot be read draws in the theme's (the file was logged when it failed).
    if (it->second) fonts.regular = fonts.bold = it->second.get();
    return fonts;
}

const UiTexture* UiResources::Texture(std::string_view path) {
    if (auto it = _textureIds.find(path); it != _textureIds.end())
        return it->second >= 0 ? _textures[static_cast<std::size_t>(it->second)].get() : nullptr;
    std::optional<ImageData> image;
    std::optional<std::string> bytes = _content ? _content->ReadBytes(path) : std::nullopt;
    if (!bytes)
        Log::Error("interface picture '{}' is not in the content folder", path);
    else
        image = DecodeImage({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, path);
    if (!image) {
        // The -1 marks the failure, so later calls return null without reading or logging again,
        // until AddTexture stores a picture under this name.
        _textureIds.emplace(std::string(path), -1);
        return nullptr;
    }
    return &AddTexture(std::string(path), std::move(*image));
}

const UiTexture& UiResources::AddTexture(std::string name, ImageData image) {
    auto texture = std::make_unique<UiTexture>();
    texture->id = static_cast<int>(_textures.size());
    texture->image = std::move(image);
    // A name used again points to the new picture, while the old one stays in _textures, so ids
    // already given out remain valid.
    _textureIds[std::move(name)] = texture->id;
    _textures.push_back(std::move(texture));
    return *_textures.back();
}

const UiTexture* UiResources::TextureById(int id) const {
    if (id < 0 || id >= static_cast<int>(_textures.size())) return nullptr;
    return _textures[static_cast<std::size_t>(id)].get();
}

}  // namespace engine
