#pragma once
// Pictures read from PNG (and the other formats stb reads, such as JPEG) into RGBA8, and written as PNG or JPEG.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// An RGBA8 picture, bottom row first (screen Y grows upward); colours as stored, usually sRGB.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    // The pixel at (x, y) counted from the bottom left, as 4 bytes.
    const std::uint8_t* Pixel(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// On failure logs an error naming the file and returns none.
std::optional<ImageData> LoadImage(const std::filesystem::path& path);
// Decodes an image held in memory; name is what an error message calls it.
std::optional<ImageData> DecodeImage(std::span<const std::uint8_t> bytes, std::string_view name);
// As DecodeImage, but logs nothing: why it failed goes into the message.
std::optional<ImageData> DecodeImage(std::span<const std::uint8_t> bytes, std::string& whyNot);
// Writes by the path's extension: .png, or .jpg / .jpeg at that quality (1 to 100).
// Logs an error naming the file and returns false on failure.
bool SaveImage(const ImageData& image, const std::filesystem::path& path, int jpegQuality = 90);

}  // namespace engine
