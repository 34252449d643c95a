#pragma once
// The on-screen stick that turns a car in the air on a phone. A thumb already on the left half of the screen when
// it appears starts it half deflected toward that thumb's side, so a held steering thumb carries on into the air.

#include "engine/scene/Routine.h"
#include "framework/input/TouchControls.h"

class CarFlyRotationJoystick : public Vexmor::Joystick {
public:
    static void Describe(engine::Fields<CarFlyRotationJoystick>& f);

    void OnEnable() override;
    // Releases the stick, unless a thumb still rests on the left half of a phone's screen.
    void TryUp();

private:
    // The first moved or still touch on the left half of a phone's screen.
    const engine::Touch* HeldThumb() const;
    engine::Routine CatchThumb();
    // Screen pixels across to the stick's background.
    float BackgroundX() const;
};
