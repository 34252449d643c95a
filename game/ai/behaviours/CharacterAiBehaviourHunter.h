#pragma once
// The behaviour of a hunter of its zone: walks and searches while active, answers a hit from the player or a body
// part with a fight (at most once in 5 s), and holds still (Stay) while its zone has sent it back to wait.

#include "engine/core/Handle.h"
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
    void OnDestroy() override;

protected:
    void OnEndState() override;

private:
    void Unsubscribe();
    void OnHitEvent(HitInformation& hit);

    double _coolDown = 0;
    engine::Ref<LevelItemCharacter> _subscribed;
};
