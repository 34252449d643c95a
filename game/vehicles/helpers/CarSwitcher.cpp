/*
 * Switching turns scene objects on and off, with currentCarIndex as the record of which one to
 * turn off next; the reset half moves its own object and hands quitting and reloading to the
 * world.
 */
#include "game/vehicles/helpers/CarSwitcher.h"

#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace Dravik {

void CarSwitcher::Describe(engine::Fields<CarSwitcher>& f) {
    f.Add("cars", &CarSwitcher::cars)
        .Add("currentCarIndex", &CarSwitcher::currentCarIndex)
        .Action("SwitchToCar", &CarSwitcher::SwitchToCar);
}

void CarSwitcher::Start() {
    for (size_t i = 1; i < cars.size(); ++i)
        if (cars[i]) cars[i]->SetActive(false);
}

void CarSwitcher::SwitchToCar(int newIndex) {
    if (newIndex < 0 || newIndex >= static_cast<int>(cars.size())) return;
    // Hiding comes first, so asking for the car already shown still ends with it active. An empty
    // slot is skipped, yet the index moves to it.
    if (currentCarIndex >= 0 && currentCarIndex < static_cast<int>(cars.size()) && cars[currentCarIndex])
        cars[currentCarIndex]->SetActive(false);
    if (cars[newIndex]) cars[newIndex]->SetActive(true);
    currentCarIndex = newIndex;
}

void ResetVehicle::Describe(engine::Fields<ResetVehicle>& f) {
    f.Action("Quit", &ResetVehicle::Quit).Action("ResetScene", &ResetVehicle::ResetScene);
}

void ResetVehicle::Update() {
    if (!GetWorld().Input().GetKeyDown("R")) return;
    // The lift follows the world's y axis however the car lies, and the identity rotation clears
    // its heading along with roll and pitch.
    GetObject().SetPosition(GetObject().Position() + engine::Vec3(0, 1, 0));
    GetObject().SetRotation(engine::Quat(1, 0, 0, 0));
}

void ResetVehicle::Quit() { GetWorld().RequestQuit(); }

void ResetVehicle::ResetScene() { GetWorld().LoadScene(GetWorld().ActiveScene().Name()); }

}  // namespace Dravik
