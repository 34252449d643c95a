/*
 * Clears the default framebuffer or copies it into an RGBA image; both functions leave framebuffer
 * 0 bound.
 */
#include "engine/render/detail/Screen.h"

#include "engine/render/detail/Gl.h"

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
    // The buffer has no room for row padding, which an alignment of 8 would add at odd widths.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

}  // namespace engine::detail
