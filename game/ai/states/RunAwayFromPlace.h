#pragma once
// Flees from a point for a few seconds, and passes the panic on to the characters nearby once a second.

#include "engine/math/Math.h"
#include "game/ai/CharacterAiBehaviour.h"

class CharacterMovement;

namespace CharacterAiDefaultStates {

class RunAwayFromPlace : public CharacterAiBehaviour::CharacterAiBehaviourState {
public:
    explicit RunAwayFromPlace(engine::Vec3 place);
    RunAwayFromPlace(CharacterAi* ai, engine::Vec3 place);

    // Picks a place away from the point, nearest the farthest try first; false when none is found.
    bool GetRunPlace();
    // Asks the behaviour of every character around whether this one frightens it.
    void FearAllAround();

    static constexpr float FlightSeconds = 5;
    static constexpr float SpreadSeconds = 1;
    static constexpr float FearRadius = 30;
    static constexpr float ExtraSpeed = 4;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd(bool change) override;

private:
    LevelItemCharacter* Character() const;
    CharacterMovement* Movement() const;
    double Now() const;

    // The flight's length until the start turns it into the game time it ends.
    double _endTime = FlightSeconds;
    engine::Vec3 _place{0};
    engine::Vec3 _runToPlace{0};
    double _timerSpreadRunning = 0;
};

}  // namespace CharacterAiDefaultStates
