/*
 * Uploads the interface's vertices, indices and textures to OpenGL and draws its batches in list
 * order. The constructor builds one shader program and one vertex array, which Draw reuses. Draw
 * sends the geometry again only when the list's revision changes, then asks Texture for each
 * batch's image or glyph page, which is uploaded on demand and kept until the destructor. All of
 * it needs the GL context current.
 */
#include "engine/render/ui/UiRenderer.h"

#include "engine/render/detail/Gl.h"
#include "engine/ui/UiResources.h"
#include "engine/ui/text/Font.h"

namespace engine::detail {
namespace {

// The position is passed on untransformed so the fragment shader can clip in canvas units. There
// aShape.x picks the mode: 0 is a tinted image, 1 a distance field glyph, anything else a rounded
// box with half size in yz and corner radius in w. For half size 50 by 20 and radius 8, the point
// (50, 0) gives q = (8, -12) and d = 8 + 0 - 8 = 0, the edge itself, so alpha is halved.
const char* const VertexSource = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
layout(location = 4) in vec4 aShape;
uniform mat4 uToClip;
out vec2 vUv;
out vec4 vColor;
out vec4 vClip;
out vec4 vShape;
out vec2 vCanvas;
void main() {
    vUv = aUv;
    vColor = aColor;
    vClip = aClip;
    vShape = aShape;
    vCanvas = aPosition.xy;
    gl_Position = uToClip * vec4(aPosition, 1.0);
}
)";

// Distances are in canvas units; dividing by their change per screen pixel gives pixels, so every edge is one
// pixel soft at any scale.
const char* const FragmentSource = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform float uFieldEdge;
in vec2 vUv;
in vec4 vColor;
in vec4 vClip;
in vec4 vShape;
in vec2 vCanvas;
out vec4 outColor;
void main() {
    if (vCanvas.x < vClip.x || vCanvas.y < vClip.y || vCanvas.x > vClip.z || vCanvas.y > vClip.w) discard;
    vec4 color = vColor;
    int mode = int(vShape.x + 0.5);
    if (mode == 0) {
        color *= texture(uTexture, vUv);
    } else if (mode == 1) {
        float d = (texture(uTexture, vUv).r - uFieldEdge) * vShape.y + vShape.z;
        color.a *= clamp(d / max(fwidth(d), 1e-4) + 0.5, 0.0, 1.0);
    } else {
        vec2 q = abs(vUv) - vShape.yz + vShape.w;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.w;
        color.a *= clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    }
    if (color.a <= 0.0) discard;
    outColor = color;
}
)";

}  // namespace

UiRenderer::UiRenderer() : _program(std::make_unique<Program>("interface", VertexSource, FragmentSource)) {
    _toClip = _program->Location("uToClip");
    _texture = _program->Location("uTexture");
    _fieldEdge = _program->Location("uFieldEdge");

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    // The vertex array records the index buffer binding and, at each glVertexAttribPointer call,
    // the vertex buffer bound then. Both buffers must therefore be bound after it and before the
    // attributes are set.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    // GL takes buffer offsets as pointers.
    auto at = [](std::size_t offset) {
        return reinterpret_cast<const void*>(offset);  // NOLINT(performance-no-int-to-ptr)
    };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, clip)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, shape)));
    glBindVertexArray(0);

    // One white pixel stands in for a texture that cannot be found: multiplying by it leaves the
    // vertex colour as it is.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    SetSampling(GL_LINEAR, GL_LINEAR);
}

UiRenderer::~UiRenderer() {
    // A page slot that was never filled holds 0, which glDeleteTextures ignores.
    for (const Page& p : _pages) glDeleteTextures(1, &p.texture);
    for (const auto& [key, texture] : _images) glDeleteTextures(1, &texture);
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteVertexArrays(1, &_vao);
}

// Keys from ImageBase up are images, with the id being the key less ImageBase; lower keys index
// glyph atlas pages. Either kind falls back to the white pixel when it does not exist.
unsigned UiRenderer::Texture(int key, UiResources& resources) {
    if (key >= ui_texture::ImageBase) {
        // An image is uploaded once per key, so later changes to its pixels are not picked up
        // here. A missing image is not cached and is looked up again next time.
        if (auto it = _images.find(key); it != _images.end()) return it->second;
        const UiTexture* texture = resources.TextureById(key - ui_texture::ImageBase);
        if (!texture) return _white;
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->image.width, texture->image.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->image.pixels.data());
        SetSampling(GL_LINEAR, GL_LINEAR);
        _images[key] = id;
        return id;
    }
    const GlyphAtlas& atlas = resources.Atlas();
    if (key >= atlas.PageCount()) return _white;
    // Asking for page 3 first makes four slots, the others staying empty until used. The reference
    // below is taken after this, since resizing can move the slots.
    if (static_cast<int>(_pages.size()) <= key) _pages.resize(static_cast<std::size_t>(key) + 1);
    Page& page = _pages[static_cast<std::size_t>(key)];
    const GlyphAtlas::Page& source = atlas.GetPage(key);
    if (!page.texture) {
        glGenTextures(1, &page.texture);
        glBindTexture(GL_TEXTURE_2D, page.texture);
        SetSampling(GL_LINEAR, GL_LINEAR);
    }
    if (page.revision != source.revision) {
        glBindTexture(GL_TEXTURE_2D, page.texture);
        // Glyph pages hold one byte per pixel with no row padding. With an alignment of 4, a page
        // 510 wide would be read as 512 bytes per row and come out slanted.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, source.width, source.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     source.pixels.data());
        page.revision = source.revision;
    }
    return page.texture;
}

void UiRenderer::Draw(const UiDrawList& list, UiResources& resources, IVec2 screenSize) {
    _drawCalls = 0;
    if (list.batches.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenSize.x, screenSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that drawing over an opaque pixel keeps it opaque: 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUseProgram(_program->Id());
    glUniform1i(_texture, 0);
    glUniform1f(_fieldEdge, Font::FieldEdge);
    glBindVertexArray(_vao);
    // The buffers keep their contents between frames, so a list changed without a new revision
    // would be drawn with the old geometry.
    if (_uploaded != list.revision) {
        glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                     list.vertices.data(), GL_DYNAMIC_DRAW);
        // Goes to the index buffer recorded in the vertex array, which is why that is bound first.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                     list.indices.data(), GL_DYNAMIC_DRAW);
        _uploaded = list.revision;
    }
    // Texture also binds while uploading, so unit 0 has to be active before the loop.
    glActiveTexture(GL_TEXTURE0);
    // Matches no canvas index, so the first batch sets its matrix.
    int canvas = -1;
    for (const UiBatch& batch : list.batches) {
        if (batch.canvas != canvas) {
            canvas = batch.canvas;
            glUniformMatrix4fv(_toClip, 1, GL_FALSE, &list.canvases[static_cast<std::size_t>(canvas)].toClip[0][0]);
        }
        glBindTexture(GL_TEXTURE_2D, Texture(batch.texture, resources));
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(  // NOLINT(performance-no-int-to-ptr): GL takes offsets as pointers.
                static_cast<std::size_t>(batch.firstIndex) * sizeof(std::uint32_t)));
        ++_drawCalls;
    }
    glBindVertexArray(0);
    // Depth writes must be back on, or a later depth clear would have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine::detail
