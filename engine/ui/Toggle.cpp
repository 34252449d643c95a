/*
 * Switches a toggle on or off and keeps its group in step. Clicks and both setters go through Set,
 * which stores the state, shows the mark, has the group turn the others off and then notifies. The
 * group holds references in joining order and calls back into Set on its members, so a toggle must
 * have joined and be marked on before TurnedOn runs.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/scene/Object.h"

namespace engine {

void Toggle::Describe(Fields<Toggle>& fields) {
    fields.Add("_isOn", &Toggle::_isOn);
    fields.Add("_checkmark", &Toggle::_checkmark);
    fields.Add("_group", &Toggle::_group);
    fields.Add("_onValueChanged", &Toggle::_onValueChanged);
    fields.Action("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::Awake() {
    Selectable::Awake();
    if (ToggleGroup* group = _group.Get()) {
        // Joining comes first: in a group that needs one on, the others agree to go off only if
        // AnyOtherOn finds this toggle in the list. When several load as on, the last to wake
        // stays on.
        group->Join(*this);
        if (_isOn) group->TurnedOn(*this);
    }
    ShowMark();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = _group.Get()) group->Leave(*this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaving first means that setting the same group again moves the toggle to the end of the
    // order.
    if (ToggleGroup* old = _group.Get()) old->Leave(*this);
    _group = group;
    if (group) {
        group->Join(*this);
        if (_isOn) group->TurnedOn(*this);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) return;
    ToggleGroup* group = _group.Get();
    // A group that needs one on keeps its last one on.
    if (!on && group && !group->AllowSwitchOff() && !group->AnyOtherOn(*this)) return;
    // Stored before the group is told, for the same check. With A on and B clicked, B turns on, A
    // goes off and runs its handlers, then B runs its own.
    _isOn = on;
    ShowMark();
    if (on && group) group->TurnedOn(*this);
    if (!notify) return;
    _onValueChanged.Invoke(on);
}

void Toggle::ShowMark() {
    if (Object* mark = _checkmark.Get()) mark->SetActive(_isOn);
}

void Toggle::OnPointerClick(PointerEvent& event) {
    if (event.button != 0 || !IsActiveAndEnabled() || !IsInteractable()) return;
    event.used = true;
    SetIsOn(!_isOn);
}

void ToggleGroup::Describe(Fields<ToggleGroup>& fields) {
    fields.Add("_allowSwitchOff", &ToggleGroup::_allowSwitchOff);
}

void ToggleGroup::Join(Toggle& toggle) {
    if (std::find(_toggles.begin(), _toggles.end(), &toggle) == _toggles.end()) _toggles.emplace_back(toggle);
}

void ToggleGroup::Leave(Toggle& toggle) {
    // Also clears out references whose toggle is gone.
    std::erase_if(_toggles, [&](const Ref<Toggle>& t) { return t.Get() == &toggle || !t; });
}

void ToggleGroup::TurnedOn(Toggle& toggle) {
    // Handlers run inside this loop and may make toggles join or leave, which would upset a walk
    // over _toggles itself.
    const std::vector<Ref<Toggle>> snapshot = _toggles;
    for (const Ref<Toggle>& other : snapshot)
        if (Toggle* t = other.Get(); t && t != &toggle && t->IsOn()) t->Set(false, true);
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

bool ToggleGroup::AnyOtherOn(const Toggle& toggle) const {
    for (const Ref<Toggle>& t : _toggles)
        if (Toggle* other = t.Get(); other && other != &toggle && other->IsOn()) return true;
    return false;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& t : _toggles)
        if (Toggle* toggle = t.Get(); toggle && toggle->IsOn()) return toggle;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allow = _allowSwitchOff;
    // Set would otherwise refuse to turn off the last toggle that is on; the group's own rule
    // comes back after the loop.
    _allowSwitchOff = true;
    const std::vector<Ref<Toggle>> snapshot = _toggles;
    for (const Ref<Toggle>& t : snapshot)
        if (Toggle* toggle = t.Get()) toggle->SetIsOn(false);
    _allowSwitchOff = allow;
}

}  // namespace engine
