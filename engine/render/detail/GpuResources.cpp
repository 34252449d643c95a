/*
 * Keeps the GL copies of meshes and textures in step with their CPU data by comparing version
 * numbers. A mesh is uploaded whole when it is new or its layout changed, otherwise only the
 * changed vertex and index ranges are. A texture is either uploaded from its pixels with mipmaps,
 * or, for a render target, given storage and a framebuffer once. The functions here make GL calls,
 * destructors included, so the context must be current.
 */
#include "engine/render/detail/GpuResources.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshData.h"
#include "engine/render/Texture.h"

namespace engine::detail {
namespace {
// Position, normal, colour and uv, interleaved.
constexpr int VertexFloats = 12;

// Strides and offsets are counted in floats and turned into bytes here: offset 3 becomes byte 12.
// The pointer is tied to the array buffer bound at the time of the call.
void FloatAttribute(GLuint slot, int size, int strideFloats, int offsetFloats) {
    glEnableVertexAttribArray(slot);
    // GL takes the offset into the bound buffer as a pointer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(offsetFloats * 4));
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, strideFloats * 4, offset);
}

// Vertices [begin, end) as the shaders read them.
std::vector<float> PackVertices(const MeshData& data, size_t begin, size_t end) {
    // Sized for the range alone; the first vertex packed is data vertex begin, which lands at
    // float 0.
    std::vector<float> packed((end - begin) * VertexFloats);
    for (size_t i = begin; i < end; ++i) {
        float* v = &packed[(i - begin) * VertexFloats];
        Vec3 p = data.positions[i];
        // Missing normals point up, missing colours take Color's default and missing uvs are 0, so
        // every mesh fits the same layout.
        Vec3 normal = data.normals.empty() ? math::Up : data.normals[i];
        Color c = data.colors.empty() ? Color{} : data.colors[i];
        Vec2 uv = data.uvs.empty() ? Vec2{0} : data.uvs[i];
        const float values[VertexFloats] = {p.x, p.y, p.z, normal.x, normal.y, normal.z,
                                            c.r, c.g, c.b, c.a,      uv.x,     uv.y};
        std::copy(values, values + VertexFloats, v);
    }
    return packed;
}
}  // namespace

GpuMesh::~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    GLuint buffers[] = {vertices, skin, indices};
    // GL ignores the name 0, so a mesh without skin or never uploaded needs no test.
    glDeleteBuffers(3, buffers);
}

void GpuMesh::Refresh(const Mesh& mesh) {
    // Taken on every call, before any early return.
    const Mesh::Changes changes = mesh.TakeChanges();
    if (vao == 0 || changes.layoutVersion != layoutVersion) {
        layoutVersion = changes.layoutVersion;
        // Clearing the version keeps the early return of the full upload from taking the old
        // buffers as current when the layout alone has changed.
        version = 0;
        Refresh(mesh.Data(), mesh.Version(), mesh.IsDynamic());
        return;
    }
    if (version == mesh.Version()) return;
    version = mesh.Version();
    const MeshData& data = mesh.Data();
    glBindVertexArray(vao);
    // An empty range means that no vertex changed, though the indices may have.
    if (changes.vertexEnd > changes.vertexBegin) {
        const auto begin = static_cast<size_t>(changes.vertexBegin);
        const std::vector<float> packed = PackVertices(data, begin, static_cast<size_t>(changes.vertexEnd));
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        // Writes inside the existing buffer, which is large enough only because the layout, and so
        // the sizes, are unchanged. Vertex 100 starts at byte 100 * 12 * 4 = 4800.
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(begin * VertexFloats * sizeof(float)),
                        static_cast<GLsizeiptr>(packed.size() * sizeof(float)), packed.data());
    }
    if (changes.indexEnd > changes.indexBegin) {
        const auto begin = static_cast<size_t>(changes.indexBegin);
        // The element buffer binding belongs to the vertex array, so the mesh's own must be bound
        // by now.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(begin * 4),
                        static_cast<GLsizeiptr>((static_cast<size_t>(changes.indexEnd) - begin) * 4),
                        data.indices.data() + begin);
    }
    // Unbound so that a later element buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
}

void GpuMesh::Refresh(const MeshData& data, std::uint64_t dataVersion, bool dynamic) {
    // The test for vao makes the first call upload even when both versions are 0.
    if (version == dataVersion && vao != 0) return;
    version = dataVersion;
    if (vao == 0) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vertices);
        glGenBuffers(1, &indices);
    }
    const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const size_t n = data.positions.size();
    const std::vector<float> packed = PackVertices(data, 0, n);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    // Replaces the whole buffer store, so the vertex count may change freely here.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(float)), packed.data(), usage);
    FloatAttribute(PositionAttribute, 3, VertexFloats, 0);
    FloatAttribute(NormalAttribute, 3, VertexFloats, 3);
    FloatAttribute(ColorAttribute, 4, VertexFloats, 6);
    FloatAttribute(UvAttribute, 2, VertexFloats, 10);
    if (data.IsSkinned()) {
        // Made only for skinned data, and kept if the mesh later stops being skinned.
        if (skin == 0) glGenBuffers(1, &skin);
        // Joints as four 16-bit integers, then weights as four floats.
        constexpr int stride = 8 + 16;
        std::vector<std::uint8_t> bytes(n * stride);
        for (size_t i = 0; i < n; ++i) {
            // Joints and weights are copied as raw bytes: 8 for the joints at the start of each
            // 24-byte vertex, 16 for the weights after them.
            std::memcpy(&bytes[i * stride], &data.joints[i], 8);
            std::memcpy(&bytes[i * stride + 8], &data.weights[i], 16);
        }
        glBindBuffer(GL_ARRAY_BUFFER, skin);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(JointsAttribute);
        // The integer form hands the shader joint numbers as integers; the plain call would
        // convert them to floats.
        glVertexAttribIPointer(JointsAttribute, 4, GL_UNSIGNED_SHORT, stride, nullptr);
        glEnableVertexAttribArray(WeightsAttribute);
        glVertexAttribPointer(WeightsAttribute, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8));
    } else {
        // Needed when a skinned mesh turns unskinned, as the vertex array would otherwise still
        // read the old skin buffer.
        glDisableVertexAttribArray(JointsAttribute);
        glDisableVertexAttribArray(WeightsAttribute);
    }
    // Bound while the vertex array is, which records it for the draw calls.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 4), data.indices.data(), usage);
    indexCount = static_cast<GLsizei>(data.indices.size());
    glBindVertexArray(0);
}

GpuTexture::~GpuTexture() {
    glDeleteTextures(1, &texture);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depthStencil);
}

void GpuTexture::Refresh(const Texture& source) {
    if (renderTarget) {
        // Made once: a texture's size is fixed, and what is drawn into it needs no upload.
        if (texture != 0) return;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // An sRGB format: GL encodes on drawing and decodes on sampling, so shaders work in linear
        // colour.
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_SRGB8_ALPHA8, source.Width(), source.Height());
        SetSampling(GL_LINEAR, GL_LINEAR);
        glGenRenderbuffers(1, &depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, source.Width(), source.Height());
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
        // Logged rather than thrown, and the objects are kept, so the error appears once for each
        // target.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("A render texture of {}x{} cannot be drawn into", source.Width(), source.Height());
        }
        return;
    }
    if (version == source.Version() && texture != 0) return;
    version = source.Version();
    bool fresh = texture == 0;
    if (fresh) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed with no padding. Four-byte pixels would fit GL's default of 4 as well, but
    // this does not rest on what was set before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, source.Width(), source.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 source.Pixels().data());
    bool linear = source.Filter() == TextureFilter::Linear;
    // Must follow the upload, since the smaller levels are computed from level 0.
    glGenerateMipmap(GL_TEXTURE_2D);
    // Nearest textures read level 0 only, so their pixels stay sharp-edged at any distance.
    SetSampling(linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST, linear ? GL_LINEAR : GL_NEAREST);
    // SetSampling has just clamped both axes, so the record must say so, or SetWrap could skip a
    // change that is needed.
    wrapS = wrapT = GL_CLAMP_TO_EDGE;
}

void GpuTexture::SetWrap(int s, int t) {
    if (s == wrapS && t == wrapT) return;
    wrapS = s;
    wrapT = t;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, s);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t);
}

}  // namespace engine::detail
