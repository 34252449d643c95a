#pragma once
// The item action menu: a column of buttons built for the selected item's kind (kill, AI, delete, resize, rotate),
// opened by a second tap on the item; and a fixed joint that an item template may carry to hold it to the world.

#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class FixedJoint;
class Object;
}  // namespace engine
class LevelItem;
class LevelUiController;
class LevelToolsController;
class LevelRotationController;

class LevelItemSelectionUi : public engine::Component {
public:
    static void Describe(engine::Fields<LevelItemSelectionUi>& f);

    LevelItem* Item() const;
    void SetItem(LevelItem* item);
    bool IsOpen() const;

    void Init(LevelItem* item);
    void Show();
    void Hide();
    void FillActions();
    engine::Object* CreateAction(const std::string& text, std::function<void()> action);
    void PlayClickSound();
    void PlayDeleteSound();
    void ShowButtons() {}

    void OpenResizer();
    void OpenRotator();
    void SetFreeze();
    void SetDelete();
    void SetDisableGravity();
    void SetDisableCollision();
    void SetFlip();
    void SetSit();
    void SetStopAnimation();

    void LateUpdate() override { _showing = false; }

private:
    LevelToolsController* Tools() const { return _controller.Get(); }
    void OpenGizmo(int mode);
    // Runs a fixed action on the item, then closes the menu.
    void Act(const std::function<void(LevelItem&)>& action);

    engine::Ref<LevelUiController> _ui;
    std::string _actionButtonPrefab;
    engine::Ref<engine::Object> _actionContainer;
    engine::Ref<LevelToolsController> _controller;
    engine::Ref<LevelRotationController> _rotateController;
    engine::Ref<engine::Object> _root;
    engine::Ref<engine::Object> _buttonShow;
    engine::Ref<LevelItem> _item;
    bool _showing = false;
};

class LevelItemActionFreeze : public engine::Component {
public:
    static void Describe(engine::Fields<LevelItemActionFreeze>& f);
    engine::Ref<engine::FixedJoint> Joint;

    void Init(LevelItem* item);
    void DestroyAction();
};
