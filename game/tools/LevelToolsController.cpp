/*
 * Applies the current tool to selected items and carries items along with the pointer. SelectItem
 * runs the tool at once; tools that join two items find the first one in _lastSelectedItem, where
 * DeselectItem leaves it. A drag lives in a DraggedItem listed by the input control: StartDrag
 * hangs the item on a hinge joint, MoveDrag shifts the joint's anchor, and EndDrag attaches the
 * item if it can before EndDragPast throws it and removes the joint. MoveDrag is called from
 * FixedUpdate while time runs and from Update while it stands still.
 */
#include "game/tools/LevelToolsController.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Layers.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/level/items/LevelAutoAttachItem.h"
#include "game/level/items/LevelItem.h"
#include "game/level/items/LevelItemAccelerator.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/tools/LevelDraggerTool.h"
#include "game/tools/LevelInputControl.h"
#include "game/tools/LevelItemSelectionUi.h"
#include "game/tools/LevelRotationController.h"
#include "game/tools/LevelUiController.h"
#include "game/tools/Rope3D.h"
#include "game/vehicles/hud/LevelUIThruster.h"

using engine::Log;
using engine::Vec3;

namespace {
// Runs one step of a sequence that must go on when the step fails.
template <class F>
void Guarded(const char* what, F&& f) {
    // Only exceptions derived from std::exception are caught; anything else still breaks off the
    // sequence.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{}: {}", what, e.what());
    }
}
}  // namespace

void LevelToolsController::Describe(engine::Fields<LevelToolsController>& f) {
    f.Add("_dropPointer", &LevelToolsController::_dropPointer)
        .Add("_levelControl", &LevelToolsController::_levelControl)
        .Add("_rotationController", &LevelToolsController::_rotationController)
        .Add("_handler", &LevelToolsController::_handler)
        .Add("_ropeToolPrefab", &LevelToolsController::_ropeToolPrefab)
        .Add("_itemDragger", &LevelToolsController::_itemDragger)
        .Add("_ui", &LevelToolsController::_ui);
    f.Action("SetTool", &LevelToolsController::SetTool)
        .Action("ShowActions", &LevelToolsController::ShowActions)
        .Action("DeselectItem", &LevelToolsController::DeselectItem);
}

LevelUiController* LevelToolsController::Hud() const { return _ui.Get(); }
LevelRotationController* LevelToolsController::RotationController() const { return _rotationController.Get(); }

// The ref holds a LevelItem, so the interface is reached by a cross-cast, which gives null both
// for an empty ref and for an item that does not implement it.
IEquipped* LevelToolsController::TargetForEquipItem() const {
    return dynamic_cast<IEquipped*>(_targetForEquipItem.Get());
}

LevelItem* LevelToolsController::SelectedItem() const { return _selectedItem.Get(); }
LevelItem* LevelToolsController::LastSelectedItem() const { return _lastSelectedItem.Get(); }
LevelInputControl* LevelToolsController::Input() const { return _levelControl.Get(); }
void LevelToolsController::SetInput(LevelInputControl* input) { _levelControl = engine::Ref<LevelInputControl>(input); }

const char* LevelToolsController::ToolName(Tool tool) {
    switch (tool) {
        case Tool::MoveRotate:
            return "MoveRotate";
        case Tool::Pin:
            return "Pin";
        case Tool::Lock:
            return "Lock";
        case Tool::Destroy:
            return "Destroy";
        case Tool::Rop:
            return "Rop";
    }
    return "";
}

void LevelToolsController::OnStart() {
    LevelController::OnStart();
    SetTool(static_cast<int>(Tool::MoveRotate));
}

// A number that matches no tool leaves the title empty, and SelectItem then finds no case to
// apply. Both items are dropped so that a first pick made under Pin cannot become the first half
// of a rope.
void LevelToolsController::SetTool(int tool) {
    _currentTool = static_cast<Tool>(tool);
    if (auto* hud = Hud()) hud->SetTextTool(ToolName(_currentTool));
    for (auto* item : {_selectedItem.Get(), _lastSelectedItem.Get()})
        if (item) Guarded("Deselect", [&] { item->Deselect(); });
    _selectedItem = {};
    _lastSelectedItem = {};
}

void LevelToolsController::DeselectItem() {
    for (auto& d : _itemDragger)
        if (auto* t = d.Get()) t->Show(false);
    if (auto* item = _selectedItem.Get()) item->Deselect();
    // This hand-over is what makes pairs possible. With A selected, choosing B comes through here
    // first, so A is the last item by the time the tool looks. Calling this with nothing selected
    // empties _lastSelectedItem too, and the first pick is lost.
    _lastSelectedItem = _selectedItem;
    _selectedItem = {};
    auto* hud = Hud();
    if (auto* menu = hud ? hud->Menu() : nullptr) menu->Hide();
    if (auto* gizmo = _rotationController.Get()) gizmo->Hide();
    if (auto* panel = hud ? hud->GetLevelUIThruster() : nullptr) panel->TryHide();
    if (hud) hud->SetTextTop("");
}

void LevelToolsController::ShowActions() {
    auto* hud = Hud();
    if (auto* menu = hud ? hud->Menu() : nullptr) menu->Show();
}

void LevelToolsController::ForceClickFromUi(LevelItem* item, int type) {
    auto* handler = _handler.Get();
    auto* input = Input();
    if (!handler || !input || !item) return;
    handler->ForceClick();
    input->SkipDragClick();
    // The touches are read only after ForceClick. With none there the call ends without a drag,
    // although SkipDragClick has already been called.
    if (handler->Touches().empty()) return;
    input->StartDragItem(item, handler->Touches().front(), type, false, false);
}

void LevelToolsController::SelectItem(LevelItem* item) {
    if (!item) return;
    // Has to come before _selectedItem is overwritten, since DeselectItem copies the old selection
    // into _lastSelectedItem.
    if (_selectedItem.Get()) Guarded("Deselect", [&] { DeselectItem(); });
    _selectedItem = engine::Ref<LevelItem>(item);
    Guarded("OnSelectItem", [&] { OnSelectItem.Invoke(item); });
    Guarded("Select", [&] { item->Select(); });
    if (auto* panel = Hud() ? Hud()->GetLevelUIThruster() : nullptr) {
        std::vector<engine::Ref<LevelItemAccelerator>> thrusters;
        for (const auto& a : item->AttachedItems())
            if (auto* t = dynamic_cast<LevelItemAccelerator*>(a.Get())) thrusters.emplace_back(*t);
        if (thrusters.empty())
            panel->TryHide();
        else
            panel->Init(std::move(thrusters));
    }
    if (auto* hud = Hud())
        if (const auto* data = item->Data()) hud->SetTextTop(data->Name());

    LevelItem* last = _lastSelectedItem.Get();
    // Forgets both halves of a finished pair, so the next join needs two new picks instead of
    // chaining on from the second item.
    auto commonEnding = [&] {
        if (auto* l = _lastSelectedItem.Get()) l->Deselect();
        if (auto* s = _selectedItem.Get()) s->Deselect();
        _selectedItem = {};
        _lastSelectedItem = {};
    };
    switch (_currentTool) {
        case Tool::MoveRotate:
            if (auto* menu = Hud() ? Hud()->Menu() : nullptr) menu->Init(item);
            break;
        case Tool::Pin:
            // On the first pick, or the same item picked twice, nothing is joined and the item
            // stays selected as the first half of a pair.
            if (!last || last == item) break;
            // Without a body on either side there is nothing to join.
            if (!last->Rigid.Get() || !item->Rigid.Get()) break;
            last->Pin(item->Rigid.Get());
            item->Pin(last->Rigid.Get());
            // Both items are told about the join, but a single joint holds them: it sits on the
            // first item's object and names the second body. With rePin false, a joint already
            // there is kept and another is added.
            Pin(last->Rigid.Get(), item->Rigid.Get(), true, false);
            commonEnding();
            break;
        case Tool::Lock:
            item->Deselect();
            // With rePin set this works as a switch: the first use adds a joint with no second
            // body, the next one finds that joint and removes it.
            if (item->Rigid.Get()) Pin(item->Rigid.Get(), nullptr, true, true);
            _selectedItem = {};
            break;
        case Tool::Destroy:
            // A protected item leaves before Deselect and therefore stays selected.
            if (item->HasFlag(ItemTags::CanNotBeDeleted)) break;
            item->Deselect();
            item->DestroyItem();
            _selectedItem = {};
            break;
        case Tool::Rop:
            if (!last || last == item) break;
            if (!last->Rigid.Get() || !item->Rigid.Get()) break;
            MakeRope(*last, *item);
            commonEnding();
            break;
    }
}

void LevelToolsController::MakeRope(LevelItem& from, LevelItem& to) {
    engine::Object* o = GetWorld().Instantiate(_ropeToolPrefab);
    auto* rope = o ? o->GetComponent<Vexmor::Projects::Rope3D::Rope3D>() : nullptr;
    if (!rope) {
        Log::Error("{}: the rope template has no Rope3D", _ropeToolPrefab);
        return;
    }
    rope->CreateRopeBetweenPoints(from.GetObject().Position(), to.GetObject().Position());
    const auto& segments = rope->Segments();
    if (segments.empty()) return;
    // The last segment goes to the second item and the first segment to the first, matching the
    // order of the points given above. rePin must be false: in a rope of one segment both calls
    // meet the same body, and a re-pin would delete the first joint instead of adding the second.
    Pin(segments.back()->Rigid.Get(), to.Rigid.Get(), true, false);
    Pin(segments.front()->Rigid.Get(), from.Rigid.Get(), true, false);
}

void LevelToolsController::Pin(engine::Rigidbody* a, engine::Rigidbody* b, bool /*fix*/, bool rePin) {
    if (!a) return;
    engine::Object& o = a->GetObject();
    // Any FixedJoint on the object counts here, including one made by the Pin tool, and removing
    // it ends the call without adding a new one.
    if (rePin) {
        if (auto* existing = o.GetComponent<engine::FixedJoint>()) {
            GetWorld().Destroy(*existing);
            return;
        }
    }
    auto& joint = o.AddComponent<engine::FixedJoint>();
    joint.SetConnectedBody(b);
}

void LevelToolsController::DestroyItem(LevelItem* item) {
    if (item) item->DestroyItem();
}

void LevelToolsController::DisableGravity(LevelItem* item) {
    // Handing over the current gravity flag makes this a toggle: a body that has gravity asks for
    // it to be disabled, one without passes false.
    if (item && item->Rigid.Get()) item->DisableGravity(item->Rigid->UseGravity());
}

void LevelToolsController::SetDisableCollision(LevelItem* item) {
    if (item) item->DisableCollision();
}

void LevelToolsController::FlipItem(LevelItem* item) {
    if (item) item->Flip();
}

void LevelToolsController::SetFreeze(LevelItem* item) {
    Log::Info("Freeze");
    if (item && item->Rigid.Get()) item->Rigid->SetKinematic(!item->Rigid->IsKinematic());
}

void LevelToolsController::StartDrag(DraggedItem& a, bool spawned) {
    auto* master = GetMaster<LevelMasterWrapper>();
    if (master && master->GameMode == GameModeE::Play) return;
    LevelItem* item = a.Item();
    if (!item) return;
    OnStartDrag.Invoke(a);
    engine::Rigidbody* body = item->Rigid.Get();
    // At a threshold of zero the body does not fall asleep while it hangs still under the pointer.
    // EndDragPast sets 0.005 again when it throws the item.
    if (body) body->SetSleepThreshold(0);
    item->Press(true);
    // A drag that is started again must not leave its earlier hinge on the item, or two joints
    // would pull at it.
    if (auto* old = a.Joint.Get()) GetWorld().Destroy(*old);
    a.Joint = {};
    a.PrevPosition = item->GetObject().Position();
    a.Delta = Vec3{0};
    // A mere press gets no joint, and the missing joint is also what makes MoveDrag and Update
    // pass over it.
    if (a.DragType != DraggedItem::Press) {
        auto& joint = item->GetObject().AddComponent<engine::HingeJoint>();
        joint.SetAxis({0, 1, 0});
        joint.SetAutoConfigureConnectedAnchor(false);
        a.Joint = engine::Ref<engine::HingeJoint>(joint);
        // Remembered before the next line clears it, because a kinematic body would not follow the
        // joint; EndDragPast uses the flag to freeze the item again.
        a.WasKInematic = body && body->IsKinematic();
        item->SetKinematic(false);
        auto* cam = engine::Camera::Main(GetWorld());
        a.ZCoord = cam ? cam->WorldToScreenPoint(item->GetObject().Position()).z : 0;
        Vec3 anchor = GetItemMovePosition(*item, a.GetPos(GetWorld()), a.ZCoord, a.DragType);
        joint.SetConnectedAnchor(anchor);
        // Keeps the item from jumping to the pointer. If the item is at x = 2 and the pointer maps
        // to 2.3, the offset is 0.3, and a later pointer at 5.3 puts the anchor at 5. A spawned
        // item keeps the Offset it came with.
        if (!spawned) a.Offset = anchor - item->GetObject().Position();
    }
    item->Select();
    // An item that sticks to others slides over them untouched: no spin, no contacts until it is let go.
    if (a.IsItemAutoAttach()) {
        if (body) body->SetConstraints(static_cast<uint8_t>(body->Constraints() | engine::FreezeRotation));
        item->SetCollidersEnable(false);
    }
}

void LevelToolsController::MoveDrag(DraggedItem& a, bool paused) {
    LevelItem* item = a.Item();
    auto* joint = a.Joint.Get();
    if (!item || !joint) return;
    Vec3 w = GetItemMovePosition(*item, a.GetPos(GetWorld()), a.ZCoord, a.DragType);
    LevelItem* attachTo = nullptr;
    // When an attach target is found, TryGetAutoAttach has already placed both the item and the
    // anchor, so the pointer's own anchor must not overwrite them.
    if (!TryGetAutoAttach(a, w, attachTo)) {
        joint->SetConnectedAnchor(w - a.Offset);
        if (a.LockMiddle) item->GetObject().SetPosition(joint->ConnectedAnchor());
    }
    // With time stopped the joint cannot pull the item, so it is set on the anchor directly.
    if (paused) item->GetObject().SetPosition(joint->ConnectedAnchor());
    // The pull of the joint would otherwise build up speed and make the item overshoot. The throw
    // on release does not need this velocity, as it is computed from Delta.
    if (auto* body = item->Rigid.Get(); body && !body->IsKinematic() && !paused) {
        body->SetVelocity(Vec3{0});
        body->SetAngularVelocity(Vec3{0});
    }
    // The returned target is not used here; the call is made for the highlight and for
    // _targetForEquipItem.
    IEquipped* target = nullptr;
    FindTargetForEquipItem(a, w, target);
}

void LevelToolsController::FixedUpdate() {
    auto* input = Input();
    if (!input) return;
    // A copy, because EndDragItem in the handler below may change the input control's own list
    // during the loop.
    auto drags = input->DraggingItems();
    for (auto& d : drags) {
        if (d->DragType == DraggedItem::Press) continue;
        try {
            MoveDrag(*d, false);
        } catch (const std::exception& e) {
            Log::Error("drag: {}", e.what());
            input->EndDragItem(d);
        }
    }
}

void LevelToolsController::Update() {
    auto* input = Input();
    if (!input) return;
    bool paused = GetWorld().Time().TimeScale() == 0;
    UpdateMarkers();
    auto drags = input->DraggingItems();
    for (auto& d : drags) {
        LevelItem* item = d->Item();
        if (!d->Joint.Get() || !item) continue;
        // While time runs FixedUpdate does the moving, and this branch only measures how far the
        // item came since the last frame. EndDragPast turns that Delta into the throw.
        if (!paused) {
            Vec3 p = item->GetObject().Position();
            d->Delta = p - d->PrevPosition;
            d->PrevPosition = p;
            continue;
        }
        try {
            MoveDrag(*d, true);
            // Keeps movement made during the pause out of the throw: without it, an item carried 3
            // units while paused would show a Delta of 3 in the first running frame.
            d->PrevPosition = item->GetObject().Position();
            d->Delta = Vec3{0};
        } catch (const std::exception& e) {
            Log::Error("drag: {}", e.what());
            input->EndDragItem(d);
        }
    }
}

void LevelToolsController::EndDrag(DraggedItem* exist) {
    // Ended is set before OnEndDrag is raised, so a listener that ends the same drag again returns
    // here. A null drag only clears the markers and handles.
    if (exist && exist->Ended) return;
    if (exist) {
        exist->Ended = true;
        OnEndDrag.Invoke(*exist);
    }
    HideMarkersAndHandles();
    if (!exist) return;
    if (LevelItem* item = exist->Item(); item && exist->IsItemAutoAttach() && !item->IsDestroyed()) {
        try {
            Vec3 w = GetItemMovePosition(*item, exist->GetPos(GetWorld()), exist->ZCoord, exist->DragType);
            LevelItem* target = nullptr;
            // The attach point is searched afresh at the release position, which also puts the
            // item against the surface before it is attached.
            if (TryGetAutoAttach(*exist, w, target)) {
                // The static cast relies on IsItemAutoAttach, checked above, being true only for
                // items of that class.
                if (!target->IsDestroyed() && item->CanApplyAutoAttachForItem(target))
                    static_cast<LevelAutoAttachItem*>(item)->TryApplyAutoAttach(target);
                FreezeForSecond(target, 0.3f);
            }
        } catch (const std::exception& e) {
            Log::Error("Error on item move pos {}{}: F{}", e.what(), item->GetObject().Name(),
                       item->IsDestroyed() ? "True" : "False");
        }
        // Undoes what StartDrag did to a sticking item. It stands after the try block so that a
        // failed attach still gives back rotation and colliders.
        if (engine::Rigidbody* body = item->Rigid.Get())
            body->SetConstraints(static_cast<uint8_t>(body->Constraints() & ~engine::FreezeRotation));
        item->SetCollidersEnable(true);
    }
    EndDragPast(*exist);
}

void LevelToolsController::HideMarkersAndHandles() {
    for (auto& m : _dropPointer)
        if (auto* o = m.Get()) o->SetActive(false);
    for (auto& d : _itemDragger)
        if (auto* t = d.Get()) t->Show(false);
}

void LevelToolsController::KeepDraggerScale(LevelDraggerTool& tool) {
    auto* cam = engine::Camera::Main(GetWorld());
    if (!cam) return;
    // Scaling with the distance keeps the tool about the same size on screen: 12 units away gives
    // a scale of 1, 24 units a scale of 2.
    float s = glm::distance(tool.GetObject().Position(), cam->GetObject().Position()) / 12;
    tool.GetObject().SetLocalScale(Vec3{s});
    tool.WideDistance(s);
}

void LevelToolsController::UpdateMarkers() {
    auto* input = Input();
    if (!input) return;
    const auto& drags = input->DraggingItems();
    // Drag k uses marker k, so drags beyond the number of markers go without one.
    for (size_t k = 0; k < drags.size() && k < _dropPointer.size(); ++k) {
        LevelItem* item = drags[k]->Item();
        if (!item || item->IsDestroyed()) return;
        auto* marker = _dropPointer[k].Get();
        if (!marker) continue;
        marker->SetActive(true);
        Vec3 at = item->GetObject().Position();
        marker->SetPosition(GetItemDropPosition(*item, at, true));
        if (auto* line = marker->GetComponentInChildren<engine::LineRenderer>()) {
            line->SetUseWorldSpace(true);
            line->SetPositions({marker->Position(), at});
        }
    }
    // The first dragged item takes precedence over the selection. With neither, the tool is left
    // as it is, since hiding it is up to DeselectItem and HideMarkersAndHandles.
    LevelItem* shown = !drags.empty() ? drags.front()->Item() : _selectedItem.Get();
    auto* set = _itemDragger.empty() ? nullptr : _itemDragger.front().Get();
    if (!shown || !set) return;
    set->Show(true);
    auto* cam = engine::Camera::Main(GetWorld());
    Vec3 at = shown->GetObject().Position();
    set->GetObject().SetPosition(at);
    if (cam) {
        Vec3 to = cam->GetObject().Position() - at;
        // Dropping the height lets the tool turn only about the vertical axis. With the camera
        // straight above no direction is left, and the length check then keeps the old rotation.
        to.y = 0;
        if (glm::length(to) > 0.0001f) set->GetObject().SetRotation(engine::math::LookRotation(to, engine::math::Up));
    }
    KeepDraggerScale(*set);
    set->SetItem(shown);
}

bool LevelToolsController::FindTargetForEquipItem(DraggedItem& a, Vec3 worldPoint, IEquipped*& target) {
    // The old highlight goes first, before any early return, so a search that finds nothing also
    // leaves nothing lit.
    if (auto* old = TargetForEquipItem()) old->Highlight(false);
    _targetForEquipItem = {};
    target = nullptr;
    LevelItem* item = a.Item();
    auto* cam = engine::Camera::Main(GetWorld());
    if (!a.IsItemEquip() || !item || !cam) return false;
    auto& physics = engine::PhysicsSystem::Of(GetWorld());
    constexpr uint32_t NotLayer6 = ~Vexmor::Layers::Bit(Vexmor::Layers::LayersEnum::NotPicked);
    Vec3 from = cam->GetObject().Position();
    Vec3 dir = worldPoint - from;
    float len = glm::length(dir);
    dir = len > 0.00001f ? dir / len : Vec3{0};
    auto hits = physics.RaycastAll(from, dir, 1000, NotLayer6);
    auto down = physics.RaycastAll(item->GetObject().Position(), Vec3{0, -1, 0}, 1000, NotLayer6);
    // Hits under the pointer come before hits below the item, so a target the pointer is on wins
    // over one the item merely hovers above.
    hits.insert(hits.end(), down.begin(), down.end());
    for (auto& h : hits) {
        // The body's object is preferred because a collider may sit on a child that carries no
        // LevelItem itself.
        engine::Object& o = h.rigidbody ? h.rigidbody->GetObject() : h.collider->GetObject();
        LevelItem* other = o.GetComponent<LevelItem>();
        // A character carries no collider of its own: its limbs' bodies stand for it.
        if (!other)
            if (auto* part = o.GetComponent<LevelCharacterPart>()) other = part->Character();
        if (!other || other == item) continue;
        if (auto* e = dynamic_cast<IEquipped*>(other)) {
            e->Highlight(true);
            _targetForEquipItem = engine::Ref<LevelItem>(*other);
            target = e;
            return true;
        }
    }
    return false;
}

// More than a query: on success it moves and turns the item and shifts the joint's anchor. On
// failure nothing is touched and target is null.
bool LevelToolsController::TryGetAutoAttach(DraggedItem& a, Vec3 worldPoint, LevelItem*& target) {
    target = nullptr;
    LevelItem* item = a.Item();
    auto* cam = engine::Camera::Main(GetWorld());
    if (!a.IsItemAutoAttach() || !item || !cam) return false;
    constexpr uint32_t NotLayer6 = ~Vexmor::Layers::Bit(Vexmor::Layers::LayersEnum::NotPicked);
    Vec3 from = cam->GetObject().Position();
    Vec3 dir = worldPoint - from;
    float len = glm::length(dir);
    dir = len > 0.00001f ? dir / len : Vec3{0};
    for (auto& h : engine::PhysicsSystem::Of(GetWorld()).RaycastAll(from, dir, 1000, NotLayer6)) {
        engine::Collider* c = h.collider.Get();
        LevelItem* other = c ? c->GetObject().GetComponentInParent<LevelItem>() : nullptr;
        if (!other || other == item) continue;
        // Lifts the item off the surface by half its length plus a gap of 0.1. A hit at height 1
        // on level ground with Length 2 gives 1 + 0.1 + 1 = 2.1. The vector into then runs
        // straight down, against the normal, so the item faces the surface.
        Vec3 at = h.point + h.normal * (0.1f + a.Length * 0.5f);
        item->GetObject().SetPosition(at);
        Vec3 into = (h.point - h.normal) - at;
        if (glm::length(into) > 0.0001f) {
            // Looking almost straight up or down, the usual up vector would be parallel to the
            // view direction and define no rotation, so Forward takes its place.
            Vec3 up = std::abs(glm::dot(glm::normalize(into), engine::math::Up)) > 0.99f ? engine::math::Forward
                                                                                         : engine::math::Up;
            item->GetObject().SetRotation(engine::math::LookRotation(glm::normalize(into), up));
        }
        // Without this the joint would drag the item back to the previous anchor.
        if (auto* joint = a.Joint.Get()) joint->SetConnectedAnchor(at);
        target = other;
        return true;
    }
    return false;
}

// The steps are guarded one by one so that a failure in the throw or the press still lets the
// joint be removed and OnPostEndDrag be raised.
void LevelToolsController::EndDragPast(DraggedItem& exist) {
    LevelItem* item = exist.Item();
    engine::Rigidbody* body = item ? item->Rigid.Get() : nullptr;
    double now = GetWorld().Time().RealtimeSinceStartup();
    Guarded("throw", [&] {
        if (exist.DragType != DraggedItem::Press && body && now - exist.DragStart > 0.01) {
            // The impulse contains the mass, so heavy and light items leave at the same speed: a
            // Delta of 0.2 adds 2 units per second. Drags of 0.01 seconds or less are not thrown.
            body->AddForce(exist.Delta * body->Mass() * 10.0f, engine::ForceMode::Impulse);
            body->SetSleepThreshold(0.005f);
        }
    });
    Guarded("kinematic", [&] {
        // Comes after the throw, so an item that was kinematic before the drag stays where it was
        // let go.
        if (exist.WasKInematic && item) item->SetKinematic(true);
    });
    Guarded("press", [&] {
        if (item) item->Press(false);
    });
    if (auto* joint = exist.Joint.Get()) GetWorld().Destroy(*joint);
    exist.Joint = {};
    Guarded("deselect", [&] {
        if (item) item->Deselect();
    });
    Guarded("OnPostEndDrag", [&] { OnPostEndDrag.Invoke(exist); });
}

void LevelToolsController::FreezeForSecond(LevelItem* b, float seconds) {
    if (b) StartRoutine(FreezeRoutine(engine::Ref<LevelItem>(b), seconds));
}

// The Ref and the seconds are taken by value because the coroutine outlives the call that started
// it. The item is looked up again after the wait, as it may be gone by then. If a second freeze
// starts during the first, it finds the item kinematic and leaves the release to the first.
engine::Routine LevelToolsController::FreezeRoutine(engine::Ref<LevelItem> b, float seconds) {
    auto* item = b.Get();
    // An item that was frozen before stays frozen afterwards.
    bool was = item && item->Rigid.Get() && item->Rigid->IsKinematic();
    if (item) item->SetKinematic(true);
    co_await engine::WaitSeconds(seconds);
    if (auto* i = b.Get(); i && !was) i->SetKinematic(false);
}
