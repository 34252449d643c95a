/*
 * Turns presses on on-screen buttons into calls on the InputManager. UIButton relays pointer
 * presses as events; HubButton listens to them, finds the hub through a FirstPersonInputsUi above
 * it and passes it to Down and Up, which the single-purpose buttons override. The wrapper buttons
 * read raw touches from a press area instead, each time that area updates, and lend them to a
 * second area. RestoreRentButton stands apart: it refills a gun for ads currency, or after a
 * rewarded ad. References are looked up in Awake or at the top of Start, before the events that
 * rely on them are subscribed.
 */
#include "game/firstperson/ui/TouchButtons.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/items/ItemData.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/firstperson/items/LevelGun.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/meta/ads/AdsController.h"

namespace FPC {

namespace {

// For each touch the own press area tracks: one that began this frame is lent to the look area and reported,
// and one that ended this frame is reported.
void ScanTouches(Vexmor::ClickHandlerExtended& mine, Vexmor::ClickHandlerExtended* global,
                 const std::function<void(int)>& began, const std::function<void(int)>& ended) {
    // A copy: the callbacks may press or release what changes the handler's list.
    const auto touches = mine.Touches();  // NOLINT(performance-unnecessary-copy-initialization)
    for (const auto& record : touches) {
        const engine::Touch& t = record->TouchSource;
        // Only the first and last phases matter; a finger that moves or rests on the button causes
        // no call.
        if (t.phase == engine::TouchPhase::Began) {
            began(t.fingerId);
            // The second area gets the touch as if it had been pressed there, so one finger can
            // hold the button and drag at the same time. Without a second area the button still
            // works.
            if (global) global->ForceAddTouchClick(t);
        } else if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
            ended(t.fingerId);
        }
    }
}

template <class T>
void Subscribe(Vexmor::ClickHandlerExtended* area, T& self, void (T::*method)()) {
    if (!area) return;
    // The area keeps this callback for as long as it lives. It holds a Ref and not a plain
    // pointer, so once the button is gone the call finds nothing and does nothing.
    engine::Ref<T> ref(&self);
    area->OnUpdateEvent.emplace_back([ref, method] {
        if (auto* s = ref.Get()) (s->*method)();
    });
}

}  // namespace

void UIButton::Describe(engine::Fields<UIButton>& f) {
    f.Add("OnButtonDown", &UIButton::OnButtonDown)
        .Add("OnButtonUp", &UIButton::OnButtonUp)
        .Add("_isDisabled", &UIButton::_isDisabled);
}

void UIButton::OnPointerDown(engine::PointerEvent& event) {
    // The base class hears of the press even when the button is disabled; only the events and the
    // flags are held back.
    Selectable::OnPointerDown(event);
    if (_isDisabled) return;
    // Listeners run before the flags change, so during the event PointerDown and PointerUp still
    // tell the previous state.
    OnButtonDown.Invoke();
    PointerDown = true;
    PointerUp = false;
}

void UIButton::OnPointerUp(engine::PointerEvent& event) {
    Selectable::OnPointerUp(event);
    if (_isDisabled) return;
    OnButtonUp.Invoke();
    PointerDown = false;
    PointerUp = true;
}

void FirstPersonInputsUi::Describe(engine::Fields<FirstPersonInputsUi>& f) {
    f.Add("_itemManager", &FirstPersonInputsUi::_itemManager)
        .Add("_inputManager", &FirstPersonInputsUi::_inputManager)
        .Add("_equipWeaponsButtons", &FirstPersonInputsUi::_equipWeaponsButtons)
        .Add("_fireButtons", &FirstPersonInputsUi::_fireButtons);
}

ItemManager* FirstPersonInputsUi::GetItemManager() const { return _itemManager.Get(); }
InputManager* FirstPersonInputsUi::GetInputManager() const { return _inputManager.Get(); }

void FirstPersonInputsUi::Start() {
    if (auto* items = _itemManager.Get()) items->OnItemSelected.Add(*this, &FirstPersonInputsUi::OnItemSelected);
}

// Undoes the subscription made in Start, with the same method, so the item manager is not left
// with a listener that is gone.
void FirstPersonInputsUi::OnDestroy() {
    if (auto* items = _itemManager.Get()) items->OnItemSelected.Remove(*this, &FirstPersonInputsUi::OnItemSelected);
}

void HubButton::Awake() {
    engine::Object* up = &GetObject();
    // Climbs a fixed number of levels: a depth of 2 ends at the grandparent. Moving the button
    // within the hierarchy therefore needs a matching InputsUiDepth, or no interface is found and
    // its presses do nothing.
    for (int i = 0; i < InputsUiDepth() && up; ++i) up = up->Parent();
    if (auto* ui = up ? up->GetComponent<FirstPersonInputsUi>() : nullptr)
        _firstPersonInputs = engine::Ref<FirstPersonInputsUi>(ui);
    if (auto* b = GetObject().GetComponent<UIButton>()) _button = engine::Ref<UIButton>(b);
}

void HubButton::Start() {
    if (auto* b = _button.Get()) {
        b->OnButtonDown.Add(*this, &HubButton::OnDown);
        b->OnButtonUp.Add(*this, &HubButton::OnUp);
    }
}

// The hub is looked up on each press and not kept, so an input manager that is absent just makes
// the press do nothing.
void HubButton::OnDown() {
    auto* ui = _firstPersonInputs.Get();
    if (auto* hub = ui ? ui->GetInputManager() : nullptr) Down(*hub);
}

void HubButton::OnUp() {
    auto* ui = _firstPersonInputs.Get();
    if (auto* hub = ui ? ui->GetInputManager() : nullptr) Up(*hub);
}

// HubButton calls these only with a hub it has found, so none of them checks for one.
void JumpButton::Down(InputManager& hub) { hub.JumpInputDown(); }
void JumpButton::Up(InputManager& hub) { hub.JumpInputUp(); }
void CrouchButton::Down(InputManager& hub) { hub.CrouchInputDown(); }
void CrouchButton::Up(InputManager& hub) { hub.CrouchInputUp(); }
void InteractButton::Down(InputManager& hub) { hub.InteractInputDown(); }
void InteractButton::Up(InputManager& hub) { hub.InteracInputUp(); }
void InventoryButton::Down(InputManager& hub) { hub.ToggleInventoryUI(); }
void ReloadButton::Down(InputManager& hub) { hub.ReloadInputDown(); }
void ReloadButton::Up(InputManager& hub) { hub.ReloadInputUp(); }

void InteractButton::Describe(engine::Fields<InteractButton>& f) {
    f.Add("_handButton", &InteractButton::_handButton)
        .Add("_driveButton", &InteractButton::_driveButton)
        .Add("_text", &InteractButton::_text)
        .Add("_cost", &InteractButton::_cost)
        .Add("_needToBuy", &InteractButton::_needToBuy);
}

void InteractButton::SetText(const std::string& text, int cost, bool needToBuy, IconType iconType) {
    if (auto* t = _text.Get()) t->SetText(text);
    // At most one icon shows; an icon type other than these two hides both.
    if (auto* o = _handButton.Get()) o->SetActive(iconType == IconType::Hand);
    if (auto* o = _driveButton.Get()) o->SetActive(iconType == IconType::CarDoor);
    if (auto* c = _cost.Get()) {
        // Hides the parent and not just the label, so whatever surrounds the price goes with it
        // when the cost is zero or less.
        if (auto* parent = c->GetObject().Parent()) parent->SetActive(cost > 0);
        c->SetText(std::to_string(cost));
    }
    if (auto* o = _needToBuy.Get()) o->SetActive(needToBuy);
}

void FireButton::Describe(engine::Fields<FireButton>& f) { f.Add("_inputManager", &FireButton::_inputManager); }

// Unlike the hub buttons, this one has its input manager set directly as a field and does not
// depend on its place in the hierarchy.
void FireButton::Start() {
    auto* b = GetObject().GetComponent<UIButton>();
    if (!b) return;
    _button = engine::Ref<UIButton>(b);
    b->OnButtonDown.Add(*this, &FireButton::OnDown);
    b->OnButtonUp.Add(*this, &FireButton::OnUp);
}

void FireButton::OnDown() {
    if (auto* hub = _inputManager.Get()) hub->FireInputDown();
}

void FireButton::OnUp() {
    if (auto* hub = _inputManager.Get()) hub->FireInputUp();
}

void ADSButton::Describe(engine::Fields<ADSButton>& f) { f.Add("_inputManager", &ADSButton::_inputManager); }

void ADSButton::Start() {
    auto* b = GetObject().GetComponent<UIButton>();
    if (!b) return;
    _button = engine::Ref<UIButton>(b);
    b->OnButtonUp.Add(*this, &ADSButton::OnUp);
}

void ADSButton::SetPressed(bool pressed) {
    // Sends the hub changes only: repeated calls with the same value give one ADSInputDown or
    // ADSInputUp, not one per call.
    if (pressed == _pressed) return;
    _pressed = pressed;
    if (auto* hub = _inputManager.Get()) {
        if (pressed)
            hub->ADSInputDown();
        else
            hub->ADSInputUp();
    }
    engine::Log::Info("Pressed: {}", pressed ? "True" : "False");
}

void FireButtonWrapper::Describe(engine::Fields<FireButtonWrapper>& f) {
    f.Add("_clickHandlerMine", &FireButtonWrapper::_clickHandlerMine)
        .Add("_clickHandlerGlobal", &FireButtonWrapper::_clickHandlerGlobal);
}

void FireButtonWrapper::Awake() {
    Subscribe(_clickHandlerMine.Get(), *this, &FireButtonWrapper::OnUpdate);
    // Looks at the direct parent alone. If it has no FirstPersonInputsUi, touches are still
    // tracked but SimulateInput has no hub to call.
    if (auto* parent = GetObject().Parent())
        if (auto* ui = parent->GetComponent<FirstPersonInputsUi>())
            _firstPersonInputs = engine::Ref<FirstPersonInputsUi>(ui);
}

void FireButtonWrapper::OnUpdate() {
    // The handler is dereferenced without a check because this runs only from that handler's own
    // update event.
    ScanTouches(
        *_clickHandlerMine, _clickHandlerGlobal.Get(),
        [this](int id) {
            // The latest finger owns the trigger. If finger 0 presses and then finger 1, lifting 0
            // is ignored and the fire input is released when 1 lifts.
            _fireTouch = id;
            SimulateInput(true);
        },
        [this](int id) {
            if (id == _fireTouch) SimulateInput(false);
        });
}

// Also called by the ammunition panel, which uses it to release the trigger when it swaps or
// disables the buttons.
void FireButtonWrapper::SimulateInput(bool isDown) {
    auto* ui = _firstPersonInputs.Get();
    auto* hub = ui ? ui->GetInputManager() : nullptr;
    if (!hub) return;
    if (isDown)
        hub->FireInputDown();
    else
        hub->FireInputUp();
}

void DragButtonWrapper::Describe(engine::Fields<DragButtonWrapper>& f) {
    f.Add("OnDownEvent", &DragButtonWrapper::OnDownEvent)
        .Add("OnUpEvent", &DragButtonWrapper::OnUpEvent)
        .Add("_clickHandlerMine", &DragButtonWrapper::_clickHandlerMine)
        .Add("_clickHandlerGlobal", &DragButtonWrapper::_clickHandlerGlobal);
}

void DragButtonWrapper::Awake() { Subscribe(_clickHandlerMine.Get(), *this, &DragButtonWrapper::OnUpdate); }

// Follows the latest finger as the fire button does, but raises its own events and knows nothing
// of the hub.
void DragButtonWrapper::OnUpdate() {
    ScanTouches(
        *_clickHandlerMine, _clickHandlerGlobal.Get(),
        [this](int id) {
            _dragTouch = id;
            OnDownEvent.Invoke();
        },
        [this](int id) {
            if (id == _dragTouch) OnUpEvent.Invoke();
        });
}

void ReconstructionToolButton::Describe(engine::Fields<ReconstructionToolButton>& f) {
    f.Add("_selectedView", &ReconstructionToolButton::_selectedView);
}

ItemManager* ReconstructionToolButton::Items() const {
    auto* ui = _firstPersonInputs.Get();
    return ui ? ui->GetItemManager() : nullptr;
}

void ReconstructionToolButton::Start() {
    // This Start replaces the base one, so it has to be called here; without it the button would
    // not hear its own presses.
    HubButton::Start();
    if (auto* items = Items()) items->OnItemSelected.Add(*this, &ReconstructionToolButton::OnItemSelected);
}

void ReconstructionToolButton::OnDestroy() {
    if (auto* items = Items()) items->OnItemSelected.Remove(*this, &ReconstructionToolButton::OnItemSelected);
}

// The "1" key does the same as a press on the button, through the item manager and not the hub.
void ReconstructionToolButton::Update() {
    if (GetWorld().Input().GetKeyDown("1"))
        if (auto* items = Items()) items->SwitchToReconstructionTool();
}

void ReconstructionToolButton::Down(InputManager& /*hub*/) {
    if (auto* items = Items()) items->SwitchToReconstructionTool();
}

void ReconstructionToolButton::OnItemSelected(LevelItemEquip* item) {
    auto* items = Items();
    // The check on item comes first for a reason: with nothing selected and no tool present, two
    // null pointers would compare equal and light the button.
    const bool tool = item && items && item == items->ReconstructionTool();
    // The tool was chosen outside the inventory, so the inventory is told to drop its selection.
    if (tool) {
        auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
        if (auto* inventory = master ? master->GetController<LevelInventoryController>() : nullptr)
            inventory->SetDeselectElement();
    }
    // Runs on each selection, so choosing another item also turns the highlight off.
    if (auto* view = _selectedView.Get()) view->SetActive(tool);
}

void RestoreRentButton::Describe(engine::Fields<RestoreRentButton>& f) {
    f.Add("_ticketCost", &RestoreRentButton::_ticketCost).Add("_ticketCostView", &RestoreRentButton::_ticketCostView);
    f.Action("RestoreRent", &RestoreRentButton::RestoreRent);
}

void RestoreRentButton::Start() {
    // The price is written once, here; a later change of _ticketCost would not reach the label.
    if (auto* t = _ticketCostView.Get()) t->SetText(std::to_string(_ticketCost));
    if (auto* b = GetObject().GetComponent<UIButton>()) {
        _button = engine::Ref<UIButton>(b);
        b->OnButtonDown.Add(*this, &RestoreRentButton::RestoreRent);
    }
}

// Remembers the gun the next refill is for. The ammunition panel calls this when the gun runs dry
// and again when it has rounds.
void RestoreRentButton::SetActive(bool active, LevelGun* gun) {
    _gun = engine::Ref<LevelGun>(gun);
    GetObject().SetActive(active);
}

void RestoreRentButton::Refill() {
    auto* manager = Vexmor::GameManager::Of(GetWorld());
    auto* profile = manager ? manager->GetController<ProfileControllerWrapper>() : nullptr;
    LevelGun* gun = _gun.Get();
    // Everything is checked before anything is taken, so a missing gun or a short balance costs
    // nothing. A profile implies a manager, which is why the manager is used unchecked below.
    if (!profile || !gun || profile->GetAdsCurrency() < _ticketCost) return;
    if (auto* analytics = manager->GetController<AnalyticsCollector>()) analytics->OnGunAmmoGet();
    profile->RemoveAdsCurrency(_ticketCost);
    const WeaponObject* weapon = gun->Weapon();
    gun->RestoreTotalAmmunition(weapon ? weapon->RewardShotsTotalQuantity : -1);
    gun->RestoreMagazineCount();
}

// Pays straight away when the balance covers the price, and otherwise offers an ad. For a price of
// 3, a balance of 3 refills at once and a balance of 2 leads to the ad.
void RestoreRentButton::RestoreRent() {
    if (!_gun) return;
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    if (profile && profile->GetAdsCurrency() >= _ticketCost) {
        Refill();
        return;
    }
    auto* ads = Vexmor::GameManager::FindController<AdsController>(GetWorld());
    if (!ads) return;
    AdsController::AdEventData data;
    data.Type = "Reward";
    data.Placement = "AmmoButton";
    data.Reward = "Ammo";
    data.Category = "Guns";
    data.Map = GetWorld().ActiveScene().Name();
    // The answer comes when the ad is over, and the button may be gone by then, so the callback
    // holds a Ref and checks it first.
    engine::Ref<RestoreRentButton> self(this);
    ads->ShowReward(
        [self](bool watched) {
            auto* s = self.Get();
            if (!s || !watched) return;
            // The reward goes to the balance, and Refill then takes the price from it: with a
            // balance of 1 and a price of 3, 1 + 3 = 4 is enough and 1 remains. An ad not watched
            // through adds and refills nothing.
            if (auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(s->GetWorld()))
                p->AddAdsCurrency(3);
            s->Refill();
        },
        data);
}

}  // namespace FPC
