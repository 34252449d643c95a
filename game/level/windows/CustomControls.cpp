/*
 * Implements a chooser and a toggle for windows. In the chooser, Init and both arrows go through
 * Set, which updates the label and the arrows and then raises OnChangeEvent. The toggle listens to
 * its Toggle component while enabled, and Refresh keeps its two objects in opposite states.
 */
#include "game/level/windows/CustomControls.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

void CustomChooserUi::Describe(engine::Fields<CustomChooserUi>& f) {
    f.Add("_leftCanvasGroup", &CustomChooserUi::_leftCanvasGroup)
        .Add("_rightCanvasGroup", &CustomChooserUi::_rightCanvasGroup)
        .Add("_leftBut", &CustomChooserUi::_leftBut)
        .Add("_rightBut", &CustomChooserUi::_rightBut)
        .Add("_title", &CustomChooserUi::_title)
        .Add("_options", &CustomChooserUi::_options)
        .Add("_optionsStr", &CustomChooserUi::_optionsStr)
        .Add("Index", &CustomChooserUi::Index)
        .Action("OnClickLeft", &CustomChooserUi::OnClickLeft)
        .Action("OnClickRight", &CustomChooserUi::OnClickRight);
}

void CustomChooserUi::Init(std::vector<int> options, std::vector<std::string> optionsStr, int defaultVal) {
    _options = std::move(options);
    _optionsStr = std::move(optionsStr);
    // Comes last, since Set checks the position against the new lists. It raises OnChangeEvent, so
    // listeners added before Init hear the starting value too.
    Set(defaultVal);
}

void CustomChooserUi::Set(int i) {
    if (i >= 0 && i < Count()) {
        Index = i;
        if (auto* t = _title.Get()) t->SetText(_optionsStr[static_cast<size_t>(i)]);
    }
    // With three options, Index 0 hides the left arrow and Index 2 the right one. Alpha only
    // hides, so the click handlers check the range themselves.
    if (auto* g = _leftCanvasGroup.Get()) g->SetAlpha(Index <= 0 ? 0.0f : 1.0f);
    if (auto* g = _rightCanvasGroup.Get()) g->SetAlpha(Index + 1 < Count() ? 1.0f : 0.0f);
    OnChangeEvent();
}

void CustomChooserUi::OnClickLeft() {
    if (Index - 1 >= 0) Set(Index - 1);
}

void CustomChooserUi::OnClickRight() {
    if (Index + 1 < Count()) Set(Index + 1);
}

void CustomToggleUi::Describe(engine::Fields<CustomToggleUi>& f) {
    f.Add("Enable", &CustomToggleUi::Enable)
        .Add("Disable", &CustomToggleUi::Disable)
        .Add("OnValueChangeOnEvent", &CustomToggleUi::OnValueChangeOnEvent);
}

bool CustomToggleUi::IsOn() const {
    engine::Toggle* t = Toggle();
    return t && t->IsOn();
}

void CustomToggleUi::SetIsOnWithoutNotify(bool on) {
    if (engine::Toggle* t = Toggle()) t->SetIsOnWithoutNotify(on);
    // The silent change does not reach OnToggle, so the two objects are switched here.
    Refresh(on);
}

void CustomToggleUi::OnEnable() {
    if (engine::Toggle* t = Toggle()) {
        t->OnValueChanged().Add(*this, &CustomToggleUi::OnToggle);
        // The toggle may have changed while this component was not listening.
        Refresh(t->IsOn());
    }
}

void CustomToggleUi::OnDisable() {
    // Pairs with the Add in OnEnable, so that enabling again does not leave the handler added
    // twice.
    if (engine::Toggle* t = Toggle()) t->OnValueChanged().Remove(*this, &CustomToggleUi::OnToggle);
}

void CustomToggleUi::OnToggle(bool state) {
    Refresh(state);
    if (state) OnValueChangeOnEvent.Invoke();
}

void CustomToggleUi::Refresh(bool on) {
    if (auto* e = Enable.Get()) e->SetActive(on);
    if (auto* d = Disable.Get()) d->SetActive(!on);
}
