#pragma once
// The window of a rebuildable car's boot, opened from the reconstruction HUD; its content is its template's.

#include "framework/windows/WindowController.h"

class LevelItemReconstructionCar;

namespace Reconstruction {

class WindowCarInventory : public Vexmor::WindowControllerWindow {
public:
    class WindowCarInventorySettings : public Vexmor::WindowControllerWindowSettings {
    public:
        engine::Ref<LevelItemReconstructionCar> Car;
    };

    LevelItemReconstructionCar* Car() const { return _car.Get(); }

protected:
    void OnShow() override;

private:
    engine::Ref<LevelItemReconstructionCar> _car;
};

}  // namespace Reconstruction
