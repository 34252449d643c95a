#pragma once
// The interface's geometry as the renderer takes it: vertices in canvas space, and batches of triangles that
// share a canvas and a texture.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// How the fragment stage reads a vertex's shape values.
enum class UiShape {
    // The texture's colour times the vertex colour.
    Texture = 0,
    // A glyph's distance field: shape.y is the field's range in canvas units, shape.z widens the edge outward.
    Glyph = 1,
    // A rounded rectangle drawn without texture: uv is the point's offset from the centre, shape.yz the half size,
    // shape.w the corner radius.
    RoundedRect = 2,
};

struct UiVertex {
    Vec3 position{0};
    Vec2 uv{0};
    // sRGB, premultiplied by nothing, alpha linear.
    std::uint8_t color[4] = {255, 255, 255, 255};
    // Canvas-space rectangle outside which the fragment is dropped: min x, min y, max x, max y.
    Vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};
    Vec4 shape{0};
};

// Which texture a batch binds. Shapes drawn without texture take key 0 and so join the first glyph page.
namespace ui_texture {
inline constexpr int ImageBase = 1 << 20;
inline constexpr int GlyphPage(int page) { return page; }
inline constexpr int Image(int id) { return ImageBase + id; }
}  // namespace ui_texture

struct UiBatch {
    // The canvas it belongs to, in drawing order; batches of one canvas are consecutive.
    int canvas = 0;
    int texture = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// What one canvas draws with: where canvas space goes on the screen.
struct UiCanvasDraw {
    // Canvas space to clip space for a screen of the given size.
    Mat4 toClip{1};
    // Canvas space to pixels, for overlay canvases; scissor-free clipping works in canvas space.
    float pixelsPerUnit = 1;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;
    std::vector<UiCanvasDraw> canvases;
    // Goes up whenever the lists change, so a renderer uploads only then.
    std::uint64_t revision = 0;
};

// Collects the triangles of one element in its own space, placed into canvas space by the element's matrix.
class UiMeshBuilder {
public:
    struct Element {
        int texture = 0;
        std::uint32_t firstVertex = 0, vertexCount = 0;
        std::uint32_t firstIndex = 0, indexCount = 0;
        UiRect bounds;
        // It fills its bounds with an opaque colour: nothing behind them shows.
        bool opaque = false;
    };

    void Begin(const Mat4& toCanvas, Vec4 clip, float alpha, int texture);
    // Returns the index of the vertex for AddTriangle.
    std::uint32_t AddVertex(Vec2 local, Vec2 uv, Color color, Vec4 shape);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Corners bottom left, top left, top right, bottom right.
    void AddQuad(const Vec2 local[4], const Vec2 uv[4], Color color, Vec4 shape);
    void AddRect(const UiRect& rect, const UiRect& uv, Color color, Vec4 shape);
    // Says that the element drawn so far is one rectangle of solid colour; it counts as opaque only when it is
    // drawn upright and at full alpha.
    void MarkOpaque();
    // Ends the element; an element without triangles is dropped.
    void End();

    void Clear();
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Element> elements;

private:
    Mat4 _toCanvas{1};
    Vec4 _clip{0};
    float _alpha = 1;
    Element _current;
    Color _lastColor{-1, -1, -1, -1};
    float _lastAlpha = -1;
    std::uint8_t _lastBytes[4] = {};
};

}  // namespace engine
