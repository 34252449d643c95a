#include "engine/ui/detail/UiScreen.h"

#include <stdexcept>

#include <GLES3/gl3.h>

// Static, so that other parts of the engine may carry their own copy of the writer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine::detail {

void ClearScreen(Color srgb) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(srgb.r, srgb.g, srgb.b, srgb.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

ImageData ReadScreen(IVec2 size) {
    ImageData image;
    image.width = size.x;
    image.height = size.y;
    image.pixels.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

void WritePng(const std::string& path, const ImageData& image) {
    const int stride = image.width * 4;
    // The picture is stored bottom row first; PNG wants the top first.
    stbi_flip_vertically_on_write(1);
    const bool ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), stride) != 0;
    stbi_flip_vertically_on_write(0);
    if (!ok) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace engine::detail
