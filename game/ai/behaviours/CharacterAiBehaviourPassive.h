#pragma once
// The bystander, and every character's default: walks and searches, mostly flees from fire and sometimes fights
// back, turns to a player who stares and then follows him, and takes revenge on its last hitter when it picks its
// next state soon after the hit.

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "game/ai/behaviours/BehaviourReactions.h"

class HitInformation;

class CharacterAiBehaviourPassive : public CharacterAiBehaviour {
public:
    static void Describe(engine::Fields<CharacterAiBehaviourPassive>& f);

    void Activate(bool activate) override;
    void SetRandomState() override;
    void Fear(LevelEntity* source) override;

    // The escape after a lost leg has run.
    bool RunAway = false;
    // A lost leg was found at an activation.
    bool NoLegs = false;

    // Fire this close is fought back when the draw is below it, else fled from.
    static constexpr int FightBackDraw = 16;
    // Fear is followed when the draw is above it, else fled from.
    static constexpr int FollowDraw = 50;
    // How long the last hitter is remembered for revenge.
    static constexpr float RevengeSeconds = 10;

protected:
    void OnUpdate() override;
    void OnEndState() override;

    void OnHitEvent(HitInformation& hit) override;
    void OnProjectileCloseEvent(engine::Vec3 place, LevelEntity* owner) override;
    void OnSeeByPlayerEvent(LevelEntity* watcher) override;

private:
    // Fleeing, driving or fighting: the character is busy.
    bool IsBusy() const;

    GazeReaction _gaze;
    engine::Ref<LevelEntity> _lastTarget;
    double _timeSetTarget = 0;
};
