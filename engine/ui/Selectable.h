#pragma once
// The base of controls: hover and press states shown as the theme's tints on a graphic, and whether the
// control takes input at all (its own switch and every canvas group above it).

#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
public:
    static void Describe(Fields<Selectable>& fields);

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Its own switch, and no canvas group above it turns input off.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    bool IsHovered() const { return _hovered; }
    // The graphic that shows the state: the one given, else the object's own.
    Graphic* TargetGraphic() const;
    // Shows the state again, after something above it changed whether it takes input.
    void RefreshState() { ShowState(); }

    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

    void Awake() override { ShowState(); }
    void OnDisable() override;

protected:
    void ShowState();
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    bool _hovered = false;
    bool _pressed = false;
};

// A control that fires when clicked.
class UiButton final : public Selectable, public PointerClickHandler {
public:
    static void Describe(Fields<UiButton>& fields);

    // Runs the calls wired in data, then the listeners added in code.
    void Click();
    void OnPointerClick(PointerEvent& event) override;

    EventList<>& OnClick() { return _onClick; }

private:
    EventList<> _onClick;
};

}  // namespace engine
