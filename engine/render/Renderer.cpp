/*
 * Turns a gathered frame into pictures. Render checks the items and works out their world bounds
 * once, then RenderCamera culls and draws them for each camera in turn. Cameras without a target
 * share one picture, which is cleared first and, after the last camera, resolved and shown on the
 * screen; the others draw into their own textures. Settings, counts, passes and targets live in
 * Impl across frames. OpenGL is called directly, so its context must be current.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/Frustum.h"
#include "engine/render/detail/GpuResources.h"
#include "engine/render/detail/Passes.h"
#include "engine/render/detail/Screen.h"
#include "engine/render/detail/Shaders.h"
#include "engine/render/detail/Targets.h"

namespace engine {

using namespace detail;

namespace {
constexpr int HighSamples = 4;
// A layer is a bit in a 32-bit mask, so a higher one could not be shifted into place.
constexpr int MaxLayer = 31;

// A screen of 1920 by 1080 at 0.5 gives 960 by 540; a scale of 0.1 is raised to 0.25 and gives 480
// by 270. No side falls below 1.
IVec2 ScaledSize(IVec2 screen, float scale) {
    scale = std::clamp(scale, 0.25f, 1.0f);
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(screen.x) * scale))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(screen.y) * scale)))};
}

// Skips items that cannot be drawn, saying why once a frame.
bool Drawable(const DrawItem& item, size_t index, bool& reported) {
    // The order matters: the bone tests read the mesh, so a missing one has to be caught first. An
    // item without bones passes even when its mesh has joints.
    const char* fault = nullptr;
    if (!item.mesh) {
        fault = "has no mesh";
    } else if (!item.material) {
        fault = "has no material";
    } else if (item.layer < 0 || item.layer > MaxLayer) {
        fault = "has a layer outside 0 to 31";
    } else if (!item.bones.empty() && static_cast<int>(item.bones.size()) < item.mesh->JointCount()) {
        fault = "has fewer bones than its mesh's joints";
    } else if (static_cast<int>(item.bones.size()) > MaxBones) {
        fault = "has more bones than a pose may have";
    }
    if (!fault) return true;
    if (!reported) Log::Error("Draw item {} {}; it is skipped", index, fault);
    reported = true;
    return false;
}

// Wholly further from a perspective camera than its far distance: the frustum's corners reach half as far again, out
// where fog has long hidden everything, and a wide box there would be drawn whole for a sliver.
bool Beyond(const Bounds& box, const CameraView& camera) {
    if (camera.orthographic) return false;
    // The closest point of the box, which is the camera's own position when it is inside, so such
    // a box is never beyond. With a far distance of 100, a box from 90 to 200 straight ahead stays
    // and one starting at 120 goes.
    const Vec3 nearest = glm::clamp(camera.position, box.min, box.max);
    const Vec3 d = nearest - camera.position;
    return glm::dot(d, d) > camera.farClip * camera.farClip;
}

// Spans fewer than `pixels` of a perspective view `height` pixels high, seen from its nearest point.
bool Speck(const Bounds& box, const CameraView& camera, float height, float pixels) {
    if (camera.orthographic || pixels <= 0) return false;
    const float distance = glm::length(glm::clamp(camera.position, box.min, box.max) - camera.position);
    const Vec3 size = box.Size();
    const float span = std::max({size.x, size.y, size.z});
    // What one pixel covers at that distance: for a field of view of 60 degrees, 100 away and 1080
    // pixels high, about 0.107. With a limit of 2 pixels, a box whose longest side is under about
    // 0.21 is dropped.
    const float metresPerPixel = 2 * distance * std::tan(glm::radians(camera.fieldOfView) / 2) / height;
    return span < pixels * metresPerPixel;
}
}  // namespace

struct Renderer::Impl {
    RenderSettings settings;
    RenderStats stats;
    Passes passes;
    PictureTarget picture;
    ShadowTarget shadow;

    explicit Impl(const RenderSettings& s) : settings(s) {}

    void Render(const RenderFrame& frame, IVec2 screenSize);
    void RenderCamera(FrameContext& context, const CameraView& camera);
};

Renderer::Renderer(RenderSettings settings) : _impl(std::make_unique<Impl>(settings)) {}

Renderer::~Renderer() = default;

const RenderSettings& Renderer::Settings() const { return _impl->settings; }

// Read afresh by each Render, so a change shows from the next frame.
void Renderer::SetSettings(const RenderSettings& settings) { _impl->settings = settings; }

const RenderStats& Renderer::Stats() const { return _impl->stats; }

void Renderer::Render(const RenderFrame& frame, IVec2 screenSize) { _impl->Render(frame, screenSize); }

void Renderer::Impl::Render(const RenderFrame& frame, IVec2 screenSize) {
    // Counts start again each frame and add up over its cameras: an item seen by two counts twice.
    stats = {};
    passes.BeginFrame(stats);
    screenSize = glm::max(screenSize, IVec2{1});
    bool high = settings.quality == Quality::High;

    FrameContext context{frame};
    context.worldBounds.resize(frame.items.size());
    context.drawable.resize(frame.items.size());
    bool reported = false;
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        context.drawable[i] = Drawable(item, i, reported);
        // A skipped item may have no mesh to ask. Its slot stays in the list, so that indices
        // match those of frame.items.
        if (context.drawable[i]) context.worldBounds[i] = item.mesh->LocalBounds().Transformed(item.world);
    }

    std::vector<const CameraView*> cameras;
    for (const CameraView& c : frame.cameras) cameras.push_back(&c);
    // Lower orders draw first, and equal ones keep the frame's order, so overlapping views stack
    // the same way every time.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const CameraView* a, const CameraView* b) { return a->order < b->order; });

    bool toScreen = std::any_of(cameras.begin(), cameras.end(), [](const CameraView* c) { return !c->target; });
    if (toScreen) {
        picture.Ensure(ScaledSize(screenSize, settings.resolutionScale), high ? HighSamples : 0);
        glBindFramebuffer(GL_FRAMEBUFFER, picture.DrawFramebuffer());
        // glClear obeys the scissor test, so a rectangle left on would limit the clearing to a
        // part.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    for (const CameraView* camera : cameras) RenderCamera(context, *camera);
    if (!toScreen) {
        // Nothing draws to the screen: the interface still gets a clean one.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenSize.x, screenSize.y);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    if (toScreen) {
        // Resolved after the last camera and before Present, which reads the resolved texture.
        picture.Resolve();
        passes.Present(picture.ResolvedTexture(), screenSize);
    }
    CheckGl("Renderer::Render");
}

void Renderer::Impl::RenderCamera(FrameContext& context, const CameraView& camera) {
    IVec2 targetSize = camera.target ? IVec2{camera.target->Width(), camera.target->Height()} : picture.Size();
    Vec4 r = camera.PixelRect(Vec2(targetSize));
    // The edges are rounded, not the size, so views side by side meet exactly. Halves of a 101
    // pixel width both round their shared edge of 50.5 to 51 and get 51 and 50 pixels; rounding
    // the widths would give 51 twice.
    glm::ivec4 rect{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                    static_cast<int>(std::lround(r.x + r.z)), static_cast<int>(std::lround(r.y + r.w))};
    rect.z -= rect.x;
    rect.w -= rect.y;
    // Nothing would be seen, and the aspect ratio below would divide by a height of 0.
    if (rect.z < 1 || rect.w < 1) return;

    CameraContext view;
    view.camera = &camera;
    view.targetSize = targetSize;
    view.pixelScale = camera.target ? 1.0f : std::clamp(settings.resolutionScale, 0.25f, 1.0f);
    view.rect = rect;
    view.viewProjection =
        camera.ProjectionMatrix(static_cast<float>(rect.z) / static_cast<float>(rect.w)) * camera.ViewMatrix();

    const RenderFrame& frame = context.frame;
    Frustum frustum(view.viewProjection);
    for (size_t i = 0; i < frame.items.size(); ++i) {
        if (!context.drawable[i]) continue;
        const DrawItem& item = frame.items[i];
        // An item on a layer this camera leaves out counts as neither visible nor culled.
        if (!(camera.layerMask & (1u << item.layer))) continue;
        if (!frustum.Intersects(context.worldBounds[i]) || Beyond(context.worldBounds[i], camera) ||
            Speck(context.worldBounds[i], camera, static_cast<float>(rect.w), settings.smallItemPixels)) {
            ++stats.culledItems;
            continue;
        }
        // Items are listed by their index in frame.items, in the frame's order, split by whether
        // they blend.
        ++stats.visibleItems;
        (item.material->IsTransparent() ? view.transparent : view.opaque).push_back(static_cast<int>(i));
    }

    const SunLight& sun = frame.environment.sun;
    view.shadows = settings.quality == Quality::High && sun.shadows && settings.shadowDistance > 0;
    if (view.shadows) {
        shadow.Ensure(std::clamp(settings.shadowMapSize, 256, 4096));
        passes.Shadow(context, view, shadow, settings.shadowDistance);
    }

    GLuint framebuffer = picture.DrawFramebuffer();
    if (camera.target) {
        GpuTexture& gpu = camera.target->Gpu();
        gpu.Refresh(*camera.target->ColorTexture());
        framebuffer = gpu.framebuffer;
    }
    // Bound only now, since the shadow pass before it works on a target of its own.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    passes.Scene(context, view, settings);
}

ImageData Renderer::CaptureScreen(IVec2 screenSize) const {
    ImageData image = detail::ReadScreen(glm::max(screenSize, IVec2(1)));
    // The screen may have no alpha; a capture is opaque.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    CheckGl("Renderer::CaptureScreen");
    return image;
}

// Alpha is given as it was drawn, unlike in CaptureScreen.
ImageData Renderer::CaptureTexture(const RenderTexture& texture) const {
    ImageData image;
    image.width = texture.Width();
    image.height = texture.Height();
    // Four bytes a pixel, multiplied as size_t so that a large texture does not overflow an int.
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    GpuTexture& gpu = texture.Gpu();
    gpu.Refresh(*texture.ColorTexture());
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    CheckGl("Renderer::CaptureTexture");
    return image;
}

}  // namespace engine
