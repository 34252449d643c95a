/*
 * Connects the slot widgets of a panel with LevelInventoryController. StartUp finds the controller
 * one frame after the start and subscribes the panel; from then on a change event runs the panel's
 * RefreshView, which calls Init on its slots, and a play-mode slot redraws itself from there.
 * Input goes the other way: a tap or a key reaches the slot, then the panel, then the controller.
 * Slots hold the panel and an index and ask for their record when they need it, so they can act
 * only after Init.
 */
#include "game/firstperson/inventory/InventoryViews.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioController.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"

namespace Inventory {

namespace {

using SlotType = InventoryService::InventorySlotType;

void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (auto* x = o.Get()) x->SetActive(on);
}

}  // namespace

void InventorySlot::Describe(engine::Fields<InventorySlot>& f) { f.Add("DeleteActive", &InventorySlot::DeleteActive); }

InventoryService::InventoryElement* InventorySlot::Element() const {
    auto* controller = _inventoryView ? _inventoryView->InventoryController() : nullptr;
    return controller ? controller->GetInventoryElement(_index) : nullptr;
}

void InventorySlot::Init(InventoryView& view, InventoryService::InventoryElement* element, int index) {
    _inventoryView = &view;
    _index = index;
    // The cast relies on both enums giving the same numbers, 0, 1 and 2, to the matching kinds.
    // Without a record the previous kind stays and the price is blank.
    if (element) _viewType = static_cast<SlotViewType>(element->Type);
    if (auto* t = _ticketsCost.Get()) t->SetText(element ? std::to_string(element->Cost) : std::string());
}

void InventorySlot::HideViewElements() {
    for (const engine::Ref<engine::Object>& view : ViewElements())
        if (engine::Object* o = view.Get()) o->SetActive(false);
}

void InventoryView::Describe(engine::Fields<InventoryView>& f) {
    f.Add("_slots", &InventoryView::_slots).Add("_canvasGroup", &InventoryView::_canvasGroup);
}

LevelInventoryController* InventoryView::InventoryController() const { return _inventoryController.Get(); }

LevelInventoryController* InventoryView::FindController() const {
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    return master ? master->GetController<LevelInventoryController>() : nullptr;
}

void InventoryView::Awake() {
    if (!_canvasGroup)
        if (auto* group = GetObject().GetComponent<engine::CanvasGroup>())
            _canvasGroup = engine::Ref<engine::CanvasGroup>(group);
}

engine::Routine InventoryView::StartUp() {
    co_await engine::WaitFrame();
    // The lookup is made once; if it finds nothing, the panel stays without a controller and the
    // calls that need one do nothing. The refresh at the end covers changes made before the
    // handlers were added.
    if (auto* controller = FindController()) {
        _inventoryController = engine::Ref<LevelInventoryController>(controller);
        controller->OnChanged.Add(*this, &InventoryView::RefreshView);
        controller->OnSomeItemSelected.Add(*this, &InventoryView::ShowHideArrows);
        RefreshView();
    }
}

void InventoryView::OnEnable() {
    if (InventoryController()) RefreshView();
    // Its own event: also on the first showing, before the controller is known, so that a slot in delete mode
    // marks the others as move targets from the start.
    OnSlotEditActivated.Add(*this, &InventoryView::MarkSlotsAsEmpty);
}

void InventoryView::OnDisable() {
    OnSlotEditActivated.Remove(*this, &InventoryView::MarkSlotsAsEmpty);
    Close();
}

// The controller's events stay connected while the panel is disabled, because StartUp adds them
// only once. They are released here, unlike OnSlotEditActivated, which follows enabling and
// disabling.
void InventoryView::OnDestroy() {
    if (auto* controller = InventoryController()) {
        controller->OnChanged.Remove(*this, &InventoryView::RefreshView);
        controller->OnSomeItemSelected.Remove(*this, &InventoryView::ShowHideArrows);
    }
}

void InventoryView::RefreshView() {
    auto* controller = InventoryController();
    if (!controller) return;
    for (size_t i = 0; i < _slots.size(); ++i)
        if (auto* slot = _slots[i].Get())
            slot->Init(*this, controller->GetInventoryElement(static_cast<int>(i)), static_cast<int>(i));
}

void InventoryView::SetSelectSlot(int index) {
    if (auto* controller = InventoryController()) controller->SetSelectElement(index);
    RefreshView();
}

InventoryService::InventoryElement* InventoryView::GetSelectSlot() {
    auto* controller = InventoryController();
    return controller ? controller->GetSelectElement() : nullptr;
}

void InventoryView::DeleteItem(int index) {
    if (auto* controller = InventoryController()) controller->DeleteItem(index, true);
    // The index is checked against the widgets as well, since the controller's call says nothing
    // about the size of _slots. Clearing the flag ends the slot's delete mode.
    if (index >= 0 && index < static_cast<int>(_slots.size()))
        if (auto* slot = _slots[static_cast<size_t>(index)].Get()) slot->DeleteActive = false;
}

bool InventoryView::UnlockTicketSlot(int index) {
    auto* controller = InventoryController();
    return controller && controller->UnlockTicketSlot(index);
}

// The argument is unused; the slots' own flags decide. With slot 1 in delete mode, slot 1 gets
// MarkAsEmpty(false) and the other slots get MarkAsEmpty(true).
void InventoryView::MarkSlotsAsEmpty(InventorySlot* /*slot*/) {
    for (auto& ref : _slots)
        if (auto* s = ref.Get()) s->MarkAsEmpty(!s->DeleteActive);
}

// A null item means that nothing is picked any more, so arrows and marks are taken off. Locked
// slots are skipped in both cases.
void InventoryView::ShowHideArrows(LevelItemEquip* item) {
    auto* controller = InventoryController();
    if (!controller) return;
    for (size_t i = 0; i < _slots.size(); ++i) {
        auto* s = _slots[i].Get();
        auto* e = controller->GetInventoryElement(static_cast<int>(i));
        if (!s || !e || e->Locked()) continue;
        s->ShowHideArrow(item != nullptr);
        s->MarkAsEmpty(item != nullptr);
    }
}

void InventoryView::ShowHideView(bool show) {
    Vexmor::PlayOneShot(GetWorld(), show ? "SND_UI_editor_inventory" : "SND_UI_editor_slide_close");
    // Hiding works through alpha and raycasts and leaves the object active, so it does not trigger
    // OnDisable and the panel goes on following the controller's events.
    if (auto* group = _canvasGroup.Get()) {
        group->SetAlpha(show ? 1.0f : 0.0f);
        group->SetBlocksRaycasts(show);
    }
}

void InventoryPlayerModeView::OnDisable() {
    // _listening is still false when the panel goes off before WaitForController has finished, and
    // then there is no handler to remove.
    if (auto* controller = InventoryController(); controller && _listening)
        controller->OnElementSelected.Remove(static_cast<InventoryView&>(*this), &InventoryView::RefreshView);
    _listening = false;
    InventoryView::OnDisable();
}

// Waits for the reference that the base class fills in StartUp, so the base OnEnable runs with a
// controller at hand and refreshes at once. _listening keeps a later enabling from adding the
// handler a second time.
engine::Routine InventoryPlayerModeView::WaitForController() {
    while (!InventoryController()) co_await engine::WaitFrame();
    if (!_listening)
        InventoryController()->OnElementSelected.Add(static_cast<InventoryView&>(*this), &InventoryView::RefreshView);
    _listening = true;
    InventoryView::OnEnable();
}

void InventoryPlayModeSlot::Describe(engine::Fields<InventoryPlayModeSlot>& f) {
    f.Add("_itemIcon", &InventoryPlayModeSlot::_itemIcon)
        .Add("_ticketsView", &InventoryPlayModeSlot::_ticketsView)
        .Add("_ticketsCost", &InventoryPlayModeSlot::_ticketsCost)
        .Add("_selectView", &InventoryPlayModeSlot::_selectView)
        .Add("_clickHandlerMine", &InventoryPlayModeSlot::_clickHandlerMine)
        .Add("_clickHandlerGlobal", &InventoryPlayModeSlot::_clickHandlerGlobal);
}

std::vector<engine::Ref<engine::Object>>& InventoryPlayModeSlot::ViewElements() {
    // Built on the first call, once the references have been filled in. The list holds copies, so
    // a reference changed later is not picked up.
    if (!_elementsBuilt) {
        _elementsBuilt = true;
        _viewElements = {_ticketsView, _selectView,
                         _itemIcon ? engine::Ref<engine::Object>(_itemIcon->GetObject()) : nullptr};
    }
    return _viewElements;
}

void InventoryPlayModeSlot::Awake() {
    auto* area = _clickHandlerMine.Get();
    if (!area) return;
    // The click area keeps the handler, so it holds a Ref and looks the slot up on each call; a
    // destroyed or disabled slot ignores the press.
    engine::Ref<InventoryPlayModeSlot> self(this);
    area->OnUpdateEvent.emplace_back([self] {
        if (auto* s = self.Get(); s && s->IsActiveAndEnabled()) s->OnPressAreaUpdate();
    });
}

void InventoryPlayModeSlot::Init(InventoryView& view, InventoryService::InventoryElement* element, int index) {
    // The base stores the panel, the index and the kind first, because RefreshView reads all
    // three.
    InventorySlot::Init(view, element, index);
    RefreshView();
}

void InventoryPlayModeSlot::RefreshView() {
    // Starting from everything hidden, each kind only switches on its own parts. An Empty slot
    // shows the selection mark at most.
    HideViewElements();
    auto* element = Element();
    auto* selected = _inventoryView ? _inventoryView->GetSelectSlot() : nullptr;
    Show(_selectView, selected && element && selected->Number == element->Number);
    if (_viewType == SlotViewType::Tickets) {
        Show(_ticketsView, true);
    } else if (_viewType == SlotViewType::Fill) {
        LevelItemEquip* item = element ? element->Item.Get() : nullptr;
        if (auto* icon = _itemIcon.Get()) {
            icon->GetObject().SetActive(item != nullptr);
            const Data::LevelItem* data = item ? item->Data() : nullptr;
            icon->SetPicture(data ? data->Picture() : std::string());
        }
    }
}

void InventoryPlayModeSlot::OnPressAreaUpdate() {
    const auto touches = _clickHandlerMine->Touches();
    for (const auto& record : touches) {
        const engine::Touch& t = record->TouchSource;
        if (t.phase == engine::TouchPhase::Began) {
            // The newest finger replaces the one before. If finger 3 and then finger 5 go down,
            // lifting 3 does nothing and lifting 5 acts as the click.
            _clickTouch = t.fingerId;
            // The finger that taps a slot may go on steering the camera.
            if (auto* look = _clickHandlerGlobal.Get()) look->ForceAddTouchClick(t);
        } else if ((t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) &&
                   t.fingerId == _clickTouch) {
            _clickTouch = -1;
            ApplyClick();
        }
    }
}

void InventoryPlayModeSlot::Update() {
    // The number row from 2: key 1 belongs to the reconstruction tool.
    const std::string key(1, static_cast<char>(FirstSlotKey[0] + _index));
    // The key is counted up from FirstSlotKey: index 0 gives "2" and index 4 gives "6".
    if (!_inventoryView || !GetWorld().Input().GetKeyDown(key)) return;
    // A key only selects: a locked slot keeps the selection where it was, silently.
    if (_viewType == SlotViewType::Tickets)
        _inventoryView->SetSelectSlot(_index);
    else
        Select();
}

void InventoryPlayModeSlot::Select() {
    // Compared before SetSelectSlot moves the selection; afterwards the two would already match
    // and the switch would be silent. Callers have to check _inventoryView first, as it is used
    // here without a test.
    auto* selected = _inventoryView->GetSelectSlot();
    if (!selected || selected->Number != _index) Vexmor::PlayOneShot(GetWorld(), "SND_Player_1PMode");
    _inventoryView->SetSelectSlot(_index);
}

void InventoryPlayModeSlot::ApplyClick() {
    // Unlike a key, a tap on a locked slot asks for it to be unlocked. The answer is not examined;
    // the redraw follows either way.
    if (!_inventoryView) return;
    if (_viewType == SlotViewType::Tickets)
        _inventoryView->UnlockTicketSlot(_index);
    else
        Select();
    RefreshView();
}

}  // namespace Inventory
