#pragma once
// The GL objects behind a mesh or a texture, made and refreshed by the renderer.

#include <cstdint>

#include "engine/render/detail/Gl.h"

namespace engine {
class Mesh;
struct MeshData;
class Texture;
}  // namespace engine

namespace engine::detail {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint skin = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    std::uint64_t layoutVersion = 0;

    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Uploads the data when the version differs from what is on the GPU.
    void Refresh(const MeshData& data, std::uint64_t dataVersion, bool dynamic = false);
    // The same for a mesh, taking only its changed ranges when its layout is what was uploaded.
    void Refresh(const Mesh& mesh);
};

struct GpuTexture {
    GLuint texture = 0;
    std::uint64_t version = 0;
    // Render textures: the framebuffer drawn into and its depth and stencil.
    bool renderTarget = false;
    GLuint framebuffer = 0;
    GLuint depthStencil = 0;
    // Whether it wraps around its edges, as last set on the bound texture.
    // The wrap modes last set, GL's values; 0 until set.
    int wrapS = 0;
    int wrapT = 0;

    GpuTexture() = default;
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    void Refresh(const Texture& texture);
    // On the texture bound now; changes state only when the wrap differs.
    void SetWrap(int s, int t);
};

}  // namespace engine::detail
