#pragma once
// Draws the interface's batches with OpenGL ES 3.0 over whatever the framebuffer holds, at full screen size.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/UiMesh.h"

namespace engine {
class UiResources;
}

namespace engine::detail {

class Program;

class UiRenderer final {
public:
    // Needs a current context; throws std::runtime_error when the shaders do not build.
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(const UiDrawList& list, UiResources& resources, IVec2 screenSize);
    int DrawCalls() const { return _drawCalls; }

private:
    unsigned Texture(int key, UiResources& resources);

    std::unique_ptr<Program> _program;
    unsigned _vao = 0, _vertexBuffer = 0, _indexBuffer = 0, _white = 0;
    int _toClip = -1, _texture = -1, _fieldEdge = -1;
    std::uint64_t _uploaded = 0;
    struct Page {
        unsigned texture = 0;
        std::uint64_t revision = 0;
    };
    std::vector<Page> _pages;
    std::unordered_map<int, unsigned> _images;
    int _drawCalls = 0;
};

}  // namespace engine::detail
