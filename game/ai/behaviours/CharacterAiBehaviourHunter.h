#pragma once
// The behaviour of a hunter of its zone: walks and searches while active, answers a hit from the player or a body
// part with a fight (at most once in 5 s), and holds still (Stay) while its zone has sent it back to wait.

#include "game/ai/CharacterAiBehaviour.h"

class HitInformation;

class CharacterAiBehaviourHunter : public CharacterAiBehaviour {
public:
    static void Describe(engine::Fields<CharacterAiBehaviourHunter>& f);

    // The hunter holds its place and starts no new state on its own.
    bool Stay = false;

    static constexpr float HitAnswerSeconds = 5;

    void Activate(bool activate) override;
    void SetRandomState() override;
    // Holds the hunter where it stands: the running state is only told to stop.
    void Stop();
    // Lets a held hunter walk again.
    void Play();

protected:
    void OnEndState() override;

    void OnHitEvent(HitInformation& hit) override;

private:
    double _coolDown = 0;
};
