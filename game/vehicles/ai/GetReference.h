#pragma once
// A speed and gear read-out of a body: metres per second each physics step, km/h and the gear each frame.

#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

namespace AiCar {

class GetReference : public engine::Component {
public:
    struct GearShifts {
        static void Describe(engine::Fields<GearShifts>& f);
        int GearShiftNumber = 0;
        // Times 100, a speed in m/s.
        float ShiftAt = 0;
    };

    static void Describe(engine::Fields<GetReference>& f);

    engine::Ref<engine::Rigidbody> rb;
    float CurrentSpeedMps = 0;
    float CurrentSpeedKmph = 0;
    int currentGear = 0;
    std::vector<GearShifts> gearShifts;

    void FixedUpdate() override;
    void Update() override;
};

}  // namespace AiCar
