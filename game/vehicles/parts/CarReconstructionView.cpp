/*
 * Drives the HUD panel: shows and hides its buttons and message line, and turns clicks and key
 * presses into events. Other code sets what is on offer through the SetShow methods; a click or a
 * key then fires one of the two events, and their subscribers do the work. The inventory button is
 * the exception and opens its window directly for the car last stored. Button visibility is kept
 * in the scene objects themselves, and the key handling reads it back from there. A widget
 * reference that is empty is skipped.
 */
#include "game/vehicles/parts/CarReconstructionView.h"

#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "framework/managers/GameManager.h"
#include "framework/windows/WindowController.h"
#include "game/vehicles/parts/LevelItemReconstructionCar.h"
#include "game/vehicles/parts/ReconstructionController.h"
#include "game/vehicles/parts/WindowCarInventory.h"

namespace Reconstruction {

namespace {
constexpr const char* HideTextCall = "HideText";

engine::Text* LabelOf(engine::Object* button) {
    return button ? button->GetComponentInChildren<engine::Text>(true) : nullptr;
}
}  // namespace

void CarReconstructionView::Describe(engine::Fields<CarReconstructionView>& f) {
    f.Add("_infoView", &CarReconstructionView::_infoView)
        .Add("_icon", &CarReconstructionView::_icon)
        .Add("_extractImplementButton", &CarReconstructionView::_extractImplementButton)
        .Add("_actionButton", &CarReconstructionView::_actionButton)
        .Add("_inventoryButton", &CarReconstructionView::_inventoryButton)
        .Add("_attach", &CarReconstructionView::_attach)
        .Add("_detach", &CarReconstructionView::_detach)
        .Action("ClickOpenInventoryButton", &CarReconstructionView::ClickOpenInventoryButton)
        .Action("ClickActionButton", &CarReconstructionView::ClickActionButton)
        .Action("ClickExtractImplementButton", &CarReconstructionView::ClickExtractImplementButton);
}

void CarReconstructionView::ShowText(const std::string& text, float hideAfter, engine::Color color) {
    if (engine::Text* line = _infoView.Get()) {
        line->SetText(text);
        line->SetColor(color);
        line->GetObject().SetActive(true);
    }
    // The pending hide must go first: a 3-second message at time 0 followed by another at time 2
    // would otherwise vanish at 3 instead of 5.
    CancelInvoke(HideTextCall);
    Invoke(HideTextCall, hideAfter, [this] { HideText(); });
}

void CarReconstructionView::HideText() {
    if (engine::Text* line = _infoView.Get()) line->GetObject().SetActive(false);
}

// Empty also when the line itself is active but a parent is switched off, as the test covers the
// whole hierarchy.
std::string CarReconstructionView::Message() const {
    const engine::Text* line = _infoView.Get();
    return line && line->GetObject().ActiveInHierarchy() ? line->GetText() : std::string();
}

void CarReconstructionView::SetShowExtractImplementButton(bool show, ActionType actionType) {
    engine::Object* button = _extractImplementButton.Get();
    if (button) button->SetActive(show);
    // None leaves the label as it was, so a caller that only hides the button does not disturb its
    // text.
    if (actionType != ActionType::None)
        if (engine::Text* label = LabelOf(button)) label->SetText(ActionName(actionType));
    if (engine::Text* icon = _icon.Get()) {
        // Only attaching and detaching have a glyph; Take, Throw and None hide the icon.
        const bool shown = actionType == ActionType::Detach || actionType == ActionType::Attach;
        icon->GetObject().SetActive(shown);
        if (shown) icon->SetText(actionType == ActionType::Detach ? _detach : _attach);
    }
}

void CarReconstructionView::SetShowActionButton(bool show) {
    engine::Object* button = _actionButton.Get();
    if (!button) return;
    button->SetActive(show);
    if (engine::Text* label = LabelOf(button)) label->SetText("Action");
}

// Stores the car even when show is false, and null clears it, so OfferedCar follows the last call
// and not the button's visibility.
void CarReconstructionView::SetShowInventoryButton(bool show, LevelItemReconstructionCar* car) {
    _car = engine::Ref<LevelItemReconstructionCar>(car);
    // Offered while the aim rests on a boot.
    if (engine::Object* button = _inventoryButton.Get()) button->SetActive(show && car);
}

bool CarReconstructionView::MainButtonShown() const {
    const engine::Object* b = _extractImplementButton.Get();
    return b && b->ActiveSelf();
}

bool CarReconstructionView::ActionButtonShown() const {
    const engine::Object* b = _actionButton.Get();
    return b && b->ActiveSelf();
}

std::string CarReconstructionView::MainButtonLabel() const {
    const engine::Text* label = LabelOf(_extractImplementButton.Get());
    return label ? label->GetText() : std::string();
}

void CarReconstructionView::ClickOpenInventoryButton() {
    auto* windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(GetWorld());
    // Without a window controller in the world the click does nothing.
    if (!windows) return;
    auto settings = std::make_shared<WindowCarInventory::WindowCarInventorySettings>();
    settings->Car = _car;
    windows->Show<WindowCarInventory>(settings);
}

void CarReconstructionView::ClickActionButton() { OnActionButtonClicked.Invoke(); }

void CarReconstructionView::ClickExtractImplementButton() { OnExtractImplementButtonClicked.Invoke(); }

void CarReconstructionView::Update() {
    const engine::Input& input = GetWorld().Input();
    // A key counts only while its button is switched on, so B cannot fire an action that the panel
    // does not offer. Both events can fire in one frame, the main one first.
    if (input.GetKeyDown("B") && MainButtonShown()) OnExtractImplementButtonClicked.Invoke();
    if (input.GetKeyDown("N") && ActionButtonShown()) OnActionButtonClicked.Invoke();
}

}  // namespace Reconstruction
