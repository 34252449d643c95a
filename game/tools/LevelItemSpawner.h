#pragma once
// Places an item chosen in the catalogue: a copy of its template hangs at the screen centre while the camera moves
// the view under it; the placement panel turns it, sizes it, confirms it (spending its tickets) or cancels it.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/scene/Routine.h"
#include "framework/level/LevelMaster.h"
#include "game/level/GameMode.h"
#include "game/tools/DraggedItem.h"

namespace Data {
class LevelItem;
}
class LevelItem;
class LevelUiController;
class LevelInputControl;
class LevelToolsController;
class LevelItemsUi;

class LevelItemSpawner : public Vexmor::LevelController {
public:
    static void Describe(engine::Fields<LevelItemSpawner>& f);
    static constexpr float CharacterMinScale = 0.5f, CharacterMaxScale = 4;

    engine::Event<> OnEndSpawnEvent;

    LevelItem* Item() const;
    engine::Vec3 Rotation() const { return _rotation; }
    float Scale() const { return _scale; }

    void StartSpawn(const Data::LevelItem* itemData);
    void Spawn();
    void OnClickEndSpawn();
    void EndSpawn(bool repeat);
    void Rotate(int d);
    void OnClickSizeUp(float a);
    void OnClickEquip() {}

    void LateUpdate() override;

protected:
    void OnStart() override;
    void OnChangeState(Vexmor::LevelMaster::LevelState state) override;
    void OnOnDestroy() override;

private:
    void OnChangeMode(GameModeE mode);
    void SetHandlesLocked(bool locked);
    LevelItemsUi* Catalogue() const;
    engine::Routine RepeatRoutine();

    engine::Ref<engine::Object> _canvas;
    engine::Ref<engine::Object> _leftRotateButton, _righRotateButton;
    engine::Ref<LevelUiController> _ucontroller;
    engine::Ref<LevelInputControl> _inputControl;
    engine::Ref<LevelToolsController> _toolController;
    engine::Ref<engine::Object> _ui;
    engine::Ref<LevelItem> _item;
    DraggedItemPtr _draggedItem;
    engine::Vec3 _rotation{0, 45, 0};
    engine::Vec3 _originalScale{1};
    float _scale = 1;
    const Data::LevelItem* _itemSource = nullptr;
    bool _wasKinematic = false;
    bool _subscribed = false;
};
