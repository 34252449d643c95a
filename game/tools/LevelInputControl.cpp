/*
 * Turns touches and mouse input in Edit mode into item drags, selections and camera moves. The
 * click handler's update event drives ActiveUpdate, which runs selection first and then the camera
 * step, skipped while an item or tool holds the press unless `_lock` is set. Update keeps the
 * markers, gesture state and wheel zoom, and LateUpdate moves the follower camera. Drags live as
 * records in `_draggingItems`, opened and closed together with the tools controller.
 * `_controlType` names the running two-finger gesture: -1 none, 0 pinch, 1 orbit.
 */
#include "game/tools/LevelInputControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Layers.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/level/items/LevelItem.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/tools/LevelCamera.h"
#include "game/tools/LevelToolsController.h"

using engine::Log;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr uint32_t AllButLayer6 = ~Vexmor::Layers::Bit(Vexmor::Layers::LayersEnum::NotPicked);
constexpr uint32_t OrbitCatchOnly = Vexmor::Layers::Bit(Vexmor::Layers::LayersEnum::OrbitCatch);
constexpr float PickLength = 100;
constexpr double DoubleTapWindow = 0.5;

Vec3 Normalized(Vec3 v) {
    float len = glm::length(v);
    // A zero vector stays zero here, where a plain division would spread NaN into the camera pose.
    return len > 0.00001f ? v / len : Vec3{0};
}
}  // namespace

void LevelDraggerToolItem::Describe(engine::Fields<LevelDraggerToolItem>& f) {
    f.Add("Type", &LevelDraggerToolItem::Type).Add("Reference", &LevelDraggerToolItem::Reference);
}

void LevelInputControl::Describe(engine::Fields<LevelInputControl>& f) {
    f.Add("_clickHandler", &LevelInputControl::_clickHandler)
        .Add("_toolController", &LevelInputControl::_toolController)
        .Add("_camera", &LevelInputControl::_camera)
        .Add("point1", &LevelInputControl::point1)
        .Add("point2", &LevelInputControl::point2)
        .Add("DecreaseCameraPanSpeed", &LevelInputControl::DecreaseCameraPanSpeed)
        .Add("CameraUpperHeightBound", &LevelInputControl::CameraUpperHeightBound)
        .Add("CameraLowerHeightBound", &LevelInputControl::CameraLowerHeightBound)
        .Add("ZoomDeadZone", &LevelInputControl::ZoomDeadZone)
        .Add("RotatedDeadZone", &LevelInputControl::RotatedDeadZone)
        .Add("RotateOrbitDeadZone", &LevelInputControl::RotateOrbitDeadZone)
        .Add("MoveDoubleFingersDeadZone", &LevelInputControl::MoveDoubleFingersDeadZone)
        .Add("RotatedProgressDeadZone", &LevelInputControl::RotatedProgressDeadZone)
        .Add("ZoomProgressDeadZone", &LevelInputControl::ZoomProgressDeadZone)
        .Add("ZoomSensitive", &LevelInputControl::ZoomSensitive);
}

void LevelInputControl::OnStart() {
    LevelController::OnStart();
    if (auto* tools = Tools()) tools->SetInput(this);
    if (auto* handler = _clickHandler.Get()) {
        // The callback is not removed from the handler, so it holds a reference instead of `this`
        // and does nothing once this object is gone.
        engine::Ref<LevelInputControl> self(*this);
        handler->OnUpdateEvent.push_back([self] {
            if (auto* s = self.Get()) s->ActiveUpdate();
        });
    }
}

LevelCamera* LevelInputControl::Camera() const { return _camera.Get(); }
LevelToolsController* LevelInputControl::Tools() const { return _toolController.Get(); }

bool LevelInputControl::IsPhone() const { return GetWorld().Platform().IsPhone(); }

bool LevelInputControl::InPlay() const {
    auto* master = GetMaster<LevelMasterWrapper>();
    return master && master->GameMode == GameModeE::Play;
}

void LevelInputControl::Activate(bool a) {
    if (auto* rig = Camera()) {
        if (auto* cam = rig->Camera()) cam->GetObject().SetTag(a ? "MainCamera" : "SecondMainCamera");
        rig->GetObject().SetActive(a);
    }
    _isActivate = a;
    // Drops a running gesture, so that it does not resume when the control is activated again.
    if (!a) _controlType = -1;
}

void LevelInputControl::SetCursorFree(bool free) {
    auto& input = GetWorld().Input();
    input.SetCursorLocked(!free);
    input.SetCursorVisible(free);
}

void LevelInputControl::Update() {
    auto& input = GetWorld().Input();
    if (!IsPhone()) {
        // Handled before the Play check below, because holding the key frees the cursor in both
        // modes.
        if (input.GetKey("Left Shift")) SetCursorFree(true);
        // Edit mode is played with the cursor: it is locked again only where first-person look needs it.
        if (input.GetKeyUp("Left Shift") && InPlay()) SetCursorFree(false);
    }
    if (InPlay()) return;
    UpdateMarkers();
    if (IsPhone())
        GestureBookkeeping();
    else if (_isActivate && _draggingItems.empty())
        PcMouseZoom(-1);
}

void LevelInputControl::LateUpdate() {
    if (auto* rig = Camera(); rig && rig->GetObject().ActiveInHierarchy())
        rig->Follow(GetWorld().Time().UnscaledDeltaTime());
}

void LevelInputControl::UpdateMarkers() {
    auto show = [](engine::Object* marker, bool on, Vec2 at) {
        if (!marker) return;
        marker->SetActive(on);
        if (on) marker->SetPosition({at.x, at.y, 0});
    };
    auto& input = GetWorld().Input();
    if (IsPhone()) {
        auto* handler = _clickHandler.Get();
        // A missing handler counts as no touches, and this count guards each index below.
        size_t n = handler ? handler->Touches().size() : 0;
        show(point1.Get(), n >= 1, n >= 1 ? handler->Touches()[0]->TouchSource.position : Vec2{0});
        show(point2.Get(), n >= 2, n >= 2 ? handler->Touches()[1]->TouchSource.position : Vec2{0});
    } else {
        show(point1.Get(), input.GetMouseButton(0), input.MousePosition());
    }
}

void LevelInputControl::ActiveUpdate() {
    if (InPlay()) return;
    auto* handler = _clickHandler.Get();
    if (IsPhone()) {
        // Both flags are read before PhoneSelection changes them. The frame that ends a drag thus
        // still counts as blocked, and its release is not taken for the end of a camera move as
        // well.
        bool blocked = !_draggingItems.empty() || _itemSelected || _toolSelected;
        bool locked = _lock;
        PhoneSelection();
        // A knob's press lasts while its fingers are down.
        if (_toolSelected && handler) {
            bool anyDown = std::any_of(handler->Touches().begin(), handler->Touches().end(), [](auto& t) {
                return t->TouchSource.phase != TouchPhase::Ended && t->TouchSource.phase != TouchPhase::Canceled;
            });
            if (!anyDown) _toolSelected = false;
        }
        // `_itemSelected` holds the camera still after a selection, until the first finger lands
        // on nothing.
        if ((blocked && !locked) || !_isActivate) return;
        TouchGestures();
        return;
    }
    if (!_isActivate) return;
    auto& input = GetWorld().Input();
    // Read before DesktopSelection for the same reason as on the phone. A selected item does not
    // block the camera here, only a running drag or a pressed tool does.
    bool blocked = !_draggingItems.empty() || _toolSelected;
    bool locked = _lock;
    DesktopSelection();
    if (input.GetMouseButtonUp(0)) _toolSelected = false;
    // A press the handler does not track, such as one on a HUD button, must not move the camera.
    if ((!blocked || locked) && handler && !handler->Touches().empty()) {
        PcMove();
        PcRotateAround();
    }
    if (!input.GetMouseButton(0) && !input.GetMouseButton(1)) _controlType = -1;
}

// Lets tools take a press before items do. A LevelTool gets the message and false tells the caller
// to stop. A drag handle replaces the picked item with its own reference and kind, even if other
// objects come before it in the list. With neither, the caller's item stays and the kind is Press.
bool LevelInputControl::ScanPress(const std::vector<engine::Object*>& hits, LevelItem*& item, int& dragType) {
    dragType = DraggedItem::Press;
    for (engine::Object* o : hits) {
        if (o->CompareTag("LevelTool")) {
            o->SendMessage("PressMouse");
            _toolSelected = true;
            return false;
        }
        if (o->CompareTag("ItemDraggerTool")) {
            if (auto* handle = o->GetComponent<LevelDraggerToolItem>()) {
                item = dynamic_cast<LevelItem*>(handle->Reference.Get());
                dragType = handle->Type;
            }
            break;
        }
    }
    return true;
}

void LevelInputControl::DoubleTapRule() {
    double now = GetWorld().Time().RealtimeSinceStartup();
    // The field holds the end of the window, not the time of the tap: a tap at 10.0 stores 10.5, a
    // second at 10.3 opens the actions, while one at 10.6 starts a new window up to 11.1.
    if (_lastClickItemTime > now) {
        if (auto* tools = Tools()) tools->ShowActions();
    } else {
        _lastClickItemTime = now + DoubleTapWindow;
    }
}

void LevelInputControl::PhoneSelection() {
    if (_lock) return;
    // The flag swallows one pass and clears itself.
    if (_skipDragClick) {
        _skipDragClick = false;
        return;
    }
    auto* handler = _clickHandler.Get();
    if (!handler) return;
    // A copy: ending a drag may change what the handler tracks.
    auto touches = handler->Touches();
    // Three or more fingers neither pick nor release anything here.
    if (touches.empty() || touches.size() > 2) return;
    bool any = std::any_of(touches.begin(), touches.end(), [](auto& t) {
        auto p = t->TouchSource.phase;
        return p == TouchPhase::Began || p == TouchPhase::Ended || p == TouchPhase::Canceled;
    });
    // Frames in which fingers only move or rest leave before the raycasts below.
    if (!any) return;
    for (size_t i = 0; i < touches.size(); ++i) {
        const TouchPtr& touch = touches[i];
        Vec2 at = touch->TouchSource.position;
        auto hits = RayCastTargetAll(at);
        LevelItem* item = PickedItem(at);
        Log::Debug("{}::{}:{}", i, hits.empty() ? "" : hits.front()->Name(), item ? item->GetObject().Name() : "");
        switch (touch->TouchSource.phase) {
            case TouchPhase::Began: {
                int dragType = 0;
                // The tool has taken the press, so the remaining touches are not looked at in this
                // pass.
                if (!ScanPress(hits, item, dragType)) return;
                // Only the first finger can deselect; a second one landing on empty ground to
                // start a pinch keeps the selection.
                if (i == 0 && !item && !_toolSelected) {
                    _itemSelected = false;
                    DeselectItem();
                }
                if (item) StartDragItem(item, touch, dragType, false, false);
                break;
            }
            case TouchPhase::Ended: {
                DraggedItemPtr rec;
                // The record is looked up before the drag ends, since ending it removes it from
                // the list and the item is still needed for the selection.
                for (auto& d : _draggingItems)
                    if (d->Touch.get() == touch.get()) rec = d;
                EndDragItem(touch.get());
                LevelItem* selected = rec ? rec->Item() : nullptr;
                if (selected) {
                    _itemSelected = true;
                    SelectItem(selected);
                }
                // Lifting one finger while the handler tracks two is not a tap.
                if (handler->Touches().size() <= 1 && item) {
                    _itemSelected = true;
                    // A second pick of the same item would undo a toggling tool's action (Lock) at once.
                    if (item != selected) SelectItem(item);
                    DoubleTapRule();
                }
                break;
            }
            case TouchPhase::Canceled:
                // The system took the finger: its drag ends without a selection.
                EndDragItem(touch.get());
                break;
            default:
                break;
        }
    }
}

void LevelInputControl::DesktopSelection() {
    if (_lock) return;
    if (_skipDragClick) {
        _skipDragClick = false;
        return;
    }
    auto& input = GetWorld().Input();
    bool down = input.GetMouseButtonDown(0);
    bool up = input.GetMouseButtonUp(0);
    if (!down && !up) return;
    Vec2 at = input.MousePosition();
    LevelItem* item = PickedItem(at);
    auto hits = RayCastTargetAll(at);
    if (down) {
        int dragType = 0;
        if (!ScanPress(hits, item, dragType)) return;
        // The mouse has no touch of its own, so each drag gets a fresh one and the release finds
        // the drag by its item.
        if (item) StartDragItem(item, std::make_shared<Touch>(), dragType, false, false);
    }
    if (up) {
        // A release after a press elsewhere (a HUD button) is that button's and must not drop the selection
        // the button just acted on.
        auto* handler = _clickHandler.Get();
        if (!down && handler && handler->Touches().empty() && _draggingItems.empty()) return;
        LevelItem* first = _draggingItems.empty() ? nullptr : _draggingItems.front()->Item();
        Touch blank;
        // The address of `blank` matches no record, which forces the search by item. A record
        // whose item is gone matches null and is ended too.
        EndDragItem(first, &blank);
        if (first) {
            _itemSelected = true;
            SelectItem(first);
            DoubleTapRule();
        } else {
            DeselectItem();
        }
    }
}

void LevelInputControl::StartDragItem(LevelItem* obj, TouchPtr t, int dragType, bool skipReference, bool spawned) {
    if (!obj) return;
    // The picked item may stand for another one, which is then dragged in its place. No such
    // LevelItem means no drag.
    if (!skipReference) obj = dynamic_cast<LevelItem*>(obj->ReferenceObject());
    if (!obj) return;
    // One drag per touch and per item: a second finger on an item already being dragged starts
    // nothing.
    for (auto& d : _draggingItems)
        if ((t && d->Touch.get() == t.get()) || d->Item() == obj) return;
    auto rec = std::make_shared<DraggedItem>();
    rec->DragType = dragType;
    rec->SetItem(obj);
    rec->DragStart = GetWorld().Time().RealtimeSinceStartup();
    rec->Touch = std::move(t);
    rec->Length = obj->GetRealtimeLength(obj->GetObject().Forward(), 25);
    _draggingItems.push_back(rec);
    if (auto* tools = Tools()) tools->StartDrag(*rec, spawned);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a may be an entry of the list it is removed from.
void LevelInputControl::EndDragItem(DraggedItemPtr a) {
    if (!a) return;
    // The controller ends the drag while the record is still listed; only then is it erased.
    if (auto* tools = Tools()) tools->EndDrag(a.get());
    std::erase(_draggingItems, a);
}

void LevelInputControl::EndDragItem(const Touch* t) {
    for (auto& d : _draggingItems) {
        if (d->Touch.get() == t) {
            Log::Debug("rem");
            // The copy keeps the record alive while it is erased. The erase also invalidates the
            // loop, hence the return straight after.
            EndDragItem(DraggedItemPtr(d));
            return;
        }
    }
}

void LevelInputControl::EndDragItem(LevelItem* item, const Touch* t) {
    DraggedItemPtr found;
    // The touch identifies a drag first, and the item is tried only when no touch matches.
    for (auto& d : _draggingItems)
        if (d->Touch.get() == t) found = d;
    if (!found)
        for (auto& d : _draggingItems)
            if (d->Item() == item) {
                found = d;
                break;
            }
    if (found) EndDragItem(found);
}

// The loop ends because each call erases the record it is given, and StartDragItem lists no null
// records.
void LevelInputControl::EndDragItems() {
    while (!_draggingItems.empty()) EndDragItem(DraggedItemPtr(_draggingItems.front()));
}

void LevelInputControl::SelectItem(LevelItem* obj) {
    if (auto* tools = Tools()) tools->SelectItem(obj);
}

void LevelInputControl::DeselectItem() {
    if (auto* tools = Tools()) tools->DeselectItem();
}

void LevelInputControl::ResetCameraView() {
    if (auto* rig = Camera()) rig->ResetView();
}

engine::Object* LevelInputControl::RayCastTarget(Vec2 screen) const {
    auto* cam = engine::Camera::Main(GetWorld());
    if (!cam) return nullptr;
    auto ray = cam->ScreenPointToRay(screen);
    auto hit = engine::PhysicsSystem::Of(GetWorld())
                   .Raycast(ray.origin, ray.direction, PickLength, AllButLayer6, engine::TriggerRule::Ignore);
    return hit ? &hit->collider->GetObject() : nullptr;
}

std::vector<engine::Object*> LevelInputControl::RayCastTargetAll(Vec2 screen) const {
    std::vector<engine::Object*> out;
    auto* cam = engine::Camera::Main(GetWorld());
    if (!cam) return out;
    auto ray = cam->ScreenPointToRay(screen);
    for (auto& hit : engine::PhysicsSystem::Of(GetWorld())
                         .RaycastAll(ray.origin, ray.direction, PickLength, AllButLayer6, engine::TriggerRule::Ignore))
        out.push_back(hit.rigidbody ? &hit.rigidbody->GetObject() : &hit.collider->GetObject());
    return out;
}

LevelEntity* LevelInputControl::GetItemParent(engine::Object* o) {
    return o ? o->GetComponentInParent<LevelEntity>(true) : nullptr;
}

LevelItem* LevelInputControl::TryCastItemAround(Vec2 screen) const {
    auto* cam = engine::Camera::Main(GetWorld());
    if (!cam) return nullptr;
    auto ray = cam->ScreenPointToRay(screen);
    auto& physics = engine::PhysicsSystem::Of(GetWorld());
    auto hit = physics.Raycast(ray.origin, ray.direction, PickLength, AllButLayer6, engine::TriggerRule::Ignore);
    if (!hit) return nullptr;
    // Makes near misses count: the first item found within 1 unit of the hit point is taken, which
    // need not be the closest. A ray that hits nothing gives no item.
    for (engine::Collider* c : physics.OverlapSphere(hit->point, 1)) {
        engine::Object& o = c->GetObject();
        if (auto* item = o.GetComponent<LevelItem>()) return item;
        // A character carries no collider of its own: its limbs' colliders stand for it.
        if (auto* part = o.GetComponent<LevelCharacterPart>())
            if (LevelItemCharacter* character = part->Character()) return character;
    }
    return nullptr;
}

LevelItem* LevelInputControl::PickedItem(Vec2 screen) const {
    // A direct hit wins, resolved through its reference object; the search around the hit point is
    // only the fallback.
    LevelEntity* e = GetItemParent(RayCastTarget(screen));
    if (e)
        if (auto* item = dynamic_cast<LevelItem*>(e->ReferenceObject())) return item;
    return TryCastItemAround(screen);
}

// Camera gestures.

Vec3 LevelInputControl::PlanePosition(float x, float y) const {
    // Meets the screen ray with the plane that TouchGestures sets, so that must have run first. A
    // zero vector means there is no point, because the ray runs along the plane or the plane lies
    // behind it, and PinchStep tests for it.
    auto* rig = Camera();
    auto* cam = rig ? rig->Camera() : nullptr;
    if (!cam) return Vec3{0};
    auto ray = cam->ScreenPointToRay({x, y});
    float denom = glm::dot(ray.direction, _planeNormal);
    if (std::abs(denom) < 1e-6f) return Vec3{0};
    // With a plane at height 0 facing up, a ray from height 10 with direction y -0.5 gives -10 /
    // -0.5 = 20 units along the ray.
    float t = glm::dot(_planePoint - ray.origin, _planeNormal) / denom;
    if (t < 0) return Vec3{0};
    return ray.GetPoint(t);
}

Vec3 LevelInputControl::PlanePositionDelta(const Touch& t) const {
    if (t.TouchSource.phase != TouchPhase::Moved) return Vec3{0};
    Vec2 p = t.TouchSource.position, prev = p - t.TouchSource.deltaPosition;
    // Previous minus current, so the camera moves against the finger and the ground appears to go
    // with it.
    return PlanePosition(prev.x, prev.y) - PlanePosition(p.x, p.y);
}

void LevelInputControl::GestureBookkeeping() {
    if (!_isActivate) _controlType = -1;
    auto* handler = _clickHandler.Get();
    size_t n = handler ? handler->Touches().size() : 0;
    if (n == 0) {
        _controlType = -1;
        // Cleared only when no finger is left, so a twist that has started softly stays accepted
        // while one finger rests.
        _firstRotate = false;
        return;
    }
    // Falling back to one finger ends a pinch or orbit; the next second finger has to pass the
    // start tests again.
    if (n == 1) _controlType = -1;
    _isMoving = n >= 2 && _isMoving;
}

void LevelInputControl::MoveCameraChecked(Vec3 target, Vec3 previous) {
    auto* rig = Camera();
    if (!rig) return;
    rig->SetMainCameraPos(target);
    // A move out of the height range is refused whole, not cut to the bound: with an upper bound
    // of 10, a target at 10.2 leaves the camera where it was. Going back through the setter keeps
    // the recorded pose in step.
    if (target.y > CameraUpperHeightBound || target.y < CameraLowerHeightBound) rig->SetMainCameraPos(previous);
}

namespace {
bool Moved(const engine::Touch& t) { return t.phase == TouchPhase::Moved; }
bool Ended(const engine::Touch& t) { return t.phase == TouchPhase::Ended; }
Vec2 Previous(const engine::Touch& t) { return t.position - t.deltaPosition; }

// The normal of the line through two screen points, in the screen plane.
Vec3 LineNormal(Vec2 a, Vec2 b) {
    Vec2 d = a - b;
    float len = glm::length(d);
    Vec2 u = len > 0.00001f ? d / len : Vec2{0};
    // The unit line turned by a quarter: fingers side by side, (1, 0), give (0, -1). Fingers on
    // one spot give a zero vector.
    return {u.y, -u.x, 0};
}

// Degrees without a sign. These tests only ask how far the fingers turned; PinchStep finds the
// direction from the plane points.
float Twist(Vec3 m, Vec3 n) { return std::abs(engine::math::SignedAngle(m, n, {0, 0, 1})); }
}  // namespace

// The two-finger tests below read the first two tracked touches.
struct LevelInputControl::Fingers {
    // References into the handler's touches, so a Fingers must not be kept beyond the
    // TouchGestures call that builds it.
    const engine::Touch& a;
    const engine::Touch& b;
    bool SecondBegan() const { return b.phase == TouchPhase::Began; }
    bool BothMoved() const { return Moved(a) && Moved(b); }
    bool AnyMoved() const { return Moved(a) || Moved(b); }
    bool AnyEnded() const { return Ended(a) || Ended(b); }
    Vec3 Normal() const { return LineNormal(a.position, b.position); }
    Vec3 Middle() const { return {(a.position + b.position) * 0.5f, 0}; }
};

float LevelInputControl::ZoomDelta(const Fingers& f) const {
    // Previous gap minus current gap in pixels: spreading from 100 to 120 gives -20, closing gives
    // a positive value.
    return glm::length(Previous(f.a) - Previous(f.b)) - glm::length(f.a.position - f.b.position);
}

bool LevelInputControl::IsCanStartZoom(const Fingers& f) {
    if (f.SecondBegan()) {
        // The gap at landing is the reference for the whole wait. With a dead zone of 10, fingers
        // that landed 200 apart must get beyond 210 or below 190.
        _isCanStartZoomDistance = glm::length(f.a.position - f.b.position);
        return false;
    }
    return f.BothMoved() && std::abs(_isCanStartZoomDistance - glm::length(f.a.position - f.b.position)) > ZoomDeadZone;
}

float LevelInputControl::RotateDelta(const Fingers& f) {
    // The reference line is renewed when the second finger lands and whenever both rest, so the
    // result is the twist since the last pause, not since the last frame.
    if (f.SecondBegan() || (f.a.phase == TouchPhase::Stationary && f.b.phase == TouchPhase::Stationary))
        _rotateDeltaVector = f.Normal();
    if (!f.AnyMoved()) {
        if (f.AnyEnded()) OnRotateEvent.Invoke();
        return 0;
    }
    return Twist(f.Normal(), _rotateDeltaVector);
}

bool LevelInputControl::IsCanStartRotate(const Fingers& f) {
    if (f.SecondBegan()) {
        _isCanStartRotateCross = f.Normal();
        return false;
    }
    return f.BothMoved() && Twist(f.Normal(), _isCanStartRotateCross) > RotatedDeadZone;
}

bool LevelInputControl::IsCanRotate(const Fingers& f) {
    if (f.SecondBegan()) {
        _isCanStartRotateCross = f.Normal();
        return false;
    }
    if (!f.BothMoved()) return false;
    float a = Twist(f.Normal(), _isCanStartRotateCross);
    // Unlike IsCanStartRotate, this renews the shared reference on each call where both fingers
    // moved, so the dead zone applies to the twist since the previous such call.
    _isCanStartRotateCross = f.Normal();
    return a > RotatedProgressDeadZone;
}

bool LevelInputControl::IsCanStartRotateOrbit(const Fingers& f) {
    if (f.SecondBegan()) {
        _isCanRotateAroundStartPos = f.Middle();
        return false;
    }
    // Measures how far the middle of the fingers has travelled, which an even pinch or twist about
    // that middle leaves at zero.
    return f.BothMoved() && glm::length(f.Middle() - _isCanRotateAroundStartPos) > RotateOrbitDeadZone;
}

bool LevelInputControl::IsCanMoveDoubleFingers(const Fingers& f) {
    if (f.SecondBegan()) {
        _isCanMoveDoubleFingers = f.Middle();
        return false;
    }
    if (f.BothMoved()) return glm::length(f.Middle() - _isCanMoveDoubleFingers) > MoveDoubleFingersDeadZone;
    if (f.AnyEnded()) OnMoveEvent.Invoke();
    return false;
}

void LevelInputControl::TouchGestures() {
    auto* handler = _clickHandler.Get();
    auto* rig = Camera();
    if (!handler || !rig || !rig->Camera()) return;
    engine::Object& self = GetObject();
    // The plane through this object is refreshed on each call, since PlanePosition reads it for
    // the pan, pinch and twist below.
    _planePoint = self.Position();
    _planeNormal = Normalized(self.Up());
    const auto& touches = handler->Touches();
    if (touches.size() == 1) {
        const Touch& t = *touches[0];
        if (t.TouchSource.phase == TouchPhase::Moved)
            rig->SetMainCameraTranslate(PlanePositionDelta(t) / DecreaseCameraPanSpeed);
        if (t.TouchSource.phase == TouchPhase::Ended) OnMoveEvent.Invoke();
        return;
    }
    if (touches.size() < 2) return;
    Fingers f{touches[0]->TouchSource, touches[1]->TouchSource};
    engine::Object& cam = rig->Camera()->GetObject();
    using L = Vexmor::Layers;
    constexpr uint32_t OrbitCatch = L::Bit(L::LayersEnum::OrbitCatch) | L::Bit(L::LayersEnum::Ground);
    // The point ahead of the camera is the centre for twists and orbits; if nothing is hit, the
    // world origin serves.
    auto hit =
        engine::PhysicsSystem::Of(GetWorld()).Raycast(cam.Position(), Normalized(cam.Forward()), 1000, OrbitCatch);
    Vec3 centre = hit ? hit->point : Vec3{0};
    // Called for its side effects: it keeps the reference line current and reports the end of a
    // turn. The angle is not needed here.
    RotateDelta(f);
    if (_controlType == 1) {
        MobileRoundOrbit(f, touches.size());
    } else if (_controlType == 0) {
        PinchStep(f, touches.size(), centre);
    } else if (IsCanStartZoom(f) || IsCanStartRotate(f)) {
        // Choosing a gesture only sets its type, and the camera starts moving on a later call.
        // Each start test returns false as the second finger lands, so all three are reached and
        // store their start values. Zoom and twist win over orbit when both pass.
        _controlType = 0;
    } else if (IsCanStartRotateOrbit(f)) {
        // Fixed for the whole orbit; taken anew each frame, the pivot would drift with the turning
        // camera.
        rotateOrbitPlace = centre;
        _controlType = 1;
    }
}

void LevelInputControl::PinchStep(const Fingers& f, size_t count, Vec3 centre) {
    auto* rig = Camera();
    engine::Object& cam = rig->Camera()->GetObject();
    // Pan, zoom and twist run one after the other on the same touches. The v points are the
    // fingers' previous places on the plane, the w points their current ones.
    Vec2 pa = Previous(f.a), pb = Previous(f.b);
    Vec3 w0 = PlanePosition(f.a.position.x, f.a.position.y), w1 = PlanePosition(f.b.position.x, f.b.position.y);
    Vec3 v0 = PlanePosition(pa.x, pa.y), v1 = PlanePosition(pb.x, pb.y);
    Vec2 mid = (f.a.position + f.b.position) * 0.5f;
    Vec3 m = PlanePosition(mid.x, mid.y);

    // Both fingers moving the same way pan the view.
    if (!_isMoving && IsCanMoveDoubleFingers(f)) _isMoving = true;
    // Plane moves less than 30 degrees apart count as one direction; fingers moving towards or
    // away from each other do not pan.
    if (_isMoving && engine::math::Angle(Normalized(w0 - v0), Normalized(w1 - v1)) < 30) {
        Vec2 midPrev = (pa + pb) * 0.5f;
        Vec3 before = PlanePosition(midPrev.x, midPrev.y);
        if (f.BothMoved() && before != Vec3{0} && m != Vec3{0})
            rig->SetMainCameraTranslate((before - m) / DecreaseCameraPanSpeed);
    }

    float zoomDelta = ZoomDelta(f);
    float current = glm::length(w0 - w1);
    // Fingers above the horizon have no plane points: nothing to zoom towards.
    if (std::abs(zoomDelta) > ZoomProgressDeadZone && current >= 0.00001f && w0 != Vec3{0} && w1 != Vec3{0}) {
        Vec3 c = cam.Position();
        // The share of the way to the target covered in this frame: sensitivity 0.5, 0.02 s and a
        // change of 20 pixels give 0.2. The clamp prevents passing the target.
        float t = std::clamp(ZoomSensitive * GetWorld().Time().UnscaledDeltaTime() * std::abs(zoomDelta), 0.0f, 1.0f);
        // Fingers spread from 4 to 5 plane units give 0.8, so the target lies at 80% of the
        // camera's distance from the middle point. With a share of 0.2, a distance of 10 shrinks
        // to 9.6 this frame.
        float r = glm::length(v0 - v1) / current;
        Vec3 target = m + r * (c - m);
        MoveCameraChecked(c + (target - c) * t, c);
        if (count == 2 && f.AnyEnded()) OnZoomEvent.Invoke();
    }

    // A twist turns the view about the point in the middle of it; it starts softly.
    Vec3 dw = w1 - v1;
    // IsCanRotate also renews its reference line, and by the order of the tests it does so only
    // when the second finger has moved on the plane.
    if (glm::dot(dw, dw) >= 1e-10f && IsCanRotate(f)) {
        float delta = RotateDelta(f);
        // A turn that would begin with more than 10 degrees is dropped as a jump. Once a smaller
        // one has passed, larger ones are accepted until all fingers are up.
        if (delta > 10 && !_firstRotate) return;
        _firstRotate = true;
        // The gain grows with the twist: 2 degrees give 0.4, and 5 or more give the full 1.
        float gain = delta >= 0 ? std::min(delta, 5.0f) * 0.2f : 0;
        // Measured from the current line back to the previous one, so the camera turns against the
        // fingers and the ground seems to turn with them.
        float angle = engine::math::SignedAngle(w1 - w0, v1 - v0, _planeNormal) * gain;
        engine::Quat turn = glm::angleAxis(glm::radians(angle), _planeNormal);
        // Position and rotation get the same turn about the centre, which keeps that point at its
        // place in the view.
        Vec3 pos = centre + turn * (cam.Position() - centre);
        rig->SetRotateMainCamera(turn * cam.Rotation());
        rig->SetMainCameraPos(pos);
    }
}

void LevelInputControl::MobileRoundOrbit(const Fingers& f, size_t count) {
    if (count != 2) return;
    auto* rig = Camera();
    engine::Object& cam = rig->Camera()->GetObject();
    if (f.BothMoved()) {
        // The pose is saved whole because OrbitStep changes both parts; restoring the position
        // alone would leave the camera looking past the pivot.
        Vec3 c = cam.Position();
        engine::Quat q = cam.Rotation();
        // Both fingers' movements add up: 5 pixels each make a step of 10, which is 1 degree.
        OrbitStep(f.a.deltaPosition + f.b.deltaPosition);
        float y = cam.Position().y;
        if (y > CameraUpperHeightBound || y < CameraLowerHeightBound) {
            rig->SetMainCameraPos(c);
            rig->SetRotateMainCamera(q);
        }
    }
    if (f.AnyEnded()) OnRotateEvent.Invoke();
}

void LevelInputControl::OrbitStep(Vec2 d) {
    auto* rig = Camera();
    engine::Object& cam = rig->Camera()->GetObject();
    // A tenth of a degree per pixel, so 100 pixels across turn the view by 10 degrees.
    engine::Quat yaw = glm::angleAxis(glm::radians(d.x * 0.1f), Vec3{0, 1, 0});
    Vec3 offset = yaw * (cam.Position() - rotateOrbitPlace);
    engine::Quat rot = yaw * cam.Rotation();
    // The right axis is taken after the yaw, so the pitch tips the view about its new sideways
    // axis and adds no roll. Both turns only rotate the offset, which keeps the distance to the
    // pivot.
    Vec3 right = rot * engine::math::Right;
    engine::Quat pitch = glm::angleAxis(glm::radians(d.y * -0.1f), right);
    offset = pitch * offset;
    rot = pitch * rot;
    rig->SetRotateMainCamera(rot);
    rig->SetMainCameraPos(rotateOrbitPlace + offset);
}

void LevelInputControl::PcMouseZoom(float dir) {
    auto* rig = Camera();
    if (!rig || !rig->Camera()) return;
    // -1 stands for no given direction; any other value is used as it is.
    if (dir == -1) dir = GetWorld().Input().GetAxis("Mouse ScrollWheel");
    engine::Object& cam = rig->Camera()->GetObject();
    // Travels along the view direction: a wheel value of 0.1 in a frame of 0.02 s moves 0.1 * 1000
    // * 0.02 = 2 units.
    rig->SetMainCameraPos(cam.Position() + cam.Forward() * dir * 1000.0f * GetWorld().Time().UnscaledDeltaTime());
    if (dir != 0) OnZoomEvent.Invoke();
}

void LevelInputControl::PcRotateAround() {
    auto* rig = Camera();
    if (!rig || !rig->Camera()) return;
    auto& input = GetWorld().Input();
    engine::Object& cam = rig->Camera()->GetObject();
    // The left press fixes the pivot and the first mouse position, and the orbit then needs both
    // buttons held.
    if (input.GetMouseButtonDown(0)) {
        auto hit = engine::PhysicsSystem::Of(GetWorld()).Raycast(cam.Position(), cam.Forward(), 1000, OrbitCatchOnly);
        rotateOrbitPlace = hit ? hit->point : Vec3{0};
        _mousePrevPcRotatePosition = input.MousePosition();
    }
    if (input.GetMouseButtonUp(0)) OnRotateEvent.Invoke();
    if (input.GetMouseButton(1) && input.GetMouseButton(0)) {
        Vec2 mouse = input.MousePosition();
        OrbitStep(mouse - _mousePrevPcRotatePosition);
        // Stored after each step, so the next one gets only the movement since this frame.
        _mousePrevPcRotatePosition = mouse;
    }
}

void LevelInputControl::PcMove() {
    auto* rig = Camera();
    auto* main = engine::Camera::Main(GetWorld());
    if (!rig || !rig->Camera() || !main) return;
    auto& input = GetWorld().Input();
    auto ray = main->ScreenPointToRay(input.MousePosition());
    Vec3 n{0, 1, 0};
    float denom = glm::dot(ray.direction, n);
    if (std::abs(denom) < 1e-6f) return;
    // The ground here is the level y = 0: a ray from height 6 with direction y -0.6 meets it 10
    // units along. Rays parallel to it or pointing away are dropped.
    float t = -glm::dot(ray.origin, n) / denom;
    if (t < 0) return;
    Vec3 p = ray.GetPoint(t);
    // Releasing the right button sets the anchor anew, since the orbit has changed which ground
    // point lies under the cursor and the pan would otherwise jump.
    if (input.GetMouseButtonDown(0) || input.GetMouseButtonUp(1)) {
        lastWorldPosition = p;
    } else if (input.GetMouseButton(0) && !input.GetMouseButton(1)) {
        engine::Object& cam = rig->Camera()->GetObject();
        // An anchor at x 2 with the cursor now over x 5 moves the camera by -3, so the ground
        // follows the mouse.
        Vec3 moved = cam.Position() - (p - lastWorldPosition);
        rig->SetMainCameraPos(moved);
        // The follower is placed directly as well, so a pan does not lag behind the mouse; its
        // rotation still glides.
        if (auto* follower = rig->CameraRepeater()) follower->GetObject().SetPosition(moved);
    } else if (input.GetMouseButtonUp(0)) {
        OnMoveEvent.Invoke();
    }
}
