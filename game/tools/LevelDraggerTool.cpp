/*
 * Shows drag handles for one item and keeps a HUD button over each of them. SetItem points the
 * handles at the item and places the buttons; a button's click goes through ClickMoveItem to the
 * controller with that item and the kind of drag.
 */
#include "game/tools/LevelDraggerTool.h"

#include "engine//scene/Object.h"
#include "engine/ui/Canvas.h"
#include "framework/audio/AudioController.h"
#include "framework/common/PositionAndRotationHelper.h"
#include "game/level/items/LevelItem.h"
#include "game/tools/LevelInputControl.h"
#include "game/tools/LevelToolsController.h"
#include "game/tools/ToolsHelpers.h"

void LevelDraggerTool::Describe(engine::Fields<LevelDraggerTool>& f) {
    f.Add("_controller", &LevelDraggerTool::_controller)
        .Add("_canvas", &LevelDraggerTool::_canvas)
        .Add("UiCover", &LevelDraggerTool::_uiCover)
        .Add("Tools", &LevelDraggerTool::_tools);
    f.Action("ClickMoveItem", &LevelDraggerTool::ClickMoveItem);
}

LevelItem* LevelDraggerTool::Item() const { return _item.Get(); }

void LevelDraggerTool::Show(bool b) {
    // The lock blocks showing only; hiding still works while it is held.
    if (b && _hideLock) return;
    if (GetObject().ActiveSelf() != b) GetObject().SetActive(b);
    for (auto& c : _uiCover) tools::Show(c, b);
}

void LevelDraggerTool::HideLock(bool b) {
    // Both values hide the tool. Passing false just lifts the lock, so a Show(true) has to follow
    // to bring the handles back.
    Show(false);
    _hideLock = b;
}

void LevelDraggerTool::SetItem(LevelItem* item) {
    _item = engine::Ref<LevelItem>(item);
    for (auto& t : _tools)
        if (auto* h = t.Get()) h->Reference = engine::Ref<LevelEntity>(item);
    auto* canvas = _canvas.Get() ? _canvas->GetComponent<engine::Canvas>() : nullptr;
    if (!canvas) return;
    // Button j belongs to handle j, and the shorter list sets the limit. Positions are worked out
    // only here, so SetItem has to run again after the handles or the view have moved.
    for (size_t j = 0; j < _uiCover.size() && j < _tools.size(); ++j) {
        auto* cover = _uiCover[j].Get();
        auto* handle = _tools[j].Get();
        if (cover && handle)
            cover->SetPosition(
                Vexmor::PositionAndRotationHelper::WorldToUISpace(canvas, handle->GetObject().Position()));
    }
}

void LevelDraggerTool::ClickMoveItem(int type) {
    Vexmor::PlayOneShot(GetWorld(), "SND_UI_editor_actions");
    if (auto* c = _controller.Get()) c->ForceClickFromUi(_item.Get(), type);
}
