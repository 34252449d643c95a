/*
 * Creates the OpenGL framebuffers for the 3D picture and the shadow map, and remakes them when the
 * requested size or sample count differs from the stored one. Ensure has to run before the handles
 * are used. With samples, Resolve must follow the drawing, since only then does the presented
 * texture hold the picture. Making, resolving and deleting need the GL context current, and the
 * framebuffer bindings they change are not restored.
 */
#include "engine/render/detail/Targets.h"

#include "engine/core/Log.h"

namespace engine::detail {
namespace {
// Checks whichever framebuffer is bound at that moment, so call it while the new one is still
// bound. A failure is only logged and the caller carries on.
void CheckComplete(const char* what) {
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) Log::Error("The {} framebuffer is incomplete (0x{:x})", what, status);
}
}  // namespace

PictureTarget::~PictureTarget() { Release(); }

// GL ignores the name 0, so this also works before the first Ensure. The reset to 0 matters:
// Ensure and Resolve read these handles to learn what exists.
void PictureTarget::Release() {
    GLuint framebuffers[] = {_drawFramebuffer, _resolveFramebuffer};
    glDeleteFramebuffers(2, framebuffers);
    GLuint renderbuffers[] = {_colorBuffer, _depthStencil};
    glDeleteRenderbuffers(2, renderbuffers);
    glDeleteTextures(1, &_resolvedTexture);
    _drawFramebuffer = _resolveFramebuffer = _colorBuffer = _depthStencil = _resolvedTexture = 0;
}

void PictureTarget::Ensure(IVec2 size, int samples) {
    if (size == _size && samples == _samples && _drawFramebuffer != 0) return;
    // glTexStorage2D fixes a texture's size for good, so a new size needs new objects.
    Release();
    _size = size;
    _samples = samples;

    glGenTextures(1, &_resolvedTexture);
    glBindTexture(GL_TEXTURE_2D, _resolvedTexture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_SRGB8_ALPHA8, size.x, size.y);
    SetSampling(GL_LINEAR, GL_LINEAR);

    glGenRenderbuffers(1, &_depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
    glGenFramebuffers(1, &_drawFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
    if (samples > 0) {
        glGenRenderbuffers(1, &_colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_SRGB8_ALPHA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
        CheckComplete("multisampled picture");
        glGenFramebuffers(1, &_resolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _resolvedTexture, 0);
        CheckComplete("resolved picture");
    } else {
        // Without samples the cameras draw straight into the texture that is presented.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _resolvedTexture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
        CheckComplete("picture");
    }
}

void PictureTarget::Resolve() {
    // Still 0 when samples is 0: the cameras then drew into the texture itself and nothing needs
    // copying.
    if (_resolveFramebuffer == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
    // Resolving samples in ES 3.0 requires equal rectangles and matching formats, which is why
    // both colour buffers are GL_SRGB8_ALPHA8.
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

ShadowTarget::~ShadowTarget() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_texture);
}

void ShadowTarget::Ensure(int size) {
    if (size == _size && _framebuffer != 0) return;
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_texture);
    _size = size;
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, size, size);
    SetSampling(GL_LINEAR, GL_LINEAR);
    // Lookups return the result of comparing a reference depth with the stored one. ES 3.0 also
    // treats a linearly filtered depth texture without this mode as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    GLenum none = GL_NONE;
    // There is no colour attachment to write to. The framebuffer object remembers this setting, so
    // once is enough.
    glDrawBuffers(1, &none);
    CheckComplete("shadow");
}

}  // namespace engine::detail
