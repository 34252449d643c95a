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

    static void Describe(engine::Fields<WindowCarInventory>& f);

    LevelItemReconstructionCar* Car() const;

protected:
    void OnShow() override;

private:
    engine::Ref<LevelItemReconstructionCar> _car;
};

}  // namespace Reconstruction
