#pragma once
// Pixels read back from the screen or a render texture, and their saving as PNG or JPEG.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>

#include "engine/math/Math.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    // RGBA, 8 bits a channel, sRGB-encoded; rows bottom first, as screen points count.
    std::vector<std::uint8_t> rgba;

    // The encoded channels 0 to 255 at the pixel; throws std::out_of_range outside the image.
    glm::u8vec4 At(int x, int y) const;
    // The pixel decoded to linear light.
    Color LinearAt(int x, int y) const;

    // Writes by the path's extension: .png, or .jpg / .jpeg. Logs an error and returns false on failure.
    bool Save(const std::string& path, int jpegQuality = 90) const;
};

}  // namespace engine
