/*
 * Keeps markers on a canvas that lead to far objects. CreatePointer instantiates the template
 * under the container and passes master, object and canvas to the item's Init. From then on the
 * item runs by itself: LateUpdate calls Refresh, which decides whether to show the marker, and
 * Place turns the camera's viewport point into a canvas position. The creator need not remove a
 * pointer, as Refresh destroys it once the tracked object is gone.
 */
#include "game/level/activation/LevelUiScreenPointer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/common/PositionAndRotationHelper.h"
#include "game/level/master/LevelMasterWrapper.h"

void LevelUiScreenPointerControllerItem::Describe(engine::Fields<LevelUiScreenPointerControllerItem>& f) {
    f.Add("_root", &LevelUiScreenPointerControllerItem::_root)
        .Add("_title", &LevelUiScreenPointerControllerItem::_title)
        .Add("_arrow", &LevelUiScreenPointerControllerItem::_arrow)
        .Add("_rect", &LevelUiScreenPointerControllerItem::_rect);
}

// Must run before the first LateUpdate: with _attach still unset, Refresh would take the object
// for gone and destroy the pointer. The cast gives null for a master of another type, and Refresh
// then treats the mode as not Edit.
void LevelUiScreenPointerControllerItem::Init(Vexmor::LevelMaster& master, engine::Object& attach,
                                              engine::Canvas& canvas) {
    _master = engine::Ref<LevelMasterWrapper>(dynamic_cast<LevelMasterWrapper*>(&master));
    _canvas = engine::Ref<engine::Canvas>(canvas);
    _attach = engine::Ref<engine::Object>(attach);
    // A _rect wired in the template wins; the component's own object supplies it only when that is
    // unset.
    if (!_rect) _rect = engine::Ref<engine::RectTransform>(GetObject().GetComponent<engine::RectTransform>());
    Refresh();
}

engine::Canvas* LevelUiScreenPointerControllerItem::Canvas() const { return _canvas.Get(); }
engine::Object* LevelUiScreenPointerControllerItem::Attach() const { return _attach.Get(); }

float LevelUiScreenPointerControllerItem::CalculateAngle(engine::Vec3 dir, engine::Vec3 from, engine::Vec3 to) {
    // The framework's helper counts a cross product of zero as positive too.
    return Vexmor::PositionAndRotationHelper::CalculateAngle(dir, from, to);
}

void LevelUiScreenPointerControllerItem::Refresh() {
    engine::Object* tracked = _attach.Get();
    if (!tracked || tracked->IsDestroying()) {
        GetWorld().Destroy(GetObject());
        return;
    }
    // Without a camera or a root the pointer keeps its last state and tries again on the next
    // call.
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    engine::Object* root = _root.Get();
    if (!camera || !root) return;
    // The pointers lead the player in Play mode; over the Edit HUD they would only sit on its buttons.
    const LevelMasterWrapper* master = _master.Get();
    const bool editing = master && master->GameMode == GameModeE::Edit;
    // The cast drops the fraction: 3.9 becomes 3 and hides the pointer, 4.0 shows as 4m and 12.8
    // as 12m. The distance runs from the camera, not from the player.
    const auto distance = static_cast<int>(glm::length(tracked->Position() - camera->GetObject().Position()));
    if (editing || distance < HideWithin) {
        root->SetActive(false);
        return;
    }
    root->SetActive(true);
    Place(camera->WorldToViewportPoint(tracked->Position()));
    if (engine::Text* title = _title.Get()) title->SetText(std::to_string(distance) + "m");
}

void LevelUiScreenPointerControllerItem::Place(engine::Vec3 viewport) {
    engine::Object* root = _root.Get();
    // At zero depth or behind the camera there is no usable screen position, so this undoes the
    // activation that Refresh has just made.
    if (viewport.z <= 0) {
        root->SetActive(false);
        return;
    }
    const auto* canvasRect = _canvas ? _canvas->GetObject().GetComponent<engine::RectTransform>() : nullptr;
    const engine::Vec2 size = canvasRect ? canvasRect->Rect().Size() : engine::Vec2(0);
    // A viewport x of 1.3 clamps to 0.95; on a canvas 1000 wide that gives 950 - 500 = 450,
    // measured from the canvas centre.
    const float x = std::clamp(viewport.x, EdgeMargin, 1 - EdgeMargin);
    const float y = std::clamp(viewport.y, EdgeMargin, 1 - EdgeMargin);
    if (engine::RectTransform* rect = _rect.Get())
        rect->SetAnchoredPosition({x * size.x - size.x / 2, y * size.y - size.y / 2});
    if (engine::Object* arrow = _arrow.Get()) arrow->SetActive(false);
    root->SetActive(true);
}

void LevelUiScreenPointerController::Describe(engine::Fields<LevelUiScreenPointerController>& f) {
    f.Add("_canvas", &LevelUiScreenPointerController::_canvas)
        .Add("_prefab", &LevelUiScreenPointerController::_prefab)
        .Add("_container", &LevelUiScreenPointerController::_container);
}

LevelUiScreenPointerControllerItem* LevelUiScreenPointerController::CreatePointer(engine::Object& attach) {
    engine::Canvas* canvas = _canvas.Get();
    Vexmor::LevelMaster* master = Master();
    if (!canvas || !master) {
        engine::Log::Error("the screen pointers have no canvas or no level");
        return nullptr;
    }
    engine::Object* made = GetWorld().Instantiate(_prefab, _container.Get());
    auto* pointer = made ? made->GetComponent<LevelUiScreenPointerControllerItem>() : nullptr;
    if (!pointer) {
        // An instance without the component would never be placed or removed, so it is destroyed
        // here.
        if (made) {
            engine::Log::Error("the screen pointer template '{}' has no LevelUiScreenPointerControllerItem", _prefab);
            GetWorld().Destroy(*made);
        }
        return nullptr;
    }
    pointer->Init(*master, attach, *canvas);
    return pointer;
}
