/*
 * Runs the placing of a new item from the catalogue, from the first preview to the finished item.
 * StartSpawn creates the item, hands it to the input control as a drag without a real finger and
 * locks other input; LateUpdate, Rotate and OnClickSizeUp then shape it while it is pending. Spawn
 * makes it permanent, or gives it to an equip target, and calls EndSpawn(true), which starts
 * another copy through RepeatRoutine if the tickets cover it. EndSpawn(false) cancels instead.
 * _item is the pending item, so it must be cleared before EndSpawn whenever the item should
 * survive.
 */
#include "game/tools/LevelItemSpawner.h"

#include <typeinfo>

#include "engine//core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "framework/audio/AudioController.h"
#include "framework/common/PositionAndRotationHelper.h"
#include "framework/managers/GameManager.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/tools/LevelDraggerTool.h"
#include "game/tools/LevelInputControl.h"
#include "game/tools/LevelItemsUi.h"
#include "game/tools/LevelToolsController.h"
#include "game/tools/LevelUiController.h"
#include "game/tools/ToolsHelpers.h"

using engine::Vec3;

// Null whenever no placement is pending.
LevelItem* LevelItemSpawner::Item() const { return _item.Get(); }

void LevelItemSpawner::Describe(engine::Fields<LevelItemSpawner>& f) {
    f.Add("_canvas", &LevelItemSpawner::_canvas)
        .Add("_leftRotateButton", &LevelItemSpawner::_leftRotateButton)
        .Add("_righRotateButton", &LevelItemSpawner::_righRotateButton)
        .Add("_inputControl", &LevelItemSpawner::_inputControl)
        .Add("_toolController", &LevelItemSpawner::_toolController)
        .Add("_ui", &LevelItemSpawner::_ui);
    f.Action("Spawn", &LevelItemSpawner::Spawn)
        .Action("OnClickEndSpawn", &LevelItemSpawner::OnClickEndSpawn)
        .Action("Rotate", &LevelItemSpawner::Rotate)
        .Action("OnClickSizeUp", &LevelItemSpawner::OnClickSizeUp)
        .Action("OnClickEquip", &LevelItemSpawner::OnClickEquip);
}

void LevelItemSpawner::OnStart() {
    LevelController::OnStart();
    // The starting yaw of 45 degrees is kept in _rotation across placements, so a later item
    // starts with the angle the user last chose.
    _rotation = Vec3{0, 45, 0};
    if (auto* m = Master()) _ucontroller = engine::Ref<LevelUiController>(m->GetController<LevelUiController>());
}

void LevelItemSpawner::OnChangeState(Vexmor::LevelMaster::LevelState state) {
    // The state may be announced more than once, and _subscribed keeps the handler from being
    // added twice. If the master is not there yet, the flag stays false and the next Initialize
    // tries again.
    if (state != Vexmor::LevelMaster::LevelState::Initialize || _subscribed) return;
    if (auto* m = GetMaster<LevelMasterWrapper>()) {
        m->OnChangeModeEvent.Add(*this, &LevelItemSpawner::OnChangeMode);
        _subscribed = true;
    }
}

void LevelItemSpawner::OnOnDestroy() {
    if (auto* m = GetMaster<LevelMasterWrapper>()) m->OnChangeModeEvent.RemoveOwner(*this);
    LevelController::OnOnDestroy();
}

// Play mode must not start with a half-placed item, so entering it cancels the placement.
void LevelItemSpawner::OnChangeMode(GameModeE mode) {
    if (mode == GameModeE::Play) EndSpawn(false);
}

// Null without a master or a catalogue, so callers test the result.
LevelItemsUi* LevelItemSpawner::Catalogue() const {
    return Master() ? Master()->GetController<LevelItemsUi>() : nullptr;
}

void LevelItemSpawner::SetHandlesLocked(bool locked) {
    if (auto* tools = _toolController.Get())
        for (auto& h : tools->LevelDraggerTools())
            if (auto* tool = h.Get()) tool->HideLock(locked);
}

void LevelItemSpawner::StartSpawn(const Data::LevelItem* itemData) {
    // An entry without a template is refused before anything changes, so a placement in progress
    // goes on undisturbed.
    if (!itemData || itemData->TemplatePath(GetWorld()).empty()) return;
    auto* input = _inputControl.Get();
    if (input && !input->DraggingItems().empty()) {
        // Choosing another entry during a placement ends the drag and cancels the old item;
        // without this the new item would not be the front entry taken below.
        input->EndDragItems();
        EndSpawn(false);
    }
    if (auto* hud = _ucontroller.Get()) hud->SetTextTop(itemData->Name());
    // Places an item that is still pending without a drag. After the cancel above _item is empty
    // and this returns at once.
    Spawn();
    SetHandlesLocked(true);
    _itemSource = itemData;
    // Each new item starts at its own size; RepeatRoutine puts the user's factor back afterwards.
    _scale = 1;
    tools::Show(_ui, true);
    if (auto* catalogue = Catalogue()) catalogue->Select(itemData);

    auto* field = Master() ? Master()->LevelField() : nullptr;
    LevelItem* item = itemData->GetItem(GetWorld(), field);
    if (!item) return;
    _item = engine::Ref<LevelItem>(*item);
    // Taken before any resizing, as every later size is computed from it.
    _originalScale = item->GetObject().LocalScale();
    item->SetSpawnedFromUi();
    // Spawn gives the body this state back when the item is put down.
    if (auto* body = item->Rigid.Get()) _wasKinematic = body->IsKinematic();

    auto size = GetWorld().Input().ScreenSize();
    engine::Vec2 centre{static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) * 0.5f};
    if (auto* tools = _toolController.Get())
        item->GetObject().SetPosition(tools->GetItemSpawnPosition(centre) + Vec3{0, 1, 0});
    if (!input) return;
    // The touch is a fresh object with no finger behind it, so this drag is ended by handing over
    // _draggedItem, not by a finger lifting.
    input->StartDragItem(item, std::make_shared<LevelInputControl::Touch>(), DraggedItem::OverSurfaces, true, true);
    _draggedItem = input->DraggingItems().empty() ? nullptr : input->DraggingItems().front();
    if (_draggedItem) {
        _draggedItem->Offset = Vec3{0};
        _draggedItem->LockMiddle = true;
    }
    // Holds until EndSpawn unlocks it; a repeated placement keeps it locked in between.
    input->Lock(true);
}

void LevelItemSpawner::LateUpdate() {
    LevelItem* item = _item.Get();
    if (!item) return;
    // Written every frame so that the drag cannot turn the item away from the chosen angle. Items
    // that can attach themselves are left to take their angle from that.
    if (!item->CanApplyAutoAttachForItem()) item->GetObject().SetEulerAngles(_rotation);
    auto* tools = _toolController.Get();
    auto* canvas = _canvas.Get() ? _canvas->GetComponent<engine::Canvas>() : nullptr;
    if (!tools || !canvas) return;
    for (auto& h : tools->LevelDraggerTools()) {
        auto* set = h.Get();
        // Only the handle set that belongs to the pending item counts, and the search ends with
        // it. Its handles 0 and 1 give the screen places of the left and right rotate buttons.
        if (!set || set->Item() != item) continue;
        const auto& handles = set->Tools();
        auto place = [&](const engine::Ref<engine::Object>& button, size_t k) {
            auto* b = button.Get();
            auto* handle = k < handles.size() ? handles[k].Get() : nullptr;
            if (b && handle)
                b->SetPosition(
                    Vexmor::PositionAndRotationHelper::WorldToUISpace(canvas, handle->GetObject().Position()));
        };
        place(_leftRotateButton, 0);
        place(_righRotateButton, 1);
        break;
    }
}

void LevelItemSpawner::Rotate(int d) {
    LevelItem* item = _item.Get();
    if (!item) return;
    Vexmor::PlayOneShot(GetWorld(), "SND_UI_editor_actions");
    engine::Object& o = item->GetObject();
    // The step starts from the stored angle, not from whatever the drag has made of the item.
    o.SetEulerAngles(_rotation);
    o.SetRotation(o.Rotation() * engine::math::AngleAxis(static_cast<float>(d) * -45.0f, engine::math::Up));
    // Stored because LateUpdate would otherwise undo the turn. From the starting yaw of 45, d = 1
    // gives 0 and d = -1 gives 90.
    _rotation = o.EulerAngles();
}

void LevelItemSpawner::OnClickSizeUp(float a) {
    LevelItem* item = _item.Get();
    if (!item) return;
    Vexmor::PlayOneShot(GetWorld(), "SND_UI_editor_zoom_DOWN");
    if (dynamic_cast<LevelItemCharacter*>(item)) {
        // Characters keep a size from half to four times their own.
        if (a == 2 && _scale * a > CharacterMaxScale) return;
        if (a == 0.5f && _scale * a < CharacterMinScale) return;
    }
    _scale *= a;
    // Computed from the original scale and the total factor, not from the current scale, so steps
    // do not build on each other's result.
    item->GetObject().SetLocalScale(_originalScale * _scale);
    item->ChangeScale();
}

void LevelItemSpawner::Spawn() {
    LevelItem* item = _item.Get();
    if (!item || !_itemSource) return;
    Vexmor::PlayOneShot(GetWorld(), "SND_UI_editor_SPAWN");
    if (auto* a = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld())) {
        a->ReportFtue(
            ProfileControllerWrapper::KeyOf(ProfileControllerWrapper::Key::AnalyticsFtueFirstItemSpawnEventSent),
            "FirstItem", "AdditionalInfo", _itemSource->Id());
        a->AddItem(*item);
    }
    // Spending comes before EndSpawn(true), which asks whether the tickets cover another copy.
    if (auto* catalogue = Catalogue()) catalogue->TrySpendTickets(_itemSource, false);

    bool equipped = false;
    auto* equip = dynamic_cast<LevelItemEquip*>(item);
    IEquipped* target = _toolController.Get() ? _toolController->TargetForEquipItem() : nullptr;
    // Equipment that already has an owner, or that has no target, is placed in the level like
    // other items.
    if (equip && !equip->Owner() && target) {
        // The target takes a copy of its own; the placed one still hangs on its drag and goes below.
        target->TryEquip(equip, true);
        target->Highlight(false);
        equipped = true;
    } else {
        engine::Object& o = item->GetObject();
        o.SetEulerAngles(_rotation);
        item->SetKinematic(_wasKinematic);
        if (auto* c = dynamic_cast<LevelItemCharacter*>(item)) {
            o.SetEulerAngles(_rotation);
            // The facing is read after the angles are set, so that the character's movement starts
            // out looking the way it was placed.
            if (auto* move = c->Movement()) move->SetRotateAndLookDirectionInstant(o.Forward());
        }
        item->Spawned();
    }
    // The drag must end before an equipped item's object is destroyed below.
    if (auto* input = _inputControl.Get(); input && _draggedItem) input->EndDragItem(_draggedItem);
    if (item->HasFlag(LevelToolsController::ItemTags::Singleton) && Master()) {
        for (const engine::Ref<Vexmor::LevelBehaviour>& ref : Master()->LevelBehaviourList()) {
            Vexmor::LevelBehaviour* b = ref.Get();
            // Compares the exact class, so an item of a derived or base class does not count as
            // the same singleton.
            if (!b || b == item || typeid(*b) != typeid(*item)) continue;
            if (auto* other = dynamic_cast<LevelItem*>(b)) {
                other->DestroyItem();
                // One older copy is removed and the loop stops, so it does not keep walking a list
                // that the removal may change.
                break;
            }
        }
    }
    if (equipped) GetWorld().Destroy(item->GetObject());
    // Lets go of the placed item; otherwise EndSpawn(true) would destroy it.
    _item = {};
    EndSpawn(true);
}

void LevelItemSpawner::OnClickEndSpawn() {
    Vexmor::PlayOneShot(GetWorld(), "SND_UI_editor_cancel_placement");
    EndSpawn(false);
}

void LevelItemSpawner::EndSpawn(bool repeat) {
    if (repeat) {
        if (auto* item = _item.Get()) item->DestroyItem();
        _item = {};
        if (_itemSource && tools::TicketsCover(GetWorld(), *_itemSource)) {
            // Returns with the panel open and the input and handles still locked, ready for the
            // next copy. When the tickets run out, control falls through to the full clean-up
            // below.
            StartRoutine(RepeatRoutine());
            return;
        }
    }
    if (auto* catalogue = Catalogue()) catalogue->Select(nullptr);
    if (auto* hud = _ucontroller.Get()) hud->SetTextTop("");
    SetHandlesLocked(false);
    tools::Show(_ui, false);
    if (auto* input = _inputControl.Get()) {
        input->Lock(false);
        if (_draggedItem)
            input->EndDragItem(_draggedItem);
        else if (auto* tools = _toolController.Get())
            tools->EndDrag(nullptr);
    }
    // An item is still here only when the placement was cancelled, so the event is not sent after
    // a successful one.
    if (auto* item = _item.Get()) {
        item->DestroyItem();
        _item = {};
        OnEndSpawnEvent.Invoke();
    }
}

engine::Routine LevelItemSpawner::RepeatRoutine() {
    // Saved first, because StartSpawn sets _scale back to 1.
    Vec3 rotation = _rotation;
    float scale = _scale;
    if (!_itemSource) co_return;
    StartSpawn(_itemSource);
    _rotation = rotation;
    _scale = scale;
    co_await engine::WaitFrame();
    co_await engine::WaitStep();
    // Looked up again, since the item may have been placed or cancelled during the waits. With a
    // saved factor of 2 the new copy gets twice its own original scale.
    if (auto* item = _item.Get()) {
        item->GetObject().SetEulerAngles(rotation);
        item->GetObject().SetLocalScale(_originalScale * scale);
        item->ChangeScale();
    }
}
