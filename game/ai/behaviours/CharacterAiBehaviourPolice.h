#pragma once
// The officer: scans like the attacker but only for characters of a team (team 0, the townspeople, and the
// player are left to the alarm), always goes for the shooter of fire close by, and turns to a staring player.

#include "engine/math/Math.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "game/ai/behaviours/BehaviourReactions.h"

class HitInformation;

class CharacterAiBehaviourPolice : public CharacterAiBehaviour {
public:
    static void Describe(engine::Fields<CharacterAiBehaviourPolice>&) {}

    void Activate(bool activate) override;
    void SetRandomState() override;

protected:
    void OnUpdate() override;
    void OnEndState() override;

    void OnHitEvent(HitInformation& hit) override;
    void OnProjectileCloseEvent(engine::Vec3 place, LevelEntity* owner) override;
    void OnSeeByPlayerEvent(LevelEntity* watcher) override;

private:
    double _coolDown = 0;
    double _coolDown2 = 0;
    GazeReaction _gaze;
};
