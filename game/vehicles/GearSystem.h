#pragma once
// The car's speed in km/h and its gear from a table of thresholds; a shift under throttle raises the gear-change
// event, plays the shift sound and cuts the throttle for a moment.

#include <vector>

#include "engine/scene/Component.h"

namespace Dravik {

class PlayerCarController;
class AudioSystem;

class GearSystem : public engine::Component {
public:
    static void Describe(engine::Fields<GearSystem>& f);

    // km/h, always a whole number.
    float VehicleSpeed = 0;
    int currentGear = 1;
    // km/h: the gear is the number of entries the speed exceeds; the last is also the car's top speed.
    std::vector<int> gearSpeeds{40, 80, 120, 160, 220};
    // Seconds of game time without throttle per shift.
    float _shiftingGearTime = 0.08f;

    void Awake() override;
    void Update() override;

    int CurrentGearProperty() const { return currentGearTemp; }
    // Runs the shift: it takes effect only under throttle, rolling forward, on the ground and after a pause.
    void SetCurrentGearProperty(int gear);

private:
    engine::Routine ShiftCut();

    engine::Ref<PlayerCarController> vehicleController;
    // Its gear source plays the shift.
    engine::Ref<AudioSystem> _audioSystem;
    int currentGearTemp = 0;
    double _lastGearChangeTime = 0;
};

}  // namespace Dravik
