/*
 * Turns pointer events into hover and press flags, and those flags into one tint on the target
 * graphic. The enter, exit, down and up handlers change a flag and then call ShowState, where
 * disabled wins over pressed and pressed over hovered. A button's pointer click checks for input
 * first; calling Click directly does not.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Selectable::Describe(Fields<Selectable>& fields) {
    fields.Add("_interactable", &Selectable::_interactable);
    fields.Add("_targetGraphic", &Selectable::_targetGraphic);
}

void Selectable::SetInteractable(bool on) {
    if (on == _interactable) return;
    _interactable = on;
    // A press cut short here must not show again when the control is switched back on. Hover
    // stays, as the pointer may still be over it.
    if (!on) _pressed = false;
    ShowState();
}

bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    // Starts at the control's own object, so a group on it counts too; a disabled group is passed
    // over.
    for (const Object* o = &GetObject(); o; o = o->Parent())
        if (auto* group = o->GetComponent<CanvasGroup>(); group && group->Enabled() && !group->Interactable())
            return false;
    return true;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) return g;
    return GetObject().GetComponent<Graphic>();
}

void Selectable::ShowState() {
    Graphic* graphic = TargetGraphic();
    if (!graphic) return;
    const UiSystem* ui = GetWorld().GetSystem<UiSystem>();
    // Declared at this level because theme may refer to it until the function ends.
    const Theme fallback;
    const Theme& theme = ui ? ui->GetTheme() : fallback;
    if (!IsInteractable())
        graphic->SetTint(theme.disabledTint);
    else if (_pressed)
        graphic->SetTint(theme.pressedTint);
    else if (_hovered)
        graphic->SetTint(theme.hoverTint);
    else
        graphic->SetTint(Color{});
}

void Selectable::OnPointerEnter(PointerEvent&) {
    _hovered = true;
    ShowState();
}

void Selectable::OnPointerExit(PointerEvent&) {
    _hovered = false;
    ShowState();
}

void Selectable::OnPointerDown(PointerEvent& event) {
    if (event.button != 0 || !IsInteractable()) return;
    _pressed = true;
    ShowState();
}

void Selectable::OnPointerUp(PointerEvent& event) {
    // Unlike the press, the release has no input check: a control turned off while held must still
    // let go.
    if (event.button != 0) return;
    _pressed = false;
    ShowState();
}

void Selectable::OnDisable() {
    _pressed = _hovered = false;
    ShowState();
}

void UiButton::Describe(Fields<UiButton>& fields) {
    fields.Add("_onClick", &UiButton::_onClick);
    fields.Action("Click", &UiButton::Click);
}

void UiButton::Click() { _onClick.Invoke(); }

void UiButton::OnPointerClick(PointerEvent& event) {
    if (event.button != 0 || !IsActiveAndEnabled() || !IsInteractable()) return;
    event.used = true;
    Click();
}

}  // namespace engine
