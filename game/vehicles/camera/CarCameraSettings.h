#pragma once
// A car's own tuning of the car camera's offset: Distance scales its depth, Height its height, and Angle adds
// degrees of pitch.

#include "engine/scene/Component.h"

class CarCameraSettings : public engine::Component {
public:
    static void Describe(engine::Fields<CarCameraSettings>& f) {
        f.Add("Distance", &CarCameraSettings::Distance)
            .Add("Height", &CarCameraSettings::Height)
            .Add("Angle", &CarCameraSettings::Angle);
    }

    float Distance = 1;
    float Height = 1;
    float Angle = 1;
};
