#pragma once
// A car that is taken apart and rebuilt: its slots register with the level's reconstruction, it knows its driver's
// seat and its engines' tunings, refuses the player while the seat is missing, and saves which part sits where.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/parts/ReconstructionController.h"

namespace Reconstruction {
class CarConfigInjector;
class CavityForDetail;
}  // namespace Reconstruction

class LevelItemReconstructionCar : public LevelItemCar {
public:
    static void Describe(engine::Fields<LevelItemReconstructionCar>& f);

    // Engine part id -> tuning.
    std::vector<Reconstruction::ReconstructionController::DetailConfig> DetailConfigs;

    Reconstruction::CavityForDetail* DriverSeat() const;
    void SetDriverSeat(Reconstruction::CavityForDetail* seat);
    Reconstruction::CarConfigInjector* ConfigInjector() const;

    // No entry without a fitted seat, whatever the speed.
    bool IsCanInteract() override;

protected:
    void OnStart() override;
    void OnOnDestroy() override;
    std::shared_ptr<SavedData> OnSave() override;
    void OnLoad(const std::shared_ptr<SavedData>& record) override;

private:
    void FindSeat(LevelItemReconstructionCar* car);
    engine::Routine Refit(std::shared_ptr<SavedReconstructionCarData> record);
    Reconstruction::ReconstructionController* Controller() const { return _reconstructionController.Get(); }

    engine::Ref<Reconstruction::CavityForDetail> _driverSeat;
    engine::Ref<Reconstruction::CarConfigInjector> _configInjector;
    engine::Ref<Reconstruction::ReconstructionController> _reconstructionController;
};
