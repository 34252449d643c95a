#pragma once
// A colour image for materials, sprites, particles and decals; also the colour of a render texture.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct GpuTexture;
}

enum class TextureFilter { Nearest, Linear };
// How coordinates outside 0 to 1 read the texture, along one axis.
enum class TextureWrap { Clamp, Repeat, Mirror };

class Texture final {
public:
    // Pixels are RGBA, 8 bits a channel, sRGB-encoded as images are; rows bottom first.
    // Throws std::invalid_argument when the size does not match the pixels.
    Texture(int width, int height, std::vector<std::uint8_t> rgba, TextureFilter filter = TextureFilter::Linear);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFilter Filter() const { return _filter; }
    // Clamped unless set; a material's texture scale other than 1 repeats it anyway.
    TextureWrap WrapU() const { return _wrapU; }
    TextureWrap WrapV() const { return _wrapV; }
    void SetWrap(TextureWrap u, TextureWrap v);
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    void SetPixels(std::vector<std::uint8_t> rgba);
    std::uint64_t Version() const { return _version; }

    detail::GpuTexture& Gpu() const;

private:
    friend class RenderTexture;
    struct RenderTarget {};
    // Storage for a render texture: drawn into by the renderer, no CPU pixels.
    Texture(RenderTarget, int width, int height);

    int _width;
    int _height;
    TextureFilter _filter;
    TextureWrap _wrapU = TextureWrap::Clamp;
    TextureWrap _wrapV = TextureWrap::Clamp;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _version = 1;
    mutable std::unique_ptr<detail::GpuTexture> _gpu;
};

// A target a camera draws into; its colour can then be shown by any material.
class RenderTexture final {
public:
    // Throws std::invalid_argument for a size below 1 or above 8192.
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return _color->Width(); }
    int Height() const { return _color->Height(); }
    const std::shared_ptr<Texture>& ColorTexture() const { return _color; }

    detail::GpuTexture& Gpu() const { return _color->Gpu(); }

private:
    std::shared_ptr<Texture> _color;
};

}  // namespace engine
