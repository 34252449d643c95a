#pragma once
// A set of drag handles around the selected or dragged item, with a HUD button over each handle that starts a
// drag of its kind (over surfaces or upward).

#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

class LevelItem;
class LevelToolsController;
class LevelDraggerToolItem;

class LevelDraggerTool : public engine::Component {
public:
    static void Describe(engine::Fields<LevelDraggerTool>& f);

    LevelItem* Item() const;
    const std::vector<engine::Ref<LevelDraggerToolItem>>& Tools() const { return _tools; }
    bool IsHideLocked() const { return _hideLock; }

    void Show(bool b);
    void HideLock(bool b);
    void SetItem(LevelItem* item);
    void ClickMoveItem(int type);
    void WideDistance(float /*scaleFactor*/) {}

private:
    engine::Ref<LevelToolsController> _controller;
    engine::Ref<engine::Object> _canvas;
    std::vector<engine::Ref<engine::Object>> _uiCover;
    std::vector<engine::Ref<LevelDraggerToolItem>> _tools;
    engine::Ref<LevelItem> _item;
    bool _hideLock = false;
};
