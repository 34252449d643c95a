#pragma once
// The Edit-mode tools: the current tool and the selection, each pick turned into the tool's action, the
// single-item actions of the action menu, and the dragging of items on joints.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Routine.h"
#include "framework/level/LevelMaster.h"
#include "game/tools/DraggedItem.h"

namespace engine {
class Rigidbody;
class Object;
class World;
}  // namespace engine

class LevelItem;
class LevelInputControl;
class LevelRotationController;
class LevelDraggerTool;
class LevelUiController;
class IEquipped;
namespace Vexmor {
class ClickHandlerExtended;
}

class LevelToolsController : public Vexmor::LevelController {
public:
    enum class ItemTags { Static = 0, Singleton = 1, CanNotBeSpawn = 2, CanNotBeDeleted = 3 };
    enum class ActionType { All = 0, Resize, Rotate, Remove, Destroy, GravityEnable, CollisionEnable, Freeze };
    enum class Tool { MoveRotate = 0, Pin = 1, Lock = 2, Destroy = 3, Rop = 4 };

    static void Describe(engine::Fields<LevelToolsController>& f);
    static const char* ToolName(Tool tool);

    engine::Event<DraggedItem&> OnStartDrag, OnEndDrag, OnPostEndDrag;
    engine::Event<LevelItem*> OnSelectItem;

    LevelItem* SelectedItem() const;
    LevelItem* LastSelectedItem() const;
    Tool CurrentTool() const { return _currentTool; }
    LevelInputControl* Input() const;
    void SetInput(LevelInputControl* input);
    const std::vector<engine::Ref<LevelDraggerTool>>& LevelDraggerTools() const { return _itemDragger; }
    IEquipped* TargetForEquipItem() const;
    LevelRotationController* RotationController() const;

    void SetTool(int tool);
    void SelectItem(LevelItem* item);
    void DeselectItem();
    void ShowActions();
    // A drag-handle button: the touch area takes the current touch and a drag of that type starts on it.
    void ForceClickFromUi(LevelItem* item, int type);
    // Joins a to b (b none: to the world) with a fixed joint; with rePin an existing one is removed instead.
    void Pin(engine::Rigidbody* a, engine::Rigidbody* b, bool fix, bool rePin);

    void DestroyItem(LevelItem* item);
    void DisableGravity(LevelItem* item);
    void SetDisableCollision(LevelItem* item);
    void FlipItem(LevelItem* item);
    void SetFreeze(LevelItem* item);

    void StartDrag(DraggedItem& a, bool spawned);
    void EndDrag(DraggedItem* exist);
    void FreezeForSecond(LevelItem* b, float seconds);
    bool FindTargetForEquipItem(DraggedItem& a, engine::Vec3 worldPoint, IEquipped*& target);
    // For an auto-attach drag: the first other item on the ray from the camera to the point; the dragged item is
    // placed on its surface, facing it.
    bool TryGetAutoAttach(DraggedItem& a, engine::Vec3 worldPoint, LevelItem*& target);
    void KeepDraggerScale(LevelDraggerTool& tool);
    // Placement queries: the drag target under a pointer (screen pixels, z 0) for an item that began at depth
    // zCoord, the surface below a place, the item's height, and where a new item goes under a screen point.
    engine::Vec3 GetItemMovePosition(LevelItem& item, engine::Vec3 screenPos, float zCoord, int dragType) const;
    engine::Vec3 GetItemDropPosition(LevelItem& item, engine::Vec3 movePlace, bool noCalculateSize) const;
    float GetItemZSize(LevelItem& item) const;
    engine::Vec3 GetItemSpawnPosition(engine::Vec2 screenPos) const;
    static LevelItem* GetLastItemParent(LevelItem* item, engine::Object* next);
    static engine::Vec3 GetMouseWorldPositionInObjectInZPlane(engine::World& world, engine::Vec3 screenPos, float zPos);
    static engine::Vec3 GetMouseWorldPositionInObjectInZPlane(engine::World& world, engine::Vec3 screenPos,
                                                              engine::Vec3 objectPos);

    void FixedUpdate() override;
    void Update() override;

protected:
    void OnStart() override;

private:
    void EndDragPast(DraggedItem& exist);
    void MakeRope(LevelItem& from, LevelItem& to);
    void MoveDrag(DraggedItem& a, bool paused);
    void UpdateMarkers();
    void HideMarkersAndHandles();
    LevelUiController* Hud() const;
    engine::Routine FreezeRoutine(engine::Ref<LevelItem> b, float seconds);

    std::vector<engine::Ref<engine::Object>> _dropPointer;
    engine::Ref<LevelInputControl> _levelControl;
    engine::Ref<LevelRotationController> _rotationController;
    engine::Ref<Vexmor::ClickHandlerExtended> _handler;
    std::vector<engine::Ref<LevelDraggerTool>> _itemDragger;
    engine::Ref<LevelUiController> _ui;
    // An item that is also an equip target; kept as the item, so that a destroyed one reads as none.
    engine::Ref<LevelItem> _targetForEquipItem;
    std::string _ropeToolPrefab;
    engine::Ref<LevelItem> _selectedItem;
    engine::Ref<LevelItem> _lastSelectedItem;
    Tool _currentTool = Tool::MoveRotate;
};
