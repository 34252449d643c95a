#pragma once
// Drives an AI car round a waypoint path: on to the next waypoint once within a reach that grows with speed, a
// detour after pushing against another car, and a random input of the same family once no waypoint was reached
// for too long.

#include <vector>

#include "engine/core/Handle.h"
#include "game/vehicles/ai/AiDriveInput.h"

class WaypointPath;

namespace AiCar {

class AiPathInput : public AiDriveInput {
public:
    static constexpr float ChangeAiSeconds = 30;
    static constexpr float DetourAfterSeconds = 2;
    // Seconds apart after which a contact with another car counts as ended.
    static constexpr float CarContactGrace = 0.3f;

    static void Describe(engine::Fields<AiPathInput>&) {}

    // side: +1 drives forward through the waypoints, -1 backward.
    void Init(WaypointPath* path, int pathIndex, int side);
    void GetInput(float& horizontalInput, float& verticalInput, bool& isBreaking) override;

    WaypointPath* Path() const;
    int PathIndex() const { return _pathIndex; }
    int Side() const { return _side; }
    // Game time of the last waypoint change; negative while none counts.
    double LastWaypointChange() const { return _lastWaypointChange; }
    bool IsRecovering() const override;
    bool IsDetouring() const;
    // Pressed against another car now.
    bool HasCarCollision() const { return _hasCarCollision; }

    void Awake() override;
    void OnDisable() override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

protected:
    float StuckDistance() const override { return 0.5f; }
    float StuckThreshold() const override { return 1; }
    bool CanWatch() const override;
    bool TouchesCar() const override { return _hasCarCollision; }
    void OnStuck() override;
    bool BeforeWatch() override;
    void AfterWatch() override;
    void OnResolveEnded() override;

    // The waypoint driven to, after moving on from one within reach.
    engine::Vec3 CalculateTargetPosition();
    void GetInputToTarget(engine::Vec3 target, float& horizontal, float& vertical, bool& breaking) const;
    engine::Routine BoostThenResume();
    engine::Routine DetourApplied();
    virtual float ChangeAiAfter() const { return ChangeAiSeconds; }
    // Replaces this input with a random one of its family.
    virtual void ChangeToRandom();
    void EndCarContact();
    // The contact time one report of a car contact stands for.
    float ContactStep();

    engine::Ref<WaypointPath> _path;
    std::vector<engine::Ref<engine::Object>> _waypoints;
    int _pathIndex = 0;
    int _side = 1;
    double _lastWaypointChange = -1;
    float _collisionTime = 0;
    bool _hasCarCollision = false;
    // Game time the last car contact ended; negative while touching or after the end was taken.
    double _carContactEnded = -1;
    // Game time of the last report of a car contact; negative while none lasts.
    double _lastCarContact = -1;
    engine::RoutineHandle _detour;
    // The reverse-and-turn or the boost.
    engine::RoutineHandle _unstuck;
};

// The path input that boosts where the other backs away: when stuck, and after a second against another car.
class AiPathCrazyBoostInput : public AiPathInput {
public:
    static constexpr float ChangeAiSeconds = 10;
    static constexpr float BoostAfterSeconds = 1;

    static void Describe(engine::Fields<AiPathCrazyBoostInput>&) {}

    void GetInput(float& horizontalInput, float& verticalInput, bool& isBreaking) override;
    bool IsRecovering() const override;
    void OnCollisionStay(const engine::Collision& collision) override;

protected:
    float StuckDistance() const override { return 2; }
    bool CanWatch() const override;
    void OnStuck() override;
    float ChangeAiAfter() const override { return ChangeAiSeconds; }
    void ChangeToRandom() override;
};

}  // namespace AiCar
