#pragma once
// Draws frames with OpenGL ES 3.0 into the context current when it is made; it never makes windows.

#include <memory>

#include "engine/assets/Image.h"
#include "engine/math/Math.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class RenderTexture;

enum class Quality {
    Low,   // no shadows, no smoothing of edges
    High,  // shadow map with soft edges, 4x multisampling
};

struct RenderSettings {
    Quality quality = Quality::High;
    // The 3D picture's size against the screen, 0.25 to 1; the interface drawn after it is always full size.
    float resolutionScale = 1;
    // Pixels along a side of the sun's shadow map.
    int shadowMapSize = 2048;
    // Metres from the camera that get sun shadows.
    float shadowDistance = 60;
    // At most 8.
    int maxPointLights = 4;
    // An item whose bounds, at their nearest, span fewer pixels of a perspective view's height than this is not
    // drawn in it: so small a speck shows nothing a player could make out, and far people's eyes are many. 0 draws
    // everything.
    float smallItemPixels = 2;
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    // Items drawn in the main passes, and items skipped as outside every camera's view.
    int visibleItems = 0;
    int culledItems = 0;
    // Draw calls that drew more than one copy.
    int instancedCalls = 0;
};

class Renderer final {
public:
    // Needs an OpenGL ES 3 context current; throws std::runtime_error when its shaders fail to build.
    explicit Renderer(RenderSettings settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    const RenderSettings& Settings() const;
    void SetSettings(const RenderSettings& settings);

    // Draws each camera in order into its target. Cameras on the screen draw into the scaled 3D picture,
    // which then fills the screen (the default framebuffer) of that size, left bound for the interface.
    // With no camera on the screen, the screen is cleared to black.
    void Render(const RenderFrame& frame, IVec2 screenSize);
    // Counts of the last Render.
    const RenderStats& Stats() const;

    // What the screen shows now, interface included when it was drawn after Render.
    ImageData CaptureScreen(IVec2 screenSize) const;
    ImageData CaptureTexture(const RenderTexture& texture) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
