#pragma once
// The in-air control's flags as the car's facade reads them. The control itself comes with in-air driving.

#include "engine/scene/Component.h"

class CarFlyRotation : public engine::Component {
public:
    static void Describe(engine::Fields<CarFlyRotation>& f) {
        f.Add("CanFlyRotation", &CarFlyRotation::CanFlyRotation)
            .Add("AlignmentActivated", &CarFlyRotation::AlignmentActivated);
    }

    // In-air control is possible now.
    bool CanFlyRotation = false;
    // The straightening along the flight direction is armed.
    bool AlignmentActivated = false;
};
