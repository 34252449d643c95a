#pragma once
// The interface each frame: lays out the canvases that changed, gives pointers their events, finds what lies
// front-most under a point, and makes the batches the interface is drawn with after the 3D picture.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/System.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiPointers.h"
#include "engine/ui/UiResources.h"

namespace engine {

class Canvas;
class Input;
class Object;
class RectTransform;
struct UiCanvasCache;
namespace detail {
class UiRenderer;
}

// What a camera or world canvas needs of its camera.
struct UiCamera {
    Mat4 viewProjection{1};
    // x, y, width, height in screen pixels; a zero size covers the screen.
    Vec4 pixelRect{0};
};

struct UiHit {
    Object* object = nullptr;
    Canvas* canvas = nullptr;
};

class UiSystem final : public System {
public:
    // The theme record read from the content folder at the first frame, when there is one.
    static constexpr std::string_view ThemePath = "Game/UI/Theme";

    // Without input the interface draws but hears no pointer.
    explicit UiSystem(Input* input = nullptr);
    ~UiSystem() override;

    // After everything else in its phases: it draws over the 3D picture.
    int Order() const override { return 1000; }
    void BeginFrame(World& world) override;
    void Draw(World& world, float alpha) override;

    void SetInput(Input* input) { _input = input; }
    // The screen in pixels; input's screen size wins when it knows one.
    void SetScreenSize(IVec2 size) { _screenSize = size; }
    IVec2 ScreenSize() const;

    const Theme& GetTheme() const { return _theme; }
    void SetTheme(const Theme& theme);
    // Reads the theme record at a resource path; keeps the current one (with a logged error) when it is bad.
    bool LoadTheme(World& world, std::string_view path);
    UiResources& Resources() { return *_resources; }

    // A camera or world canvas follows the camera object it names (its resolver's answer, else its Camera
    // component), else this camera when one is set, else the scene's main camera.
    void SetDefaultCamera(const UiCamera& camera) { _defaultCamera = camera; }
    void SetCameraResolver(std::function<std::optional<UiCamera>(Object&)> resolver) {
        _resolveCamera = std::move(resolver);
    }
    // The camera a camera or world canvas is drawn for, by the rule above.
    UiCamera CameraFor(const Canvas& canvas) const;

    // Draws with OpenGL ES into the current framebuffer at the end of each frame; needs a current context.
    void SetDrawing(bool on) { _drawing = on; }

    // Lays out every canvas that changed since its last layout.
    void UpdateLayout();
    // The geometry of every canvas in drawing order, laid out first.
    const UiDrawList& DrawList();
    // Everything hit under a screen point, the front-most first.
    void Raycast(Vec2 screenPoint, std::vector<UiHit>& out);
    // The object of the front-most graphic under the point, or null.
    Object* FrontMost(Vec2 screenPoint);
    // A screen point in an element's own space, as of the last layout; false where its canvas cannot see it.
    bool ScreenToLocal(const RectTransform& rect, Vec2 screenPoint, Vec2& local) const;

    // Layout passes run so far over all canvases.
    std::uint64_t LayoutPasses() const { return _layoutPasses; }
    // Draw calls of the last drawing, or of the current draw list.
    int DrawCalls() const;
    // An opaque element of an overlay canvas hides the whole screen, so nothing drawn before the interface shows.
    bool CoversScreen() const;
    UiPointers& Pointers() { return _pointers; }

    // Canvases register themselves while enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    struct Root;
    // A screen point in a root canvas's space.
    bool ScreenToCanvas(const Root& root, Vec2 screenPoint, Vec2& canvasPoint) const;
    void LayOut(Root& root);
    void Order();
    Mat4 ToClip(const Root& root) const;

    Input* _input;
    IVec2 _screenSize{1280, 720};
    Theme _theme;
    std::unique_ptr<UiResources> _resources;
    std::optional<UiCamera> _defaultCamera;
    World* _world = nullptr;
    std::function<std::optional<UiCamera>(Object&)> _resolveCamera;
    bool _drawing = false;
    std::unique_ptr<detail::UiRenderer> _renderer;
    std::vector<std::unique_ptr<Root>> _roots;
    // Draw canvases in drawing order: (root, draw canvas index).
    std::vector<std::pair<Root*, int>> _order;
    UiDrawList _drawList;
    bool _geometryChanged = true;
    std::uint64_t _layoutPasses = 0;
    std::uint64_t _nextSerial = 0;
    UiPointers _pointers;
    bool _contentBound = false;
    bool _checkStructure = true;
    // Goes up with each theme, so that graphics build again in its look.
    std::uint64_t _look = 0;
};

}  // namespace engine
