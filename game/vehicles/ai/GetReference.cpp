/*
 * Takes the body's speed in the physics step and derives km/h and a gear from it each frame;
 * without a body the last speed stands.
 */
#include "game/vehicles/ai/GetReference.h"

#include "engine/physics/Rigidbody.h"

namespace AiCar {

void GetReference::GearShifts::Describe(engine::Fields<GearShifts>& f) {
    f.Add("GearShiftNumber", &GearShifts::GearShiftNumber).Add("ShiftAt", &GearShifts::ShiftAt);
}

void GetReference::Describe(engine::Fields<GetReference>& f) {
    f.Add("rb", &GetReference::rb).Add("gearShifts", &GetReference::gearShifts);
}

void GetReference::FixedUpdate() {
    if (const engine::Rigidbody* body = rb.Get()) CurrentSpeedMps = glm::length(body->Velocity());
}

void GetReference::Update() {
    CurrentSpeedKmph = CurrentSpeedMps * 3.6f;
    const float speed = CurrentSpeedMps;
    if (speed < 0) {
        currentGear = 0;
        return;
    }
    // Thresholds must ascend, as the first one above the speed ends the search. With gears 1 and 2
    // shifting at 0.1 and 0.2, 15 m/s passes 10 but not 20: gear 2.
    for (size_t i = 0; i < gearShifts.size(); ++i) {
        const GearShifts& shift = gearShifts[i];
        if (speed < shift.ShiftAt * 100) {
            if (i == 0 && speed > 0) currentGear = shift.GearShiftNumber;
            break;
        }
        currentGear = shift.GearShiftNumber + 1;
    }
}

}  // namespace AiCar
