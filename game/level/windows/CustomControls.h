#pragma once
// A left/right chooser over labelled options, and a toggle that shows one object when on and another when off.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/EventList.h"
#include "engine/ui/Toggle.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

class CustomChooserUi : public engine::Component {
public:
    static void Describe(engine::Fields<CustomChooserUi>& f);

    engine::Event<> OnChangeEvent;
    int Index = 0;

    void Init(std::vector<int> options, std::vector<std::string> optionsStr, int defaultVal);
    // A position outside the options is refused; the arrows are refreshed and the event raised either way.
    void Set(int i);
    void OnClickLeft();
    void OnClickRight();

private:
    int Count() const { return static_cast<int>(std::min(_options.size(), _optionsStr.size())); }
    engine::Ref<engine::CanvasGroup> _leftCanvasGroup;
    engine::Ref<engine::CanvasGroup> _rightCanvasGroup;
    engine::Ref<engine::Object> _leftBut;
    engine::Ref<engine::Object> _rightBut;
    engine::Ref<engine::Text> _title;
    std::vector<int> _options;
    std::vector<std::string> _optionsStr;
};

class CustomToggleUi : public engine::Component {
public:
    static void Describe(engine::Fields<CustomToggleUi>& f);

    // Runs, with its calls wired in data, only when the toggle turns on: a tab that another one turns off chooses
    // nothing.
    engine::EventList<> OnValueChangeOnEvent;
    engine::Ref<engine::Object> Enable;
    engine::Ref<engine::Object> Disable;

    engine::Toggle* Toggle() const { return GetComponent<engine::Toggle>(); }
    bool IsOn() const;
    // Shows a stored state without running the handlers.
    void SetIsOnWithoutNotify(bool on);
    void OnToggle(bool state);
    void SetEnable(engine::Object* o) { Enable = engine::Ref<engine::Object>(o); }
    void SetDisable(engine::Object* o) { Disable = engine::Ref<engine::Object>(o); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh(bool on);
};
