/*
 * Holds the settings of canvases, canvas groups and masks, and turns changes to them into dirty
 * flags. A change inside an element climbs through MarkCanvasDirty to the nearest canvas, whose
 * SetDirty also flags the outermost one, as nested canvases share its layout. Canvases register
 * with the interface system when enabled and leave it when disabled or destroyed. ScaleFor works
 * out the pixels per canvas unit for a given screen size.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Describe(Fields<Canvas>& fields) {
    fields.Add("_mode", &Canvas::_mode);
    fields.Add("_sortingOrder", &Canvas::_sortingOrder);
    fields.Add("_scaling", &Canvas::_scaling);
    fields.Add("_referenceResolution", &Canvas::_referenceResolution);
    fields.Add("_matchWidthOrHeight", &Canvas::_matchWidthOrHeight);
    fields.Add("_scaleFactor", &Canvas::_scaleFactor);
    fields.Add("_camera", &Canvas::_camera);
    fields.Add("_planeDistance", &Canvas::_planeDistance);
}

void Canvas::SetMode(CanvasMode mode) {
    _mode = mode;
    SetDirty();
}
void Canvas::SetSortingOrder(int order) {
    if (order == _sortingOrder) return;
    _sortingOrder = order;
    SetDirty();
}
void Canvas::SetScaling(CanvasScaling scaling) {
    _scaling = scaling;
    SetDirty();
}
void Canvas::SetReferenceResolution(Vec2 resolution) {
    _referenceResolution = resolution;
    SetDirty();
}
void Canvas::SetMatchWidthOrHeight(float match) {
    _matchWidthOrHeight = math::Clamp01(match);
    SetDirty();
}
void Canvas::SetScaleFactor(float factor) {
    _scaleFactor = factor;
    SetDirty();
}
void Canvas::SetCamera(Object* camera) {
    _camera = camera;
    SetDirty();
}

// Climbs to the top without stopping at the first hit, so the outermost enabled ancestor wins.
// Disabled ancestors are skipped, but this canvas is its own root even when disabled.
Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (Object* o = GetObject().Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) root = c;
    return *root;
}

void Canvas::SetDirty() {
    _dirty = true;
    if (Canvas& root = RootCanvas(); &root != this) root._dirty = true;
}

float Canvas::ScaleFor(Vec2 screenSize) const {
    // World canvases ignore the screen size; a factor of zero or less counts as 1.
    if (_scaling == CanvasScaling::Constant || _mode == CanvasMode::World)
        return _scaleFactor > 0 ? _scaleFactor : 1.0f;
    // Keeps the logarithms below away from zero and negative ratios.
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
    // Blending in log space keeps a screen twice as wide and half as tall at the same scale.
    const float logWidth = std::log2(screenSize.x / _referenceResolution.x);
    // With a 1920x1080 reference and a 3840x540 screen the logs are 1 and -1: a match of 0 gives
    // scale 2, 1 gives 0.5, and 0.5 gives 1.
    const float logHeight = std::log2(screenSize.y / _referenceResolution.y);
    return std::exp2(math::Lerp(logWidth, logHeight, _matchWidthOrHeight));
}

void Canvas::OnEnable() {
    if (auto* ui = GetWorld().GetSystem<UiSystem>()) ui->AddCanvas(*this);
    SetDirty();
}

void Canvas::OnDisable() {
    if (auto* ui = GetWorld().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
    // Also flags the root, whose layout this canvas was part of.
    SetDirty();
}

void Canvas::OnDestroy() {
    if (auto* ui = GetWorld().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

// Stops at the nearest canvas, enabled or not, since SetDirty carries the flag on to the root.
// Without a canvas above the object it does nothing.
void MarkCanvasDirty(const Object& object) {
    for (const Object* o = &object; o; o = o->Parent())
        if (auto* canvas = o->GetComponent<Canvas>()) {
            canvas->SetDirty();
            return;
        }
}

void CanvasGroup::Describe(Fields<CanvasGroup>& fields) {
    fields.Add("_alpha", &CanvasGroup::_alpha);
    fields.Add("_interactable", &CanvasGroup::_interactable);
    fields.Add("_blocksRaycasts", &CanvasGroup::_blocksRaycasts);
}

void CanvasGroup::SetAlpha(float alpha) {
    // Clamped before the comparison, so setting 1.5 on a fully opaque group counts as no change.
    alpha = math::Clamp01(alpha);
    if (alpha == _alpha) return;
    _alpha = alpha;
    MarkDirty();
}
void CanvasGroup::SetInteractable(bool on) {
    if (on == _interactable) return;
    _interactable = on;
    std::vector<Selectable*> controls;
    GetObject().GetComponentsInChildren(controls);
    // Runs after the new value is stored, so a control that reads it while refreshing sees the new
    // state.
    for (Selectable* control : controls) control->RefreshState();
    MarkDirty();
}
void CanvasGroup::SetBlocksRaycasts(bool on) {
    if (on == _blocksRaycasts) return;
    _blocksRaycasts = on;
    MarkDirty();
}
void CanvasGroup::MarkDirty() const { MarkCanvasDirty(GetObject()); }

void Mask::Describe(Fields<Mask>& fields) { fields.Add("_showGraphic", &Mask::_showGraphic); }
void Mask::MarkDirty() const { MarkCanvasDirty(GetObject()); }

}  // namespace engine
