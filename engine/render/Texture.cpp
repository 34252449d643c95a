/*
 * Holds a texture's pixels on the CPU and counts their changes, so that the GPU copy can tell when
 * it is stale. A render texture wraps a Texture with no pixels, whose GPU side is flagged as a
 * drawing target.
 */
#include "engine/render/Texture.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/render/detail/GpuResources.h"

namespace engine {
namespace {
constexpr int MaxTextureSize = 8192;

void CheckSize(int width, int height) {
    if (width < 1 || height < 1 || width > MaxTextureSize || height > MaxTextureSize) {
        throw std::invalid_argument(
            fmt::format("texture size {}x{} is outside 1 to {}", width, height, MaxTextureSize));
    }
}
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, TextureFilter filter)
    : _width(width), _height(height), _filter(filter) {
    CheckSize(width, height);
    // Raises the version to 2, so a new GPU copy, which starts at 0, uploads on first use.
    SetPixels(std::move(rgba));
}

Texture::Texture(RenderTarget, int width, int height) : _width(width), _height(height), _filter(TextureFilter::Linear) {
    CheckSize(width, height);
}

Texture::~Texture() = default;

void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    // Checked before anything changes, so a refused call leaves the old pixels and version in
    // place.
    if (rgba.size() != static_cast<size_t>(_width) * _height * 4) {
        throw std::invalid_argument(
            fmt::format("texture of {}x{} got {} bytes, not {}", _width, _height, rgba.size(), _width * _height * 4));
    }
    _pixels = std::move(rgba);
    ++_version;
}

void Texture::SetWrap(TextureWrap u, TextureWrap v) {
    _wrapU = u;
    _wrapV = v;
}

detail::GpuTexture& Texture::Gpu() const {
    // Made on first use, so a texture can be created without touching GL.
    if (!_gpu) _gpu = std::make_unique<detail::GpuTexture>();
    return *_gpu;
}

RenderTexture::RenderTexture(int width, int height)
    : _color(std::shared_ptr<Texture>(new Texture(Texture::RenderTarget{}, width, height))) {
    // Set before any refresh, so that storage and a framebuffer are made instead of an upload of
    // pixels.
    _color->Gpu().renderTarget = true;
}

RenderTexture::~RenderTexture() = default;

}  // namespace engine
