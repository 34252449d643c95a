#pragma once
// Drives an AI car at random where no path fits: a smoothed steer and throttle towards goals redrawn twice, 15 to
// 30 s apart, then straight on for good; a car that has used its changes up blows up at its next contact.

#include "engine/core/Handle.h"
#include "game/vehicles/ai/AiDriveInput.h"

namespace AiCar {

class AiRandomInput : public AiDriveInput {
public:
    static constexpr int MaxDirectionChanges = 2;

    static void Describe(engine::Fields<AiRandomInput>&) {}

    void Start() override;
    void GetInput(float& horizontalInput, float& verticalInput, bool& isBreaking) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    bool IsRecovering() const override;

    float TargetHorizontal() const { return _targetHorizontal; }
    float TargetVertical() const { return _targetVertical; }
    float ChangeDirectionTimer() const { return _changeDirectionTimer; }
    int ChangeDirectionCounter() const { return _changeDirectionCounter; }

protected:
    float StuckDistance() const override { return 0.5f; }
    float StuckThreshold() const override { return 1; }
    void OnStuck() override;

    void DrawGoals();
    // Counts the goal timer down by the step and blends the engine's values towards the goals.
    void Drive(float& horizontalInput, float& verticalInput, bool& isBreaking);

    float _targetHorizontal = 0;
    float _targetVertical = 1;
    float _changeDirectionTimer = 0;
    int _changeDirectionCounter = 0;
    bool _goalsDrawn = false;
    engine::RoutineHandle _unstuck;
};

// The random input that boosts where the other backs away, and blows up when even the boost did not move it.
class AiRandomCrazyBoostInput : public AiRandomInput {
public:
    static constexpr float BoostAfterSeconds = 1;

    static void Describe(engine::Fields<AiRandomCrazyBoostInput>&) {}

    void GetInput(float& horizontalInput, float& verticalInput, bool& isBreaking) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    bool IsRecovering() const override;

protected:
    float StuckDistance() const override { return 2; }
    void OnStuck() override;

private:
    engine::Routine RandomBoost();
    engine::RoutineHandle _boost;
};

}  // namespace AiCar
