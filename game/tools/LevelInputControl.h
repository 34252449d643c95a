#pragma once
// Edit-mode touches and the mouse on the level's edit area: what a press is on (a gizmo knob, a drag handle, an
// item or nothing), the drags it opens and ends, the double tap that opens the action menu, and the camera
// gestures when no press was taken.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "framework/input/ClickHandler.h"
#include "framework/level/LevelMaster.h"
#include "game/tools/DraggedItem.h"

namespace engine {
class Object;
}

class LevelEntity;
class LevelItem;
class LevelCamera;
class LevelToolsController;

// The scene-object tags that the tools compare.
enum class Tags { SecondMainCamera = 0, LevelTool = 1, Wall = 2, ItemDraggerTool = 3 };

// One drag handle around the selected item.
class LevelDraggerToolItem : public engine::Component {
public:
    static void Describe(engine::Fields<LevelDraggerToolItem>& f);
    int Type = DraggedItem::OverSurfaces;
    engine::Ref<LevelEntity> Reference;
};

class LevelInputControl : public Vexmor::LevelController {
public:
    using Touch = Vexmor::ClickHandlerExtended::Touch;
    using TouchPtr = std::shared_ptr<Touch>;

    static void Describe(engine::Fields<LevelInputControl>& f);

    engine::Event<> OnMoveEvent, OnRotateEvent, OnZoomEvent;

    LevelCamera* Camera() const;
    LevelToolsController* Tools() const;
    const std::vector<DraggedItemPtr>& DraggingItems() const { return _draggingItems; }
    bool IsActivate() const { return _isActivate; }
    int ControlType() const { return _controlType; }
    bool ToolSelected() const { return _toolSelected; }
    bool ItemSelected() const { return _itemSelected; }

    void Activate(bool a);
    void Lock(bool a) { _lock = a; }
    void SkipDragClick() { _skipDragClick = true; }
    void StartDragItem(LevelItem* obj, TouchPtr t, int dragType, bool skipReference, bool spawned);
    // By value: the caller may pass an entry of the list that this removes it from.
    void EndDragItem(DraggedItemPtr a);
    void EndDragItem(const Touch* t);
    void EndDragItem(LevelItem* item, const Touch* t);
    void EndDragItems();
    void SelectItem(LevelItem* obj);
    void DeselectItem();
    void ResetCameraView();

    engine::Object* RayCastTarget(engine::Vec2 screen) const;
    std::vector<engine::Object*> RayCastTargetAll(engine::Vec2 screen) const;
    static LevelEntity* GetItemParent(engine::Object* o);
    LevelItem* TryCastItemAround(engine::Vec2 screen) const;
    LevelItem* PickedItem(engine::Vec2 screen) const;

    // The camera gestures' plane point under a screen point, zero when there is none.
    engine::Vec3 PlanePosition(float x, float y) const;

    void Update() override;
    void LateUpdate() override;

protected:
    void OnStart() override;

private:
    bool IsPhone() const;
    bool InPlay() const;
    void ActiveUpdate();
    void PhoneSelection();
    void DesktopSelection();
    // Scans a press's hits for a gizmo knob or a drag handle; false when a knob took the press.
    bool ScanPress(const std::vector<engine::Object*>& hits, LevelItem*& item, int& dragType);
    void DoubleTapRule();
    void UpdateMarkers();
    void SetCursorFree(bool free);

    // Camera gestures.
    struct Fingers;
    void TouchGestures();
    void GestureBookkeeping();
    float ZoomDelta(const Fingers& f) const;
    bool IsCanStartZoom(const Fingers& f);
    float RotateDelta(const Fingers& f);
    bool IsCanStartRotate(const Fingers& f);
    bool IsCanRotate(const Fingers& f);
    bool IsCanStartRotateOrbit(const Fingers& f);
    bool IsCanMoveDoubleFingers(const Fingers& f);
    void PinchStep(const Fingers& f, size_t count, engine::Vec3 centre);
    void MobileRoundOrbit(const Fingers& f, size_t count);
    // Turns the view about the orbit centre: round the world's up axis by x, then round its own right axis by y.
    void OrbitStep(engine::Vec2 d);
    void PcMouseZoom(float dir);
    void PcRotateAround();
    void PcMove();
    engine::Vec3 PlanePositionDelta(const Touch& t) const;
    void MoveCameraChecked(engine::Vec3 target, engine::Vec3 previous);

    engine::Ref<Vexmor::ClickHandlerExtended> _clickHandler;
    engine::Ref<LevelToolsController> _toolController;
    engine::Ref<LevelCamera> _camera;
    engine::Ref<engine::Object> point1, point2;
    std::vector<DraggedItemPtr> _draggingItems;
    bool _itemSelected = false;
    bool _isActivate = false;
    int _controlType = -1;
    bool _toolSelected = false;
    double _lastClickItemTime = 0;
    bool _lock = false;
    bool _skipDragClick = false;

    float DecreaseCameraPanSpeed = 1;
    float CameraUpperHeightBound = 3;
    float CameraLowerHeightBound = 0;
    float ZoomDeadZone = 100;
    float RotatedDeadZone = 5;
    float RotateOrbitDeadZone = 5;
    float MoveDoubleFingersDeadZone = 5;
    float RotatedProgressDeadZone = 10;
    float ZoomProgressDeadZone = 100;
    float ZoomSensitive = 1;
    bool _firstRotate = false;
    bool _isMoving = false;
    float _isCanStartZoomDistance = 0;
    engine::Vec3 _rotateDeltaVector{0};
    engine::Vec3 _isCanStartRotateCross{0};
    engine::Vec3 _isCanRotateAroundStartPos{0};
    engine::Vec3 _isCanMoveDoubleFingers{0};
    engine::Vec3 _planeNormal{0, 1, 0};
    engine::Vec3 _planePoint{0};
    engine::Vec3 rotateOrbitPlace{0};
    engine::Vec2 _mousePrevPcRotatePosition{0};
    engine::Vec3 lastWorldPosition{0};
    bool _hasLastWorldPosition = false;
};
