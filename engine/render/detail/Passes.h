#pragma once
// The drawing passes of one camera: sun shadow, opaque things, sky, transparent things; and the present to screen.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/detail/Gl.h"

namespace engine {
struct RenderSettings;
struct RenderStats;
class Material;
class Mesh;
class Texture;
}  // namespace engine

namespace engine::detail {

class ShadowTarget;

// A bone pose is a row of a float texture: four texels a matrix, and GL ES 3.0 promises 2048 texels.
inline constexpr int MaxBones = 512;

// What every camera of a frame shares.
struct FrameContext {
    const RenderFrame& frame;
    std::vector<Bounds> worldBounds;
    std::vector<bool> drawable;
};

struct CameraContext {
    const CameraView* camera = nullptr;
    IVec2 targetSize{0};
    // x, y, width, height in pixels of the target.
    glm::ivec4 rect{0};
    Mat4 viewProjection{1};
    // Indices into the frame's items, in frame order.
    std::vector<int> opaque;
    std::vector<int> transparent;
    bool shadows = false;
    Mat4 lightViewProjection{1};
    Vec4 shadowParameters{0};
    int pointLightLimit = 0;
    // Pixels of the target a pixel of the screen covers: the resolution scale for screen cameras.
    float pixelScale = 1;
};

class Passes final {
public:
    Passes();
    ~Passes();
    Passes(const Passes&) = delete;
    Passes& operator=(const Passes&) = delete;

    void BeginFrame(RenderStats& stats);
    // Fits the sun's shadow map to the near part of the camera's view and draws the casters into it.
    void Shadow(const FrameContext& frame, CameraContext& view, const ShadowTarget& target, float distance);
    // Clears the camera's viewport and draws its items, with the target framebuffer bound.
    void Scene(const FrameContext& frame, const CameraContext& view, const RenderSettings& settings);
    void Present(GLuint picture, IVec2 screenSize);

private:
    // Items that draw in one call: the same mesh and material, rigid and without per-item uniforms.
    struct Batch {
        const Mesh* mesh;
        const Material* material;
        const DrawItem* single;  // set when the batch is one item with its own bones or uniforms
        std::vector<Mat4> worlds;
        // Squared distance from the camera to the nearest of its items' boxes.
        float nearest = 0;
    };
    // Outlines: the silhouette marked in the stencil, then a grown shell drawn where it is not marked.
    enum class Pass { ShadowDepth, Color, OutlineMask, OutlineShell };

    // Merges items into batches in order of first appearance; unmerged, each item is its own batch. Each item
    // takes the look that suits its distance from the camera.
    std::vector<Batch> MakeBatches(const FrameContext& frame, const CameraView& camera, const std::vector<int>& items,
                                   bool merge) const;
    void DrawBatches(const std::vector<Batch>& batches, const FrameContext& frame, const CameraContext& view,
                     Pass pass);
    Program& Surface(const Material* material, bool skinned, bool shadows, Pass pass);
    void SetCameraUniforms(Program& program, const FrameContext& frame, const CameraContext& view, Pass pass);
    void SetMaterialUniforms(Program& program, const Material& material, const DrawItem* single);
    void SetOutlineUniforms(Program& program, const DrawItem& item, const CameraContext& view);
    // A tiled texture repeats; others stop at their edges, so that sprites and decals do not bleed.
    void BindTexture(int unit, const Texture* texture, bool repeat);
    void SetSurfaceState(const Material& material, Pass pass);
    void UploadBones(const DrawItem& item);
    void DrawSky(const FrameContext& frame, const CameraContext& view);
    void DrawOutlines(const FrameContext& frame, const CameraContext& view);

    RenderStats* _stats = nullptr;
    std::unordered_map<int, std::unique_ptr<Program>> _surfaces;
    std::unique_ptr<Program> _sky;
    std::unique_ptr<Program> _present;
    GLuint _instanceBuffer = 0;
    GLuint _emptyVao = 0;
    GLuint _white = 0;
    GLuint _bones = 0;
    GLuint _shadowTexture = 0;
    // Each camera and shadow view gets a new number, so programs know when their view uniforms are stale.
    int _viewStamp = 0;
};

}  // namespace engine::detail
