#pragma once
// How a surface is shaded, with named properties. Share one between many objects, or copy it for one.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class Shading {
    Lit,       // sun, shadow, sky light, point lights and fog
    Unlit,     // its colour as it is, fogged
    Glass,     // lit, see-through, brighter at grazing angles
    Additive,  // adds light: flashes, glows
    Liquid,    // a lit body cut off at a fill level that may tilt (wobble), with a flat surface on top
    Decal,     // lit, laid over other surfaces, blended by its texture's alpha
    Fade,      // unlit, blended by its alpha: sprites, smoke, lines
    Blended,   // lit, blended by its alpha
};

class Material final {
public:
    // Properties the shaders read; others may be set and read back for the game's own use.
    static constexpr std::string_view ColorName = "Color";                      // tint, alpha for glass and decals
    static constexpr std::string_view EmissionName = "Emission";                // light given off, added after lighting
    static constexpr std::string_view EmissionTextureName = "EmissionTexture";  // multiplies the emission
    static constexpr std::string_view AlphaCutoffName = "AlphaCutoff";    // alpha below it is not drawn; 0 keeps all
    static constexpr std::string_view TextureName = "Texture";            // multiplies the colour
    static constexpr std::string_view TextureScaleName = "TextureScale";  // repeats of the texture along u and v
    static constexpr std::string_view FillLevelName = "FillLevel";        // liquid: 0 empty to 1 full, of its height
    static constexpr std::string_view WobbleName = "Wobble";              // liquid: surface slope along x and z
    static constexpr std::string_view SurfaceColorName = "SurfaceColor";  // liquid: colour of the top

    explicit Material(Shading shading = Shading::Lit, std::string name = {});

    Shading GetShading() const { return _shading; }
    void SetShading(Shading shading);
    const std::string& Name() const { return _name; }
    // Drawn from both sides; liquids always are.
    bool DoubleSided() const { return _doubleSided; }
    void SetDoubleSided(bool value);
    // Whether the shading blends with what is behind (drawn after opaque things, far to near).
    bool IsTransparent() const;

    void SetColor(std::string_view name, Color value);
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, Vec4 value);
    void SetTexture(std::string_view name, std::shared_ptr<const Texture> texture);
    // Reads give the fallback for a name never set.
    Color GetColor(std::string_view name, Color fallback = {}) const;
    float GetFloat(std::string_view name, float fallback = 0) const;
    Vec4 GetVector(std::string_view name, Vec4 fallback = Vec4{0}) const;
    const Texture* GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    // Grows by one with each change, so that a copy made for one object can be told apart.
    std::uint64_t Version() const { return _version; }

private:
    const Vec4* Find(std::string_view name) const;

    Shading _shading;
    std::string _name;
    bool _doubleSided = false;
    std::vector<std::pair<std::string, Vec4>> _values;
    std::vector<std::pair<std::string, std::shared_ptr<const Texture>>> _textures;
    std::uint64_t _version = 1;
};

}  // namespace engine
