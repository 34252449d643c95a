#pragma once
// An on-screen button that only says whether a finger or the mouse holds it.

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Dravik {

class UiButton_Kavlo : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    static void Describe(engine::Fields<UiButton_Kavlo>& /*f*/) {}

    bool isPressed = false;

    void OnPointerDown(engine::PointerEvent& /*event*/) override { isPressed = true; }
    void OnPointerUp(engine::PointerEvent& /*event*/) override { isPressed = false; }
};

}  // namespace Dravik
