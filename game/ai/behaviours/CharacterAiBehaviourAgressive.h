#pragma once
// The attacker: walks until its once-a-second scan finds someone (30 m with a gun, 10 m without) and attacks,
// answers hits, and nearly always goes for the shooter when fire lands close.

#include "engine/math/Math.h"
#include "game/ai/CharacterAiBehaviour.h"

class HitInformation;

class CharacterAiBehaviourAgressive : public CharacterAiBehaviour {
public:
    static void Describe(engine::Fields<CharacterAiBehaviourAgressive>&) {}

    void Activate(bool activate) override;
    void SetRandomState() override;
    void Fear(LevelEntity* source) override;

    // Fire this close is answered with a fight when the draw is at most this, else fled from.
    static constexpr int FightBackDraw = 90;
    // Fear is followed when the first draw is above this; else the second draw decides.
    static constexpr int FollowDraw = 80;
    // The second draw: above it the source is attacked, else fled from.
    static constexpr int AttackDraw = 50;

protected:
    void OnUpdate() override;
    void OnEndState() override;

    void OnHitEvent(HitInformation& hit) override;
    void OnProjectileCloseEvent(engine::Vec3 place, LevelEntity* owner) override;

private:
    // Game time from which a hit may be answered again, and of the next scan.
    double _coolDown = 0;
    double _coolDown2 = 0;
};
