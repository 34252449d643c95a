/*
 * Keeps the car named by the settings the window is shown with; when there are no settings of its
 * type, the car held before stays.
 */
#include "game/vehicles/parts/WindowCarInventory.h"

#include "game/vehicles/parts/LevelItemReconstructionCar.h"

namespace Reconstruction {

void WindowCarInventory::Describe(engine::Fields<WindowCarInventory>& f) {
    f.Action("ClickClose", &WindowCarInventory::ClickClose);
}

LevelItemReconstructionCar* WindowCarInventory::Car() const { return _car.Get(); }

void WindowCarInventory::OnShow() {
    if (auto* settings = SettingsAs<WindowCarInventorySettings>()) _car = settings->Car;
}

}  // namespace Reconstruction
