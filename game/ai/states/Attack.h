#pragma once
// Fights one target: chases it, flanks it when it is out of sight, fires bursts or strikes when in range, turns on
// a nearer attacker, scares the bystanders around, and gives up on a target it cannot see or hit for long.

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "game/ai/states/CharacterAiDefaultStates.h"

class CharacterMovement;
class HitInformation;
class LevelEntity;

namespace CharacterAiDefaultStates {

// Tracked, so that the hit handler it holds falls silent if the state is dropped unended.
class Attack : public CharacterAiBehaviour::CharacterAiBehaviourState, public engine::Tracked {
public:
    explicit Attack(LevelEntity* target);
    Attack(CharacterAi* ai, LevelEntity* target);

    // The police hold an officer still in range (or not) until the next burst draws again.
    void SetCloseRange(bool closeRange);
    // A random unit vector whose angle to the cone's axis lies between the two angles.
    engine::Vec3 RandomDirectionInCone(engine::Vec3 coneDirection, float minAngleDeg, float maxAngleDeg) const;
    // Sends the characters of other teams around running from the attacker.
    void FearAllAround();

    // Read by the police.
    bool IsCloseRange = false;
    // Game time the target was last in sight.
    double LastTimeSee = 0;

    // Frame time without a chance to attack after which the target is given up.
    static constexpr float ChangeTargetTime = 20;
    // Frame time out of sight after which the target is given up.
    static constexpr float NoSeeLimit = 60;
    // How long an unreachable target is chased before the character flees.
    static constexpr float CantReachSeconds = 90;
    static constexpr float FearRadius = 30;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd(bool change) override;

private:
    void OnHitEvent(HitInformation& hit);
    void FireOrStrike(LevelEntity& target);
    // Moves towards a target out of range: flanks it once when out of sight, else chases it. False when the
    // update stops here (a flanking move, or the flight has begun).
    bool Approach(LevelEntity& target, bool see);
    // Arms the deadline at the first failure; after it, starts the flight. True when it did.
    bool GiveUpUnreachable();
    void RunAround(LevelEntity& target);
    bool DrawStayRun() const;
    // Distance on the ground plane when the heights differ by less than a step.
    float LevelDistanceTo(const LevelEntity& target) const;
    double Now() const;
    float FrameDelta() const;
    LevelItemCharacter* Character() const;
    CharacterMovement* Movement() const;

    float _changeTargetTime = ChangeTargetTime;
    float _noHitTimer = 0;
    int _maxAttackCount = 5;
    float _attackCooldown = 2;
    bool _stayRun = true;
    int _currentAttackCount = 0;
    double _currentAttackCoolDown = 0;
    double _attackDirectionRunTime = 0;
    double _hitChangeTargetTime = 0;
    double _cantReachTimer = 0;
    bool _isMovingTo = false;
    engine::Ref<LevelEntity> _target;
    float _timeNoSee = 0;
    bool _tryToFlank = false;
    // The character whose hit event is held, so that the end lets go of the same one.
    engine::Ref<LevelItemCharacter> _subscribed;
};

}  // namespace CharacterAiDefaultStates
