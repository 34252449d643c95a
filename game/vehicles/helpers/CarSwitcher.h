#pragma once
// Shows one car of a list at a time.

#include <vector>

#include "engine/scene/Component.h"

namespace Dravik {

class CarSwitcher : public engine::Component {
public:
    static void Describe(engine::Fields<CarSwitcher>& f);

    std::vector<engine::Ref<engine::Object>> cars;
    int currentCarIndex = 0;

    void Start() override;
    // Hides the current car and shows car newIndex; an index outside the list changes nothing.
    void SwitchToCar(int newIndex);
};

// Puts its car back on its wheels with R; its actions quit the game and reload the scene.
class ResetVehicle : public engine::Component {
public:
    static void Describe(engine::Fields<ResetVehicle>& f);

    void Update() override;
    void Quit();
    void ResetScene();
};

}  // namespace Dravik
