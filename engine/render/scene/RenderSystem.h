#pragma once
// Draws the world each frame: collects cameras, lights, the environment and every drawn component,
// merges static meshes by area, and hands the frame to the Renderer (which instances repeats and culls).
//
// Wiring: with the window's GL context current, `world.AddSystem<RenderSystem>(window)`; the system follows the
// window's drawable size. Each frame run `world.Frame(dt)` (this draws the 3D picture), then draw the
// interface, then `FinishFrame()` (pending screen captures), then swap buffers.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/core/Handle.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/System.h"

namespace engine {

class Window;
class RenderContent;
class Camera;
class Texture;
class Material;

class RenderSystem final : public System {
public:
    // Needs an OpenGL ES 3 context current. Give the screen size with SetScreenSize.
    explicit RenderSystem(RenderSettings settings = {});
    // Draws to the window, following its drawable size.
    explicit RenderSystem(Window& window, RenderSettings settings = {});
    ~RenderSystem() override;

    // Early in the drawing phase: the interface draws after it, over the finished 3D picture.
    int Order() const override { return -100; }
    void Draw(World& world, float alpha) override;
    void SceneUnloading(World& world, Scene& scene) override;

    void SetScreenSize(IVec2 size) { _screenSize = size; }
    // In pixels; what screen points count in.
    IVec2 ScreenSize() const;

    Renderer& GetRenderer() { return *_renderer; }
    void SetQuality(Quality quality);
    Quality GetQuality() const { return _renderer->Settings().quality; }
    void SetResolutionScale(float scale);
    const RenderStats& Stats() const { return _renderer->Stats(); }
    // Meshes the static batch made at its last build.
    int StaticMeshCount() const { return _static.MeshCount(); }

    RenderContent& Content(World& world);

    // What the screen shows now: call after the interface is drawn for a picture with it.
    ImageData CaptureScreen() const;
    // Saves at FinishFrame, as PNG or JPEG by the name's ending.
    void RequestCapture(std::string path, int jpegQuality = 90);
    // Writes the captures asked for; false when one failed (and was logged).
    bool FinishFrame();
    // Seconds the last frame spent reading back and writing its captures, which a frame without one never pays.
    double LastCaptureSeconds() const { return _lastCaptureSeconds; }

    // A soft round white spot with a fading edge: particles and blob shadows.
    const std::shared_ptr<const Texture>& SoftDisc();

    // The frame drawn last, for tests and tools.
    const RenderFrame& LastFrame() const { return _frame; }

private:
    friend class Camera;
    void GatherStatics(struct RenderGather& gather, const std::vector<class MeshRenderer*>& statics);

    std::unique_ptr<Renderer> _renderer;
    Window* _window = nullptr;
    IVec2 _screenSize{1280, 720};
    std::unique_ptr<RenderContent> _content;
    StaticBatch _static;
    std::uint64_t _staticSignature = 0;
    std::uint64_t _frameNumber = 0;
    std::vector<std::pair<std::string, int>> _captures;
    double _lastCaptureSeconds = 0;
    std::shared_ptr<const Texture> _softDisc;
    RenderFrame _frame;
};

}  // namespace engine
