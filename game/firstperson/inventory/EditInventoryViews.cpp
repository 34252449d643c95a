/*
 * Runs the inventory editing screen: the slots, the panel that holds them and the button that
 * opens it. A slot passes its click to the panel, which changes items through the
 * LevelInventoryController; a slot's DeleteActive flag marks it both for deletion and as the
 * source of a swap. Button and panel take turns, OnClick showing the panel and Close bringing the
 * button back. The button remembers the type and item last seen in each slot, so a refresh can
 * tell which bars changed.
 */
#include "game/firstperson/inventory/EditInventoryViews.h"

#include "engine/math/Easing.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"

namespace Inventory {

namespace {

using SlotType = InventoryService::InventorySlotType;
constexpr float ArrowDrop = 30;
constexpr float ArrowHalf = 0.3f;

// A reference that is unset or whose object is gone is skipped, so callers need no check of their
// own.
void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (auto* x = o.Get()) x->SetActive(on);
}

engine::Vec2 LocalXY(engine::Object& o) { return {o.LocalPosition().x, o.LocalPosition().y}; }

void SetLocalY(engine::Object& o, float y) {
    engine::Vec3 p = o.LocalPosition();
    p.y = y;
    o.SetLocalPosition(p);
}

// Down by 30 and back, 0.3 s each way, without end.
engine::Routine BounceArrow(engine::Ref<engine::Object> arrow, float restY, engine::World& world) {
    while (true) {
        // The first leg goes down and the second comes back. At t = 0.1, k is 1/3, so the arrow
        // sits 10 below restY on the way down and 20 below on the way up.
        for (float from : {0.0f, 1.0f}) {
            for (float t = 0; t < ArrowHalf; t += world.Time().DeltaTime()) {
                const float k = t / ArrowHalf;
                // The reference is resolved again on each frame because the arrow may be destroyed
                // while the routine waits.
                if (auto* a = arrow.Get()) SetLocalY(*a, restY - ArrowDrop * (from == 0 ? k : 1 - k));
                co_await engine::WaitFrame();
            }
        }
    }
}

}  // namespace

// ---- one slot ----

void InventoryEditModeSlot::Describe(engine::Fields<InventoryEditModeSlot>& f) {
    f.Add("_itemIcon", &InventoryEditModeSlot::_itemIcon)
        .Add("_itemView", &InventoryEditModeSlot::_itemView)
        .Add("_emptyView", &InventoryEditModeSlot::_emptyView)
        .Add("_ticketsView", &InventoryEditModeSlot::_ticketsView)
        .Add("_ticketsCost", &InventoryEditModeSlot::_ticketsCost)
        .Add("_deleteView", &InventoryEditModeSlot::_deleteView)
        .Add("_arrow", &InventoryEditModeSlot::_arrow);
    f.Action("OnClick", &InventoryEditModeSlot::OnClick);
}

void InventoryEditModeSlot::Awake() {
    // The resting height is taken before any bounce moves the arrow; ShowHideArrow returns to it
    // on each show.
    if (auto* a = _arrow.Get()) _arrowPos = LocalXY(*a);
}

std::vector<engine::Ref<engine::Object>>& InventoryEditModeSlot::ViewElements() {
    if (!_elementsBuilt) {
        _elementsBuilt = true;
        // Built once, on the first call. The arrow is not in the list, as ShowHideArrow switches
        // it separately.
        _viewElements = {_itemView, _emptyView, _ticketsView, _deleteView};
    }
    return _viewElements;
}

void InventoryEditModeSlot::Init(InventoryView& view, InventoryService::InventoryElement* element, int index) {
    // The base must run first, since RefreshView reads the view and the element.
    InventorySlot::Init(view, element, index);
    RefreshView();
}

void InventoryEditModeSlot::RefreshView() {
    HideViewElements();
    auto* element = Element();
    auto* controller = _inventoryView ? _inventoryView->InventoryController() : nullptr;
    if (_viewType == SlotViewType::Empty) {
        MarkAsEmpty(false);
    } else if (_viewType == SlotViewType::Fill) {
        LevelItemEquip* item = element ? element->Item.Get() : nullptr;
        Show(_itemView, item != nullptr);
        if (item) {
            const Data::LevelItem* data = item->Data();
            if (auto* icon = _itemIcon.Get()) icon->SetPicture(data ? data->Picture() : std::string());
            // Refreshing a slot that holds an item ends its delete mode, so OnClick sets the flag
            // without refreshing the slot afterwards.
            DeleteActive = false;
        }
        // While the controller holds a chosen item, a filled slot shows its empty view as well.
        if (controller && controller->Item) MarkAsEmpty(true);
    } else {
        Show(_ticketsView, true);
    }
}

void InventoryEditModeSlot::MarkAsEmpty(bool mark) {
    if (_viewType != SlotViewType::Tickets) Show(_emptyView, mark);
}

void InventoryEditModeSlot::ShowHideArrow(bool show) {
    Show(_arrow, show);
    if (!show) return;
    // Stopping the old bounce and restoring the height first keeps two routines from moving the
    // same arrow, and starts the new one from rest.
    StopRoutine(_arrowSequence);
    if (auto* a = _arrow.Get()) SetLocalY(*a, _arrowPos.y);
    _arrowSequence = StartRoutine(BounceArrow(_arrow, _arrowPos.y, GetWorld()));
}

void InventoryEditModeSlot::OnClick() {
    auto* view = dynamic_cast<InventoryEditModeView*>(_inventoryView.Get());
    auto* controller = view ? view->InventoryController() : nullptr;
    auto* element = Element();
    if (!view || !controller || !element) return;
    // The order of these tests decides what a click means. A held choice is placed before anything
    // else. Otherwise, with slot 2 in delete mode, a click on slot 4 swaps or moves the item
    // there, while a second click on slot 2 is refused by TrySwapItem and so reaches the delete
    // branch.
    if (controller->Item) {
        view->TrySetItemFormUI(_index);
        return;
    }
    if (view->TrySwapItem(_index)) return;
    if (DeleteActive) {
        view->DeleteItem(_index);
        RefreshView();
        return;
    }
    DeleteActive = false;
    switch (element->Type) {
        case SlotType::Empty:
            view->TrySetItemFormUI(_index);
            break;
        case SlotType::Filled:
            DeleteActive = true;
            Show(_deleteView, true);
            view->OnSlotEditActivated.Invoke(this);
            break;
        case SlotType::Tickets:
            view->UnlockTicketSlot(_index);
            break;
    }
}

// ---- the panel ----

void InventoryEditModeView::Describe(engine::Fields<InventoryEditModeView>& f) {
    f.Add("_inventoryOpenButton", &InventoryEditModeView::_inventoryOpenButton);
    f.Action("Close", &InventoryEditModeView::Close);
}

bool InventoryEditModeView::TrySetItemFormUI(int slotIndex) {
    auto* controller = InventoryController();
    LevelItemEquip* chosen = controller ? controller->Item.Get() : nullptr;
    if (!chosen) return false;
    auto* element = controller->GetInventoryElement(slotIndex);
    // A locked slot takes nothing: neither the tickets nor a copy that no slot would hold.
    if (!element || element->Locked()) return false;
    // Tickets are taken only after the checks above have passed, so a refused click costs nothing.
    if (auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld()))
        if (const Data::LevelItem* record = chosen->Data()) profile->RemoveAdsCurrency(record->TicketCost());
    controller->SetItem(chosen, slotIndex, true, true);
    Close();
    return true;
}

bool InventoryEditModeView::TrySwapItem(int slotIndex) {
    auto* controller = InventoryController();
    // The range check also covers the direct index into _slots near the end of this method.
    if (!controller || slotIndex < 0 || slotIndex >= static_cast<int>(_slots.size())) return false;
    InventorySlot* source = nullptr;
    int sourceIndex = -1;
    for (size_t i = 0; i < _slots.size() && !source; ++i) {
        auto* s = _slots[i].Get();
        if (!s || !s->DeleteActive) continue;
        // The clicked slot is itself the one in delete mode. Returning false lets OnClick carry on
        // and delete its item.
        if (static_cast<int>(i) == slotIndex) return false;
        source = s;
        sourceIndex = static_cast<int>(i);
    }
    if (!source) return false;
    auto* target = controller->GetInventoryElement(slotIndex);
    auto* from = controller->GetInventoryElement(sourceIndex);
    // A locked slot is no place to move to: the item stays where it is.
    if (!target || !from || target->Locked()) return false;
    // Both items are copied before any change, because the calls below alter the slots that the
    // two elements describe.
    engine::Ref<LevelItemEquip> a = from->Item, b = target->Item;
    // A side without an item leaves the opposite slot with nothing to receive, so that slot is
    // cleared. Moving an item from slot 1 to an empty slot 3 has b null: slot 1 is cleared, then a
    // goes into slot 3. With two items, both slots are simply set.
    if (!a) controller->DeleteItem(slotIndex, false);
    if (!b) controller->DeleteItem(sourceIndex, false);
    if (a) controller->SetItem(a.Get(), slotIndex, false, false);
    if (b) controller->SetItem(b.Get(), sourceIndex, false, false);
    // Both flags are dropped, so the next click starts afresh and is not taken for another swap or
    // a deletion.
    source->DeleteActive = false;
    if (auto* clicked = _slots[static_cast<size_t>(slotIndex)].Get()) clicked->DeleteActive = false;
    RefreshView();
    return true;
}

void InventoryEditModeView::Close() {
    for (auto& ref : _slots)
        if (auto* s = ref.Get()) {
            // The flag is cleared before the refresh, so no slot is still in delete mode when the
            // panel is next opened.
            s->DeleteActive = false;
            s->RefreshView();
        }
    ShowHideArrows(nullptr);
    ShowHideView(false);
    // Showing the button refreshes it without the fast option, so bars filled while the panel was
    // open now play their animation.
    if (auto* button = _inventoryOpenButton.Get()) button->ShowHideView(true);
}

// ---- the open button ----

void InventoryEditModeButton::Describe(engine::Fields<InventoryEditModeButton>& f) {
    f.Add("_inventorySlots", &InventoryEditModeButton::_inventorySlots)
        .Add("_emptyView", &InventoryEditModeButton::_emptyView)
        .Add("_fillColor", &InventoryEditModeButton::_fillColor)
        .Add("_emptyColor", &InventoryEditModeButton::_emptyColor)
        .Add("_arrow", &InventoryEditModeButton::_arrow)
        .Add("_canvasGroup", &InventoryEditModeButton::_canvasGroup);
    f.Action("OnClick", &InventoryEditModeButton::OnClick);
}

void InventoryEditModeButton::Awake() {
    // A group assigned beforehand wins; otherwise one on the same object is used, if there is one.
    if (!_canvasGroup)
        if (auto* group = GetObject().GetComponent<engine::CanvasGroup>())
            _canvasGroup = engine::Ref<engine::CanvasGroup>(group);
    if (auto* a = _arrow.Get()) _arrowPos = LocalXY(*a);
}

engine::Routine InventoryEditModeButton::StartUp() {
    co_await engine::WaitFrame();
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    auto* controller = master ? master->GetController<LevelInventoryController>() : nullptr;
    if (!controller) co_return;
    _inventoryController = engine::Ref<LevelInventoryController>(controller);
    controller->OnSomeItemSelected.Add(*this, &InventoryEditModeButton::OnSomeItemSelected);
    // The present contents become the baseline, so items already held at the start do not count as
    // newly filled.
    Record();
}

void InventoryEditModeButton::OnEnable() {
    // The controller is unset until StartUp finds it, so an earlier enable does nothing. Later
    // ones bring the bars up to date without animation.
    if (_inventoryController) RefreshView(true);
}

void InventoryEditModeButton::OnDestroy() {
    if (auto* c = _inventoryController.Get())
        c->OnSomeItemSelected.Remove(*this, &InventoryEditModeButton::OnSomeItemSelected);
}

void InventoryEditModeButton::Record() {
    auto* controller = _inventoryController.Get();
    if (!controller) return;
    for (int i = 0; i < Bars; ++i)
        if (auto* e = controller->GetInventoryElement(i)) {
            _slotsTypes[static_cast<size_t>(i)] = e->Type;
            _slotsItems[static_cast<size_t>(i)] = e->Item;
        }
}

void InventoryEditModeButton::ShowHideView(bool show) {
    if (auto* group = _canvasGroup.Get()) {
        // The button is hidden by transparency, not by deactivating its object, so raycast
        // blocking must be switched too or the invisible button would still catch clicks.
        group->SetAlpha(show ? 1.0f : 0.0f);
        group->SetBlocksRaycasts(show);
    }
    // Hiding refreshes fast, which cuts short any running bar animation; showing lets new items
    // animate.
    RefreshView(!show);
}

void InventoryEditModeButton::RefreshView(bool refreshFast) {
    auto* controller = _inventoryController.Get();
    if (!controller) return;
    for (int i = 0; i < Bars && i < static_cast<int>(_emptyView.size()); ++i) {
        const auto slot = static_cast<size_t>(i);
        auto* bar = _emptyView[slot].Get();
        auto* e = controller->GetInventoryElement(i);
        if (!bar || !e) continue;
        // A running animation would overwrite the scale and colour set below on its next frame, so
        // it is stopped first.
        StopRoutine(_barAnimations[slot]);
        const bool filled = e->Type == SlotType::Filled;
        // Type and item must both match. A slot that held one item and now holds another is filled
        // both times, yet counts as changed and animates.
        const bool same = e->Type == _slotsTypes[slot] && e->Item == _slotsItems[slot];
        if (same) {
            bar->GetObject().SetLocalScale(engine::Vec3{1});
            bar->SetColor(filled ? _fillColor : _emptyColor);
        } else if (filled && refreshFast) {
            bar->GetObject().SetLocalScale(engine::Vec3{1});
            bar->SetColor(_fillColor);
        } else if (filled) {
            _barAnimations[slot] = StartRoutine(NewlyFilled(engine::Ref<engine::Image>(bar)));
        } else {
            if (refreshFast) bar->GetObject().SetLocalScale(engine::Vec3{1});
            bar->SetColor(_emptyColor);
        }
        // The state just drawn becomes the new baseline, so one change is animated at most once.
        _slotsTypes[slot] = e->Type;
        _slotsItems[slot] = e->Item;
    }
}

// Green and tall, bouncing back to its height in a second, then fading to the fill colour in two.
engine::Routine InventoryEditModeButton::NewlyFilled(engine::Ref<engine::Image> bar) {
    constexpr float Grow = 3, Settle = 1, Fade = 2;
    const engine::Color green{0, 1, 0, 1};
    if (auto* b = bar.Get()) {
        b->SetColor(green);
        b->GetObject().SetLocalScale(engine::Vec3{1, Grow, 1});
    }
    for (float t = 0; t < Settle; t += GetWorld().Time().DeltaTime()) {
        const float k = engine::math::Evaluate(engine::Ease::OutBounce, t / Settle);
        // The height runs from 3 to 1 as k goes from 0 to 1: at k = 0.5 it is 3 - 2 * 0.5 = 2.
        if (auto* b = bar.Get()) b->GetObject().SetLocalScale(engine::Vec3{1, Grow + (1 - Grow) * k, 1});
        co_await engine::WaitFrame();
    }
    // The loop ends without drawing k = 1, so the exact height is set here; the fill colour is set
    // the same way after the fade.
    if (auto* b = bar.Get()) b->GetObject().SetLocalScale(engine::Vec3{1});
    for (float t = 0; t < Fade; t += GetWorld().Time().DeltaTime()) {
        if (auto* b = bar.Get()) b->SetColor(engine::math::Lerp(green, _fillColor, t / Fade));
        co_await engine::WaitFrame();
    }
    if (auto* b = bar.Get()) b->SetColor(_fillColor);
}

void InventoryEditModeButton::ShowHideArrow(bool show) {
    Show(_arrow, show);
    if (!show) return;
    // The selection event can ask for the arrow again while it is already shown, so the earlier
    // bounce is ended before a new one starts.
    StopRoutine(_arrowSequence);
    if (auto* a = _arrow.Get()) SetLocalY(*a, _arrowPos.y);
    _arrowSequence = StartRoutine(BounceArrow(_arrow, _arrowPos.y, GetWorld()));
}

void InventoryEditModeButton::OnClick() {
    // Opening the panel takes the arrow away at once, even though the catalogue's choice may still
    // be held.
    ShowHideArrow(false);
    ShowHideView(false);
    if (auto* panel = _inventorySlots.Get()) panel->ShowHideView(true);
}

}  // namespace Inventory
