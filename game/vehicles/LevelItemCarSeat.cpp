// The car's seat: who drives it, and when the AI takes the wheel.
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"

// The references change before OnDriverChanged goes out, so listeners see the new driver. A null
// driver empties the seat and clears LastDriver() too.
void LevelItemCar::InjectDriver(LevelEntity* driver) {
    if (HasDriver()) BringOutDriver();
    _driver = engine::Ref<LevelEntity>(driver);
    _lastDriver = _driver;
    if (auto* control = GetObject().GetComponent<CarExternalControl>()) control->OnDriverChanged(driver);
}

// The handbrake goes on before listeners hear that the seat is empty.
void LevelItemCar::BringOutDriver() {
    auto* control = GetObject().GetComponent<CarExternalControl>();
    if (control) control->SetInput(0, 0, true);
    _driver = {};
    if (control) control->OnDriverChanged(nullptr);
}

// While the AI drives, another call is ignored along with its input.
void LevelItemCar::EnableAi(AiCar::IAiInput* input, float fastMode01) {
    if (AiIsEnable) return;
    AiIsEnable = true;
    OnAiEnableChanged(true, input, fastMode01);
}
