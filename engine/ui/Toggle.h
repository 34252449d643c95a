#pragma once
// An on/off control, and the group that keeps at most one of its toggles on (tabs, choices).

#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle final : public Selectable, public PointerClickHandler {
public:
    static void Describe(Fields<Toggle>& fields);

    bool IsOn() const { return _isOn; }
    // Switches and, when the state changes, runs the wired calls and the handlers with the new state. In a group
    // that needs one toggle on, the one that is on cannot be switched off.
    void SetIsOn(bool on);
    // Switches without telling anyone.
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEvent& event) override;
    void Awake() override;
    void OnDestroy() override;

    // Runs with the new state.
    EventList<bool>& OnValueChanged() { return _onValueChanged; }

private:
    friend class ToggleGroup;
    void ShowMark();
    void Set(bool on, bool notify);
    bool _isOn = false;
    // Shown while on.
    Ref<Object> _checkmark;
    Ref<ToggleGroup> _group;
    EventList<bool> _onValueChanged;
};

class ToggleGroup final : public Component {
public:
    static void Describe(Fields<ToggleGroup>& fields);

    // Whether every toggle of the group may be off.
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }
    bool AnyTogglesOn() const;
    // The first toggle that is on, in the order they joined.
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Join(Toggle& toggle);
    void Leave(Toggle& toggle);
    // Turns the others off when one comes on.
    void TurnedOn(Toggle& toggle);
    bool AnyOtherOn(const Toggle& toggle) const;
    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
