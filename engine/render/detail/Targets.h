#pragma once
// Framebuffers the renderer owns: the scaled 3D picture (multisampled or not), its resolved copy, the shadow map.

#include "engine/math/Math.h"
#include "engine/render/detail/Gl.h"

namespace engine::detail {

class PictureTarget final {
public:
    PictureTarget() = default;
    ~PictureTarget();
    PictureTarget(const PictureTarget&) = delete;
    PictureTarget& operator=(const PictureTarget&) = delete;

    // Remakes the buffers when the size or the sample count changes.
    void Ensure(IVec2 size, int samples);
    IVec2 Size() const { return _size; }
    // Where cameras draw.
    GLuint DrawFramebuffer() const { return _drawFramebuffer; }
    // Folds the samples into the texture that the present pass reads.
    void Resolve();
    GLuint ResolvedTexture() const { return _resolvedTexture; }

private:
    void Release();

    IVec2 _size{0};
    int _samples = -1;
    GLuint _drawFramebuffer = 0;
    GLuint _colorBuffer = 0;
    GLuint _depthStencil = 0;
    GLuint _resolveFramebuffer = 0;
    GLuint _resolvedTexture = 0;
};

class ShadowTarget final {
public:
    ShadowTarget() = default;
    ~ShadowTarget();
    ShadowTarget(const ShadowTarget&) = delete;
    ShadowTarget& operator=(const ShadowTarget&) = delete;

    void Ensure(int size);
    int Size() const { return _size; }
    GLuint Framebuffer() const { return _framebuffer; }
    GLuint Texture() const { return _texture; }

private:
    int _size = 0;
    GLuint _framebuffer = 0;
    GLuint _texture = 0;
};

}  // namespace engine::detail
