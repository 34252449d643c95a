#include "game/vehicles/parts/WindowCarInventory.h"

#include "game/vehicles/parts/LevelItemReconstructionCar.h"

namespace Reconstruction {

void WindowCarInventory::OnShow() {
    if (auto* settings = SettingsAs<WindowCarInventorySettings>()) _car = settings->Car;
}

}  // namespace Reconstruction
