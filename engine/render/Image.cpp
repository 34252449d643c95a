/*
 * Reads single pixels from an RGBA buffer, raw or decoded to linear light, and writes the whole
 * buffer to disk through stb_image_write. Save checks the buffer against the stated size first,
 * then picks the format by the file name's ending, whatever its case.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace engine {
namespace {
float SrgbToLinear(std::uint8_t v) {
    float c = v / 255.0f;
    // The sRGB curve is a straight line near black and a power above it: 128 decodes to about
    // 0.216, not 0.5.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

bool EndsWith(std::string s, std::string_view suffix) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The length test comes first, as the subtraction would wrap for a shorter name.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

glm::u8vec4 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range(fmt::format("pixel ({}, {}) is outside the image of {}x{}", x, y, width, height));
    }
    // Widened before multiplying, so large images do not overflow int. Pixel (2, 1) of an image 4
    // wide starts at byte (1 * 4 + 2) * 4 = 24.
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Color Image::LinearAt(int x, int y) const {
    glm::u8vec4 p = At(x, y);
    // Alpha is stored linearly, so it is only scaled.
    return {SrgbToLinear(p.x), SrgbToLinear(p.y), SrgbToLinear(p.z), p.w / 255.0f};
}

bool Image::Save(const std::string& path, int jpegQuality) const {
    // The writers trust the given size and would read past a shorter buffer.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("Cannot save '{}': the image of {}x{} holds no matching pixels", path, width, height);
        return false;
    }
    // Files store the top row first.
    stbi_flip_vertically_on_write(1);
    int ok = 0;
    if (EndsWith(path, ".png")) {
        ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    } else if (EndsWith(path, ".jpg") || EndsWith(path, ".jpeg")) {
        // JPEG has no alpha, so that channel is lost.
        ok = stbi_write_jpg(path.c_str(), width, height, 4, rgba.data(), std::clamp(jpegQuality, 1, 100));
    } else {
        Log::Error("Cannot save '{}': the name ends in neither .png, .jpg nor .jpeg", path);
        return false;
    }
    if (!ok) Log::Error("Cannot write the image to '{}'", path);
    return ok != 0;
}

}  // namespace engine
