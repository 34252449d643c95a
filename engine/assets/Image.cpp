/*
 * Converts between encoded images and RGBA pixels in memory through stb, reversing the row order
 * in both directions. LoadImage reads the bytes and hands them to the DecodeImage that logs, which
 * relies on the one that returns its reason as text. SaveImage goes the other way and picks the
 * encoder by file extension.
 */
#include "engine/assets/Image.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <string>

#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "engine/assets/AssetFile.h"
#include "engine/core/Log.h"

namespace engine {

std::optional<ImageData> DecodeImage(std::span<const std::uint8_t> bytes, std::string& whyNot) {
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > INT_MAX) {
        whyNot = "image too large";
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count
    // and is not used further.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        whyNot = std::string("not a readable image: ") + stbi_failure_reason();
        return std::nullopt;
    }
    ImageData image;
    image.width = w;
    image.height = h;
    // Widening the width first keeps the product from being computed, and overflowing, in int.
    image.pixels.resize(static_cast<size_t>(w) * h * 4);
    // Files store the top row first; the engine counts rows from the bottom.
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) std::memcpy(&image.pixels[(h - 1 - y) * row], data + y * row, row);
    // stb allocated this buffer, so it is released once the rows are copied.
    stbi_image_free(data);
    return image;
}

std::optional<ImageData> DecodeImage(std::span<const std::uint8_t> bytes, std::string_view name) {
    std::string whyNot;
    auto image = DecodeImage(bytes, whyNot);
    if (!image) Log::Error("{}: {}", name, whyNot);
    return image;
}

std::optional<ImageData> LoadImage(const std::filesystem::path& path) {
    auto bytes = ReadAssetFile(path);
    // ReadAssetFile has already logged the reason.
    if (!bytes) return std::nullopt;
    return DecodeImage(*bytes, path.string());
}

bool SaveImage(const ImageData& image, const std::filesystem::path& path, int jpegQuality) {
    const std::string name = path.string();
    // The encoders trust the given dimensions, so a pixel buffer that is too short would be read
    // past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("Cannot save '{}': the image of {}x{} holds no matching pixels", name, image.width, image.height);
        return false;
    }
    std::string extension = path.extension().string();
    // Lowercasing makes .PNG and .png equal. The unsigned char parameter matters because tolower
    // is undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Files store the top row first.
    stbi_flip_vertically_on_write(1);
    int ok = 0;
    const int stride = image.width * 4;
    if (extension == ".png") {
        ok = stbi_write_png(name.c_str(), image.width, image.height, 4, image.pixels.data(), stride);
    } else if (extension == ".jpg" || extension == ".jpeg") {
        // JPEG has no alpha, so that channel is dropped. Quality is clamped: 0 becomes 1 and 250
        // becomes 100.
        ok = stbi_write_jpg(name.c_str(), image.width, image.height, 4, image.pixels.data(),
                            std::clamp(jpegQuality, 1, 100));
    } else {
        Log::Error("Cannot save '{}': the name ends in neither .png, .jpg nor .jpeg", name);
        return false;
    }
    if (!ok) Log::Error("Cannot write the image to '{}'", name);
    return ok != 0;
}

}  // namespace engine
