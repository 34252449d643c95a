#include "engine/assets/Image.h"

#include <climits>
#include <cstring>

#include <stb/stb_image.h>

#include "engine/assets/AssetFile.h"
#include "engine/core/Log.h"

namespace engine {

std::optional<ImageData> DecodeImage(std::span<const std::uint8_t> bytes, std::string_view name) {
    if (bytes.size() > INT_MAX) {
        Log::Error("{}: image too large", name);
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("{}: not a readable image: {}", name, stbi_failure_reason());
        return std::nullopt;
    }
    ImageData image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h * 4);
    // Files store the top row first; the engine counts rows from the bottom.
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) std::memcpy(&image.pixels[(h - 1 - y) * row], data + y * row, row);
    stbi_image_free(data);
    return image;
}

std::optional<ImageData> LoadImage(const std::filesystem::path& path) {
    auto bytes = ReadAssetFile(path);
    if (!bytes) return std::nullopt;
    return DecodeImage(*bytes, path.string());
}

}  // namespace engine
