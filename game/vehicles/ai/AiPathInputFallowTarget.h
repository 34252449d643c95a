#pragma once
// Drives an AI car after a target: straight on while it is nearly ahead, turning towards it while it is ahead to
// one side, and reversing with the wheels turned away while it is behind.

#include "engine/core/Handle.h"
#include "game/vehicles/ai/AiDriveInput.h"

namespace AiCar {

class AiPathInputFallowTarget : public AiDriveInput {
public:
    static void Describe(engine::Fields<AiPathInputFallowTarget>&) {}

    void Init(engine::Object* target);
    void GetInput(float& horizontalInput, float& verticalInput, bool& isBreaking) override;
    engine::Object* Target() const { return _target.Get(); }
    bool IsRecovering() const override;

    // Steer and throttle towards a point given in the car's own frame.
    static void InputToLocalTarget(engine::Vec3 local, float& horizontal, float& vertical);

protected:
    float StuckDistance() const override { return 0.5f; }
    float StuckThreshold() const override { return 5; }
    bool CanWatch() const override;
    void OnStuck() override;

private:
    engine::Ref<engine::Object> _target;
    engine::RoutineHandle _unstuck;
};

}  // namespace AiCar
