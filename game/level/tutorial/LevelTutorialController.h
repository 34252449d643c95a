/*
 * A level controller whose three gesture handlers share one path, OnGesture, told apart by StepId.
 * Its state is the current step, two pauses measured in world time and a handle to the one running
 * hand routine.
 */
#pragma once
// Teaches the three camera gestures of Edit mode once per profile, a ticket for each, resuming where it stopped.

#include "engine/math/Math.h"
#include "engine/scene/Routine.h"
#include "framework/level/LevelMaster.h"
#include "game/level/GameMode.h"

class LevelMasterWrapper;

class LevelTutorialController : public Vexmor::LevelController {
public:
    // The numbers index the step names and are compared with the profile's progress, so they must
    // keep their order.
    enum class StepId { Move = 0, Rotate = 1, Zoom = 2 };
    static void Describe(engine::Fields<LevelTutorialController>& f);

    void Show(bool a);
    void OnChangeModeEvent(GameModeE mode);
    void OnMove() { OnGesture(StepId::Move); }
    void OnRotate() { OnGesture(StepId::Rotate); }
    void OnZoom() { OnGesture(StepId::Zoom); }
    void UnSub();
    engine::Vec3 GetPosition() const;
    bool IsReady() const;
    bool IsCompleted() const { return _isCompleted; }
    StepId Step() const { return _step; }

protected:
    void OnStart() override;
    void OnOnDestroy() override;

private:
    void OnGesture(StepId k);
    void PlayHand(const std::string& state);
    engine::Routine PlayStateWithOk(StepId a, bool withOk);
    engine::Ref<engine::Object> _root;
    engine::Ref<engine::Object> _hand;
    engine::Ref<LevelMasterWrapper> _masterWrapper;
    // World time up to which IsReady is false and a newly started routine waits.
    double _coolDown = 0;
    engine::RoutineHandle _coroutine;
    StepId _step = StepId::Move;
    // World time up to which further gestures are ignored.
    double _stepCoolDown = 0;
    bool _isCompleted = false;
    bool _subscribed = false;
};
