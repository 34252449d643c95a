#pragma once
// The root of an interface: where its elements are drawn (over the screen, over one camera's view, or as a plane
// in the world), in which order against other canvases, and how it scales with the screen.

#include <cstdint>

#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class CanvasMode { Overlay, Camera, World };
// Constant: one canvas unit is scaleFactor pixels. Screen: the reference resolution is fitted to the screen.
enum class CanvasScaling { Constant, Screen };

class Canvas final : public Component {
public:
    static void Describe(Fields<Canvas>& fields);

    CanvasMode Mode() const { return _mode; }
    void SetMode(CanvasMode mode);
    // Higher orders draw over lower ones and are hit first; overlay canvases are above the others.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    CanvasScaling Scaling() const { return _scaling; }
    void SetScaling(CanvasScaling scaling);
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 resolution);
    // 0 fits the reference width to the screen, 1 its height, values between blend them logarithmically.
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);
    void SetScaleFactor(float factor);
    // The camera object a camera or world canvas is drawn for; none means the interface's default camera.
    Object* Camera() const { return _camera.Get(); }
    void SetCamera(Object* camera);
    // How far in front of its camera a camera canvas stands, for ordering against world canvases.
    float PlaneDistance() const { return _planeDistance; }

    // Pixels per canvas unit at the last layout.
    float ScaleFactor() const { return _appliedScale; }
    // The canvas this one is nested in (whose layout it shares), or itself.
    Canvas& RootCanvas();
    bool IsRoot() { return &RootCanvas() == this; }
    // Asks for a new layout and drawing at the next frame.
    void SetDirty();
    bool Dirty() const { return _dirty; }
    // Times this canvas has been laid out, for checking that an unchanged canvas is left alone.
    std::uint64_t LayoutCount() const { return _layoutCount; }

    // Pixels per canvas unit for a screen of that size.
    float ScaleFor(Vec2 screenSize) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class UiSystem;
    friend class UiLayout;
    CanvasMode _mode = CanvasMode::Overlay;
    int _sortingOrder = 0;
    CanvasScaling _scaling = CanvasScaling::Screen;
    Vec2 _referenceResolution{1920, 1080};
    float _matchWidthOrHeight = 0.5f;
    float _scaleFactor = 1;
    Ref<Object> _camera;
    float _planeDistance = 100;

    bool _dirty = true;
    float _appliedScale = 1;
    Vec2 _appliedScreen{0};
    std::uint64_t _layoutCount = 0;
    std::uint64_t _structure = 0;
    // Order of registration, which breaks ties between equal sorting orders.
    std::uint64_t _serial = 0;
};

// Fades and disables a whole subtree at once.
class CanvasGroup final : public Component {
public:
    static void Describe(Fields<CanvasGroup>& fields);

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    // Controls under it take no input when off.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // When off, pointers pass through the subtree to what lies behind it.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on);

    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }

private:
    void MarkDirty() const;
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

// Clips its children to its own rectangle (as it stands in the canvas, without rotation).
class Mask final : public Component {
public:
    static void Describe(Fields<Mask>& fields);
    // Whether the mask's own graphic is drawn, or only clips.
    bool ShowGraphic() const { return _showGraphic; }

    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }

private:
    void MarkDirty() const;
    bool _showGraphic = true;
};

// Marks dirty the canvas of the object's element, when it has one.
void MarkCanvasDirty(const Object& object);

}  // namespace engine
