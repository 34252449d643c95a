#pragma once
// What the behaviours share of their reactions: whom a hit is answered on, the start of a fight or a flight, the
// once-a-second scan for targets, and the turn towards a player who keeps staring.

#include <functional>

#include "engine/math/Math.h"

class CharacterAiBehaviour;
class HitInformation;
class LevelEntity;

namespace BehaviourReactions {

// Someone to fight back: a body part, the player or a character (not a car, a prop or nobody).
bool IsFighter(const LevelEntity* owner);
void StartAttack(CharacterAiBehaviour& behaviour, LevelEntity* target);
// The idle walk and search, while the behaviour is active.
void StartWalking(CharacterAiBehaviour& behaviour);
// Flees from the entity, or from the fallback place when there is none.
void StartFlight(CharacterAiBehaviour& behaviour, const LevelEntity* from, engine::Vec3 fallback);
// At most once a second (nextScan holds when): with a gun, attacks someone within 30 m; without, attacks its
// target first, else someone within 10 m. Only what keep accepts is attacked.
void ScanAndAttack(CharacterAiBehaviour& behaviour, double& nextScan,
                   const std::function<bool(const LevelEntity&)>& keep);
// Answers at most one hit a second (coolDown holds when the next may be), and none while driving or fighting.
void AnswerHit(CharacterAiBehaviour& behaviour, HitInformation& hit, double& coolDown);

}  // namespace BehaviourReactions

// A walking character that the player stares at turns to him, and after more than 2 s of a 4 s window follows
// him; for 10 s after that, staring does nothing.
class GazeReaction {
public:
    void OnSeen(CharacterAiBehaviour& behaviour, LevelEntity* watcher);
    // The window has run out.
    bool IsOver(double now) const { return _seenTimerLastTimer < now; }

    static constexpr float WindowSeconds = 4;
    static constexpr float LookAgainSeconds = 3;
    static constexpr float FollowSeconds = 2;
    static constexpr float CoolDownSeconds = 10;

private:
    double _seenTimerLastTimer = 0;
    double _seenCoolDown = 0;
};
