#pragma once
// Drives an AI car after a target: straight on while it is nearly ahead, turning towards it while it is ahead to
// one side, and reversing with the wheels turned away while it is behind. While a building or wall stands between
// them the car steers the same way at the next bend of the walking mesh's way to the target, so that it goes round
// the block instead of pressing against the wall.

#include <vector>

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
    // The same towards a bend of the way round: a bend to one side that the car's turning circle still reaches is
    // driven to forwards, since backing there would take it back round the corner it came by.
    static void InputToLocalBend(engine::Vec3 local, float& horizontal, float& vertical);

protected:
    float StuckDistance() const override { return 0.5f; }
    float StuckThreshold() const override { return 5; }
    bool CanWatch() const override;
    void OnStuck() override;

private:
    // Where the car steers for now: the target itself, or the next bend of the way round what stands between.
    engine::Vec3 Aim();
    // Plans the way again: none while the target is in clear sight.
    void Plan(engine::Vec3 from, engine::Vec3 to);
    bool InClearSight(engine::Vec3 from, engine::Vec3 to) const;

    engine::Ref<engine::Object> _target;
    std::vector<engine::Vec3> _bends;
    double _nextPlan = -1;
    engine::RoutineHandle _unstuck;
};

}  // namespace AiCar
