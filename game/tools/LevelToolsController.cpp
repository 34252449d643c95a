#include "game/tools/LevelToolsController.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/level/items/LevelItem.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/tools/LevelInputControl.h"
#include "game/tools/Rope3D.h"

using engine::Log;
using engine::Vec3;

namespace {
// Runs one step of a sequence that must go on when the step fails.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{}: {}", what, e.what());
    }
}
}  // namespace

void LevelToolsController::Describe(engine::Fields<LevelToolsController>& f) {
    f.Add("_levelControl", &LevelToolsController::_levelControl)
        .Add("_ropeToolPrefab", &LevelToolsController::_ropeToolPrefab);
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

void LevelToolsController::SetTool(int tool) {
    _currentTool = static_cast<Tool>(tool);
    for (auto* item : {_selectedItem.Get(), _lastSelectedItem.Get()})
        if (item) Guarded("Deselect", [&] { item->Deselect(); });
    _selectedItem = {};
    _lastSelectedItem = {};
}

void LevelToolsController::DeselectItem() {
    if (auto* item = _selectedItem.Get()) item->Deselect();
    _lastSelectedItem = _selectedItem;
    _selectedItem = {};
}

void LevelToolsController::ShowActions() {}

void LevelToolsController::SelectItem(LevelItem* item) {
    if (!item) return;
    if (_selectedItem.Get()) Guarded("Deselect", [&] { DeselectItem(); });
    _selectedItem = engine::Ref<LevelItem>(item);
    Guarded("OnSelectItem", [&] { OnSelectItem.Invoke(item); });
    Guarded("Select", [&] { item->Select(); });

    LevelItem* last = _lastSelectedItem.Get();
    auto commonEnding = [&] {
        if (auto* l = _lastSelectedItem.Get()) l->Deselect();
        if (auto* s = _selectedItem.Get()) s->Deselect();
        _selectedItem = {};
        _lastSelectedItem = {};
    };
    switch (_currentTool) {
        case Tool::MoveRotate:
            break;
        case Tool::Pin:
            if (!last || last == item) break;
            // Without a body on either side there is nothing to join.
            if (!last->Rigid.Get() || !item->Rigid.Get()) break;
            last->Pin(item->Rigid.Get());
            item->Pin(last->Rigid.Get());
            Pin(last->Rigid.Get(), item->Rigid.Get(), true, false);
            commonEnding();
            break;
        case Tool::Lock:
            item->Deselect();
            if (item->Rigid.Get()) Pin(item->Rigid.Get(), nullptr, true, true);
            _selectedItem = {};
            break;
        case Tool::Destroy:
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
    Pin(segments.back()->Rigid.Get(), to.Rigid.Get(), true, false);
    Pin(segments.front()->Rigid.Get(), from.Rigid.Get(), true, false);
}

void LevelToolsController::Pin(engine::Rigidbody* a, engine::Rigidbody* b, bool /*fix*/, bool rePin) {
    if (!a) return;
    engine::Object& o = a->GetObject();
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
    if (body) body->SetSleepThreshold(0);
    item->Press(true);
    if (auto* old = a.Joint.Get()) GetWorld().Destroy(*old);
    a.Joint = {};
    a.PrevPosition = item->GetObject().Position();
    a.Delta = Vec3{0};
    if (a.DragType != DraggedItem::Press) {
        auto& joint = item->GetObject().AddComponent<engine::HingeJoint>();
        joint.SetAxis({0, 1, 0});
        joint.SetAutoConfigureConnectedAnchor(false);
        a.Joint = engine::Ref<engine::HingeJoint>(joint);
        a.WasKInematic = body && body->IsKinematic();
        item->SetKinematic(false);
        auto* cam = engine::Camera::Main(GetWorld());
        a.ZCoord = cam ? cam->WorldToScreenPoint(item->GetObject().Position()).z : 0;
        Vec3 anchor = GetItemMovePosition(*item, a.GetPos(GetWorld()), a.ZCoord, a.DragType);
        joint.SetConnectedAnchor(anchor);
        if (!spawned) a.Offset = anchor - item->GetObject().Position();
    }
    item->Select();
}

void LevelToolsController::MoveDrag(DraggedItem& a, bool paused) {
    LevelItem* item = a.Item();
    auto* joint = a.Joint.Get();
    if (!item || !joint) return;
    Vec3 w = GetItemMovePosition(*item, a.GetPos(GetWorld()), a.ZCoord, a.DragType);
    joint->SetConnectedAnchor(w - a.Offset);
    if (a.LockMiddle || paused) item->GetObject().SetPosition(joint->ConnectedAnchor());
    if (auto* body = item->Rigid.Get(); body && !body->IsKinematic() && !paused) {
        body->SetVelocity(Vec3{0});
        body->SetAngularVelocity(Vec3{0});
    }
}

void LevelToolsController::FixedUpdate() {
    auto* input = Input();
    if (!input) return;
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
    auto drags = input->DraggingItems();
    for (auto& d : drags) {
        LevelItem* item = d->Item();
        if (!d->Joint.Get() || !item) continue;
        if (!paused) {
            Vec3 p = item->GetObject().Position();
            d->Delta = p - d->PrevPosition;
            d->PrevPosition = p;
            continue;
        }
        try {
            MoveDrag(*d, true);
            d->PrevPosition = item->GetObject().Position();
            d->Delta = Vec3{0};
        } catch (const std::exception& e) {
            Log::Error("drag: {}", e.what());
            input->EndDragItem(d);
        }
    }
}

void LevelToolsController::EndDrag(DraggedItem* exist) {
    if (!exist || exist->Ended) return;
    exist->Ended = true;
    OnEndDrag.Invoke(*exist);
    EndDragPast(*exist);
}

void LevelToolsController::EndDragPast(DraggedItem& exist) {
    LevelItem* item = exist.Item();
    engine::Rigidbody* body = item ? item->Rigid.Get() : nullptr;
    double now = GetWorld().Time().RealtimeSinceStartup();
    Guarded("throw", [&] {
        if (exist.DragType != DraggedItem::Press && body && now - exist.DragStart > 0.01) {
            body->AddForce(exist.Delta * body->Mass() * 10.0f, engine::ForceMode::Impulse);
            body->SetSleepThreshold(0.005f);
        }
    });
    Guarded("kinematic", [&] {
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

engine::Routine LevelToolsController::FreezeRoutine(engine::Ref<LevelItem> b, float seconds) {
    auto* item = b.Get();
    // An item that was frozen before stays frozen afterwards.
    bool was = item && item->Rigid.Get() && item->Rigid->IsKinematic();
    if (item) item->SetKinematic(true);
    co_await engine::WaitSeconds(seconds);
    if (auto* i = b.Get(); i && !was) i->SetKinematic(false);
}
